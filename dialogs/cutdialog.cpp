// SPDX-License-Identifier: GPL-3.0-or-later
// Export for Cutting: the dialog, its preview and the file it writes.
#include "dialogs/cutdialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <new>

#include "dialogs/cutpreview.h"
#include "dialogs/filedialogs.h"
#include "export/localpath.h"
#include "export/safefile.h"
#include "model/plexoradoc.h"
#include "outline/knotoutline.h"
#include "outline/relief.h"
#include "render/cutview.h"
#include "services/appmessage.h"
#include "services/helppage.h"
#include "services/waitcursor.h"

namespace {

// Lets the user choose how a knot becomes cut shapes or a relief, previews the result and writes
// the file. Lengths are kept in millimetres whatever unit the fields show, and Options turns the
// current state into the CutOptions that both preview and export start from. A size edit is stored
// at once, ShowSizes refills the dependent fields with their signals blocked, and a short timer
// then runs UpdatePreview. That leaves a refusal text or none, which accept refreshes and obeys
// before it asks for a path. SetChoices and Choices carry the settings in and out.
const struct {
    CutKind kind;
    const char* text;
    const char* name; // in the proposed file name
    const char* note;
} kKinds[] = {
    {CutKind::Ribbons, "Ribbons", "ribbons",
     "Each band cut where it passes under, as filled shapes in its colour: for vinyl and paper cutting, "
     "appliqu\u00e9, stained glass."},
    {CutKind::Outline, "Outline", "outline",
     "The same pieces as hairline outlines: for laser scoring, plotters, stencils and embroidery."},
    {CutKind::Lattice, "Lattice", "lattice",
     "The knot as one piece to cut out of a sheet: layer \"cut\" (red) holds its edge and every hole, "
     "layer \"engrave\" (blue) the crossings."},
    {CutKind::Relief, "Relief", "relief",
     "A height map: the over strand higher at every crossing, for carving and engraving (PNG) or 3D "
     "printing (STL)."},
};

// Each format that Format can return needs a row, as accept uses the row it finds directly. Here
// name is the radio button's object name, not part of a file name as in the table above, and
// suffix has no dot because accept adds it.
const struct {
    CutFormat format;
    const char* text;
    const char* name;
    const char* filter;
    const char* suffix;
} kFormats[] = {
    {CutFormat::Svg, "&SVG", "fileTypeSvg", "SVG Files (*.svg)|*.svg||", "svg"},
    {CutFormat::Dxf, "&DXF", "fileTypeDxf", "DXF Files (*.dxf)|*.dxf||", "dxf"},
    {CutFormat::Png, "&PNG height map", "fileTypePng", "PNG Height Maps (*.png)|*.png||", "png"},
    {CutFormat::Stl, "S&TL mesh", "fileTypeStl", "STL Files (*.stl)|*.stl||", "stl"},
};

// The first row is the fallback when a stored unit name isn't found. Lookups clamp the index to
// 0..1, so a third unit needs those clamps widened too.
const struct {
    const char* name;
    double mm;
    int decimals;
} kUnits[] = {{"mm", 1.0, 2}, {"in", 25.4, 3}};

// The preview's shapes are computed this wide (the gap in proportion): the
// same shapes as the file's, at a size that keeps every change quick.
constexpr double kPreviewWidthMm = 120.0;
// The relief's preview takes at most this many samples across.
constexpr int kPreviewSamples = 360;
// The pause after a change before the preview is drawn again.
constexpr int kPreviewPauseMs = 120;

bool IsRelief(CutKind kind) { return kind == CutKind::Relief; }

bool FitsKind(CutKind kind, CutFormat format)
{
    // PNG and STL belong to the relief, SVG and DXF to the flat kinds, so the two tests must
    // agree: Ribbons with DXF compares false with false and fits, Ribbons with STL doesn't.
    const bool mesh = format == CutFormat::Png || format == CutFormat::Stl;
    return IsRelief(kind) == mesh;
}

// A reason of the core as a sentence of the dialog.
QString Sentence(const std::string& reason)
{
    QString text = QString::fromStdString(reason);
    // An empty reason stays empty, which matters because Refuse takes an empty text as no refusal.
    // Otherwise "gap too wide" becomes "Gap too wide."
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    return text;
}

QString ViewName(int mode)
{
    switch (mode) {
    case TM_ELLIPTIC: return QStringLiteral("Elliptic, as the window shows it");
    case TM_POLAR_EXP: return QStringLiteral("Polar Exponential, as the window shows it");
    case TM_POLAR_LINEAR: return QStringLiteral("Polar Linear, as the window shows it");
    default: return QString();
    }
}

// The knot's size at 96 picture pixels to the inch, its ribbon and its
// border line in one view (the polar views, which cannot be cut, measure
// as the plain one).
CCutDialog::Metrics Measure(const CPlexoraDoc& doc, const PictureMapping& mapping)
{
    CCutDialog::Metrics m;
    const KnotCentrelines lines = ReadBandCentrelines(doc, mapping);
    OutlineScale scale;
    std::string reason;
    // On failure the metrics go back as constructed. Code that divides by widthMm or heightMm
    // first tests that it is above zero.
    if (!ComputeOutlineScale(lines, 0.0, &scale, &reason))
        return m;
    m.widthMm = scale.width;
    m.heightMm = scale.height;
    // The line widths come in picture pixels and need the knot's own scale: at 96 pixels to the
    // inch a 24-pixel ribbon is 24 x 25.4 / 96 = 6.35 mm.
    m.ribbonMm = lines.ribbonWidth * scale.mmPerPixel;
    m.borderMm = lines.borderWidth * scale.mmPerPixel;
    return m;
}

QDoubleSpinBox* NewLength(QWidget* parent, const char* name)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setAccelerated(true);
    return box;
}

} // namespace

