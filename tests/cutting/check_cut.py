#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads what `plexora-cli cut` writes with readers of its own: Shapely for
the shapes, ezdxf for DXF, admesh for STL, ImageMagick for the height map,
and compares the shapes with the raster picture `plexora-cli render` draws.

usage: check_cut.py CLI DATA_DIR CHECK
CHECK is one of: pieces, raster, lattice, dxf, relief.
"""
import math
import os
import re
import subprocess
import sys
import tempfile
import warnings
import xml.etree.ElementTree as ET

MISSING = []
try:
    import numpy as np
except ImportError:
    MISSING.append("python3-numpy")
try:
    from shapely.geometry import LineString, Point, Polygon
    from shapely.ops import unary_union
    from shapely.prepared import prep
    from shapely.strtree import STRtree
    # Shapely 1.8 announces the tree of 2.0, which Debian 12 does not have.
    warnings.filterwarnings("ignore", message=".*STRtree will be changed.*")
except ImportError:
    MISSING.append("python3-shapely")
try:
    import ezdxf
    import ezdxf.bbox
    from ezdxf import recover
except ImportError:
    MISSING.append("python3-ezdxf")

SVG = "{http://www.w3.org/2000/svg}"
MM_PER_PIXEL = 25.4 / 96.0  # the size of the cut without --size
FAILURES = []


def check(condition, message):
    if not condition:
        FAILURES.append(message)
        print("FAIL:", message)
    return condition


def run(args):
    result = subprocess.run(args, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError("%s failed: %s" % (" ".join(args), result.stderr))
    return result.stdout


def cut(cli, knot, out, *extra):
    run([cli, "cut", knot, "-o", out] + list(extra))
    return out


# --- SVG ---------------------------------------------------------------

def parse_path(d):
    """The subpaths of an SVG path of M/L/Z commands: (points, closed)."""
    rings = []
    for part in re.findall(r"M[^M]*", d):
        closed = part.rstrip().endswith("Z")
        numbers = [float(v) for v in re.findall(r"-?[0-9.]+", part)]
        points = list(zip(numbers[0::2], numbers[1::2]))
        rings.append((points, closed))
    return rings


def read_svg(path):
    """Size in mm, and for each group id the list of paths (each a list of
    subpaths)."""
    root = ET.parse(path).getroot()
    size = []
    for key in ("width", "height"):
        value = root.get(key)
        check(value.endswith("mm"), "%s: %s is not in millimetres" % (path, key))
        size.append(float(value[:-2]))
    view = [float(v) for v in root.get("viewBox").split()]
    check(view == [0.0, 0.0, size[0], size[1]], "%s: the viewBox is not the size in mm" % path)
    groups = {}
    for group in root.iter(SVG + "g"):
        groups[group.get("id")] = (group, [parse_path(p.get("d")) for p in group.iter(SVG + "path")])
    return size, groups


def ring_area(points):
    """Signed area with y down: negative is counter-clockwise on the page."""
    area = 0.0
    for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
        area += x0 * y1 - x1 * y0
    return area / 2.0


def pieces_of(groups):
    """Every piece of the band groups as a Shapely polygon, with its band."""
    pieces = []
    for gid, (group, paths) in groups.items():
        for subpaths in paths:
            outer, holes = subpaths[0][0], [s[0] for s in subpaths[1:]]
            check(all(s[1] for s in subpaths), "%s: a piece is not closed" % gid)
            check(ring_area(outer) < 0, "%s: an outer ring is not counter-clockwise" % gid)
            check(all(ring_area(h) > 0 for h in holes), "%s: a hole is not clockwise" % gid)
            pieces.append((gid, Polygon(outer, holes)))
    return pieces


# --- pictures ----------------------------------------------------------

def read_bmp(path):
    """A 24-bit bottom-up BMP as an array of rows of (r, g, b)."""
    data = open(path, "rb").read()
    offset = int.from_bytes(data[10:14], "little")
    width = int.from_bytes(data[18:22], "little", signed=True)
    height = int.from_bytes(data[22:26], "little", signed=True)
    stride = (width * 3 + 3) & ~3
    rows = np.frombuffer(data, dtype=np.uint8, count=stride * height, offset=offset).reshape(height, stride)
    bgr = rows[::-1, : width * 3].reshape(height, width, 3)
    return bgr[:, :, ::-1]


def read_grey16(path):
    out = run(["identify", "-format", "%w %h %z %[colorspace]", path]).split()
    width, height, depth = int(out[0]), int(out[1]), int(out[2])
    check(depth == 16 and out[3] == "Gray", "%s is %s-bit %s, not 16-bit grey" % (path, out[2], out[3]))
    raw = subprocess.run(["convert", path, "-depth", "16", "-endian", "MSB", "gray:-"],
                         capture_output=True, check=True).stdout
    return np.frombuffer(raw, dtype=">u2").reshape(height, width).astype(np.int64)


def hex_colour(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def frame_colour(cli, knot):
    for line in run([cli, "info", knot]).splitlines():
        m = re.search(r"frame (#[0-9a-f]{6})", line)
        if m:
            return hex_colour(m.group(1))
    raise RuntimeError("no frame colour")


def ribbon_mask(cli, knot, tmp, *extra):
    """The pixels of the raster picture that are not frame-coloured."""
    bmp = os.path.join(tmp, "picture.bmp")
    run([cli, "render", knot, "-o", bmp] + list(extra))
    picture = read_bmp(bmp)
    frame = np.array(frame_colour(cli, knot), dtype=np.uint8)
    return ~np.all(picture == frame, axis=2)


def rasterise(shape, origin, width, height):
    """Which pixel centres of a width x height picture lie in `shape`, whose
    millimetres start at frame pixel `origin`."""
    inside = prep(shape)
    mask = np.zeros((height, width), dtype=bool)
    minx, miny, maxx, maxy = shape.bounds
    x0 = max(0, int((minx / MM_PER_PIXEL) + origin[0]) - 2)
    x1 = min(width, int((maxx / MM_PER_PIXEL) + origin[0]) + 3)
    y0 = max(0, int((miny / MM_PER_PIXEL) + origin[1]) - 2)
    y1 = min(height, int((maxy / MM_PER_PIXEL) + origin[1]) + 3)
    for y in range(y0, y1):
        my = (y + 0.5 - origin[1]) * MM_PER_PIXEL
        for x in range(x0, x1):
            if inside.contains(Point((x + 0.5 - origin[0]) * MM_PER_PIXEL, my)):
                mask[y, x] = True
    return mask


def near(mask):
    """Each pixel and its eight neighbours."""
    padded = np.pad(mask, 1)
    out = np.zeros_like(mask)
    h, w = mask.shape
    for dy in (0, 1, 2):
        for dx in (0, 1, 2):
            out |= padded[dy:dy + h, dx:dx + w]
    return out


def agreement(raster, vector, box):
    """The share of the pixels in box (x0, y0, x1, y1) on which the two agree
    within a pixel: each one's value is found among the other's pixel and
    its neighbours."""
    ok_raster = np.where(raster, near(vector), near(~vector))
    ok_vector = np.where(vector, near(raster), near(~raster))
    x0, y0, x1, y1 = box
    return float(np.mean((ok_raster & ok_vector)[y0:y1, x0:x1]))


def knot_origin(mask):
    """Where the knot's bounding box starts in the raster picture."""
    ys, xs = np.nonzero(mask)
    return (float(xs.min()), float(ys.min())), (int(xs.max()) + 1 - int(xs.min()), int(ys.max()) + 1 - int(ys.min()))


