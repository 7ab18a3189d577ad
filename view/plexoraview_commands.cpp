// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: command routing, the right-click popup, the Knot menu, Undo
// and Redo, the mirror of vertex edits, the band style, and the picture
// options (smooth edges, crossing points, transparent background).
#include "view/plexoraview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStatusTipEvent>

#include <new>

#include "dialogs/bandcolorsdlg.h"
#include "dialogs/bandthicknessdlg.h"
#include "dialogs/colorchooser.h"
#include "dialogs/crossingsdlg.h"
#include "dialogs/cutdialog.h"
#include "dialogs/randomknotdlg.h"
#include "dialogs/transformdlg.h"
#include "model/knotsearch.h"
#include "model/plexoradoc.h"
#include "services/commandids.h"
#include "services/commandtable.h"
#include "services/picturesettings.h"
#include "services/randomknotsettings.h"
#include "services/waitcursor.h"
#include "view/crossingmarks.h"
#include "view/knotexporter.h"
#include "view/knotprinter.h"
#include "view/vertexeditor.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// The radio groups of Knot > Mirror Edits and Knot > Band Style.
constexpr int kMirrorGroup = 1;
constexpr int kStyleGroup = 2;

} // namespace

CCommandTable<CPlexoraView> CPlexoraView::Commands()
{
    using V = CPlexoraView;
    // The popup shows its items in this order.
    static const CommandEntry<V> table[] = {
        {ID_POPUP_SET_VERTICAL, "Set Vertical", "Set Closest knot betex to a non-crossing vertical pair", "",
         [](V& v) { v.OnSetVertex(VS_VERTICAL); }, nullptr, nullptr, kCommandPopup},
        {ID_POPUP_SET_HORIZONTAL, "Set Horizontal", "Set nearest knot vertex to a non-crossing horizontal pair", "",
         [](V& v) { v.OnSetVertex(VS_HORIZONTAL); }, nullptr, nullptr, kCommandPopup},
        {ID_POPUP_SET_CROSSING, "Set Crossing", "Set nearest vertex to a a crossing pair", "",
         [](V& v) { v.OnSetVertex(VS_CROSSING); }, nullptr, nullptr, kCommandPopup},
        {ID_POPUP_SET_BAND_COLOR, "Set Band Color", "", "", [](V& v) { v.OnPopupSetBandColor(); }, nullptr, nullptr,
         kCommandPopup},
        {ID_POPUP_UNDO, "UNDO", "This will undo the last knot horizontal. vertical or crossing  change", "",
         [](V& v) { v.OnEditUndo(); }, [](const V& v) { return v.CanUndo(); }, nullptr, kCommandPopup},

        // The Knot menu.
        {ID_KNOT_BAND_COLORS, "Change Colors of Bands in Knot", "Set the knot band's colors", "",
         [](V& v) { v.OnKnotBandColors(); }},
        {ID_TOOLBAR_BAND_COLORS, "", "Set the knot band colors\nSet the colors of the knot bands", "",
         [](V& v) { v.OnKnotBandColors(); }},
        {ID_KNOT_EDGE_COLOR, "Change the Color of Band Edges", "Set the border color for all bands in the knot", "",
         [](V& v) { v.OnKnotColor(&CPlexoraDoc::EdgeColor, &CPlexoraDoc::SetEdgeColor, true); }},
        {ID_KNOT_FRAME_COLOR, "Change the Bitmap Frame color",
         "Set the knot frame color. (this is also the bitmap background color when the bitmap is saved)", "",
         [](V& v) { v.OnKnotColor(&CPlexoraDoc::FrameColor, &CPlexoraDoc::SetFrameColor, true); }},
        {ID_KNOT_BACKGROUND_COLOR, "BackGroundColor", "Set the window color behind the knot frame", "",
         [](V& v) { v.OnKnotColor(&CPlexoraDoc::BackgroundColor, &CPlexoraDoc::SetBackgroundColor, false); }},
        {ID_KNOT_CROSSINGS, "Number of Knot Intersections",
         "Set the number of knot crossings in both height and width \nSet the number of knot crossings", "",
         [](V& v) { v.OnKnotCrossings(); }},
        {ID_KNOT_THICKNESS, "Set Thickness of Knot Bands", "Set the width of all band \"ribbons\" in the knot", "",
         [](V& v) { v.OnKnotThickness(); }},
        {ID_KNOT_IMAGE_SIZE, "Change Image Size",
         "Set the size in pixels of the knot \"frame\" \n(This is also the size of the bitmap when saved as a bitmap) ",
         "", [](V& v) { v.OnImageSize(); }},
        {ID_KNOT_SYMMETRY_TB, "Top-Bottom Symmetry", "Attrempt to make the knot symetrical top to bottom", "",
         [](V& v) { v.OnDocumentCommand(&CPlexoraDoc::OnSymmetryTopBottom); }},
        {ID_KNOT_SYMMETRY_LR, "Left-Right Symmetry", "Attempt to make the knot symetrical left to right", "",
         [](V& v) { v.OnDocumentCommand(&CPlexoraDoc::OnSymmetryLeftRight); }},
        {ID_KNOT_SYMMETRY_ALL, "Symmetry on all Axis", "Atempt to make the knot symetrical, verticaly and horizontaly",
         "", [](V& v) { v.OnDocumentCommand(&CPlexoraDoc::OnSymmetryAllAxes); }},
        // Knot > Mirror Edits: one choice per window, the tick from the
        // window's editor.
        {ID_KNOT_MIRROR_OFF, "Off", "Edit only the vertex you click or choose\nMirror Edits Off", "",
         [](V& v) { v.OnKnotMirrorEdits(MirrorMode::Off); }, nullptr,
         [](const V& v) { return v.MirrorEdits() == MirrorMode::Off; }, 0, kMirrorGroup},
        {ID_KNOT_MIRROR_LEFT_RIGHT, "Left-Right",
         "Also set the left-right mirror image of every vertex you edit\nMirror Edits Left-Right", "",
         [](V& v) { v.OnKnotMirrorEdits(MirrorMode::LeftRight); }, nullptr,
         [](const V& v) { return v.MirrorEdits() == MirrorMode::LeftRight; }, 0, kMirrorGroup},
        {ID_KNOT_MIRROR_TOP_BOTTOM, "Top-Bottom",
         "Also set the top-bottom mirror image of every vertex you edit\nMirror Edits Top-Bottom", "",
         [](V& v) { v.OnKnotMirrorEdits(MirrorMode::TopBottom); }, nullptr,
         [](const V& v) { return v.MirrorEdits() == MirrorMode::TopBottom; }, 0, kMirrorGroup},
        {ID_KNOT_MIRROR_BOTH_AXES, "Both Axes",
         "Also set the three mirror images of every vertex you edit, across both axes\nMirror Edits on Both Axes", "",
         [](V& v) { v.OnKnotMirrorEdits(MirrorMode::BothAxes); }, nullptr,
         [](const V& v) { return v.MirrorEdits() == MirrorMode::BothAxes; }, 0, kMirrorGroup},
        {ID_KNOT_MIRROR_HALF_TURN, "Half Turn",
         "Also set the vertex a half turn (180 degrees) away from every vertex you edit\nMirror Edits by a Half Turn",
         "", [](V& v) { v.OnKnotMirrorEdits(MirrorMode::HalfTurn); }, nullptr,
         [](const V& v) { return v.MirrorEdits() == MirrorMode::HalfTurn; }, 0, kMirrorGroup},
        {ID_KNOT_TRANSFORM, "Tranform Knot View", "View a transformation of the knot image", "",
         [](V& v) { v.OnKnotTransform(); }},
        // Knot > Band Style: one choice per window, the tick from its picture.
        {ID_KNOT_STYLE_CLASSIC, "Classic",
         "Draw the bands in this window as straight segments with corners, as always\nClassic Bands", "",
         [](V& v) { v.OnKnotBandStyle(BandStyle::Classic); }, nullptr,
         [](const V& v) { return v.m_picture.m_style == BandStyle::Classic; }, 0, kStyleGroup},
        {ID_KNOT_STYLE_CURVED, "Curved", "Draw the bands in this window as smooth curves\nCurved Bands", "",
         [](V& v) { v.OnKnotBandStyle(BandStyle::Curved); }, nullptr,
         [](const V& v) { return v.m_picture.m_style == BandStyle::Curved; }, 0, kStyleGroup},
        {ID_KNOT_RANDOM, "Random New Knot", "Generate a random new knot in this window", "",
         [](V& v) { v.OnKnotRandom(); }},
        {ID_KNOT_RANDOM_AIMED, "Random Knot...",
         "Make a random knot with the symmetry, the number of bands and the share of crossings you choose\nRandom "
         "Knot",
         "", [](V& v) { v.OnKnotRandomWithAims(); }},
        // The tick follows the settings, shared by every window.
        {ID_KNOT_TRANSPARENT_BACKGROUND, "Transparent Background",
         "Leave the frame transparent in PNG, SVG and PDF exports and in the copied PNG\nTransparent Background", "",
         [](V& v) { v.OnKnotTransparentBackground(); }, nullptr,
         [](const V&) { return CPictureSettings::TransparentBackground(); }},

        // The File and Edit menus.
        {ID_FILE_SAVE_BITMAP, "Save Knot as Bitmap", "", "", [](V& v) { v.m_pExporter->Save(PictureFormat::Bitmap); }},
        {ID_TOOLBAR_SAVE_BITMAP, "", "Save the knot as a bitmap\nSave the entire knot as a bitmap file", "",
         [](V& v) { v.m_pExporter->Save(PictureFormat::Bitmap); }},
        {ID_FILE_SAVE_JPEG, "Save Knot as \"JPEG\"", "Save the knot as a \"jpeg\" image", "",
         [](V& v) { v.m_pExporter->Save(PictureFormat::Jpeg); }},
        {ID_TOOLBAR_SAVE_JPEG, "",
         "Save the knot image as a \"jpeg\" graphics file\nSave the knot image as a \"jpeg\" graphics file", "",
         [](V& v) { v.m_pExporter->Save(PictureFormat::Jpeg); }},
        {ID_FILE_SAVE_SVG, "Save Knot as SVG...",
         "Save the knot as an SVG vector picture\nSave the knot as a scalable vector (SVG) file", "",
         [](V& v) { v.m_pExporter->Save(PictureFormat::Svg); }},
        {ID_FILE_SAVE_PNG, "Save Knot as PNG...", "Save the knot as a PNG picture\nSave the knot as a PNG file", "",
         [](V& v) { v.m_pExporter->Save(PictureFormat::Png); }},
        {ID_FILE_SAVE_PDF, "Save Knot as PDF...",
         "Save the knot as a one-page PDF vector picture of the width you choose\nSave the knot as a PDF file", "",
         [](V& v) { v.m_pExporter->Save(PictureFormat::Pdf); }},
        {ID_FILE_EXPORT_CUTTING, "Export for Cutting...",
         "Make the knot into shapes to cut, engrave, carve or print at a real size\nExport for Cutting", "",
         [](V& v) {
             ExportForCutting(v.window(), *v.m_pDoc, v.m_picture.m_transform,
                              [&v](const QString& text) { emit v.statusMessage(text); });
         }},
        {ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active document\nPrint", "Ctrl+P",
         [](V& v) { v.m_pPrinter->Print(false); }},
        {ID_FILE_PRINT_DIRECT, "", "", "", [](V& v) { v.m_pPrinter->Print(false); }},
        {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages\nPrint Preview", "",
         [](V& v) { v.m_pPrinter->Print(true); }},
        {ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action\nUndo", "Ctrl+Z; Alt+Backspace",
         [](V& v) { v.OnEditUndo(); }, [](const V& v) { return v.CanUndo(); }},
        {ID_EDIT_REDO, "&Redo\tCtrl+Shift+Z", "Redo the previously undone action\nRedo", "Ctrl+Shift+Z; Ctrl+Y",
         [](V& v) { v.OnEditRedo(); }, [](const V& v) { return v.CanRedo(); }},
        {ID_EDIT_COPY, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard\nCopy", "Ctrl+C; Ctrl+Ins",
         [](V& v) { v.m_pExporter->Copy(); }},

        // The View menu.
        {ID_VIEW_ZOOM_IN, "Zoom &In\tCtrl++", "Show the knot larger\nZoom In",
         "Ctrl++; Ctrl+=", [](V& v) { v.ZoomIn(); }, [](const V& v) { return v.m_dZoom < CViewMapping::kMaxZoom; }},
        {ID_VIEW_ZOOM_OUT, "Zoom &Out\tCtrl+-", "Show the knot smaller\nZoom Out", "Ctrl+-", [](V& v) { v.ZoomOut(); },
         [](const V& v) { return v.m_dZoom > CViewMapping::kMinZoom; }},
        {ID_VIEW_ZOOM_ACTUAL, "&Actual Size\tCtrl+0", "Show the knot at its image size\nActual Size", "Ctrl+0",
         [](V& v) { v.ZoomActualSize(); }},
        {ID_VIEW_ZOOM_FIT, "&Fit in Window\tCtrl+9", "Show the whole knot in its window\nFit in Window", "Ctrl+9",
         [](V& v) { v.ZoomFitInWindow(); }},
        // The tick follows the active window.
        {ID_VIEW_SMOOTH_EDGES, "Smooth Edges",
         "Draw the knot with smooth edges in this window, its copies and its exports\nSmooth Edges", "",
         [](V& v) { v.OnViewSmoothEdges(); }, nullptr, [](const V& v) { return v.m_picture.m_bSmooth; }},
        {ID_VIEW_CROSSING_POINTS, "Show Crossing Points",
         "Mark every crossing point of the knot in this window, shaped by its state\nShow Crossing Points", "",
         [](V& v) { v.OnViewCrossingPoints(); }, nullptr, [](const V& v) { return v.IsShowingCrossingPoints(); }},
    };
    return table;
}

