// SPDX-License-Identifier: GPL-3.0-or-later
// CChildFrame: one knot window inside the main window's MDI area, holding
// one CPlexoraView on a document. It asks its owner (CChildFrameOwner)
// before it closes and tells it when it has closed.
#pragma once
#include <QMdiSubWindow>

class CChildFrameOwner;
class CPlexoraDoc;
class CPlexoraView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CChildFrameOwner* pOwner, CPlexoraDoc* pDoc, QWidget* parent = nullptr);
    ~CChildFrame() override;

    CPlexoraView* GetActiveView() const { return m_pView; }
    CPlexoraDoc* GetDocument() const { return m_pDoc; }

    // Sizes the window so its view shows a picture of the given size whole,
    // but no larger than `limit`.
    void SizeToPicture(const QSize& picture, const QSize& limit);
    // Moves the window back into an area of that size where it sticks out
    // (the area's placement does not know the size it gets afterwards).
    void MoveInside(const QSize& area);

    // The smallest size a knot window opens at.
    static constexpr QSize kMinimumSize{240, 180};

    // Set while the application closes everything after it has asked.
    static bool s_bClosingWithoutPrompt;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Detach();
    void AddCloseKey();

    QSize m_pictureSize;
    bool m_bFitOnShow = false;
    bool m_bFitOnRestore = false;
    CChildFrameOwner* m_pOwner;
    CPlexoraDoc* m_pDoc;
    CPlexoraView* m_pView;
};
