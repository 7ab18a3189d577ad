// CPlexoraView: command routing, the right-click popup and the Knot menu.
#include "ui/plexoraview.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include "model/plexoradoc.h"
#include "ui/bandcolorsdlg.h"
#include "ui/bandthicknessdlg.h"
#include "ui/colorchooser.h"
#include "ui/commandids.h"
#include "ui/commandtable.h"
#include "ui/crossingsdlg.h"
#include "ui/transformdlg.h"

bool CPlexoraView::HandlesCommand(int id)
{
    switch (id) {
    case ID_KNOT_BAND_COLORS:
    case ID_TOOLBAR_BAND_COLORS:
    case ID_KNOT_EDGE_COLOR:
    case ID_KNOT_FRAME_COLOR:
    case ID_KNOT_BACKGROUND_COLOR:
    case ID_KNOT_CROSSINGS:
    case ID_KNOT_RANDOM:
    case ID_KNOT_THICKNESS:
    case ID_KNOT_TRANSFORM:
    case ID_KNOT_IMAGE_SIZE:
    case ID_KNOT_SYMMETRY_TB:
    case ID_KNOT_SYMMETRY_LR:
    case ID_KNOT_SYMMETRY_ALL:
    case ID_POPUP_SET_VERTICAL:
    case ID_POPUP_SET_HORIZONTAL:
    case ID_POPUP_SET_CROSSING:
    case ID_POPUP_UNDO:
    case ID_POPUP_SET_BAND_COLOR:
    case ID_FILE_SAVE_BITMAP:
    case ID_TOOLBAR_SAVE_BITMAP:
    case ID_FILE_SAVE_JPEG:
    case ID_TOOLBAR_SAVE_JPEG:
    case ID_EDIT_COPY:
    case ID_EDIT_UNDO:
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT:
    case ID_FILE_PRINT_PREVIEW:
    case ID_FILE_SAVE_SVG:
    case ID_FILE_SAVE_PNG:
    case ID_VIEW_SMOOTH_EDGES:
    case ID_KNOT_TRANSPARENT_BACKGROUND:
        return true;
    default:
        return false;
    }
}

bool CPlexoraView::IsCommandEnabled(int id) const { return HandlesCommand(id); }

void CPlexoraView::OnCommand(int id)
{
    switch (id) {
    case ID_KNOT_BAND_COLORS:
    case ID_TOOLBAR_BAND_COLORS: OnKnotBandColors(); break;
    case ID_KNOT_EDGE_COLOR: OnKnotEdgeColor(); break;
    case ID_KNOT_FRAME_COLOR: OnKnotFrameColor(); break;
    case ID_KNOT_BACKGROUND_COLOR: OnKnotBackgroundColor(); break;
    case ID_KNOT_CROSSINGS: OnKnotCrossings(); break;
    case ID_KNOT_RANDOM: OnKnotRandom(); break;
    case ID_KNOT_THICKNESS: OnKnotThickness(); break;
    case ID_KNOT_TRANSFORM: OnKnotTransform(); break;
    case ID_KNOT_IMAGE_SIZE: OnImageSize(); break;
    // The document's own commands: each updates every view of the document.
    case ID_KNOT_SYMMETRY_TB: m_pDoc->OnSymmetryTopBottom(); break;
    case ID_KNOT_SYMMETRY_LR: m_pDoc->OnSymmetryLeftRight(); break;
    case ID_KNOT_SYMMETRY_ALL: m_pDoc->OnSymmetryAllAxes(); break;
    case ID_EDIT_UNDO: m_pDoc->OnEditUndo(); break;
    case ID_POPUP_SET_VERTICAL: OnSetVertex(VS_VERTICAL); break;
    case ID_POPUP_SET_HORIZONTAL: OnSetVertex(VS_HORIZONTAL); break;
    case ID_POPUP_SET_CROSSING: OnSetVertex(VS_CROSSING); break;
    case ID_POPUP_UNDO: OnPopupUndo(); break;
    case ID_POPUP_SET_BAND_COLOR: OnPopupSetBandColor(); break;
    case ID_FILE_SAVE_BITMAP:
    case ID_TOOLBAR_SAVE_BITMAP: OnSaveBitmap(); break;
    case ID_FILE_SAVE_JPEG:
    case ID_TOOLBAR_SAVE_JPEG: OnSaveJpeg(); break;
    case ID_EDIT_COPY: OnEditCopy(); break;
    case ID_FILE_PRINT:
    case ID_FILE_PRINT_DIRECT: OnFilePrint(false); break;
    case ID_FILE_PRINT_PREVIEW: OnFilePrint(true); break;
    case ID_FILE_SAVE_SVG: OnSaveSvg(); break;
    case ID_FILE_SAVE_PNG: OnSavePng(); break;
    case ID_VIEW_SMOOTH_EDGES: OnViewSmoothEdges(); break;
    case ID_KNOT_TRANSPARENT_BACKGROUND: OnKnotTransparentBackground(); break;
    default: break;
    }
}

