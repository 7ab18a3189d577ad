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
#include "model/sharedrandom.h"
#include "view/plexoraview.h"

class KnotViewFixture {
public:
    std::unique_ptr<CPlexoraDoc> m_doc;
    std::unique_ptr<CPlexoraView> m_view;

    void Open(QSize size = QSize(420, 420))
    {
        CKnotRandom::Environment env;
        env.clock = [] { return time_t(1766400000); };
        env.listDirectory = [](std::vector<std::string>& names) {
            names = {".", "..", "view"};
            return true;
        };
        SharedRandom::Seed(1);
        m_doc = std::make_unique<CPlexoraDoc>(&env);
        m_doc->OnNewDocument();
        m_doc->SetTitle("Tessaly1");
        m_view = std::make_unique<CPlexoraView>(m_doc.get());
        m_view->resize(size);
        m_view->OnInitialUpdate();
        m_view->show();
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