CCutDialog::CCutDialog(const CPlexoraDoc& doc, const CKnotTransform& transform, QWidget* parent)
    : QDialog(parent), m_doc(doc), m_transform(transform)
{
    setWindowTitle(QStringLiteral("Export for Cutting"));
    setObjectName(QStringLiteral("cutDialog"));
    SetHelpPage(this, QStringLiteral("making.html"));

    // These options serve only to learn which view SetCutView picks for the window's
    // transformation. Both sets of metrics must exist before SetChoices runs below, since it
    // computes sizes from them.
    CutOptions windowView;
    SetCutView(windowView, transform, doc);
    m_plain = Measure(doc, PictureMapping());
    m_windowView = windowView.view == CutView::Elliptic ? Measure(doc, windowView.mapping) : m_plain;

    // What to make.
    m_pKind = new QComboBox(this);
    m_pKind->setObjectName(QStringLiteral("cutKind"));
    for (const auto& k : kKinds)
        m_pKind->addItem(QString::fromUtf8(k.text), static_cast<int>(k.kind));
    m_pKindNote = new QLabel(this);
    m_pKindNote->setObjectName(QStringLiteral("cutKindNote"));
    m_pKindNote->setWordWrap(true);

    auto* formatBox = new QGroupBox(QStringLiteral("File type"), this);
    auto* formatLayout = new QHBoxLayout(formatBox);
    m_pFormats = new QButtonGroup(this);
    for (const auto& f : kFormats) {
        auto* radio = new QRadioButton(QString::fromLatin1(f.text), formatBox);
        radio->setObjectName(QLatin1String(f.name));
        m_pFormats->addButton(radio, static_cast<int>(f.format));
        formatLayout->addWidget(radio);
    }
    formatLayout->addStretch(1);

    // How large.
    m_pWidth = NewLength(this, "cutWidth");
    m_pHeight = NewLength(this, "cutHeight");
    m_pUnit = new QComboBox(this);
    m_pUnit->setObjectName(QStringLiteral("cutUnit"));
    for (const auto& u : kUnits)
        m_pUnit->addItem(QLatin1String(u.name));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_pWidth, 1);
    sizeRow->addWidget(new QLabel(QStringLiteral("x"), this));
    sizeRow->addWidget(m_pHeight, 1);
    sizeRow->addWidget(m_pUnit);

    m_pGap = NewLength(this, "cutGap");
    m_pGapBorder = new QCheckBox(QStringLiteral("As the &border line"), this);
    m_pGapBorder->setObjectName(QStringLiteral("cutGapBorder"));
    m_pGapBorder->setToolTip(
        QStringLiteral("The room between an under strand and the strand over it is the width "
                       "of the border line the picture draws"));
    auto* gapRow = new QHBoxLayout;
    gapRow->addWidget(m_pGap, 1);
    gapRow->addWidget(m_pGapBorder);

    m_pStyle = new QComboBox(this);
    m_pStyle->setObjectName(QStringLiteral("cutStyle"));
    m_pStyle->addItem(QStringLiteral("Classic"), static_cast<int>(CutStyle::Classic));
    m_pStyle->addItem(QStringLiteral("Curved"), static_cast<int>(CutStyle::Curved));

    m_pView = new QComboBox(this);
    m_pView->setObjectName(QStringLiteral("cutView"));
    m_pView->addItem(QStringLiteral("None"), false);
    // The item's data is the flag UsesWindowView reads. Without a transformation "None" is the
    // only entry; with one, the window's view starts selected.
    if (transform.GetMode() != TM_NONE) {
        m_pView->addItem(ViewName(transform.GetMode()), true);
        m_pView->setCurrentIndex(1);
    }

    m_pResolution = new QSpinBox(this);
    m_pResolution->setObjectName(QStringLiteral("cutResolution"));
    m_pResolution->setRange(2, 8000);
    m_pResolution->setSuffix(QStringLiteral(" samples across"));
    m_pResolution->setAccelerated(true);
    m_pDepth = NewLength(this, "cutDepth");

    auto* form = new QFormLayout;
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setBuddy(buddy);
        return l;
    };
    form->addRow(label("&Kind:", m_pKind), m_pKind);
    form->addRow(m_pKindNote);
    form->addRow(formatBox);
    form->addRow(label("Si&ze:", m_pWidth), sizeRow);
    form->addRow(label("&Gap:", m_pGap), gapRow);
    form->addRow(label("St&yle:", m_pStyle), m_pStyle);
    form->addRow(label("Trans&formation:", m_pView), m_pView);
    form->addRow(label("&Resolution:", m_pResolution), m_pResolution);
    form->addRow(label("Dept&h:", m_pDepth), m_pDepth);

    // What it will be.
    m_pPreview = new CCutPreview(this);
    m_pSummary = new QLabel(this);
    m_pSummary->setObjectName(QStringLiteral("cutSummary"));
    m_pSummary->setWordWrap(true);
    m_pSummary->hide();
    m_pReason = new QLabel(this);
    m_pReason->setObjectName(QStringLiteral("cutReason"));
    m_pReason->setWordWrap(true);
    m_pReason->setStyleSheet(QStringLiteral("color: #b00000"));
    auto* previewColumn = new QVBoxLayout;
    previewColumn->addWidget(m_pPreview, 1);
    previewColumn->addWidget(m_pSummary);
    previewColumn->addWidget(m_pReason);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pButtons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Export..."));
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &CCutDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* columns = new QHBoxLayout;
    columns->addLayout(form, 0);
    columns->addLayout(previewColumn, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addWidget(m_pButtons);
    // A word-wrapped label can be squeezed very narrow, so the row of file types sets its least
    // width.
    m_pKindNote->setMinimumWidth(formatBox->sizeHint().width());

    m_pPreviewTimer = new QTimer(this);
    m_pPreviewTimer->setSingleShot(true);
    m_pPreviewTimer->setInterval(kPreviewPauseMs);
    connect(m_pPreviewTimer, &QTimer::timeout, this, &CCutDialog::UpdatePreview);

    connect(m_pKind, &QComboBox::currentIndexChanged, this, &CCutDialog::OnKindChanged);
    // Switching radio buttons toggles two of them, one off and one on. Acting on the second alone
    // handles each switch once.
    connect(m_pFormats, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            OnFormatChanged();
    });
    connect(m_pView, &QComboBox::currentIndexChanged, this, &CCutDialog::OnViewChanged);
    connect(m_pUnit, &QComboBox::currentIndexChanged, this, &CCutDialog::OnUnitChanged);
    connect(m_pWidth, &QDoubleSpinBox::valueChanged, this, &CCutDialog::OnWidthEdited);
    connect(m_pHeight, &QDoubleSpinBox::valueChanged, this, &CCutDialog::OnHeightEdited);
    connect(m_pGap, &QDoubleSpinBox::valueChanged, this, &CCutDialog::OnGapEdited);
    connect(m_pGapBorder, &QCheckBox::toggled, this, &CCutDialog::OnGapBorderToggled);
    connect(m_pStyle, &QComboBox::currentIndexChanged, this, &CCutDialog::SchedulePreview);
    connect(m_pResolution, &QSpinBox::valueChanged, this, &CCutDialog::SchedulePreview);
    // The depth is kept in millimetres as soon as it is typed, so a later unit change converts
    // from this value and not from the rounded number in the field.
    connect(m_pDepth, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        m_dDepthMm = value * UnitMm();
        SchedulePreview();
    });

    // Default choices put the fields, the enabled states and the preview in step even if the
    // caller never sets any.
    SetChoices(CutChoices());
}

