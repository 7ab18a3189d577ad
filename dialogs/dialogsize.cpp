// SPDX-License-Identifier: GPL-3.0-or-later
// Remembered or screen-relative sizes of the large dialogs.
#include "dialogs/dialogsize.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "services/appsettings.h"

namespace {

// Keeps one size per kind of dialog in the application settings, applies it before the dialog runs
// and stores it again after it closes, on Cancel as well as on OK.
QString SettingsKey(const QString& key) { return QStringLiteral("Dialog Sizes/") + key; }

} // namespace

void SizeLargeDialog(QWidget* dialog, const QString& key)
{
    if (!dialog)
        return;
    const QWidget* parent = dialog->parentWidget();
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize available = screen->availableGeometry().size();
    QSize size = OpenAppSettings().value(SettingsKey(key)).toSize();
    // A key never stored reads as an invalid size, so the first opening takes 80 % of each side:
    // 1920 x 1040 gives 1536 x 832.
    if (!size.isValid() || size.isEmpty())
        size = available * 0.8;
    // The second bound is needed because the minimum hint may exceed the screen.
    dialog->resize(size.boundedTo(available).expandedTo(dialog->minimumSizeHint()).boundedTo(available));
}

void RememberDialogSize(const QWidget* dialog, const QString& key)
{
    if (dialog)
        OpenAppSettings().setValue(SettingsKey(key), dialog->size());
}

int ExecLargeDialog(QDialog& dialog, const QString& key)
{
    SizeLargeDialog(&dialog, key);
    const int result = dialog.exec();
    RememberDialogSize(&dialog, key);
    return result;
}