bool CPlexoraView::IsCommandEnabled(int id) const { return Commands().IsEnabled(id, this); }

bool CPlexoraView::IsCommandChecked(int id) const { return Commands().IsChecked(id, this); }

void CPlexoraView::OnCommand(int id)
{
    // Every command is a boundary for running out of memory: the message
    // comes and the editor, with the unsaved knot, stays.
    try {
        Commands().Run(id, this);
    } catch (const std::bad_alloc&) {
        Report(NotEnoughMemoryText(QStringLiteral("complete the command")));
    }
}

void CPlexoraView::OnDocumentCommand(void (CPlexoraDoc::*command)())
{
    // The update draws every view's picture again, this one's included.
    CWaitCursor wait;
    (m_pDoc->*command)();
}

// Both Undo commands, the Edit menu's and the popup's, take back one step
// of the document's history, which Redo can put back.
void CPlexoraView::OnEditUndo()
{
    OnDocumentCommand(&CPlexoraDoc::OnEditUndo);
    emit commandStatesChanged();
}

bool CPlexoraView::CanUndo() const { return m_pDoc && m_pDoc->CanUndo(); }

bool CPlexoraView::CanRedo() const { return m_pDoc && m_pDoc->CanRedo(); }

// Redo updates every view, as the document's Undo does.
void CPlexoraView::OnEditRedo()
{
    if (!m_pDoc->Redo())
        emit commandStatesChanged();
}

