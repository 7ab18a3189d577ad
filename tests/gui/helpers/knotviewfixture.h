// SPDX-License-Identifier: GPL-3.0-or-later
// A knot view on a deterministic document, shown offscreen, with the mouse
// and key events the view tests send to it.
#pragma once
#include <QtTest>

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <memory>

#include "model/plexoradoc.h"
#include "tests/common/testdoc.h"
#include "view/plexoraview.h"

class KnotViewFixture {
public:
    std::unique_ptr<CPlexoraDoc> m_doc;
    std::unique_ptr<CPlexoraView> m_view;

    // A new document on a fixed clock, started in a folder that holds
    // `entry`: each test program's folder gives it a random knot of its own.
    void NewDocument(const std::string& entry)
    {
        m_doc = MakeTestDoc(1, FixedEnvironment(kTestClock, {".", "..", entry}));
    }

    // A view of the document, shown; it draws as the events come.
    std::unique_ptr<CPlexoraView> NewView(QSize size = QSize(420, 420)) const
    {
        auto view = std::make_unique<CPlexoraView>(m_doc.get());
        view->resize(size);
        view->OnInitialUpdate();
        view->show();
        return view;
    }

    // The test's view of the document, shown and drawn.
    void ShowView(QSize size = QSize(420, 420))
    {
        m_view = NewView(size);
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QTRY_VERIFY(m_view->HasImage());
    }

    // The view tests' knot in a view that has the focus.
    void Open(QSize size = QSize(420, 420))
    {
        NewDocument("view");
        m_doc->SetTitle("Tessaly1");
        m_view = NewView(size);
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        m_view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
        QTRY_VERIFY(m_view->HasImage());
        QApplication::processEvents();
    }

    void Close()
    {
        m_view.reset();
        m_doc.reset();
    }

    QWidget* Viewport() const { return m_view->viewport(); }

    // Record j of band k with its drawing position, in the geometry the
    // view's frame-size picture draws.
    BandStep DrawnStep(int band, int j) const
    {
        return m_view->Picture().FrameGeometry(*m_doc).GetBand(band).records[size_t(j)];
    }

    // Where the window shows a record's drawing position, and a vertex.
    QPoint ClientOfStep(const BandStep& r) const
    {
        const CViewMapping& m = m_view->Mapping();
        return m.ImageToClient(QPointF(m.MapGeometryPoint(QPoint(r.px, r.py)))).toPoint();
    }
    QPoint ClientOfVertex(int x, int y) const
    {
        const CViewMapping& m = m_view->Mapping();
        return m.ImageToClient(QPointF(m.VertexCentre(*m_doc, x, y))).toPoint();
    }

    void Mouse(QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QMouseEvent e(type, QPointF(pos), QPointF(Viewport()->mapToGlobal(pos)), button, buttons, mods);
        QApplication::sendEvent(Viewport(), &e);
    }
    void LeftClick(QPoint pos, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton, mods);
        Mouse(QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton, mods);
    }
    // A right click, which opens the popup menu.
    void RightClickAt(QPoint pos)
    {
        Mouse(QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
    }
    void Hover(QPoint pos) { Mouse(QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton); }
    void Wheel(QPoint pos, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWheelEvent e(QPointF(pos), QPointF(Viewport()->mapToGlobal(pos)), QPoint(), angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(Viewport(), &e);
    }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(m_view.get(), Qt::Key(key), mods);
    }

    // A vertex some band passes through, away from the knot's border.
    QPoint TracedVertex(int x, int y) const
    {
        for (int dx = 0; dx < m_doc->Columns(); ++dx)
            for (int dy = 0; dy < m_doc->Rows(); ++dy) {
                const int vx = (x + dx) % m_doc->Columns(), vy = (y + dy) % m_doc->Rows();
                if (m_doc->FindBandAtVertex(vx, vy) != -1)
                    return QPoint(vx, vy);
            }
        return QPoint(x, y);
    }
};
