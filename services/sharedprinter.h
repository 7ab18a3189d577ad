// SPDX-License-Identifier: GPL-3.0-or-later
// The application's printer settings, shared by Print Setup and by every
// view's Print and Print Preview for the life of the application.
#pragma once

class QPrinter;

QPrinter& SharedPrinter();