void CCutDialog::SetChoices(const CutChoices& c)
{
    m_shapeFormat = c.shapeFormat;
    m_reliefFormat = c.reliefFormat;
    m_bNaturalWidth = !(c.widthMm > 0.0);
    m_dWidthMm = c.widthMm;
    m_dDepthMm = c.depthMm;
    {
        // The handlers must not run while the choices are half set, so the signals are blocked and
        // OnKindChanged is called by hand below. An unknown kind or unit gives index -1, which max
        // turns into the first entry.
        const QSignalBlocker kind(m_pKind), unit(m_pUnit), border(m_pGapBorder), resolution(m_pResolution);
        m_pKind->setCurrentIndex(std::max(0, m_pKind->findData(static_cast<int>(c.kind))));
        m_pUnit->setCurrentIndex(std::max(0, m_pUnit->findText(c.unit)));
        m_pGapBorder->setChecked(c.gapMm < 0.0);
        m_pResolution->setValue(c.resolution);
    }
    // This has to follow the width members, because the border gap is worked out from the knot's
    // current width.
    m_dGapMm = c.gapMm < 0.0 ? BorderGapMm() : c.gapMm;
    OnKindChanged();
    // Ranges and decimals come before the values: a spin box clips and rounds what it is given, so
    // filling it first could lose digits or cut a size short.
    ConfigureFields();
    ShowSizes();
    UpdatePreviewNow();
}

