// SPDX-License-Identifier: GPL-3.0-or-later
// CPlexoraView: one knot window's view of a document. It shows the knot by
// copying its off-screen picture, scrolls and zooms it, carries out the
// view's commands (popup, Knot menu, image size) and routes the others to
// its parts (exports and copy to the exporter, printing to the printer) or
// to the document (undo, mirrors). Mouse and key edits go to its vertex
// editor.
#pragma once
#include <QAbstractScrollArea>
#include <QPoint>
#include <cstdint>
#include <memory>

#include "model/documentbase.h"
#include "model/mirroredit.h"
#include "render/knotpicture.h"
#include "view/viewmapping.h"

class CBandHighlight;
class CCrossingMarks;
class CKnotExporter;
class CKnotPrinter;
class CPlexoraDoc;
class CVertexEditor;
template <class Target>
class CCommandTable;

class CPlexoraView : public QAbstractScrollArea, public CDocObserver {
    Q_OBJECT
public:
    explicit CPlexoraView(CPlexoraDoc* doc, QWidget* parent = nullptr);
    ~CPlexoraView() override;

    CPlexoraDoc* GetDocument() const { return m_pDoc; }
    CKnotPicture& Picture() { return m_picture; }

    // Scroll sizes of the first update CDocTemplate gives a new view; the
    // image itself is created and rendered by the first paint.
    void OnInitialUpdate();
    void OnDocumentUpdate(CDocObserver* sender, long hint) override;

    // Commands: the view's entries of the command registry (the commands it
    // or its document carries out), whether one is enabled now, its tick,
    // and carrying it out.
    static CCommandTable<CPlexoraView> Commands();
    bool IsCommandEnabled(int id) const;
    bool IsCommandChecked(int id) const;
    void OnCommand(int id);

    // The last right-button release in image coordinates.
    QPoint RightClickPoint() const { return m_ptRightClick; }

    // The parts: picture exports and copy, printing.
    CKnotExporter& Exporter() { return *m_pExporter; }
    CKnotPrinter& Printer() { return *m_pPrinter; }
    // The glow of the band under the pointer and of the chosen band.
    const CBandHighlight& Highlight() const { return *m_pHighlight; }

    // Marks the document modified and draws every view of it again, under
    // the wait cursor.
    void Refresh();
    // The view's name and description for screen readers, from the
    // document's title and knot (also after the document is renamed).
    void UpdateAccessibleText();
    // Whether the first paint has created the off-screen image.
    bool HasImage() const { return m_picture.HasImage(); }
    // Whether a long drawing of the picture (a large, thick knot) is running
    // on a worker thread: windows repaint meanwhile, user input waits until
    // it is done.
    bool IsDrawing() const { return m_bDrawing; }

    // Page and line steps of the scroll bars (for tests).
    QSize PageStep() const;
    QSize LineStep() const;

    // The window <-> picture mapping as it stands now (scroll, zoom, device
    // pixel ratio, transformation).
    const CViewMapping& Mapping() const;

    // Zoom: factors from 1/16 to 8. SetZoom keeps the picture point under
    // `anchor` (viewport coordinates) where it is, wherever that puts the
    // picture; by default the one in the middle of the window, as far as
    // the picture stays within the scroll bars' reach.
    double Zoom() const { return m_dZoom; }
    void SetZoom(double zoom, QPoint anchor = QPoint(-1, -1));
    void ZoomIn();
    void ZoomOut();
    void ZoomActualSize();
    void ZoomFitInWindow();

    // The keyboard's vertex cursor: a marker drawn in the view only.
    bool IsCursorShown() const;
    QPoint CursorVertex() const;
    void SetCursorVertex(QPoint vertex, bool show = true);

    // The mirror of this window's vertex edits (Knot > Mirror Edits), as
    // the status bar tells it ("Mirror: Left-Right"; empty while Off).
    MirrorMode MirrorEdits() const;
    QString MirrorText() const;
    // How this window draws its bands (Knot > Band Style), in the window,
    // its copies, exports and prints.
    BandStyle Style() const { return m_picture.m_style; }
    // Whether the window marks its crossing points (View > Show Crossing
    // Points), and the vertex the marks ring as the one under the pointer.
    bool IsShowingCrossingPoints() const;
    QPoint PointerVertex() const;

    // Whether the Undo commands have a step of this view's document's
    // history to take back, and Redo one to put back.
    bool CanUndo() const;
    bool CanRedo() const;
    void OnEditRedo();

