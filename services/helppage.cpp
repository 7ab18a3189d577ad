// SPDX-License-Identifier: GPL-3.0-or-later
// Help pages of dialogs, kept as a property of the dialog's window.
#include "services/helppage.h"

#include <QVariant>
#include <QWidget>

namespace {

const char kHelpPage[] = "plexoraHelpPage";

} // namespace

void SetHelpPage(QWidget* dialog, const QString& page)
{
    if (dialog)
        dialog->setProperty(kHelpPage, page);
}

QString HelpPageOf(const QWidget* widget)
{
    for (const QWidget* w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        const QString page = w->property(kHelpPage).toString();
        if (!page.isEmpty())
            return page;
    }
    return QString();
}
