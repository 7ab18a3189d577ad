// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes with the application's caption.
#include "services/appmessage.h"

#include <QMessageBox>

namespace AppMessage {

// Shows modal message boxes under one shared caption and waits in exec() until the user answers.
// Each kind of box has its own object name, by which it can be found among the widgets. The two
// questions differ only in their buttons and default, and share one helper.
QString Caption() { return QStringLiteral("\"Plexora\""); }

void Show(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, Caption(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("appMessage"));
    box.exec();
}

void Warn(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, Caption(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("appWarning"));
    box.exec();
}

// exec() returns the value of the standard button pressed, so callers can compare it with
// QMessageBox::Yes and the like.
static int Ask(QWidget* parent, const QString& text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton def)
{
    QMessageBox box(QMessageBox::Question, Caption(), text, buttons, parent);
    box.setObjectName(QStringLiteral("appQuestion"));
    box.setDefaultButton(def);
    return box.exec();
}

int AskYesNoCancel(QWidget* parent, const QString& text)
{
    return Ask(parent, text, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
}

// No is the default here, so a stray Enter does not agree.
int AskYesNo(QWidget* parent, const QString& text)
{
    return Ask(parent, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
}

} // namespace AppMessage
