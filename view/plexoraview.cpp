// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: construction, painting, scrolling, the image-size command and
// the view's name and description for screen readers.
#include "view/plexoraview.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollBar>

#include "dialogs/framesizedlg.h"
#include "model/plexoradoc.h"
#include "services/appmessage.h"
#include "services/colorref.h"
#include "services/picturesettings.h"
#include "services/waitcursor.h"
#include "view/bandhighlight.h"
#include "view/crossingmarks.h"
#include "view/knotexporter.h"
#include "view/knotprinter.h"
#include "view/vertexeditor.h"

namespace {

// Every window gets a number of its own, never used again, so a style step
// of a closed window can never reach a new one.
uint64_t NewWindowId()
{
    static uint64_t last = 0;
    return ++last;
}

} // namespace

CPlexoraView::CPlexoraView(CPlexoraDoc* doc, QWidget* parent)
    : QAbstractScrollArea(parent), m_pDoc(doc), m_nWindowId(NewWindowId())
{
    setObjectName(QStringLiteral("knotView"));
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setFocusProxy(this);
    // The status bar follows the pointer over the knot.
    viewport()->setMouseTracking(true);
    m_picture.m_report = [this](const QString& text) { Report(text); };
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::sliderReleased, this, [this] { UpdateScrollSizes(); });
    m_picture.m_bSmooth = CPictureSettings::SmoothEdges();
    m_picture.m_style = CPictureSettings::Style();
    m_pEditor = std::make_unique<CVertexEditor>(
        m_pDoc, m_mapping,
        CVertexEditor::Host{this, [this] { SyncMapping(); }, [this] { emit commandStatesChanged(); },
                            [this](QPoint client) { UpdatePointerInfo(client); },
                            [this] {
                                UpdateStatusInfo();
                                viewport()->update();
                            },
                            [this]() -> const KnotGeometry& { return m_picture.FrameGeometry(*m_pDoc); }});
    m_pEditor->SetMirror(CPictureSettings::MirrorEdits());
    m_pMarks = std::make_unique<CCrossingMarks>();
    m_pHighlight = std::make_unique<CBandHighlight>();
    m_pMarks->SetShown(CPictureSettings::ShowCrossingPoints());
    m_pExporter = std::make_unique<CKnotExporter>(
        this, m_pDoc, m_picture, [this] { RenderIntoImage(); },
        [this](const QString& text) { emit statusMessage(text); });
    m_pPrinter = std::make_unique<CKnotPrinter>(this, m_pDoc, m_picture);
    if (m_pDoc) {
        m_pDoc->AddView(this);
        UpdateAccessibleText();
    }
}

CPlexoraView::~CPlexoraView()
{
    if (m_pDoc) {
        m_pDoc->ForgetWindow(m_nWindowId);
        m_pDoc->RemoveView(this);
    }
}

void CPlexoraView::Report(const QString& text) { AppMessage::Show(this, text); }

void CPlexoraView::OnInitialUpdate() { OnDocumentUpdate(nullptr, 0); }

void CPlexoraView::OnDocumentUpdate(CDocObserver*, long hint)
{
    // A style step of this window (the change itself, its Undo or Redo)
    // gives it the style, which new windows then start with; one of
    // another window leaves this picture as it is.
    if (const auto& shown = m_pDoc->WindowStyleShown(); shown && shown->window == m_nWindowId) {
        m_picture.m_style = shown->style;
        CPictureSettings::SetStyle(shown->style);
    } else if (hint == CPlexoraDoc::kHintWindowStyle) {
        emit commandStatesChanged();
        return;
    }
    UpdateScrollSizes();
    if (m_picture.HasImage())
        RenderIntoImage();
    InvalidateDisplay();
    UpdateAccessibleText();
    m_pEditor->KeepCursorInKnot();
    m_pHighlight->Follow(*m_pDoc);
    // The vertex and band under a pointer that did not move may be others now.
    UpdatePointerInfo(m_lastPointer);
    viewport()->update();
    emit commandStatesChanged();
    emit documentChanged();
}

