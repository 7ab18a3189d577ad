// SPDX-License-Identifier: GPL-3.0-or-later
// The outline geometry and the checks of a cut, without Qt: what can be
// written, the pieces a knot falls into, and a document left as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "geometry/knotlayout.h"
#include "model/plexoradoc.h"
#include "outline/knotcut.h"
#include "outline/knotoutline.h"
#include "tests/common/testdoc.h"

namespace {

// Sums the cross products of neighbouring points (the shoelace formula) and halves the total; the
// sign gives the direction of travel. The square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns
// 1. With y growing downwards, as on a page, that square runs clockwise, so a negative result
// means counter-clockwise to the eye.
double SignedArea(const Ring& ring)
{
    double area = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const PointD& a = ring[i];
        // The remainder joins the last point back to the first, so a ring need not repeat its
        // starting point. An empty ring never enters the loop and gives 0.
        const PointD& b = ring[(i + 1) % ring.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area / 2.0;
}

} // namespace

TEST(CutOptions, RefusesWhatCannotBeMade)
{
    struct Case {
        const char* name;
        CutKind kind;
        CutFormat format;
        CutView view;
        CutStyle style;
        double width;
        // Otherwise a fragment that the reason must contain, so the wording around it is free to
        // change.
        const char* refusal; // nullptr: accepted
    };
    // The widths mark out the accepted range: 0.0 passes although 0.5 is refused as too narrow,
    // 1.0 is still allowed, and the upper limit lies somewhere from 5080 to below 6000. NAN has
    // its own row because it compares false with both limits, so a plain range test would let it
    // through.
    const Case cases[] = {
        {"ribbons svg", CutKind::Ribbons, CutFormat::Svg, CutView::Plain, CutStyle::Classic, 0.0, nullptr},
        {"outline dxf", CutKind::Outline, CutFormat::Dxf, CutView::Elliptic, CutStyle::Classic, 180.0, nullptr},
        {"lattice svg", CutKind::Lattice, CutFormat::Svg, CutView::Plain, CutStyle::Classic, 1.0, nullptr},
        {"relief png", CutKind::Relief, CutFormat::Png, CutView::Plain, CutStyle::Classic, 0.0, nullptr},
        {"relief stl", CutKind::Relief, CutFormat::Stl, CutView::Elliptic, CutStyle::Classic, 5080.0, nullptr},
        {"relief dxf", CutKind::Relief, CutFormat::Dxf, CutView::Plain, CutStyle::Classic, 0.0,
         "a relief is a height map: write it as PNG or STL, not DXF"},
        {"relief svg", CutKind::Relief, CutFormat::Svg, CutView::Plain, CutStyle::Classic, 0.0, "not SVG"},
        {"ribbons stl", CutKind::Ribbons, CutFormat::Stl, CutView::Plain, CutStyle::Classic, 0.0,
         "shapes to cut: write them as SVG or DXF, not STL"},
        {"lattice png", CutKind::Lattice, CutFormat::Png, CutView::Plain, CutStyle::Classic, 0.0, "not PNG"},
        {"polar", CutKind::Ribbons, CutFormat::Svg, CutView::Polar, CutStyle::Classic, 0.0,
         "no crossing says which strand is on top"},
        {"curved", CutKind::Outline, CutFormat::Svg, CutView::Plain, CutStyle::Curved, 0.0, nullptr},
        {"too narrow", CutKind::Ribbons, CutFormat::Svg, CutView::Plain, CutStyle::Classic, 0.5, "narrower than 1 mm"},
        {"too wide", CutKind::Ribbons, CutFormat::Dxf, CutView::Plain, CutStyle::Classic, 6000.0, "wider than"},
        {"no number", CutKind::Ribbons, CutFormat::Dxf, CutView::Plain, CutStyle::Classic, NAN, "numbers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CutOptions options;
        options.kind = c.kind;
        options.format = c.format;
        options.view = c.view;
        options.style = c.style;
        options.widthMm = c.width;
        std::string reason;
        EXPECT_EQ(CheckCutOptions(options, &reason), c.refusal == nullptr) << reason;
        if (c.refusal) {
            EXPECT_NE(reason.find(c.refusal), std::string::npos) << reason;
        }
    }
}

TEST(KnotOutline, EachBandFallsApartAtEveryCrossingItPassesUnder)
{
    // Five by six crossings are one band through every crossing: 30 at the
    // vertices, 4 x 5 between them, 4 between the top loops and 4 between
    // the bottom ones. It passes under at each of them once, so it falls
    // into as many pieces.
    auto doc = MakeTestDoc();
    doc->FillGrid(5, 6, VS_CROSSING);
    // The piece count below rests on this: a closed band cut at n places falls into n pieces, so a
    // second band would make the sum meaningless.
    ASSERT_EQ(doc->DrawnBandCount(), 1);
    CutOptions options;
    KnotOutline outline;
    std::string reason;
    ASSERT_TRUE(MakeKnotOutline(*doc, options, &outline, &reason)) << reason;
    EXPECT_EQ(outline.pieces.size(), 30u + 20u + 8u);
    for (const OutlinePiece& piece : outline.pieces) {
        // Has to stop the test here, because the next line reads the first ring.
        ASSERT_FALSE(piece.rings.empty());
        EXPECT_LT(SignedArea(piece.rings[0]), 0.0); // counter-clockwise on the page
        // Rings after the first are holes and wind the opposite way to the outer one.
        for (size_t h = 1; h < piece.rings.size(); ++h)
            EXPECT_GT(SignedArea(piece.rings[h]), 0.0);
    }

    // Two bands keep their slots and colours; the lattice is one piece.
    auto two = TwoBandTestDoc();
    // The same options and outline serve again, so the exact counts below also need the second
    // call to replace the first knot's results.
    options.kind = CutKind::Lattice;
    ASSERT_TRUE(MakeKnotOutline(*two, options, &outline, &reason)) << reason;
    ASSERT_EQ(outline.bands.size(), 2u);
    EXPECT_EQ(outline.bands[0].slot, 0);
    EXPECT_EQ(outline.bands[1].colour, MakeRGB(30, 30, 200));
    EXPECT_EQ(outline.lattice.size(), 1u);
    EXPECT_FALSE(outline.engrave.empty());
}

TEST(KnotOutline, SizeAndGapFollowTheRibbon)
{
    auto doc = MakeTestDoc();
    // The border is what the wider pen leaves on each side of the narrower one: (8 - 6) / 2 = 1.
    const double ribbonPixels = 8.0, borderPixels = 1.0; // the default knot's pens: 8 and 6
    KnotOutline outline;
    std::string reason;
    CutOptions options;
    ASSERT_TRUE(MakeKnotOutline(*doc, options, &outline, &reason)) << reason;
    EXPECT_NEAR(outline.ribbonWidth, ribbonPixels * kMmPerPicturePixel, 1e-9);
    EXPECT_NEAR(outline.gap, borderPixels * kMmPerPicturePixel, 1e-9);
    // Kept as a copy, since the next call overwrites the outline.
    const double naturalWidth = outline.width;

    options.widthMm = 2 * naturalWidth;
    ASSERT_TRUE(MakeKnotOutline(*doc, options, &outline, &reason)) << reason;
    EXPECT_DOUBLE_EQ(outline.width, 2 * naturalWidth);
    // Taken after the resize, because the gap is compared with the ribbon at its final size and
    // widthMm stays set for the calls below.
    const double ribbon = outline.ribbonWidth;

    // The limit itself is allowed: a gap exactly as wide as the ribbon passes, one percent more is
    // refused.
    options.gapMm = ribbon;
    EXPECT_TRUE(MakeKnotOutline(*doc, options, &outline, &reason)) << reason;
    options.gapMm = ribbon * 1.01;
    EXPECT_FALSE(MakeKnotOutline(*doc, options, &outline, &reason));
    EXPECT_NE(reason.find("is wider than a ribbon"), std::string::npos) << reason;
}

TEST(KnotOutline, LeavesTheDocumentAsItWas)
{
    // The geometry is a value of its own: the records, their marks and the
    // modified flag stay.
    auto doc = TwoBandTestDoc();
    // Cleared first, so that a flag set at the end can only come from the exports.
    doc->SetModifiedFlag(false);
    std::vector<KnotPoint> positions;
    std::vector<int> marks;
    for (int i = 0; i < doc->StepList(0).Count(); ++i) {
        // Values are copied out, so later changes to the records cannot reach them.
        positions.push_back(KnotPoint{doc->StepList(0).At(i).px, doc->StepList(0).At(i).py});
        marks.push_back(doc->StepList(0).At(i).mark);
    }

    for (CutKind kind : {CutKind::Ribbons, CutKind::Lattice, CutKind::Relief}) {
        CutOptions options;
        options.kind = kind;
        // A relief is refused as SVG and the cut shapes are refused as PNG, so each kind gets a
        // format it accepts.
        options.format = kind == CutKind::Relief ? CutFormat::Png : CutFormat::Svg;
        std::string bytes, reason;
        ASSERT_TRUE(MakeCutFile(*doc, options, &bytes, &reason)) << reason;
        EXPECT_FALSE(bytes.empty());
    }
    // Checked before the loop, which would otherwise read past the end of the saved vectors if the
    // list had grown.
    ASSERT_EQ(doc->StepList(0).Count(), static_cast<int>(marks.size()));
    for (int i = 0; i < doc->StepList(0).Count(); ++i) {
        EXPECT_EQ(doc->StepList(0).At(i).mark, marks[static_cast<size_t>(i)]) << i;
        // Compared without a tolerance: even a rounding difference from scaling the points and
        // back would count as a change.
        EXPECT_EQ(KnotPoint({doc->StepList(0).At(i).px, doc->StepList(0).At(i).py}), positions[static_cast<size_t>(i)])
            << i;
    }
    EXPECT_FALSE(doc->IsModified());
}
