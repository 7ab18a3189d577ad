// SPDX-License-Identifier: GPL-3.0-or-later
// The random knot dialog.
#include "dialogs/randomknotdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The choices in the order the list shows them.
const struct {
    // Kept as the item's data and looked up by value, so rows can be reordered without changing
    // what Aims() returns. The first row also serves as the fallback in SetAims().
    KnotSymmetry symmetry;
    const char* text;
} kSymmetries[] = {{KnotSymmetry::None, "None"},
                   {KnotSymmetry::LeftRight, "Left-Right"},
                   {KnotSymmetry::TopBottom, "Top-Bottom"},
                   {KnotSymmetry::BothAxes, "Both Axes"},
                   {KnotSymmetry::HalfTurn, "Half Turn"}};

} // namespace

// The column and row counts stay fixed for the life of the dialog. They feed only the size line
// and the parity check in UpdateTexts(); the three controls hold everything else, and Aims() reads
// it back from them.
CRandomKnotDlg::CRandomKnotDlg(int columns, int rows, QWidget* parent)
    : QDialog(parent), m_nColumns(columns), m_nRows(rows)
{
    setWindowTitle(QStringLiteral("Random Knot"));
    setObjectName(QStringLiteral("randomKnotDialog"));

    m_pSymmetry = new QComboBox(this);
    m_pSymmetry->setObjectName(QStringLiteral("symmetry"));
    for (const auto& choice : kSymmetries)
        m_pSymmetry->addItem(QString::fromLatin1(choice.text), static_cast<int>(choice.symmetry));

    m_pBands = new QSpinBox(this);
    m_pBands->setObjectName(QStringLiteral("bands"));
    // The spin box clamps to this range, so a band count outside it given to SetAims() comes back
    // from Aims() as the nearest limit.
    m_pBands->setRange(KnotAims::kMinBands, KnotAims::kMaxBands);

    m_pCrossings = new QSlider(Qt::Horizontal, this);
    m_pCrossings->setObjectName(QStringLiteral("crossingShare"));
    // The slider counts whole percent, while KnotAims holds a fraction from 0 to 1; SetAims() and
    // Aims() convert between the two.
    m_pCrossings->setRange(0, 100);
    m_pCrossings->setSingleStep(5);
    m_pCrossings->setPageStep(10);
    m_pCrossings->setTickPosition(QSlider::TicksBelow);
    m_pCrossings->setTickInterval(10);
    m_pCrossings->setMinimumWidth(180);
    m_pCrossingsValue = new QLabel(this);
    m_pCrossingsValue->setObjectName(QStringLiteral("crossingShareValue"));
    // Room for "100 %" whatever the value shows now.
    m_pCrossingsValue->setMinimumWidth(m_pCrossingsValue->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    auto* crossingsRow = new QHBoxLayout;
    crossingsRow->addWidget(m_pCrossings, 1);
    crossingsRow->addWidget(m_pCrossingsValue);

    auto* form = new QFormLayout;
    auto* symmetryLabel = new QLabel(QStringLiteral("&Symmetry:"), this);
    symmetryLabel->setBuddy(m_pSymmetry);
    auto* bandsLabel = new QLabel(QStringLiteral("&Bands:"), this);
    bandsLabel->setBuddy(m_pBands);
    auto* crossingsLabel = new QLabel(QStringLiteral("&Crossings:"), this);
    crossingsLabel->setBuddy(m_pCrossings);
    form->addRow(symmetryLabel, m_pSymmetry);
    form->addRow(bandsLabel, m_pBands);
    form->addRow(crossingsLabel, crossingsRow);

    auto* size = new QLabel(QStringLiteral("For this knot of %1 x %2 crossing points.").arg(columns).arg(rows), this);
    m_pNote = new QLabel(this);
    m_pNote->setObjectName(QStringLiteral("note"));
    m_pNote->setWordWrap(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(size);
    layout->addLayout(form);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
    // Ties the dialog to its layout's size hint, so it grows and shrinks by itself as the note
    // appears and disappears.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected only now because UpdateTexts() reads all three controls and writes both labels.
    // Filling the combo box already changes its index from -1 to 0, which would call it before the
    // other widgets exist.
    connect(m_pSymmetry, &QComboBox::currentIndexChanged, this, &CRandomKnotDlg::UpdateTexts);
    connect(m_pBands, &QSpinBox::valueChanged, this, &CRandomKnotDlg::UpdateTexts);
    connect(m_pCrossings, &QSlider::valueChanged, this, &CRandomKnotDlg::UpdateTexts);
    SetAims(KnotAims());
}

void CRandomKnotDlg::SetAims(const KnotAims& aims)
{
    // findData() gives -1 for a symmetry that is not in the list; the maximum turns that into row
    // 0, so an item is always current for Aims() to read.
    m_pSymmetry->setCurrentIndex(std::max(0, m_pSymmetry->findData(static_cast<int>(aims.symmetry))));
    m_pBands->setValue(aims.bands);
    // Rounded, not truncated: 0.29 * 100.0 comes out just below 29 in floating point, and a plain
    // cast would put the slider at 28.
    m_pCrossings->setValue(static_cast<int>(std::lround(aims.crossingShare * 100.0)));
    // The setters emit nothing when a value stays the same. A share of 0 on a new slider, for
    // example, would otherwise leave the percentage label empty.
    UpdateTexts();
}

// The share comes back in whole percent, so a value set as 0.333 puts the slider at 33 and is
// returned as 0.33.
KnotAims CRandomKnotDlg::Aims() const
{
    KnotAims aims;
    aims.symmetry = static_cast<KnotSymmetry>(m_pSymmetry->currentData().toInt());
    aims.bands = m_pBands->value();
    aims.crossingShare = m_pCrossings->value() / 100.0;
    return aims;
}

// The rest of the grid's vertices are Horizontal and Vertical; a note
// tells before the search when the symmetry leaves only the other parity.
void CRandomKnotDlg::UpdateTexts()
{
    m_pCrossingsValue->setText(QStringLiteral("%1 %").arg(m_pCrossings->value()));
    const KnotAims aims = Aims();
    // A negative result sets no condition; otherwise 0 asks for an even band count and 1 for an
    // odd one. With parity 1 and 4 bands, 4 % 2 is 0, so the note says "odd". The note only
    // informs: OK stays enabled.
    const int parity = KnotBandParity(m_nColumns, m_nRows, aims.symmetry);
    if (parity >= 0 && aims.bands % 2 != parity)
        m_pNote->setText(QStringLiteral("With this symmetry a knot of %1 x %2 crossing points always has an %3 "
                                        "number of bands.")
                             .arg(m_nColumns)
                             .arg(m_nRows)
                             .arg(parity ? QStringLiteral("odd") : QStringLiteral("even")));
    else
        m_pNote->setText(QString());
    // A hidden label takes no room in the layout, whereas an empty visible one would leave a gap
    // above the buttons.
    m_pNote->setVisible(!m_pNote->text().isEmpty());
}
