// SPDX-License-Identifier: GPL-3.0-or-later
// Arbitrary bytes as a .knot file: open (into a new document), trace, the
// geometry of the drawn bands, a hit test and an edit. Any out-of-bounds
// access is caught by the sanitizers; broken invariants abort.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "geometry/knotlayout.h"
#include "model/bytearchive.h"
#include "model/drawnbands.h"
#include "model/plexoradoc.h"
#include "model/sharedrandom.h"
#include "tests/common/testdoc.h"

namespace {

void Check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::unique_ptr<CPlexoraDoc> owned = MakeTestDoc();
    CPlexoraDoc& doc = *owned;

    // As the file reader sees it: at most the 1020-byte record.
    const size_t n = size < static_cast<size_t>(CPlexoraDoc::kFileSize) ? size : CPlexoraDoc::kFileSize;
    if (n > 0) {
        CByteArchive ar(data, n);
        doc.Serialize(ar);
    }
    Check(doc.Columns() >= MIN_COLUMNS && doc.Columns() <= MAX_COLUMNS);
    Check(doc.Rows() >= MIN_ROWS && doc.Rows() <= MAX_ROWS);
    Check(doc.FrameWidth() >= MIN_FRAME_SIZE && doc.FrameWidth() <= MAX_FRAME_SIZE);
    Check(doc.SumBandSteps(MAX_BANDS - 1) <= doc.StepCapacity());

    const KnotGeometry geometry = ComputeFrameGeometry(doc);
    for (int k = 0; k < geometry.BandCount(); ++k)
        Check(geometry.PointCount(k) <= MAX_BAND_POINTS);

    // An edit at a point taken from the input, then a mirror and an undo.
    const int px = size > 2 ? data[size - 1] * 20 : 0;
    const int py = size > 2 ? data[size - 2] * 20 : 0;
    doc.SetVertexNearest(KnotPoint{px, py}, size % 3);
    doc.OnSymmetryAllAxes();
    doc.OnEditUndo();
    Check(ComputeFrameGeometry(doc).BandCount() <= MAX_BANDS);
    Check(doc.SumBandSteps(MAX_BANDS - 1) <= doc.StepCapacity());
    return 0;
}