CutChoices CCutDialog::Choices() const
{
    CutChoices c;
    c.kind = Kind();
    c.shapeFormat = m_shapeFormat;
    c.reliefFormat = m_reliefFormat;
    c.unit = m_pUnit->currentText();
    // Zero stands for the picture's own width and -1 for a gap as wide as the border line;
    // SetChoices reads both back that way. Storing the marks instead of the lengths lets the next
    // knot use its own measures.
    c.widthMm = m_bNaturalWidth ? 0.0 : m_dWidthMm;
    c.gapMm = m_pGapBorder->isChecked() ? -1.0 : m_dGapMm;
    c.resolution = m_pResolution->value();
    c.depthMm = m_dDepthMm;
    return c;
}

CutOptions CCutDialog::Options() const
{
    CutOptions o;
    o.kind = Kind();
    o.format = Format();
    o.style = static_cast<CutStyle>(m_pStyle->currentData().toInt());
    if (UsesWindowView())
        SetCutView(o, m_transform, m_doc);
    o.widthMm = m_bNaturalWidth ? 0.0 : m_dWidthMm;
    o.gapMm = m_pGapBorder->isChecked() ? -1.0 : m_dGapMm;
    // Resolution and depth are passed on only where they apply; for the other kinds and formats
    // the defaults of CutOptions stay.
    if (IsRelief(o.kind)) {
        o.resolution = m_pResolution->value();
        if (o.format == CutFormat::Stl)
            o.depthMm = m_dDepthMm;
    }
    o.title = PathFromLocalString(m_doc.GetTitle()).toStdString();
    return o;
}