// Another view may have changed the document's frame size: a view's picture
// follows the frame size at its next render.
void CPlexoraView::RenderIntoImage()
{
    if (!m_picture.HasImage())
        return;
    const QImage& image = m_picture.Image();
    if (image.width() != m_pDoc->FrameWidth() || image.height() != m_pDoc->FrameHeight()) {
        if (!m_picture.CreateImage(m_pDoc->FrameWidth(), m_pDoc->FrameHeight())) {
            Report(QStringLiteral(" could not create new bitmap, try a smaller size"));
        }
    }
    DrawPicture();
    InvalidateDisplay();
}

// A large, thick knot takes seconds to draw: the wait cursor shows it, and
// it is drawn on a worker thread while the windows go on repainting. When
// the memory to draw it cannot be had, the picture stays as it was and the
// user is told once, until a drawing succeeds again.
void CPlexoraView::DrawPicture()
{
    // Asked again from the events a long drawing lets through: done after it.
    if (m_bDrawing) {
        m_bDrawAgain = true;
        return;
    }
    bool drawn = false;
    {
        CWaitCursor wait;
        if (!IsLongDrawing() || !DrawInBackground(&drawn))
            drawn = m_picture.RenderKnot(*m_pDoc);
    }
    if (drawn) {
        m_bRenderFailed = false;
    } else if (m_picture.HasImage() && !m_bRenderFailed) {
        m_bRenderFailed = true;
        Report(NotEnoughMemoryText(QStringLiteral("draw the knot")));
    }
    if (m_bDrawAgain) {
        m_bDrawAgain = false;
        RenderIntoImage();
    }
}

QString CPlexoraView::NotEnoughMemoryText(const QString& what)
{
    return QStringLiteral("Not enough memory to %1. Save your work, or try a smaller picture size.").arg(what);
}

// The scrollable size is the zoomed picture's.
void CPlexoraView::UpdateScrollSizes()
{
    PlaceScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), true);
}

void CPlexoraView::PlaceScroll(QPoint position, bool keep)
{
    // Setting a bar scrolls, and showing or hiding one resizes the viewport:
    // both come back here.
    if (m_bPlacingScroll)
        return;
    SyncMapping();
    const QSize zoomed = m_mapping.ZoomedSize();
    // The client area the picture gets: the whole viewport, less the scroll
    // bars the picture needs. (The current viewport is already narrowed by
    // bars shown before, which would keep them for good.) A bar narrows the
    // other side's room, which may call for the other bar.
    const QSize full = maximumViewportSize();
    const int barW = verticalScrollBar()->sizeHint().width();
    const int barH = horizontalScrollBar()->sizeHint().height();
    bool needH = false, needV = false;
    CViewMapping::ScrollAxis h, v;
    int cw = full.width(), ch = full.height();
    for (int pass = 0; pass < 3; ++pass) {
        cw = full.width() - (needV ? barW : 0);
        ch = full.height() - (needH ? barH : 0);
        h = CViewMapping::PlaceScroll(zoomed.width(), cw, position.x(), keep);
        v = CViewMapping::PlaceScroll(zoomed.height(), ch, position.y(), keep);
        const bool nextH = needH || h.maximum > h.minimum, nextV = needV || v.maximum > v.minimum;
        if (nextH == needH && nextV == needV)
            break;
        needH = nextH;
        needV = nextV;
    }

    m_bPlacingScroll = true;
    horizontalScrollBar()->setRange(h.minimum, h.maximum);
    verticalScrollBar()->setRange(v.minimum, v.maximum);
    horizontalScrollBar()->setValue(h.value);
    verticalScrollBar()->setValue(v.value);
    horizontalScrollBar()->setPageStep(std::max(1, std::min(zoomed.width() / 2, cw / 2)));
    verticalScrollBar()->setPageStep(std::max(1, std::min(zoomed.height() / 2, ch / 2)));
    horizontalScrollBar()->setSingleStep(3);
    verticalScrollBar()->setSingleStep(3);
    m_bPlacingScroll = false;
}

QSize CPlexoraView::PageStep() const
{
    return QSize(horizontalScrollBar()->pageStep(), verticalScrollBar()->pageStep());
}

QSize CPlexoraView::LineStep() const
{
    return QSize(horizontalScrollBar()->singleStep(), verticalScrollBar()->singleStep());
}

// A window made larger or smaller brings the picture back where the scroll
// bars reach; scroll bars coming and going leave it where it is.
void CPlexoraView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const bool resized = size() != m_lastViewSize;
    m_lastViewSize = size();
    PlaceScroll(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()), !resized);
}

