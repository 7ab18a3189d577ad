// SPDX-License-Identifier: GPL-3.0-or-later
// CTemplateChooserDlg: "New from Template": the templates, each with a
// picture of its knot, its name and a line about it; the one chosen opens
// as a new knot.
#pragma once
#include <QDialog>
#include <QList>

#include "services/knottemplates.h"

class QListWidget;

class CTemplateChooserDlg : public QDialog {
    Q_OBJECT
public:
    // Wide enough for the border strips, high enough for the panels.
    static constexpr int kThumbnailWidth = 160;
    static constexpr int kThumbnailHeight = 100;

    explicit CTemplateChooserDlg(const QList<KnotTemplate>& templates, QWidget* parent = nullptr);

    // The template chosen, or null when none is selected.
    const KnotTemplate* Chosen() const;

    QListWidget* m_pList;

private:
    QList<KnotTemplate> m_templates;
};
