// SPDX-License-Identifier: GPL-3.0-or-later
// CVertexEditor: direct editing in a knot window. The left button sets the
// vertex drawn nearest to it to the next state (Shift: the one before) and a
// drag gives every vertex passed over that state, as one undo step; the
// keyboard's vertex cursor (a marker drawn in the window only) moves with
// the arrows, H, V and C set its vertex, Space cycles it. Every edit also
// sets the vertex's mirror images when the window mirrors its edits.
#pragma once
#include <QPoint>
#include <functional>

#include "model/mirroredit.h"

class CPlexoraDoc;
class CViewMapping;
class KnotGeometry;
class QAbstractScrollArea;
class QKeyEvent;
class QPainter;

class CVertexEditor {
public:
    // What the editor needs of its window.
    struct Host {
        QAbstractScrollArea* view;             // scrolled to keep the cursor in sight
        std::function<void()> syncMapping;     // brings the mapping up to date
        std::function<void()> edited;          // the document was changed
        std::function<void(QPoint)> pointerAt; // the status bar follows this window point
        std::function<void()> cursorChanged;   // the status bar and the marker follow the cursor
        // The frame-size geometry the window shows, for the hit tests.
        std::function<const KnotGeometry&()> geometry;
    };
    // `mapping` is the window's: window points to picture points.
    CVertexEditor(CPlexoraDoc* doc, const CViewMapping& mapping, Host host);

    // The left button: a press edits the vertex under it and starts a drag,
    // a move while it is down drags, the release ends the drag (false when
    // there was none).
    void Press(QPoint client, bool backwards);
    bool IsDragging() const { return m_bDragging; }
    void Drag(QPoint client);
    bool EndDrag();

    // The mirror of this window's vertex edits (the popup's too).
    MirrorMode Mirror() const { return m_mirror; }
    void SetMirror(MirrorMode mode) { m_mirror = mode; }

    // The vertex cursor.
    bool IsCursorShown() const { return m_bCursorShown; }
    QPoint CursorVertex() const { return m_cursorVertex; }
    void SetCursorVertex(QPoint vertex, bool show = true);
    // A smaller grid may have left the cursor outside the knot: back inside.
    void KeepCursorInKnot();
    // Arrows, Escape, H, V, C and Space; true when the key was used.
    bool HandleKey(QKeyEvent* event);
    void Paint(QPainter& painter);
    // Whether the status bar tells about the cursor rather than the
    // pointer: after a key of the cursor, until the pointer moves again.
    bool IsInfoAtCursor() const { return m_bInfoAtCursor; }
    void PointerMoved() { m_bInfoAtCursor = false; }

private:
    // One vertex to a state, as the popup's commands set it.
    void SetVertexState(int x, int y, int state);
    void SyncMapping() const { m_host.syncMapping(); }

    CPlexoraDoc* m_pDoc;
    const CViewMapping& m_mapping;
    Host m_host;
    MirrorMode m_mirror = MirrorMode::Off;

    bool m_bCursorShown = false;
    QPoint m_cursorVertex;
    bool m_bInfoAtCursor = false;

    // A left-button drag: the vertex last set (the document paints the
    // state the first click gave).
    bool m_bDragging = false;
    QPoint m_lastDragVertex{-1, -1};
    QPoint m_lastDragClient;
};
