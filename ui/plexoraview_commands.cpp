// CPlexoraView: command routing, the right-click popup and the Knot menu.
#include "ui/plexoraview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStatusTipEvent>

#include <new>

#include "model/plexoradoc.h"
#include "ui/bandcolorsdlg.h"
#include "ui/bandthicknessdlg.h"
#include "ui/colorchooser.h"
#include "ui/commandids.h"
#include "ui/commandtable.h"
#include "ui/crossingsdlg.h"
#include "ui/transformdlg.h"
#include "ui/waitcursor.h"

#include <memory>
#include <vector>

const CPlexoraView::CommandEntry* CPlexoraView::FindCommandEntry(int id)
{
    using V = CPlexoraView;
    static const CommandEntry table[] = {
        {ID_KNOT_BAND_COLORS, [](V& v) { v.OnKnotBandColors(); }},
        {ID_TOOLBAR_BAND_COLORS, [](V& v) { v.OnKnotBandColors(); }},
        {ID_KNOT_EDGE_COLOR, [](V& v) { v.OnKnotColor(&CPlexoraDoc::m_crEdge, true); }},
        {ID_KNOT_FRAME_COLOR, [](V& v) { v.OnKnotColor(&CPlexoraDoc::m_crFrame, true); }},
        {ID_KNOT_BACKGROUND_COLOR, [](V& v) { v.OnKnotColor(&CPlexoraDoc::m_crBackground, false); }},
        {ID_KNOT_CROSSINGS, [](V& v) { v.OnKnotCrossings(); }},
        {ID_KNOT_RANDOM, [](V& v) { v.OnKnotRandom(); }},
        {ID_KNOT_THICKNESS, [](V& v) { v.OnKnotThickness(); }},
        {ID_KNOT_TRANSFORM, [](V& v) { v.OnKnotTransform(); }},
        {ID_KNOT_IMAGE_SIZE, [](V& v) { v.OnImageSize(); }},
        {ID_KNOT_SYMMETRY_TB, [](V& v) { v.OnDocumentCommand(&CPlexoraDoc::OnSymmetryTopBottom); }},
        {ID_KNOT_SYMMETRY_LR, [](V& v) { v.OnDocumentCommand(&CPlexoraDoc::OnSymmetryLeftRight); }},
        {ID_KNOT_SYMMETRY_ALL, [](V& v) { v.OnDocumentCommand(&CPlexoraDoc::OnSymmetryAllAxes); }},
        {ID_EDIT_UNDO, [](V& v) { v.UndoWithRedoRecord(false); }},
        {ID_EDIT_REDO, [](V& v) { v.OnEditRedo(); }},
        {ID_VIEW_ZOOM_IN, [](V& v) { v.ZoomIn(); }},
        {ID_VIEW_ZOOM_OUT, [](V& v) { v.ZoomOut(); }},
        {ID_VIEW_ZOOM_ACTUAL, [](V& v) { v.ZoomActualSize(); }},
        {ID_VIEW_ZOOM_FIT, [](V& v) { v.ZoomFitInWindow(); }},
        {ID_POPUP_SET_VERTICAL, [](V& v) { v.OnSetVertex(VS_VERTICAL); }},
        {ID_POPUP_SET_HORIZONTAL, [](V& v) { v.OnSetVertex(VS_HORIZONTAL); }},
        {ID_POPUP_SET_CROSSING, [](V& v) { v.OnSetVertex(VS_CROSSING); }},
        {ID_POPUP_UNDO, [](V& v) { v.UndoWithRedoRecord(true); }},
        {ID_POPUP_SET_BAND_COLOR, [](V& v) { v.OnPopupSetBandColor(); }},
        {ID_FILE_SAVE_BITMAP, [](V& v) { v.OnSaveBitmap(); }},
        {ID_TOOLBAR_SAVE_BITMAP, [](V& v) { v.OnSaveBitmap(); }},
        {ID_FILE_SAVE_JPEG, [](V& v) { v.OnSaveJpeg(); }},
        {ID_TOOLBAR_SAVE_JPEG, [](V& v) { v.OnSaveJpeg(); }},
        {ID_EDIT_COPY, [](V& v) { v.OnEditCopy(); }},
        {ID_FILE_PRINT, [](V& v) { v.OnFilePrint(false); }},
        {ID_FILE_PRINT_DIRECT, [](V& v) { v.OnFilePrint(false); }},
        {ID_FILE_PRINT_PREVIEW, [](V& v) { v.OnFilePrint(true); }},
        {ID_FILE_SAVE_SVG, [](V& v) { v.OnSaveSvg(); }},
        {ID_FILE_SAVE_PNG, [](V& v) { v.OnSavePng(); }},
        {ID_VIEW_SMOOTH_EDGES, [](V& v) { v.OnViewSmoothEdges(); }},
        {ID_KNOT_TRANSPARENT_BACKGROUND, [](V& v) { v.OnKnotTransparentBackground(); }},
    };
    for (const CommandEntry& entry : table)
        if (entry.id == id)
            return &entry;
    return nullptr;
}

bool CPlexoraView::HandlesCommand(int id) { return FindCommandEntry(id) != nullptr; }