// A setting of this window, and the one new windows start with.
void CPlexoraView::OnViewSmoothEdges()
{
    m_picture.m_bSmooth = !m_picture.m_bSmooth;
    CPictureSettings::SetSmoothEdges(m_picture.m_bSmooth);
    RenderIntoImage();
    viewport()->update();
}

// Both settings of this window, and the ones new windows start with.
void CPlexoraView::OnViewCrossingPoints()
{
    m_pMarks->SetShown(!m_pMarks->IsShown());
    CPictureSettings::SetShowCrossingPoints(m_pMarks->IsShown());
    UpdatePointerInfo(m_lastPointer);
    viewport()->update();
}

bool CPlexoraView::IsShowingCrossingPoints() const { return m_pMarks->IsShown(); }

QPoint CPlexoraView::PointerVertex() const { return m_pMarks->PointerVertex(); }

void CPlexoraView::OnKnotMirrorEdits(MirrorMode mode)
{
    m_pEditor->SetMirror(mode);
    CPictureSettings::SetMirrorEdits(mode);
    emit viewInfoChanged();
}

MirrorMode CPlexoraView::MirrorEdits() const { return m_pEditor->Mirror(); }

QString CPlexoraView::MirrorText() const
{
    switch (m_pEditor->Mirror()) {
    case MirrorMode::LeftRight: return tr("Mirror: Left-Right");
    case MirrorMode::TopBottom: return tr("Mirror: Top-Bottom");
    case MirrorMode::BothAxes: return tr("Mirror: Both Axes");
    case MirrorMode::HalfTurn: return tr("Mirror: Half Turn");
    case MirrorMode::Off: break;
    }
    return QString();
}

