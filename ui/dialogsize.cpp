// Remembered or screen-relative sizes of the large dialogs.
#include "ui/dialogsize.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

namespace {

// Keeps one size per key in a per-user INI file: RememberDialogSize writes it, and SizeLargeDialog
// reads it back and fits it to the screen.
QSettings OpenDialogSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Plexora"), QStringLiteral("Plexora"));
}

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
    QSize size = OpenDialogSettings().value(SettingsKey(key)).toSize();
    // A key that was never stored reads as an invalid size, so 80% of the available area is used.
    if (!size.isValid() || size.isEmpty())
        size = available * 0.8;
    // Bounding again at the end lets the screen win when the minimum hint is larger than it.
    dialog->resize(size.boundedTo(available).expandedTo(dialog->minimumSizeHint()).boundedTo(available));
}

void RememberDialogSize(const QWidget* dialog, const QString& key)
{
    if (dialog)
        OpenDialogSettings().setValue(SettingsKey(key), dialog->size());
}