# --- checks ------------------------------------------------------------

def check_pieces(cli, data, tmp):
    """Every piece valid and counter-clockwise, no two overlapping (the
    union's area is the sum of the areas within 0.1 %), and between pieces
    at least the gap asked for."""
    ribbon = 8 * MM_PER_PIXEL  # the default knot's edge pen
    cases = [
        ("default-11x11.knot", [], 1 * MM_PER_PIXEL),  # the border line's width
        ("default-11x11.knot", ["--gap", "0.6mm"], 0.6),
        # The widest gap: the under strands lose whole segments, pieces stay
        # whole and apart (the gap then exceeds the room between passes).
        ("default-11x11.knot", ["--gap", "%.3fmm" % (ribbon - 0.001)], None),
        # The default ellipse squeezes the ribbons together: they overlap
        # where no crossing decides, and the later one keeps the place.
        ("default-11x11.knot", ["--gap", "0.4mm", "--transform", "elliptic"], None),
        ("default-11x11.knot", ["--transform", "elliptic", "--axes", "1,1.1", "--frame", "600x600"], None),
        ("large-30x29.knot", ["--frame", "700x700"], None),
        ("large-30x29.knot", [], None),
        ("small-3x3.knot", ["--thickness", "1.6", "--gap", "0"], None),
        # Curved bands: the pieces follow the curve between the crossings.
        ("default-11x11.knot", ["--style", "curved", "--gap", "0.6mm"], 0.6),
        ("default-11x11.knot", ["--style", "curved", "--gap", "0.4mm", "--transform", "elliptic"], None),
        ("large-30x29.knot", ["--style", "curved"], None),
    ]
    for name, extra, gap in cases:
        label = " ".join([name] + extra)
        svg = cut(cli, os.path.join(data, name), os.path.join(tmp, "pieces.svg"), "--kind", "ribbons", *extra)
        size, groups = read_svg(svg)
        pieces = pieces_of(groups)
        check(len(pieces) > 0, "%s: no pieces" % label)
        for gid, p in pieces:
            check(p.is_valid, "%s: %s has an invalid piece" % (label, gid))
        union = unary_union([p for _, p in pieces])
        total = sum(p.area for _, p in pieces)
        check(abs(union.area - total) <= 1e-3 * total,
              "%s: pieces overlap (union %.4f, sum %.4f)" % (label, union.area, total))
        minx, miny, maxx, maxy = union.bounds
        # Curves are flattened within 0.01 mm, inside the true curve.
        check(abs(minx) < 0.011 and abs(miny) < 0.011 and abs(maxx - size[0]) < 0.011 and abs(maxy - size[1]) < 0.011,
              "%s: the pieces do not fill the size %s: %s" % (label, size, union.bounds))
        if gap is None:
            continue
        # Pieces come near each other only at crossings, where the under
        # strand's ends keep the gap from the strand on top.
        shapes = [p for _, p in pieces]
        tree = STRtree(shapes)
        index = {id(s): i for i, s in enumerate(shapes)}
        closest = float("inf")
        for i, s in enumerate(shapes):
            for other in tree.query(s.buffer(gap + 0.05)):
                j = index[id(other)]
                if j > i:
                    closest = min(closest, s.distance(other))
        check(closest >= gap - 1e-4, "%s: pieces %.4f mm apart, the gap is %.4f mm" % (label, closest, gap))