CutKind CCutDialog::Kind() const { return static_cast<CutKind>(m_pKind->currentData().toInt()); }

// Shapes and relief each remember their own format, so going from Ribbons as DXF to Relief and
// back finds DXF still chosen.
CutFormat CCutDialog::Format() const { return IsRelief(Kind()) ? m_reliefFormat : m_shapeFormat; }

bool CCutDialog::UsesWindowView() const { return m_pView->currentData().toBool(); }

const CCutDialog::Metrics& CCutDialog::CurrentMetrics() const { return UsesWindowView() ? m_windowView : m_plain; }

double CCutDialog::UnitMm() const { return kUnits[std::clamp(m_pUnit->currentIndex(), 0, 1)].mm; }

// Code that needs the knot's present width should ask here: while the natural width is in force,
// m_dWidthMm may hold 0 or an older size.
double CCutDialog::WidthMm() const { return m_bNaturalWidth ? CurrentMetrics().widthMm : m_dWidthMm; }

// The border line grows with the knot.
double CCutDialog::BorderGapMm() const
{
    // With a natural width of 120 mm and a border line of 0.5 mm, a knot made 240 mm wide gets a
    // gap of 0.5 x 240 / 120 = 1 mm. Without metrics the gap is 0.
    const Metrics& m = CurrentMetrics();
    return m.widthMm > 0.0 ? m.borderMm * WidthMm() / m.widthMm : 0.0;
}

void CCutDialog::ConfigureFields()
{
    const auto& unit = kUnits[std::clamp(m_pUnit->currentIndex(), 0, 1)];
    // Changing decimals or range can alter a box's value and signal it. After a unit change the
    // boxes still hold the old numbers while UnitMm already gives the new unit, so an unblocked
    // signal could store 50 mm as 50 inches. ShowSizes must follow to refill them.
    const QSignalBlocker w(m_pWidth), h(m_pHeight), g(m_pGap), d(m_pDepth);
    const QString suffix = QLatin1Char(' ') + QLatin1String(unit.name);
    for (QDoubleSpinBox* box : {m_pWidth, m_pHeight, m_pGap, m_pDepth}) {
        box->setDecimals(unit.decimals);
        box->setSingleStep(unit.mm > 1.0 ? 0.1 : 1.0);
    }
    // Wider than the core takes, so that a size out of its range is
    // refused with its reason rather than quietly changed.
    const double least = std::pow(10.0, -unit.decimals);
    // The limits are fixed in millimetres and divided into the unit: 10000 mm is about 393.7 in.
    // The least value is one step of the last decimal, 0.01 mm or 0.001 in, so a size can't be
    // zero.
    m_pWidth->setRange(least, 10000.0 / unit.mm);
    // The height follows from the width, so its limit leaves room for a knot up to ten times as
    // tall as the widest width.
    m_pHeight->setRange(least, 100000.0 / unit.mm);
    m_pGap->setRange(0.0, 100.0 / unit.mm);
    // Replaces the step set in the loop, as a gap needs finer steps than a size: 0.1 mm instead of
    // 1, or 0.01 in instead of 0.1.
    m_pGap->setSingleStep(unit.mm > 1.0 ? 0.01 : 0.1);
    m_pDepth->setRange(least, 1000.0 / unit.mm);
    m_pDepth->setSuffix(suffix);
    m_pGap->setSuffix(suffix);
}