    // What the pointer is over, as the status bar shows it ("Vertex 4, 7:
    // Crossing", "Band 2 of 5: 184 steps"); empty away from the knot. After a key of
    // the vertex cursor, the cursor's vertex and the lowest band through
    // it, until the pointer moves again.
    QString PointerVertexText() const { return m_strPointerVertex; }
    QString PointerBandText() const { return m_strPointerBand; }
    // The band the status bar names, marked in the window; -1 for none.
    int PointerBand() const;
    // "5 bands": how many bands the knot has.
    QString BandCountText() const;
    // The band chosen in the band panel, marked in the window until another
    // is chosen (-1: none); it follows its band through every change.
    int ChosenBand() const;
    void SetChosenBand(int band);
    // "Zoom 100%".
    QString ZoomText() const;
    // The part of the enlarged picture the last paint rendered, in device
    // pixels (empty at 1:1, where the frame-size picture is shown as it is).
    QRect RenderedPart() const { return m_bDisplayValid ? m_displayRect : QRect(); }

signals:
    // The view wants to tell the user something in the status bar.
    void statusMessage(const QString& text);
    // The zoom factor or what lies under the pointer changed.
    void viewInfoChanged();
    // Something the enabled state of a command depends on (Undo, Redo)
    // changed outside the main window's command routing.
    void commandStatesChanged();
    // The document changed (and the chosen band followed it).
    void documentChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Painting of the picture through the mapping: the frame-size picture
    // itself at 1:1, otherwise the renderer's enlarged picture, whole when
    // it is small, only the exposed part when it is large.
    void PaintPicture(QPainter& painter, const QRect& exposed);
    void InvalidateDisplay();
    void SyncMapping() const;
    // Navigation keys; true when the key was used.
    bool HandleNavigationKey(QKeyEvent* event);
    void UpdatePointerInfo(QPoint client);
    // The status bar's vertex and band texts, from the pointer or the cursor.
    void UpdateStatusInfo();
    // Both Undo commands.
    void OnEditUndo();

    // The scroll bars for the zoomed picture, keeping the scroll position.
    void UpdateScrollSizes();
    // The scroll bars for the zoomed picture at scroll position `position`
    // (see CViewMapping::PlaceScroll); `keep` takes the range out to it.
    void PlaceScroll(QPoint position, bool keep);
    // A new zoom with the picture at scroll position `scroll`.
    void ChangeZoom(double zoom, QPoint scroll, bool keep);
    void RenderIntoImage();
    // Draws the knot into the picture, with the wait cursor; reports (once)
    // when there is not enough memory to draw.
    void DrawPicture();
    // The first paint's work: the off-screen image, then the drawing.
    void CreateAndDrawPicture();
    // A first paint whose drawing is long leaves it to this, after the paint.
    void FirstDraw();
    bool IsLongDrawing() const;
    // Draws on a worker thread while the event loop repaints windows; false
    // when the memory for the worker's copy cannot be had (nothing drawn).
    bool DrawInBackground(bool* drawn);
    static QString NotEnoughMemoryText(const QString& what);
    void ShowPopup(const QPoint& globalPos);
    // Where the keyboard opens the popup: at the vertex cursor when it is
    // shown, else 5 pixels inside the top-left corner.
    QPoint KeyboardPopupPoint();
    void Report(const QString& text);

    // A command of the document itself, which updates every view.
    void OnDocumentCommand(void (CPlexoraDoc::*command)());

    void OnImageSize();
    void OnViewSmoothEdges();
    void OnViewCrossingPoints();
    void OnKnotMirrorEdits(MirrorMode mode);
    void OnKnotBandStyle(BandStyle style);
    void OnKnotTransparentBackground();
    void OnSetVertex(int state);
    void OnPopupSetBandColor();
    void OnKnotBandColors();
    void OnKnotColor(COLORREF (CPlexoraDoc::*get)() const, void (CPlexoraDoc::*set)(COLORREF), bool withInitial);
    void OnKnotCrossings();
    void OnKnotRandom();
    void OnKnotRandomWithAims();
    void OnKnotThickness();
    void OnKnotTransform();

    CPlexoraDoc* m_pDoc;
    // Names this window in the document's history (its style steps).
    const uint64_t m_nWindowId;
    CKnotPicture m_picture;
    bool m_bImageFailed = false;
    bool m_bRenderFailed = false;
    bool m_bDrawing = false;
    bool m_bDrawAgain = false;
    bool m_bFirstDrawPosted = false;

    mutable CViewMapping m_mapping;
    double m_dZoom = 1.0;
    bool m_bPlacingScroll = false;
    // The picture point a run of zoom steps around one window point keeps
    // there, exact: the scroll position is rounded to whole pixels at each
    // step, and the rounding must not add up. It holds while the window
    // point, the zoom and the scroll position are the ones it left.
    struct ZoomAnchor {
        QPoint client, scroll;
        double zoom = 0.0;
        QPointF image;
    };
    ZoomAnchor m_zoomAnchor;
    QSize m_lastViewSize; // of the whole view, at its last resize
    // The enlarged picture on screen: which part of it the cache holds.
    QImage m_display;
    QRect m_displayRect; // device pixels of the zoomed picture
    double m_dDisplayScale = 0.0;
    bool m_bDisplayValid = false;

    QPoint m_ptRightClick;
    QPoint m_lastPointer{-1, -1}; // viewport coordinates; -1 when away
    QString m_strPointerVertex;
    QString m_strPointerBand;

    std::unique_ptr<CVertexEditor> m_pEditor;
    std::unique_ptr<CCrossingMarks> m_pMarks;
    std::unique_ptr<CBandHighlight> m_pHighlight;
    std::unique_ptr<CKnotExporter> m_pExporter;
    std::unique_ptr<CKnotPrinter> m_pPrinter;
};