// The style belongs to this window, and its change is a step of the
// document's history: the document's update gives the window the style,
// as Undo and Redo give it back.
void CPlexoraView::OnKnotBandStyle(BandStyle style)
{
    m_pDoc->ChangeWindowStyle(m_nWindowId, m_picture.m_style, style);
}

void CPlexoraView::OnKnotTransparentBackground()
{
    CPictureSettings::SetTransparentBackground(!CPictureSettings::TransparentBackground());
}

// The right button's release remembers where it happened, in image
// coordinates, and opens the popup there. The left button's ends a drag.
void CPlexoraView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_pEditor->EndDrag()) {
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        const QPoint client = event->position().toPoint();
        m_ptRightClick = Mapping().ClientToImage(client);
        ShowPopup(viewport()->mapToGlobal(client));
        event->accept();
        return;
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

// Mouse context-menu requests are served by the release above; the keyboard
// route opens the popup 5 pixels inside the view's top-left corner and keeps
// the last right-click position.
void CPlexoraView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        event->accept();
        return;
    }
    ShowPopup(viewport()->mapToGlobal(KeyboardPopupPoint()));
    event->accept();
}

void CPlexoraView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        ShowPopup(viewport()->mapToGlobal(KeyboardPopupPoint()));
        event->accept();
        return;
    }
    if (m_pEditor->HandleKey(event) || HandleNavigationKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// With the vertex cursor shown, the popup's commands act on its vertex.
QPoint CPlexoraView::KeyboardPopupPoint()
{
    if (!m_pEditor->IsCursorShown())
        return QPoint(5, 5);
    const CViewMapping& mapping = Mapping();
    const QPoint cursor = m_pEditor->CursorVertex();
    const QPoint centre = mapping.VertexCentre(*m_pDoc, cursor.x(), cursor.y());
    m_ptRightClick = centre;
    return mapping.ImageToClient(QPointF(centre)).toPoint();
}

void CPlexoraView::ShowPopup(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("knotPopup"));
    // The items belong to the view, not to the popup: a hovered item's
    // prompt travels from its owner up to the main window's status bar, and
    // a popup is a window of its own that would stop it.
    std::vector<std::unique_ptr<QAction>> actions;
    // The command runs once the popup has closed.
    int chosen = 0;
    for (const CommandEntry<CPlexoraView>& entry : Commands()) {
        if (!(entry.flags & kCommandPopup))
            continue;
        const int id = entry.id;
        const CommandInfo info = MakeCommandInfo(CommandScope::View, entry);
        auto action = std::make_unique<QAction>(info.text, this);
        action->setData(id);
        action->setStatusTip(info.statusTip);
        action->setEnabled(IsCommandEnabled(id));
        connect(action.get(), &QAction::triggered, &menu, [&chosen, id] { chosen = id; });
        menu.addAction(action.get());
        actions.push_back(std::move(action));
    }
    menu.exec(globalPos);
    // The prompt of the last hovered item goes with the popup.
    QStatusTipEvent clear{QString()};
    QApplication::sendEvent(this, &clear);
    if (chosen)
        OnCommand(chosen);
}

