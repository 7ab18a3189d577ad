// SPDX-License-Identifier: GPL-3.0-or-later
// Which page of the manual explains a dialog. Each dialog names its page
// when it is made; F1 and Shift+F1 pressed in the dialog open that page.
#pragma once
#include <QString>

class QWidget;

// Names the manual page (a file name inside the manual's folder, such as
// "thickness.html") that explains the window `dialog`.
void SetHelpPage(QWidget* dialog, const QString& page);

// The page of the window that holds `widget`, or else of the nearest window
// it was opened from (a message box over a dialog); empty when none has one.
QString HelpPageOf(const QWidget* widget);