def check_raster(cli, data, tmp):
    """With no gap the pieces cover what the picture shows as ribbon."""
    for name, extra in [("default-11x11.knot", []),
                        ("default-11x11.knot", ["--transform", "elliptic"]),
                        ("default-11x11.knot", ["--transform", "elliptic", "--axes", "3,2"]),
                        # The knot centred in a wider frame before it is projected.
                        ("default-11x11.knot", ["--transform", "elliptic", "--frame", "600x400"]),
                        ("small-3x3.knot", ["--frame", "500x400"]),
                        ("large-30x29.knot", ["--frame", "900x900"]),
                        ("default-11x11.knot", ["--style", "curved"]),
                        ("default-11x11.knot", ["--style", "curved", "--transform", "elliptic"])]:
        label = " ".join([name] + extra)
        knot = os.path.join(data, name)
        raster = ribbon_mask(cli, knot, tmp, *extra)
        svg = cut(cli, knot, os.path.join(tmp, "raster.svg"), "--kind", "ribbons", "--gap", "0", *extra)
        size, groups = read_svg(svg)
        union = unary_union([p for _, p in pieces_of(groups)])
        origin, extent = knot_origin(raster)
        check(abs(extent[0] - size[0] / MM_PER_PIXEL) <= 1.5 and abs(extent[1] - size[1] / MM_PER_PIXEL) <= 1.5,
              "%s: the cut is %.1f x %.1f pixels, the picture's knot %d x %d" %
              (label, size[0] / MM_PER_PIXEL, size[1] / MM_PER_PIXEL, extent[0], extent[1]))
        vector = rasterise(union, origin, raster.shape[1], raster.shape[0])
        x0, y0 = int(origin[0]), int(origin[1])
        x1, y1 = x0 + extent[0], y0 + extent[1]
        share = agreement(raster, vector, (x0, y0, x1, y1))
        check(share >= 0.99, "%s: %.2f %% of the pixels agree" % (label, 100 * share))
        print("%s: %.3f %% of %d pixels agree within a pixel" % (label, 100 * share, extent[0] * extent[1]))