void CCutDialog::ShowSizes(const QDoubleSpinBox* typedIn)
{
    const auto& unit = kUnits[std::clamp(m_pUnit->currentIndex(), 0, 1)];
    const Metrics& m = CurrentMetrics();
    const double aspect = m.widthMm > 0.0 ? m.heightMm / m.widthMm : 1.0;
    // Without the blockers each setValue would call the edit handlers, which would store the
    // rounded numbers as if typed and change the width again.
    const QSignalBlocker w(m_pWidth), h(m_pHeight), g(m_pGap), d(m_pDepth);
    // The field being typed in keeps what it holds.
    if (typedIn != m_pWidth)
        m_pWidth->setValue(WidthMm() / unit.mm);
    // The height is derived, never stored: metrics of 120 x 80 mm and a width of 90 mm show 90 x
    // 80 / 120 = 60 mm.
    if (typedIn != m_pHeight)
        m_pHeight->setValue(WidthMm() * aspect / unit.mm);
    // A gap tied to the border line changes with every size and view, while a chosen gap stays the
    // same length.
    m_pGap->setValue((m_pGapBorder->isChecked() ? BorderGapMm() : m_dGapMm) / unit.mm);
    m_pDepth->setValue(m_dDepthMm / unit.mm);
}

void CCutDialog::OnKindChanged()
{
    const CutKind kind = Kind();
    for (const auto& k : kKinds)
        if (k.kind == kind)
            m_pKindNote->setText(QString::fromUtf8(k.note));
    {
        // Checking the remembered format's button is not a choice by the user, so OnFormatChanged
        // must not hear of it.
        const QSignalBlocker block(m_pFormats);
        for (QAbstractButton* button : m_pFormats->buttons())
            button->setEnabled(FitsKind(kind, static_cast<CutFormat>(m_pFormats->id(button))));
        if (QAbstractButton* chosen = m_pFormats->button(static_cast<int>(Format())))
            chosen->setChecked(true);
    }
    UpdateEnabled();
    SchedulePreview();
}

void CCutDialog::OnFormatChanged()
{
    const auto format = static_cast<CutFormat>(m_pFormats->checkedId());
    // A format of the other group would overwrite the wrong remembered choice below.
    if (!FitsKind(Kind(), format))
        return;
    (IsRelief(Kind()) ? m_reliefFormat : m_shapeFormat) = format;
    UpdateEnabled();
    SchedulePreview();
}

// The knot keeps the width chosen; its height follows the view.
void CCutDialog::OnViewChanged()
{
    ShowSizes();
    SchedulePreview();
}

void CCutDialog::OnUnitChanged()
{
    ConfigureFields();
    ShowSizes();
}

void CCutDialog::OnWidthEdited(double value)
{
    // One step of the last decimal is 0.01 for mm, so a value within 0.005 of the natural width
    // counts as natural. An exact comparison would fail because the field shows a rounded number.
    const double step = std::pow(10.0, -m_pWidth->decimals());
    // The picture's own width (to the field's precision) follows the picture.
    m_bNaturalWidth = std::abs(value - CurrentMetrics().widthMm / UnitMm()) < step / 2.0;
    m_dWidthMm = value * UnitMm();
    ShowSizes(m_pWidth);
    SchedulePreview();
}

void CCutDialog::OnHeightEdited(double value)
{
    const Metrics& m = CurrentMetrics();
    if (!(m.heightMm > 0.0))
        return;
    const double step = std::pow(10.0, -m_pHeight->decimals());
    m_bNaturalWidth = std::abs(value - m.heightMm / UnitMm()) < step / 2.0;
    // The width is what gets stored, so a typed height is turned into one: with metrics of 120 x
    // 80 mm, a height of 60 mm gives 60 x 120 / 80 = 90 mm.
    m_dWidthMm = value * UnitMm() * m.widthMm / m.heightMm;
    ShowSizes(m_pHeight);
    SchedulePreview();
}

void CCutDialog::OnGapEdited(double value)
{
    m_dGapMm = value * UnitMm();
    SchedulePreview();
}

void CCutDialog::OnGapBorderToggled(bool border)
{
    // Leaving the border line starts from its width.
    if (!border)
        m_dGapMm = BorderGapMm();
    // m_dGapMm has to be set by now, since ShowSizes reads it once the box is unchecked; that
    // keeps the number in the field from jumping.
    UpdateEnabled();
    ShowSizes();
    SchedulePreview();
}

void CCutDialog::UpdateEnabled()
{
    const bool relief = IsRelief(Kind());
    m_pGap->setEnabled(!relief && !m_pGapBorder->isChecked());
    m_pGapBorder->setEnabled(!relief);
    m_pResolution->setEnabled(relief);
    m_pDepth->setEnabled(relief && Format() == CutFormat::Stl);
}

