// CPlexoraView: one knot window's view of a document. It shows the knot by
// copying its off-screen picture, scrolls it, carries out the view's
// commands (popup, Knot menu, exports, copy, image size, printing) and
// routes the document's own commands (undo, mirrors) to the document.
#pragma once
#include <QAbstractScrollArea>
#include <QPoint>
#include <memory>

#include "export/printsizecalc.h"
#include "model/documentbase.h"
#include "render/knotpicture.h"

class CPlexoraDoc;
class QMenu;
class QPrinter;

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

    // Commands: whether this view (or its document) carries out `id`,
    // whether it is enabled now, and carrying it out.
    static bool HandlesCommand(int id);
    bool IsCommandEnabled(int id) const;
    void OnCommand(int id);

    // The last right-button release in image coordinates.
    QPoint m_ptRightClick;

    // Printing: the print-size state of this view.
    // The start of a print or preview: the print-size dialog. False when the
    // printer has no usable page.
    bool OnBeginPrinting(QPrinter* printer);
    // Draws the knot on the printer at the print size.
    void PrintTo(QPrinter* printer);
    // Names the print job after the document.
    void NameJob(QPrinter* printer) const;
    PrintMetrics m_printMetrics{};
    bool m_bPrintSizeSet = false;
    PrintSizeSettings m_savedPrintSize;

    // Marks the document modified and draws every view of it again, under
    // the wait cursor.
    void Refresh();
    // Whether the first paint has created the off-screen image.
    bool HasImage() const { return m_picture.HasImage(); }

    // Writes the view's picture to `path` in `format` now; a failure is
    // reported to the user. Returns whether the file was written.
    enum class ExportFormat { Bitmap, Jpeg };
    bool ExportPicture(ExportFormat format, const QString& path);
    // The name an export proposes: "a.bmp" for "a.knot".
    QString ExportFileName(const QString& extension) const;

    // Page and line steps of the scroll bars (for tests).
    QSize PageStep() const;
    QSize LineStep() const;

signals:
    // The view wants to tell the user something in the status bar.
    void statusMessage(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void UpdateScrollSizes();
    void RenderIntoImage();
    // Draws the knot into the picture, with the wait cursor; reports (once)
    // when there is not enough memory to draw.
    void DrawPicture();
    static QString NotEnoughMemoryText(const QString& what);
    QPoint ScrollPosition() const;
    void ShowPopup(const QPoint& globalPos);
    void Report(const QString& text);

    // The view's commands: one entry per id it carries out, read both to
    // route a command and to carry it out.
    struct CommandEntry {
        int id;
        void (*run)(CPlexoraView& view);
    };
    static const CommandEntry* FindCommandEntry(int id);
    // A command of the document itself, which updates every view.
    void OnDocumentCommand(void (CPlexoraDoc::*command)());

    void OnImageSize();
    void OnSaveBitmap();
    void OnSaveJpeg();
    void OnSavePicture(const QString& filter, const QString& extension, ExportFormat format);
    void OnEditCopy();
    void OnFilePrint(bool preview);
    void OnSetVertex(int state);
    void OnPopupUndo();
    void OnPopupSetBandColor();
    void OnKnotBandColors();
    void OnKnotColor(COLORREF CPlexoraDoc::*color, bool withInitial);
    void OnKnotCrossings();
    void OnKnotRandom();
    void OnKnotThickness();
    void OnKnotTransform();

    CPlexoraDoc* m_pDoc;
    CKnotPicture m_picture;
    bool m_bImageFailed = false;
    bool m_bRenderFailed = false;
};
