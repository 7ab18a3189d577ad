// SPDX-License-Identifier: GPL-3.0-or-later
// The template chooser.
#include "dialogs/templatechooserdlg.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// Keeps its own list of the templates, because the rows refer to them by index and Chosen() hands
// out pointers into it.
CTemplateChooserDlg::CTemplateChooserDlg(const QList<KnotTemplate>& templates, QWidget* parent)
    : QDialog(parent), m_templates(templates)
{
    setWindowTitle(QStringLiteral("New from Template"));
    setObjectName(QStringLiteral("templateChooser"));

    auto* intro = new QLabel(QStringLiteral("Choose a knot to start from. It opens as a new knot; the template "
                                            "itself stays as it is."),
                             this);
    intro->setWordWrap(true);

    m_pList = new QListWidget(this);
    m_pList->setObjectName(QStringLiteral("templates"));
    const QSize box(kThumbnailWidth, kThumbnailHeight);
    m_pList->setIconSize(box);
    m_pList->setWordWrap(true);
    m_pList->setSpacing(2);
    m_pList->setUniformItemSizes(true);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Thumbnails are made in device pixels and shown in logical ones. At a ratio of 1.5 the 160 x
    // 100 box is backed by 240 x 150 pixels, which keeps the pictures sharp on scaled screens.
    const qreal ratio = devicePixelRatio();
    for (int i = 0; i < m_templates.size(); ++i) {
        const KnotTemplate& t = m_templates[i];
        QImage thumbnail = KnotTemplates::Thumbnail(t.path, QSize(kThumbnailWidth, kThumbnailHeight) * ratio);
        thumbnail.setDevicePixelRatio(ratio);
        // Every picture centred in the same box, so the texts line up.
        QPixmap square(box * ratio);
        // Set before painting starts, so the painter below works in logical units.
        square.setDevicePixelRatio(ratio);
        square.fill(Qt::transparent);
        // A template without a picture keeps the transparent box, so its row still lines up with
        // the others.
        if (!thumbnail.isNull()) {
            QPainter painter(&square);
            // Back to logical size for centring: at ratio 2 a 200 x 200 image shows as 100 x 100
            // and is drawn at x = (160 - 100) / 2 = 30, y = 0.
            const QSizeF shown = QSizeF(thumbnail.size()) / ratio;
            painter.drawImage(QPointF((box.width() - shown.width()) / 2, (box.height() - shown.height()) / 2),
                              thumbnail);
        }
        // The picture keeps its colours when its row is selected.
        QIcon icon;
        icon.addPixmap(square, QIcon::Normal);
        icon.addPixmap(square, QIcon::Selected);
        auto* item = new QListWidgetItem(icon, t.name + QLatin1Char('\n') + t.description, m_pList);
        // The index into m_templates, which Chosen() reads back; it must match the list's order.
        item->setData(Qt::UserRole, i);
        item->setToolTip(t.description);
    }
    if (m_pList->count() > 0)
        m_pList->setCurrentRow(0);
    m_pList->setMinimumSize(620, 460);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    buttons->button(QDialogButtonBox::Ok)->setEnabled(m_pList->count() > 0);
    // Activating a row, for example with Enter, accepts the dialog just as OK does.
    connect(m_pList, &QListWidget::itemActivated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_pList, 1);
    layout->addWidget(buttons);
}

// The pointer refers to this dialog's own list, so it must not be used after the dialog is
// destroyed.
const KnotTemplate* CTemplateChooserDlg::Chosen() const
{
    const QListWidgetItem* item = m_pList->currentItem();
    // The current row can be unselected, since Ctrl+click clears a single selection while OK stays
    // enabled. Callers must therefore expect null even after the dialog was accepted.
    if (!item || !item->isSelected())
        return nullptr;
    const int i = item->data(Qt::UserRole).toInt();
    return i >= 0 && i < m_templates.size() ? &m_templates[i] : nullptr;
}