// Starting a running timer begins its pause again, so changes at 0, 50 and 100 ms lead to one
// preview at about 220 ms.
void CCutDialog::SchedulePreview() { m_pPreviewTimer->start(); }

void CCutDialog::UpdatePreviewNow()
{
    m_pPreviewTimer->stop();
    UpdatePreview();
}

void CCutDialog::Refuse(const QString& reason)
{
    // The summary shows only when nothing is refused and it has text, so callers must set or clear
    // it before calling this. An empty reason lifts the refusal and enables Export again.
    m_pSummary->setVisible(reason.isEmpty() && !m_pSummary->text().isEmpty());
    m_strRefusal = reason;
    m_pReason->setText(reason);
    m_pReason->setVisible(!reason.isEmpty());
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty());
}

// The same shapes as the file's, computed smaller, or the relief with fewer
// samples; the choices the core refuses show its reason instead.
void CCutDialog::UpdatePreview()
{
    const CutOptions options = Options();
    const auto& unit = kUnits[std::clamp(m_pUnit->currentIndex(), 0, 1)];
    const double width = WidthMm();
    const double height =
        width * (CurrentMetrics().widthMm > 0.0 ? CurrentMetrics().heightMm / CurrentMetrics().widthMm : 1.0);
    const QString size = QStringLiteral("%1 x %2 %3")
                             .arg(width / unit.mm, 0, 'f', unit.decimals)
                             .arg(height / unit.mm, 0, 'f', unit.decimals)
                             .arg(QLatin1String(unit.name));
    std::string reason;
    try {
        // The real options are checked before any shrinking, so a refusal speaks of the size the
        // user chose.
        if (!CheckCutOptions(options, &reason)) {
            m_pPreview->ShowNothing();
            m_pSummary->clear();
            Refuse(Sentence(reason));
            return;
        }
        if (IsRelief(options.kind)) {
            CutOptions small = options;
            // Only the sampling is reduced; a resolution already below the preview's limit is used
            // as it is.
            small.resolution = std::min(options.resolution, kPreviewSamples);
            HeightMap map;
            if (!MakeKnotRelief(m_doc, small, &map, &reason) || map.width <= 0) {
                m_pPreview->ShowNothing();
                Refuse(Sentence(reason));
                return;
            }
            m_pPreview->ShowRelief(map);
            // Scales the preview's rows up to the chosen resolution: a 360 x 240 map at 900
            // samples across stands for 240 x 900 / 360 = 600 rows.
            const int rows = static_cast<int>(std::lround(double(map.height) * options.resolution / map.width));
            // The limit is tested on the full resolution, because the map just drawn may have far
            // fewer samples. The longer side counts, so a tall knot can be refused for its rows.
            // The picture stays visible beside the reason.
            if (options.format == CutFormat::Stl && std::max(options.resolution, rows) > kMaxStlSide) {
                Refuse(QStringLiteral("An STL relief takes at most %1 samples on its longer side, and this one "
                                      "would be %2 x %3: choose a lower resolution.")
                           .arg(kMaxStlSide)
                           .arg(options.resolution)
                           .arg(rows));
                return;
            }
            m_pSummary->setText(
                options.format == CutFormat::Stl
                    ? QStringLiteral("%1, %2 x %3 samples, %4 %5 high on its base")
                          .arg(size)
                          .arg(options.resolution)
                          .arg(rows)
                          .arg((m_dDepthMm + options.baseMm) / unit.mm, 0, 'f', unit.decimals)
                          .arg(QLatin1String(unit.name))
                    : QStringLiteral("%1 x %2 samples, %3").arg(options.resolution).arg(rows).arg(size));
            Refuse(QString());
            return;
        }
        CutOptions small = options;
        // The gap must shrink or grow with the knot to keep the shapes alike: a knot 60 mm wide is
        // previewed at twice its size, so a gap of 0.5 mm becomes 1 mm.
        const double factor = width > 0.0 ? kPreviewWidthMm / width : 1.0;
        small.widthMm = kPreviewWidthMm;
        // A negative gap is the mark for the border line, not a length, and has to reach the core
        // unscaled.
        if (options.gapMm >= 0.0)
            small.gapMm = options.gapMm * factor;
        KnotOutline outline;
        // A refusal names the file's own sizes, not the preview's.
        if (!MakeKnotOutline(m_doc, small, &outline, &reason) && !MakeKnotOutline(m_doc, options, &outline, &reason)) {
            m_pPreview->ShowNothing();
            m_pSummary->clear();
            Refuse(Sentence(reason));
            return;
        }
        m_pPreview->ShowShapes(outline, options.kind);
        // Dividing by the outline's own width gives the ribbon at the file's size whichever of the
        // two calls made the outline: 4 mm on 120 mm is 2 mm on a knot 60 mm wide.
        const double ribbon = outline.ribbonWidth * width / outline.width;
        const int count = m_pPreview->PieceCount();
        m_pSummary->setText(
            QStringLiteral("%1, ribbons %2 %3 wide, %4 %5")
                .arg(size)
                .arg(ribbon / unit.mm, 0, 'f', unit.decimals)
                .arg(QLatin1String(unit.name))
                .arg(count)
                .arg(options.kind == CutKind::Lattice ? QStringLiteral("piece") : QStringLiteral("pieces")));
        Refuse(QString());
    } catch (const std::bad_alloc&) {
        m_pPreview->ShowNothing();
        m_pSummary->clear();
        Refuse(QStringLiteral("Not enough memory to show these shapes: try a smaller size or resolution."));
    }
}

