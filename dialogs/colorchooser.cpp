// SPDX-License-Identifier: GPL-3.0-or-later
// The colour chooser on Qt's own (non-native) colour dialog, so it looks and
// behaves the same on every desktop. Its 16 custom colours live in Qt's
// application-wide table, which every QColorDialog of the process shares
// (Qt itself also keeps that table in its own "QtProject" settings file).
#include "dialogs/colorchooser.h"

#include "services/colorref.h"
#include "services/helppage.h"

#include <QColorDialog>

bool ChooseColor(QWidget* parent, COLORREF* colorref, bool withInitial)
{
    if (!colorref)
        return false;
    QColorDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("colorChooser"));
    SetHelpPage(&dialog, QStringLiteral("colors.html"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    dialog.setCurrentColor(withInitial ? ColorFromColorRef(*colorref) : QColor(Qt::white));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *colorref = ColorRefFromColor(dialog.selectedColor());
    return true;
}