// The vertex changed is the one drawn nearest to the click, as this view
// shows it (through its transformation).
void CPlexoraView::OnSetVertex(int state)
{
    const BandStep r = Mapping().HitTest(m_picture.FrameGeometry(*m_pDoc), m_ptRightClick).step;
    m_pDoc->SetVertexAt(r.x, r.y, static_cast<VertexState>(state), m_pEditor->Mirror());
    emit commandStatesChanged();
}

// The colour goes to the lowest band through the vertex nearest the click;
// the chooser opens at that band's colour, as it does for the frame.
void CPlexoraView::OnPopupSetBandColor()
{
    const BandStep r = Mapping().HitTest(m_picture.FrameGeometry(*m_pDoc), m_ptRightClick).step;
    const int first = m_pDoc->FindBandAtVertex(r.x, r.y);
    COLORREF color = first != -1 ? m_pDoc->BandColor(first) : 0;
    if (ChooseColor(this, &color, first != -1) && first != -1)
        m_pDoc->SetBandColor(first, color);
    else
        Refresh(); // marked modified all the same
}

void CPlexoraView::OnKnotBandColors()
{
    CBandColorsDlg dlg(window()); // centred over the main window
    COLORREF colors[MAX_BANDS];
    std::copy(std::begin(m_pDoc->BandColors()), std::end(m_pDoc->BandColors()), colors);
    dlg.SetBandColors(colors);
    if (dlg.exec() == QDialog::Accepted)
        m_pDoc->SetBandColors(colors);
}