// The right button's release remembers where it happened, in image
// coordinates, and opens the popup there.
void CPlexoraView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::RightButton) {
        const QPoint client = event->position().toPoint();
        m_ptRightClick = client + ScrollPosition();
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
    ShowPopup(viewport()->mapToGlobal(QPoint(5, 5)));
    event->accept();
}

void CPlexoraView::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10 && (event->modifiers() & Qt::ShiftModifier)) {
        ShowPopup(viewport()->mapToGlobal(QPoint(5, 5)));
        event->accept();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void CPlexoraView::ShowPopup(const QPoint& globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("knotPopup"));
    const int ids[] = {ID_POPUP_SET_VERTICAL, ID_POPUP_SET_HORIZONTAL, ID_POPUP_SET_CROSSING,
                       ID_POPUP_SET_BAND_COLOR, ID_POPUP_UNDO};
    // The command runs once the popup has closed.
    int chosen = 0;
    for (int id : ids) {
        const CommandInfo* info = FindCommand(id);
        QAction* action = menu.addAction(info ? info->text : QString::number(id));
        action->setData(id);
        if (info)
            action->setStatusTip(info->statusTip);
        connect(action, &QAction::triggered, &menu, [&chosen, id] { chosen = id; });
    }
    menu.exec(globalPos);
    if (chosen)
        OnCommand(chosen);
}

void CPlexoraView::OnSetVertex(int state)
{
    m_pDoc->SetVertexNearest(KnotPoint{m_ptRightClick.x(), m_ptRightClick.y()}, state);
    Refresh();
}

void CPlexoraView::OnPopupUndo()
{
    m_pDoc->PopUndo();
    m_pDoc->TraceBands();
    // The update draws every view's picture again, this one's included.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pDoc->SetModifiedFlag(true);
    m_pDoc->UpdateAllViews(nullptr, 0);
    QApplication::restoreOverrideCursor();
}

// The colour goes to the lowest band through the vertex nearest the click.
void CPlexoraView::OnPopupSetBandColor()
{
    const BandStep r = m_pDoc->HitTestStep(KnotPoint{m_ptRightClick.x(), m_ptRightClick.y()});
    const int first = m_pDoc->FindBandAtVertex(r.x, r.y);
    COLORREF color = 0;
    if (ChooseColor(this, &color, false) && first != -1)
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

void CPlexoraView::OnKnotEdgeColor()
{
    COLORREF color = m_pDoc->m_crEdge;
    if (ChooseColor(this, &color, true)) {
        m_pDoc->m_crEdge = color;
        Refresh();
    }
}

void CPlexoraView::OnKnotFrameColor()
{
    COLORREF color = m_pDoc->m_crFrame;
    if (ChooseColor(this, &color, true)) {
        m_pDoc->m_crFrame = color;
        Refresh();
    }
}

void CPlexoraView::OnKnotBackgroundColor()
{
    COLORREF color = m_pDoc->m_crBackground;
    if (ChooseColor(this, &color, false)) {
        m_pDoc->m_crBackground = color;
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