def assemble(rings):
    """Rings of one layer as shapes: each ring inside an odd number of others
    is a hole of the one that holds it most closely."""
    polygons = sorted((Polygon(r) for r in rings), key=lambda p: -p.area)
    shapes = []
    for p in polygons:
        inside = p.representative_point()
        holders = [s for s in shapes if s["outer"].contains(inside)]
        depth = sum(1 + len([h for h in s["holes"] if h.contains(inside)]) for s in holders)
        if depth % 2 == 1:
            holder = min(holders, key=lambda s: s["outer"].area)
            holder["holes"].append(p)
        else:
            shapes.append({"outer": p, "holes": []})
    return [Polygon(s["outer"].exterior.coords, [h.exterior.coords for h in s["holes"]]) for s in shapes]


def components(mask):
    """The 4-connected components of a boolean picture, as lists of pixels."""
    h, w = mask.shape
    seen = np.zeros_like(mask)
    found = []
    for y in range(h):
        for x in range(w):
            if not mask[y, x] or seen[y, x]:
                continue
            stack, pixels = [(y, x)], []
            seen[y, x] = True
            while stack:
                cy, cx = stack.pop()
                pixels.append((cy, cx))
                for ny, nx in ((cy - 1, cx), (cy + 1, cx), (cy, cx - 1), (cy, cx + 1)):
                    if 0 <= ny < h and 0 <= nx < w and mask[ny, nx] and not seen[ny, nx]:
                        seen[ny, nx] = True
                        stack.append((ny, nx))
            found.append(pixels)
    return found


