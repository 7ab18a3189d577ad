// SPDX-License-Identifier: GPL-3.0-or-later
// The shared printer object.
#include "services/sharedprinter.h"

#include <QPrinter>

QPrinter& SharedPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}
