#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the plaitwork panel of the splash picture as SVG path data.

The panel is a square plait: diagonal bands that turn back at the border and
cross each other at the points (i*h, j*h) with i + j odd, which keeps every
turn off the corners. At a crossing the falling band lies on top when i is
even; that alternates over and under along every band, across the turns too.
"""
import math
import sys

M = 4                      # crossings per half side: the panel is 2M by 2M cells
SIDE = 272.0
H = SIDE / (2 * M)
ORIGIN = (24.0, 24.0)
TURN = 0.45                # how far before a border turn the curve starts, in cells
BORDER_WIDTH = 21.0
BAND_WIDTH = 14.0
EDGE = "#173042"
COLOURS = ["#2f7fd0", "#2fa35f", "#1f9aa0", "#5aa83c", "#3a5fc0", "#2c8a5a"]


def walk(start, direction):
    """Follows one band from a border point; returns its turn points in order."""
    n = 2 * M
    x, y = start
    dx, dy = direction
    points = []
    while True:
        # Step to the next border along the diagonal.
        steps = min((n - x) if dx > 0 else x, (n - y) if dy > 0 else y)
        x, y = x + dx * steps, y + dy * steps
        if x in (0, n):
            dx = -dx
        if y in (0, n):
            dy = -dy
        points.append((x, y))
        if (x, y) == start and (dx, dy) == direction:
            return points


def band_loops():
    n = 2 * M
    seen = set()
    loops = []
    starts = [(0, k) for k in range(1, n, 2)]
    for start in starts:
        for direction in ((1, 1), (1, -1)):
            loop = walk(start, direction)
            key = frozenset(loop)
            if key in seen:
                continue
            seen.add(key)
            loops.append(loop)
    return loops


def to_svg(p):
    return (ORIGIN[0] + p[0] * H, ORIGIN[1] + p[1] * H)


def loop_path(loop):
    """A closed path through the turn points, each turn rounded by a curve."""
    parts = []
    count = len(loop)
    for k in range(count):
        prev, cur, nxt = loop[k - 1], loop[k], loop[(k + 1) % count]
        a = [cur[i] + (prev[i] - cur[i]) / max(abs(prev[0] - cur[0]), 1) * TURN for i in (0, 1)]
        b = [cur[i] + (nxt[i] - cur[i]) / max(abs(nxt[0] - cur[0]), 1) * TURN for i in (0, 1)]
        ax, ay = to_svg(a)
        cx, cy = to_svg(cur)
        bx, by = to_svg(b)
        parts.append(("M" if k == 0 else "L") + f"{ax:.2f} {ay:.2f} Q{cx:.2f} {cy:.2f} {bx:.2f} {by:.2f}")
    return " ".join(parts) + " Z"


def crossing_owner(loops):
    """Maps each segment direction through a crossing to the loop that owns it."""
    owner = {}
    for index, loop in enumerate(loops):
        count = len(loop)
        for k in range(count):
            p, q = loop[k], loop[(k + 1) % count]
            steps = abs(q[0] - p[0])
            sx, sy = (q[0] - p[0]) // steps, (q[1] - p[1]) // steps
            falling = (sx == sy)
            for s in range(1, steps):
                owner[(p[0] + sx * s, p[1] + sy * s, falling)] = index
    return owner


def main():
    loops = band_loops()
    owner = crossing_owner(loops)
    out = []
    out.append(f'<g fill="none" stroke-linejoin="round">')
    for index, loop in enumerate(loops):
        d = loop_path(loop)
        out.append(f'  <path d="{d}" stroke="{EDGE}" stroke-width="{BORDER_WIDTH}"/>')
        out.append(f'  <path d="{d}" stroke="{COLOURS[index % len(COLOURS)]}" stroke-width="{BAND_WIDTH}"/>')
    # The band on top at each crossing, drawn again over the other one.
    half = 0.42
    for i in range(1, 2 * M):
        for j in range(1, 2 * M):
            if (i + j) % 2 == 0:
                continue
            falling = (i % 2 == 0)
            colour = COLOURS[owner[(i, j, falling)] % len(COLOURS)]
            sy = 1 if falling else -1
            for width, stroke, extra in ((BORDER_WIDTH, EDGE, 0.0), (BAND_WIDTH, colour, 0.04)):
                r = half + extra
                x1, y1 = to_svg((i - r, j - sy * r))
                x2, y2 = to_svg((i + r, j + sy * r))
                out.append(f'  <path d="M{x1:.2f} {y1:.2f} L{x2:.2f} {y2:.2f}" stroke="{stroke}" stroke-width="{width}"/>')
    out.append("</g>")
    sys.stdout.write("\n".join(out) + "\n")
    sys.stderr.write(f"{len(loops)} bands\n")


if __name__ == "__main__":
    main()
