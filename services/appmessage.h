// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes of the application: one OK button, a fixed text, and the
// application title (the word Plexora in quotation marks) as the caption.
#pragma once
#include <QString>

class QWidget;

namespace AppMessage {

// The caption of every message box: "Plexora" with its quotation marks.
QString Caption();

// Modal message box with one OK button.
void Show(QWidget* parent, const QString& text);

// The same with the warning icon, for a file that could not be opened.
void Warn(QWidget* parent, const QString& text);

// Yes / No / Cancel question; returns QMessageBox::Yes, No or Cancel.
int AskYesNoCancel(QWidget* parent, const QString& text);

// Yes / No question; returns QMessageBox::Yes or No.
int AskYesNo(QWidget* parent, const QString& text);

} // namespace AppMessage