// Edge, frame and background: the chooser opens on the current colour for
// the edge and the frame only.
void CPlexoraView::OnKnotColor(COLORREF (CPlexoraDoc::*get)() const, void (CPlexoraDoc::*set)(COLORREF),
                               bool withInitial)
{
    COLORREF color = (m_pDoc->*get)();
    if (ChooseColor(this, &color, withInitial))
        (m_pDoc->*set)(color);
}

void CPlexoraView::OnKnotCrossings()
{
    CCrossingsDlg dlg(window()); // centred over the main window
    dlg.m_nXCount = m_pDoc->Columns();
    dlg.m_nYCount = m_pDoc->Rows();
    // Redrawn and marked modified whatever the dialog's answer: by the new
    // counts, or here.
    if (dlg.exec() != QDialog::Accepted || !m_pDoc->ApplyCrossingCounts(dlg.m_nXCount, dlg.m_nYCount))
        Refresh();
}

void CPlexoraView::OnKnotRandom() { m_pDoc->RandomKnot(); }

// The dialog opens with the choices made last time; the search runs under
// the wait cursor (it takes up to about half a second on the largest knot
// when the band count cannot be had) and says how close it came.
void CPlexoraView::OnKnotRandomWithAims()
{
    CRandomKnotDlg dlg(m_pDoc->Columns(), m_pDoc->Rows(), window()); // centred over the main window
    dlg.SetAims(CRandomKnotSettings::Aims());
    if (dlg.exec() != QDialog::Accepted)
        return;
    const KnotAims aims = dlg.Aims();
    CRandomKnotSettings::SetAims(aims);
    KnotSearchResult result;
    {
        CWaitCursor wait;
        result = RandomKnotWithAims(*m_pDoc, aims, QRandomGenerator::global()->generate());
    }
    Refresh();
    emit commandStatesChanged();
    if (!result.reached)
        Report(QString::fromStdString(KnotSearchShortfall(result, aims, m_pDoc->Columns(), m_pDoc->Rows())));
}

void CPlexoraView::OnKnotThickness()
{
    CBandThicknessDlg dlg(window()); // centred over the main window
    dlg.SetThickness(m_pDoc->Thickness());
    if (dlg.exec() == QDialog::Accepted)
        m_pDoc->SetThickness(dlg.GetThickness());
}

void CPlexoraView::OnKnotTransform()
{
    CKnotTransform& transform = m_picture.m_transform;
    CTransformDlg dlg(window()); // centred over the main window
    dlg.m_pTransform = &transform;
    dlg.m_nRandomFunctional = dlg.m_nNone = dlg.m_nElliptic = dlg.m_nPolarExp = dlg.m_nPolarLinear = -1;
    switch (transform.GetMode()) {
    case TM_ELLIPTIC: dlg.m_nElliptic = 0; break;
    case TM_POLAR_EXP: dlg.m_nPolarExp = 0; break;
    case TM_POLAR_LINEAR: dlg.m_nPolarLinear = 0; break;
    default: dlg.m_nNone = 0; break;
    }
    if (dlg.exec() != QDialog::Accepted)
        return;
    // "Random Fuctional" has no mapping of its own: the mode stays.
    if (dlg.m_nNone == 0)
        transform.SetMode(TM_NONE);
    else if (dlg.m_nElliptic == 0)
        transform.SetMode(TM_ELLIPTIC);
    else if (dlg.m_nPolarExp == 0)
        transform.SetMode(TM_POLAR_EXP);
    else if (dlg.m_nPolarLinear == 0)
        transform.SetMode(TM_POLAR_LINEAR);
    Refresh();
}