def check_lattice(cli, data, tmp):
    """The cut layer leaves one piece whose holes are the picture's enclosed
    background; the engrave lines lie on the piece."""
    # Through the ellipse ribbons come within a pixel of each other, where
    # the picture's holes pinch apart: its holes are compared without it.
    for name, extra, gap in [("default-11x11.knot", [], []), ("large-30x29.knot", ["--frame", "700x700"], []),
                             ("default-11x11.knot", ["--transform", "elliptic"], ["--gap", "0.3mm"])]:
        label = " ".join([name] + extra + gap)
        knot = os.path.join(data, name)
        svg = cut(cli, knot, os.path.join(tmp, "lattice.svg"), "--kind", "lattice", *(extra + gap))
        size, groups = read_svg(svg)
        check(set(groups) == {"cut", "engrave"}, "%s: layers %s" % (label, sorted(groups)))
        cut_group, cut_paths = groups["cut"]
        engrave_group, engrave_paths = groups["engrave"]
        check(cut_group.get("stroke") == "#ff0000" and engrave_group.get("stroke") == "#0000ff",
              "%s: cut lines are not red or engrave lines not blue" % label)
        check(cut_group.get("fill") == "none" and engrave_group.get("fill") == "none",
              "%s: the lattice is filled" % label)
        rings = [sub[0] for path in cut_paths for sub in path]
        check(all(sub[1] for path in cut_paths for sub in path), "%s: a cut line is not closed" % label)
        shapes = assemble(rings)
        check(len(shapes) == 1, "%s: the cut lines leave %d pieces" % (label, len(shapes)))
        piece = shapes[0]
        check(piece.is_valid, "%s: the lattice piece is invalid" % label)
        lines = [LineString(sub[0]) for path in engrave_paths for sub in path]
        check(len(lines) > 0, "%s: no engrave lines" % label)
        grown = prep(piece.buffer(1e-3))
        check(all(grown.contains(l) for l in lines), "%s: an engrave line leaves the piece" % label)

        if "--transform" in extra:
            continue
        # The holes: the picture's background that ribbons enclose.
        raster = ribbon_mask(cli, knot, tmp, *extra)
        origin, extent = knot_origin(raster)
        x0, y0 = int(origin[0]), int(origin[1])
        inner = ~raster[y0:y0 + extent[1], x0:x0 + extent[0]]
        h, w = inner.shape
        # Specks of a few pixels are the picture's pixel steps, not holes:
        # both sides are compared above that size.
        speck = 4
        enclosed = [c for c in components(inner)
                    if len(c) > speck and not any(y in (0, h - 1) or x in (0, w - 1) for y, x in c)]
        holes = [Polygon(i.coords) for i in piece.interiors]
        holes = [hole for hole in holes if hole.area > speck * MM_PER_PIXEL ** 2]
        check(len(holes) == len(enclosed), "%s: %d holes, the picture encloses %d" % (label, len(holes), len(enclosed)))
        grown = [h.buffer(MM_PER_PIXEL) for h in holes]
        tree = STRtree(grown)
        index = {id(g): i for i, g in enumerate(grown)}
        for c in enclosed:
            y, x = c[len(c) // 2]
            at = Point((x + 0.5 + x0 - origin[0]) * MM_PER_PIXEL, (y + 0.5 + y0 - origin[1]) * MM_PER_PIXEL)
            matching = [holes[index[id(g)]] for g in tree.query(at) if g.contains(at)]
            if not check(len(matching) == 1, "%s: the picture's hole at %d,%d is not a hole of the lattice" %
                         (label, x + x0, y + y0)):
                continue
            area = len(c) * MM_PER_PIXEL ** 2
            hole = matching[0]
            # Within a pixel all round.
            check(abs(hole.area - area) <= hole.length * MM_PER_PIXEL,
                  "%s: the hole at %d,%d is %.3f mm2, the picture's %.3f mm2" %
                  (label, x + x0, y + y0, hole.area, area))


def check_dxf(cli, data, tmp):
    """ezdxf reads every DXF without an error; layers, entities and extents
    are the cut's."""
    knot = os.path.join(data, "large-30x29.knot")
    for kind in ("ribbons", "outline", "lattice"):
        label = kind
        dxf = cut(cli, knot, os.path.join(tmp, kind + ".dxf"), "--kind", kind, "--size", "180mm")
        svg = cut(cli, knot, os.path.join(tmp, kind + ".svg"), "--kind", kind, "--size", "180mm")
        size, groups = read_svg(svg)
        doc, auditor = recover.readfile(dxf)
        check(not auditor.has_errors, "%s: ezdxf's audit reports %s" % (label, [str(e) for e in auditor.errors]))
        check(doc.header.get("$INSUNITS") == 4, "%s: $INSUNITS is %s" % (label, doc.header.get("$INSUNITS")))
        msp = doc.modelspace()
        entities = list(msp)
        check(all(e.dxftype() == "LWPOLYLINE" for e in entities), "%s: not only LWPOLYLINE entities" % label)
        # Besides ours, the layers every drawing has: "0" and AutoCAD's
        # "Defpoints".
        layers = {layer.dxf.name for layer in doc.layers} - {"0", "Defpoints"}
        check(layers == set(groups), "%s: layers %s, the SVG's groups %s" % (label, sorted(layers), sorted(groups)))
        for gid, (group, paths) in groups.items():
            on_layer = [e for e in entities if e.dxf.layer == gid]
            rings = [sub for path in paths for sub in path]
            check(len(on_layer) == len(rings),
                  "%s: %d entities on %s, %d rings in the SVG" % (label, len(on_layer), gid, len(rings)))
            check(all(e.closed == closed for e, (_, closed) in zip(on_layer, rings)),
                  "%s: %s has polylines that should be closed (or open)" % (label, gid))
        extents = ezdxf.bbox.extents(msp)
        check(abs(extents.extmin.x) < 1e-3 and abs(extents.extmin.y) < 1e-3 and abs(extents.extmax.x - 180) < 1e-3 and
              abs(extents.extmax.y - size[1]) < 1e-3,
              "%s: extents %s to %s, not 0,0 to 180 x %.3f mm" % (label, extents.extmin, extents.extmax, size[1]))
        if kind == "lattice":
            colours = {layer.dxf.name: layer.color for layer in doc.layers}
            check(colours.get("cut") == 1 and colours.get("engrave") == 5, "lattice: layer colours %s" % colours)
            # The cut layer's closed polylines are the SVG's rings, y upwards.
            cut_rings = [Polygon([(x, size[1] - y) for x, y in sub[0]]) for sub in
                         (s for path in groups["cut"][1] for s in path)]
            dxf_rings = [Polygon([(p[0], p[1]) for p in e.get_points("xy")]) for e in entities
                         if e.dxf.layer == "cut"]
            check(abs(sum(p.area for p in cut_rings) - sum(p.area for p in dxf_rings)) < 1e-2,
                  "lattice: the DXF's cut rings are not the SVG's")
            for p in dxf_rings:
                if p.area > sum(q.area for q in dxf_rings) / 2:
                    check(p.exterior.is_ccw, "lattice: the outer ring is not counter-clockwise")


def all_crossings_knot(cli, data, tmp, columns, rows):
    """A knot of crossings only: the small knot with new counts and every
    vertex set to Crossing."""
    spacing = min(332.0 / (columns + 1), 332.0 / (rows + 1))
    # The picture centres the knot: set@ names points of the picture.
    ox, oy = int((332.0 - spacing * (columns + 1)) / 2), int((332.0 - spacing * (rows + 1)) / 2)
    ops = ["crossings:%dx%d" % (columns, rows)]
    for x in range(columns):
        for y in range(rows):
            ops.append("set:c@%d,%d" % (ox + int(spacing * (x + 1)), oy + int(spacing * (y + 1))))
    knot = os.path.join(tmp, "crossings.knot")
    run([cli, "edit", os.path.join(data, "small-3x3.knot"), "-o", knot] + ops)
    grid = [line for line in run([cli, "info", knot]).splitlines()[-rows:]]
    check(all(row.strip()[:columns] == "C" * columns for row in grid), "the test knot is not all crossings: %s" % grid)
    return knot, spacing


def check_relief(cli, data, tmp):
    """The height map: background 0, the over strand higher than the under
    strand at every crossing; the STL: a closed mesh by admesh."""
    # One band through every crossing: the tracer leaves out none.
    columns, rows = 5, 6
    knot, spacing = all_crossings_knot(cli, data, tmp, columns, rows)
    resolution = 600
    png = cut(cli, knot, os.path.join(tmp, "relief.png"), "--kind", "relief", "--resolution", str(resolution))
    heights = read_grey16(png)
    check(heights.shape[1] == resolution, "the height map is %d wide, not %d" % (heights.shape[1], resolution))

    # The knot's geometry in frame pixels: vertex (x, y) at d(x + 1),
    # d(y + 1), band points a quarter of d from it, the ribbon the edge
    # pen's width; the height map spans the ribbons' extent.
    c = spacing / 4.0
    ribbon = int(c + max(c * 0.125, 2.0))
    left, top = 3 * c - ribbon / 2.0, c - ribbon / 2.0
    scale = resolution / (4 * c * columns - 2 * c + ribbon)
    check(abs(heights.shape[0] - (4 * c * rows + 2 * c + ribbon) * scale) <= 1,
          "the height map is %d high" % heights.shape[0])

    def sample(px, py):
        x, y = int((px - left) * scale), int((py - top) * scale)
        return int(heights[y, x])

    def vertex(x, y):
        return spacing * (x + 1), spacing * (y + 1)

    # Crossings: at every vertex the falling diagonal is on top; between
    # four vertices, and between neighbouring border loops, the rising one.
    crossings = []
    for x in range(columns):
        for y in range(rows):
            crossings.append((vertex(x, y), (1, 1)))
    for x in range(columns - 1):
        for y in range(rows - 1):
            cx, cy = vertex(x, y)
            crossings.append(((cx + 2 * c, cy + 2 * c), (1, -1)))
        cx, cy = vertex(x, 0)
        crossings.append(((cx + 2 * c, cy - 2 * c), (1, -1)))
        cx, cy = vertex(x, rows - 1)
        crossings.append(((cx + 2 * c, cy + 2 * c), (1, -1)))
    for (px, py), (ox, oy) in crossings:
        norm = math.hypot(ox, oy)
        ox, oy = ox / norm, oy / norm
        ux, uy = -oy, ox
        over = [sample(px + ox * t * ribbon, py + oy * t * ribbon) for t in (-0.3, 0, 0.3)]
        # Across the over strand, its edge zone still stands above the strand
        # under it; beyond its edge the under strand shows.
        over += [sample(px + ux * t * ribbon, py + uy * t * ribbon) for t in (-0.4, 0.4)]
        under = [sample(px + ux * t * ribbon, py + uy * t * ribbon) for t in (-0.7, 0.7)]
        check(min(under) > 0 and min(over) > max(under),
              "at the crossing %.1f,%.1f the over strand (%s) is not above the under strand (%s)" %
              (px, py, over, under))
    # Background: between two vertices of a row nothing passes.
    for x in range(columns - 1):
        for y in range(rows):
            px, py = vertex(x, y)
            check(sample(px + 2 * c, py) == 0, "the background at %.1f,%.1f is not 0" % (px + 2 * c, py))
    check(heights[0, 0] == 0 and heights[-1, -1] == 0, "the height map's corners are not background")

    # The default knot's STL, as admesh sees it.
    stl = cut(cli, os.path.join(data, "default-11x11.knot"), os.path.join(tmp, "relief.stl"), "--kind", "relief")
    size, _ = read_svg(cut(cli, os.path.join(data, "default-11x11.knot"), os.path.join(tmp, "size.svg"),
                           "--kind", "outline"))
    check(os.path.getsize(stl) < 20_000_000, "the default knot's STL has %d bytes" % os.path.getsize(stl))
    report = run(["admesh", stl])

    def number(name):
        m = re.search(re.escape(name) + r"\s*:\s*(-?[0-9.]+)", report)
        return float(m.group(1)) if m else None

    for name in ("Total disconnected facets", "Degenerate facets", "Edges fixed", "Facets removed", "Facets added",
                 "Facets reversed", "Backwards edges", "Normals fixed"):
        check(number(name) == 0, "admesh: %s %s" % (name, number(name)))
    check(number("Number of parts") == 1, "admesh: %s parts" % number("Number of parts"))
    check((number("Volume") or 0) > 0, "admesh: volume %s" % number("Volume"))
    check(number("Number of facets") > 0, "admesh: no facets")
    extent = {axis: (float(lo), float(hi)) for axis, lo, hi in
              re.findall(r"Min (\w) =\s*(-?[0-9.]+), Max \w =\s*(-?[0-9.]+)", report)}
    check(abs(extent["X"][1] - size[0]) < 1e-3 and abs(extent["Y"][1] - size[1]) < 1e-3 and
          abs(extent["Z"][1] - 6.0) < 1e-3 and extent["Z"][0] == 0.0,
          "admesh: the mesh spans %s, not %.3f x %.3f x 6 mm" % (extent, size[0], size[1]))


CHECKS = {"pieces": check_pieces, "raster": check_raster, "lattice": check_lattice, "dxf": check_dxf,
          "relief": check_relief}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CHECKS:
        print(__doc__)
        return 2
    if MISSING:
        print("missing: install the Debian packages " + " ".join(MISSING))
        return 1
    cli, data, name = sys.argv[1:]
    with tempfile.TemporaryDirectory() as tmp:
        CHECKS[name](cli, data, tmp)
    if FAILURES:
        print("%d failed checks" % len(FAILURES))
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