bool CPlexoraView::IsCommandEnabled(int id) const
{
    switch (id) {
    case ID_EDIT_REDO: return CanRedo();
    case ID_VIEW_ZOOM_IN: return m_dZoom < CViewMapping::kMaxZoom;
    case ID_VIEW_ZOOM_OUT: return m_dZoom > CViewMapping::kMinZoom;
    default: return HandlesCommand(id);
    }
}

void CPlexoraView::OnCommand(int id)
{
    const CommandEntry* entry = FindCommandEntry(id);
    if (!entry)
        return;
    // Every command is a boundary for running out of memory: the message
    // comes and the editor, with the unsaved knot, stays.
    try {
        entry->run(*this);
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

void CPlexoraView::OnSaveBitmap()
{
    OnSavePicture(QStringLiteral(" Bitmap Files (*.bmp)|*.bmp||"), QStringLiteral("bmp"), ExportFormat::Bitmap);
}

void CPlexoraView::OnSaveJpeg()
{
    OnSavePicture(QStringLiteral(" Jpeg Files (*.jpg)|*.jpg||"), QStringLiteral("jpg"), ExportFormat::Jpeg);
}

// The right button's release remembers where it happened, in image
// coordinates, and opens the popup there. The left button's ends a drag.
void CPlexoraView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_bDragging) {
        m_bDragging = false;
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
    if (HandleCursorKey(event) || HandleNavigationKey(event)) {
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// With the vertex cursor shown, the popup's commands act on its vertex.
QPoint CPlexoraView::KeyboardPopupPoint()
{
    if (!m_bCursorShown)
        return QPoint(5, 5);
    const CViewMapping& mapping = Mapping();
    const QPoint centre = mapping.VertexCentre(*m_pDoc, m_cursorVertex.x(), m_cursorVertex.y());
    m_ptRightClick = centre;
    return mapping.ImageToClient(QPointF(centre)).toPoint();
}

void CPlexoraView::ShowPopup(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("knotPopup"));
    const int ids[] = {ID_POPUP_SET_VERTICAL, ID_POPUP_SET_HORIZONTAL, ID_POPUP_SET_CROSSING, ID_POPUP_SET_BAND_COLOR,
                       ID_POPUP_UNDO};
    // The items belong to the view, not to the popup: a hovered item's
    // prompt travels from its owner up to the main window's status bar, and
    // a popup is a window of its own that would stop it.
    std::vector<std::unique_ptr<QAction>> actions;
    // The command runs once the popup has closed.
    int chosen = 0;
    for (int id : ids) {
        const CommandInfo* info = FindCommand(id);
        auto action = std::make_unique<QAction>(info ? info->text : QString::number(id), this);
        action->setData(id);
        if (info)
            action->setStatusTip(info->statusTip);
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
    const BandStep r = Mapping().HitTest(*m_pDoc, m_ptRightClick).step;
    m_pDoc->SetVertexAt(r.x, r.y, static_cast<VertexState>(state));
    Refresh();
    emit commandStatesChanged();
}

void CPlexoraView::OnPopupUndo()
{
    m_pDoc->PopUndo();
    m_pDoc->TraceBands();
    // The update draws every view's picture again, this one's included.
    CWaitCursor wait;
    m_pDoc->SetModifiedFlag(true);
    m_pDoc->UpdateAllViews(nullptr, 0);
}

// The colour goes to the lowest band through the vertex nearest the click;
// the chooser opens at that band's colour, as it does for the frame.
void CPlexoraView::OnPopupSetBandColor()
{
    const BandStep r = Mapping().HitTest(*m_pDoc, m_ptRightClick).step;
    const int first = m_pDoc->FindBandAtVertex(r.x, r.y);
    COLORREF color = first != -1 ? m_pDoc->m_crBand[first] : 0;
    if (ChooseColor(this, &color, first != -1) && first != -1)
        m_pDoc->m_crBand[first] = color;
    Refresh();
}

void CPlexoraView::OnKnotBandColors()
{
    CBandColorsDlg dlg(window()); // centred over the main window
    dlg.SetBandColors(m_pDoc->m_crBand);
    if (dlg.exec() == QDialog::Accepted)
        Refresh();
}

// Edge, frame and background: the chooser opens on the current colour for
// the edge and the frame only.
void CPlexoraView::OnKnotColor(COLORREF CPlexoraDoc::*field, bool withInitial)
{
    COLORREF color = m_pDoc->*field;
    if (ChooseColor(this, &color, withInitial)) {
        m_pDoc->*field = color;
        Refresh();
    }
}

void CPlexoraView::OnKnotCrossings()
{
    CCrossingsDlg dlg(window()); // centred over the main window
    dlg.m_nXCount = m_pDoc->m_nColumns;
    dlg.m_nYCount = m_pDoc->m_nRows;
    if (dlg.exec() == QDialog::Accepted)
        m_pDoc->ApplyCrossingCounts(dlg.m_nXCount, dlg.m_nYCount);
    // Redrawn and marked modified whatever the dialog's answer.
    Refresh();
}

void CPlexoraView::OnKnotRandom()
{
    m_pDoc->RandomKnot();
    Refresh();
}

void CPlexoraView::OnKnotThickness()
{
    CBandThicknessDlg dlg(window()); // centred over the main window
    dlg.SetThickness(m_pDoc->m_dThickness);
    if (dlg.exec() == QDialog::Accepted) {
        m_pDoc->m_dThickness = dlg.GetThickness();
        Refresh();
    }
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