void CCutDialog::accept()
{
    // The timer may still be waiting after the last edit, so the refusal text could belong to
    // older values. Running the preview now brings it up to date.
    UpdatePreviewNow();
    if (!m_strRefusal.isEmpty()) {
        AppMessage::Show(this, m_strRefusal);
        return;
    }
    const CutOptions options = Options();
    const auto* entry = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [&](const auto& f) { return f.format == options.format; });
    const auto* kind =
        std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return k.kind == options.kind; });
    const QString suffix = QLatin1String(entry->suffix);
    const QString proposed =
        ExportFileName(m_doc, QLatin1Char('-') + QLatin1String(kind->name) + QLatin1Char('.') + suffix);
    const QString path =
        AskExportPath(this, QLatin1String(entry->filter), proposed, suffix, PathFromLocalString(m_doc.GetPathName()));
    // Without a file the dialog stays, choices and all.
    if (path.isEmpty())
        return;

    std::string bytes, reason;
    QString message;
    bool written = false;
    {
        // The block ends the wait cursor's life before any message box opens.
        CWaitCursor wait;
        try {
            // On failure message holds the reason from the core or from the writer. A successful
            // write may fill it too, so written decides the outcome and not the text.
            if (MakeCutFile(m_doc, options, &bytes, &reason))
                written = WriteFileSafely(path, QByteArray::fromStdString(bytes), &message);
            else
                message = Sentence(reason);
        } catch (const std::bad_alloc&) {
            message = NotEnoughMemoryToSave(path);
        }
    }
    if (!written) {
        AppMessage::Show(this, message);
        return;
    }
    // Written, with something the user must still hear about it.
    if (!message.isEmpty())
        AppMessage::Warn(this, message);
    // The choices are remembered only once a file is written, so a cancelled or failed export
    // leaves the stored ones alone.
    CCutSettings::SetChoices(Choices());
    m_strSavedPath = path;
    QDialog::accept();
}

// Runs the dialog modally with the remembered choices. The callback may be empty; it is called
// only after a successful export and gets a finished message such as "Saved knot.svg", not the
// bare path.
void ExportForCutting(QWidget* parent, const CPlexoraDoc& doc, const CKnotTransform& transform,
                      const std::function<void(const QString&)>& saved)
{
    CCutDialog dialog(doc, transform, parent);
    dialog.SetChoices(CCutSettings::Choices());
    if (dialog.exec() == QDialog::Accepted && saved)
        saved(QObject::tr("Saved %1").arg(dialog.SavedPath()));
}