// Scrolling moves the knot under a still pointer. A range a zoom took out
// past the picture comes back in as the user scrolls back (not while a
// slider is dragged: its range must hold still under the pointer).
void CPlexoraView::scrollContentsBy(int, int)
{
    if (!horizontalScrollBar()->isSliderDown() && !verticalScrollBar()->isSliderDown())
        UpdateScrollSizes();
    viewport()->update();
    UpdatePointerInfo(m_lastPointer);
}

void CPlexoraView::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
}

// The first paint creates the off-screen picture and draws the knot into
// it; the paint that follows shows it.
void CPlexoraView::CreateAndDrawPicture()
{
    if (!m_picture.CreateImage(m_pDoc->FrameWidth(), m_pDoc->FrameHeight())) {
        if (!m_bImageFailed) {
            m_bImageFailed = true;
            Report(QStringLiteral(" 0 returned by CreateCompatibleBitmap"));
        }
    } else {
        DrawPicture();
        InvalidateDisplay();
        viewport()->update();
    }
}

void CPlexoraView::paintEvent(QPaintEvent* event)
{
    if (!m_picture.HasImage()) {
        // A long first drawing cannot wait inside a paint: it follows it.
        if (!IsLongDrawing()) {
            CreateAndDrawPicture();
        } else if (!m_bFirstDrawPosted) {
            m_bFirstDrawPosted = true;
            QMetaObject::invokeMethod(this, &CPlexoraView::FirstDraw, Qt::QueuedConnection);
        }
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ColorFromColorRef(m_pDoc->BackgroundColor()));
    } else {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), ColorFromColorRef(m_pDoc->BackgroundColor()));
        // While the first picture is drawn, or a new size of it, there is
        // nothing to show yet.
        if (m_bDrawing && !m_picture.IsDrawn())
            return;
        PaintPicture(painter, event->rect());
        m_pHighlight->Paint(painter, *m_pDoc, m_picture, Mapping(), event->rect());
        m_pMarks->Paint(painter, *m_pDoc, Mapping(), IsCursorShown() ? CursorVertex() : QPoint(-1, -1));
        m_pEditor->Paint(painter);
    }
}

// Every window on the document shows the change, and its copies and exports
// write it; each keeps its own transformation.
void CPlexoraView::Refresh()
{
    CWaitCursor wait;
    m_pDoc->SetModifiedFlag(true);
    m_pDoc->UpdateAllViews(nullptr, 0);
}

void CPlexoraView::OnImageSize()
{
    CFrameSizeDlg dlg(window()); // centred over the main window
    dlg.m_nHeight = m_pDoc->FrameHeight();
    dlg.m_nWidth = m_pDoc->FrameWidth();
    if (dlg.exec() != QDialog::Accepted)
        return;
    CWaitCursor wait;
    // Every view of the document, this one included, takes the new scroll
    // sizes and draws its picture again; the file keeps the frame size, so
    // a new one is a change to save.
    if (m_picture.CreateImage(dlg.m_nWidth, dlg.m_nHeight)) {
        m_pDoc->SetFrameSize(dlg.m_nWidth, dlg.m_nHeight);
    } else {
        Report(QStringLiteral(" could not create new bitmap, try a smaller size"));
        m_pDoc->UpdateAllViews(nullptr, 0);
    }
}

bool CPlexoraView::IsCursorShown() const { return m_pEditor->IsCursorShown(); }

QPoint CPlexoraView::CursorVertex() const { return m_pEditor->CursorVertex(); }

void CPlexoraView::SetCursorVertex(QPoint vertex, bool show) { m_pEditor->SetCursorVertex(vertex, show); }

void CPlexoraView::UpdateAccessibleText()
{
    const int bands = m_pDoc->DrawnBandCount();
    setAccessibleName(tr("Knot %1").arg(QString::fromLocal8Bit(m_pDoc->GetTitle().c_str())));
    setAccessibleDescription(tr("%1 by %2 crossing points, %3, %4 by %5 pixels")
                                 .arg(m_pDoc->Columns())
                                 .arg(m_pDoc->Rows())
                                 .arg(bands == 1 ? tr("1 band") : tr("%1 bands").arg(bands))
                                 .arg(m_pDoc->FrameWidth())
                                 .arg(m_pDoc->FrameHeight()));
}
