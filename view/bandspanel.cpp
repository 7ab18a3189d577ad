// SPDX-License-Identifier: GPL-3.0-or-later
// The band panel: a table of the knot's bands, filled again after every
// change of the knot.
#include "view/bandspanel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/plexoradoc.h"
#include "dialogs/colorchooser.h"
#include "services/colorref.h"

namespace {

// The order is that of the table's columns and of the header labels set in the constructor;
// kColumns comes last, so it equals their number, 3.
enum Column { kSwatch, kBand, kLength, kColumns };

const QSize kSwatchSize(28, 14);

QIcon Swatch(COLORREF colour)
{
    QPixmap pixmap(kSwatchSize);
    pixmap.fill(ColorFromColorRef(colour));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the rectangle each way, so the 28 x
    // 14 swatch is outlined with 27 x 13 to keep the right and bottom edges inside.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    // The painter must let go of the pixmap before the icon copies it.
    painter.end();
    // A chosen row shows the colour as it is, not tinted.
    QIcon icon(pixmap);
    icon.addPixmap(pixmap, QIcon::Selected);
    return icon;
}

QString ColourName(COLORREF colour) { return ColorFromColorRef(colour).name(); }

} // namespace

CBandsPanel::CBandsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bandsPanel"));
    m_pCount = new QLabel(this);
    m_pCount->setObjectName(QStringLiteral("bandCount"));
    m_pTable = new QTableWidget(0, kColumns, this);
    m_pTable->setObjectName(QStringLiteral("bandTable"));
    m_pTable->setHorizontalHeaderLabels({tr("Colour"), tr("Band"), tr("Length")});
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setStretchLastSection(true);
    m_pTable->horizontalHeader()->setHighlightSections(false);
    m_pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setIconSize(kSwatchSize);
    m_pTable->setShowGrid(false);
    m_pTable->setAlternatingRowColors(true);
    // Key presses pass through eventFilter before the table acts on them.
    m_pTable->installEventFilter(this);
    m_pTable->setAccessibleName(tr("Bands of the knot"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(m_pCount);
    layout->addWidget(m_pTable, 1);

    connect(m_pTable, &QTableWidget::itemSelectionChanged, this, &CBandsPanel::OnSelectionChanged);
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kSwatch)
            ChooseColour(row);
    });
    // Runs last because it fills both widgets; m_nCount is still -1 here, so no countChanged goes
    // out.
    ShowKnot(nullptr, -1);
}

void CBandsPanel::ShowKnot(CPlexoraDoc* doc, int chosen)
{
    m_pDoc = doc;
    const int bands = doc ? doc->DrawnBandCount() : 0;
    // Resizing the table and setting its selection can fire itemSelectionChanged; the flag keeps
    // OnSelectionChanged from reporting that as the user's choice.
    m_bFilling = true;
    m_pTable->setRowCount(bands);
    for (int k = 0; k < bands; ++k) {
        const COLORREF colour = doc->BandColor(k);
        auto* swatch = new QTableWidgetItem(Swatch(colour), QString());
        swatch->setData(Qt::AccessibleTextRole, tr("Colour %1").arg(ColourName(colour)));
        swatch->setToolTip(tr("%1: double-click to change the colour of band %2").arg(ColourName(colour)).arg(k + 1));
        // The table owns its items and deletes the one replaced, so refilling a row leaks nothing.
        m_pTable->setItem(k, kSwatch, swatch);
        // Row and band index are the same number from 0, shown from 1: band 0 reads "Band 1".
        m_pTable->setItem(k, kBand, new QTableWidgetItem(tr("Band %1").arg(k + 1)));
        auto* length = new QTableWidgetItem(tr("%1 steps").arg(doc->BandLength(k)));
        length->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_pTable->setItem(k, kLength, length);
    }
    m_pTable->resizeColumnToContents(kSwatch);
    m_pTable->resizeColumnToContents(kBand);
    if (chosen >= 0 && chosen < bands)
        m_pTable->selectRow(chosen);
    else
        m_pTable->clearSelection();
    m_bFilling = false;

    const QString count = !doc ? QString() : bands == 1 ? tr("1 band") : tr("%1 bands").arg(bands);
    // Which knot the list is of: there may be several windows.
    m_pCount->setText(doc ? tr("%1 of %2").arg(count, QString::fromLocal8Bit(doc->GetTitle().c_str()))
                          : tr("No knot window is open."));
    m_pTable->setEnabled(doc != nullptr);
    m_strCount = count;
    // -1 stands for no knot, apart from 0 for a knot without bands. Recolouring one of 5 bands
    // leaves 5, so nothing is emitted.
    if ((doc ? bands : -1) != m_nCount) {
        m_nCount = doc ? bands : -1;
        emit countChanged(m_nCount);
    }
}

void CBandsPanel::ChooseColour(int band)
{
    // Checked against the document as it is now, since the caller's row dates from the last fill.
    if (!m_pDoc || band < 0 || band >= m_pDoc->DrawnBandCount())
        return;
    COLORREF colour = m_pDoc->BandColor(band);
    // Only the document changes here; the swatch follows when ShowKnot fills the table again.
    if (ChooseColor(window(), &colour, true))
        m_pDoc->SetBandColor(band, colour);
}

void CBandsPanel::OnSelectionChanged()
{
    if (m_bFilling)
        return;
    // Whole rows are selected, one at a time, so every selected item has the same row and the
    // first will do.
    const QList<QTableWidgetItem*> selected = m_pTable->selectedItems();
    emit bandChosen(selected.isEmpty() ? -1 : selected.first()->row());
}

// Enter on a row recolours it; Escape lets the band go.
bool CBandsPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pTable && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter goes by the current row, Escape below by the selection. Returning true keeps the
        // key from the table.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_pTable->currentRow() >= 0) {
            ChooseColour(m_pTable->currentRow());
            return true;
        }
        if (key == Qt::Key_Escape && !m_pTable->selectedItems().isEmpty()) {
            // This fires itemSelectionChanged with nothing selected, so bandChosen(-1) goes out.
            // With no selection to clear, Escape is passed on instead.
            m_pTable->clearSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
