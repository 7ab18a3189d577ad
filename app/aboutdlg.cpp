// SPDX-License-Identifier: GPL-3.0-or-later
// The About box.
#include "app/aboutdlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "resources/iconnames.h"
#include "services/helppage.h"

// Lays the box out once, on construction: the icon at the left, the text lines beside it and OK
// below both. Every widget has the dialog as its parent and goes with it, and OK ends the dialog
// through accept().
CAboutDlg::CAboutDlg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("aboutDialog"));
    setWindowTitle(QStringLiteral("About Plexora"));
    SetHelpPage(this, QStringLiteral("menu-help.html"));

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("aboutIcon"));
    const QIcon appIcon =
        QIcon::fromTheme(QLatin1String(kApplicationIconThemeName), QIcon(QLatin1String(kApplicationIconPath)));
    // The size is in logical pixels: at a device pixel ratio of 2 the icon is asked for 96 x 96
    // real ones, so it stays sharp.
    icon->setPixmap(appIcon.pixmap(QSize(48, 48), devicePixelRatioF()));
    icon->setAlignment(Qt::AlignTop);

    auto* text = new QLabel(QStringLiteral("Plexora Version 2.0 (beta)"), this);
    text->setObjectName(QStringLiteral("aboutText"));
    // The licence on a line of its own, below the version line.
    auto* licence =
        new QLabel(QStringLiteral("Free software under the GNU General Public License, version 3 or later"), this);
    licence->setObjectName(QStringLiteral("aboutLicence"));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(12);
    auto* lines = new QVBoxLayout;
    lines->addWidget(text);
    lines->addWidget(licence);
    // Takes up spare height below the text, so both lines stay level with the top-aligned icon.
    lines->addStretch(1);
    row->addLayout(lines, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(buttons);
    setSizeGripEnabled(false);
    // Holds the dialog at its layout's size hint; layout() is the column installed above by
    // passing it the dialog.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}
