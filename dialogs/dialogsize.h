// SPDX-License-Identifier: GPL-3.0-or-later
// Sizes of the large dialogs (file dialogs, print preview): the size the
// user last gave each kind, or about 80 % of the screen's available area,
// so none opens as a small box on a large screen or past a small one.
#pragma once
#include <QString>

class QDialog;
class QWidget;

// Sizes `dialog` before it is shown; `key` names the kind of dialog.
void SizeLargeDialog(QWidget* dialog, const QString& key);
// Keeps the dialog's size for the next one of its kind.
void RememberDialogSize(const QWidget* dialog, const QString& key);
// Sizes, runs and remembers a dialog of kind `key`; returns its result.
int ExecLargeDialog(QDialog& dialog, const QString& key);
