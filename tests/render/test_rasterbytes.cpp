// SPDX-License-Identifier: GPL-3.0-or-later
// The raster pictures of the classic style, byte for byte: the window's
// picture (and with it BMP, JPEG, PNG and the clipboard), smooth and
// transparent pictures, prints and zoomed parts, with and without each
// mapping. The vector pictures draw from the same geometry in double; none
// of that may move a pixel here. A failure prints the new digest.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QImage>

#include <memory>
#include <string>

#include "model/plexoradoc.h"
#include "render/drawsurface.h"
#include "render/knotexport.h"
#include "render/knotpicture.h"
#include "tests/common/testdoc.h"

namespace {

// Renders a few knots by several drawing paths and through four mappings, and compares a shortened
// hash of each result with a stored one. A table row names a document maker, a kind of picture and
// one digest per mapping; the test builds the document, Render draws it, and Digest reduces the
// pixels to text. Document and picture are made anew for every combination, so no kept geometry or
// setting passes from one to the next. Digest reads four bytes per pixel, so it needs 32-bit
// images, and a null image must be caught before its result means anything.
std::string Digest(const QImage& image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Row by row, exactly width * 4 bytes are hashed, the fourth byte of each pixel included. The
    // size itself is not part of the hash.
    for (int y = 0; y < image.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(image.constScanLine(y)),
                                    static_cast<qsizetype>(image.width()) * 4));
    // 16 hex digits keep the first 8 of the 20 bytes of the SHA-1.
    return hash.result().toHex().left(16).toStdString();
}

std::unique_ptr<CPlexoraDoc> DefaultKnot() { return MakeTestDoc(); }

std::unique_ptr<CPlexoraDoc> TwoBands()
{
    auto doc = TwoBandTestDoc();
    PlexoraDocInternals::FrameWidth(*doc) = 400;
    PlexoraDocInternals::FrameHeight(*doc) = 250;
    return doc;
}

std::unique_ptr<CPlexoraDoc> LargeKnot()
{
    auto doc = MakeTestDoc();
    doc->FillGrid(30, 29, VS_CROSSING);
    doc->SetFrameSize(1000, 1000);
    return doc;
}

enum class Kind { Window, Smooth, Transparent, Print, Zoomed };

// Returns a null image when the window picture can't be created or drawn, which the test treats as
// fatal.
QImage Render(CPlexoraDoc& doc, int mode, Kind kind)
{
    CKnotPicture picture;
    picture.m_transform.SetMode(mode);
    switch (kind) {
    case Kind::Window:
    case Kind::Smooth:
        picture.m_bSmooth = kind == Kind::Smooth;
        if (!picture.CreateImage(doc.FrameWidth(), doc.FrameHeight()) || !picture.RenderKnot(doc))
            return QImage();
        return picture.Image();
    case Kind::Transparent: {
        DrawOptions options;
        options.transparent = true;
        return RenderKnotImage(picture, doc, options);
    }
    case Kind::Print: {
        // Integer division truncates: a 400 x 250 frame prints at 700 x 437, a 332 x 332 one at
        // 581 x 581.
        picture.m_nPrintWidth = doc.FrameWidth() * 7 / 4;
        picture.m_nPrintHeight = doc.FrameHeight() * 7 / 4;
        QImage page(picture.m_nPrintWidth, picture.m_nPrintHeight, QImage::Format_RGB32);
        // A new QImage holds uninitialised memory; without the fill, pixels the drawing leaves
        // untouched would make the digest vary between runs.
        page.fill(Qt::white);
        CDrawSurface surface(&page, true);
        picture.RenderKnot(doc, surface);
        return page;
    }
    case Kind::Zoomed: {
        QImage part(300, 200, QImage::Format_RGB32);
        part.fill(Qt::white);
        // The part covers x 120 to 419 and y 90 to 289 of the picture enlarged 2.5 times.
        picture.RenderKnotScaled(doc, part, 2.5, QPoint(120, 90));
        return part;
    }
    }
    return QImage();
}

} // namespace

TEST(RasterBytes, ClassicPicturesAreTheSameBytesWithEveryMapping)
{
    const struct {
        const char* name;
        std::unique_ptr<CPlexoraDoc> (*make)();
        Kind kind;
        const char* digest[4]; // none, elliptic, polar-exp, polar-linear
    } cases[] = {
        {"default",
         DefaultKnot,
         Kind::Window,
         {"c7eb0ea929217478", "4e813372dad82acf", "5a2ad235cf4c59d2", "6653d13caf739ac6"}},
        {"default smooth",
         DefaultKnot,
         Kind::Smooth,
         {"ab55f405940e272e", "6fcef12233b16e80", "510037e7c43d1eed", "d94bc2b2da1b6a8f"}},
        {"default transparent",
         DefaultKnot,
         Kind::Transparent,
         {"10cd89465463aff6", "ac4303aa4db8eb27", "6ee37c272ac518a6", "d8f6bcc783706c47"}},
        {"default print",
         DefaultKnot,
         Kind::Print,
         {"6409d2adaafe0f49", "1535808d6a77a048", "a49c41be4563b5d4", "05e9b91b50d849dc"}},
        {"default zoomed",
         DefaultKnot,
         Kind::Zoomed,
         {"4a6f57002b8de84f", "88842b38c1537a90", "e4a5b8897b7fc1ea", "fe87faa0fda8a30e"}},
        {"two bands",
         TwoBands,
         Kind::Window,
         {"174fe5b2a64a3df2", "70dcc78197b6b278", "054343ea97edc5ea", "18b4a39248feef76"}},
        {"two bands print",
         TwoBands,
         Kind::Print,
         {"15d4efcb1fb0be96", "714abdcdd727d476", "99b0f3cdf6832d89", "c74e21d0cc1f3e72"}},
        {"30x29 at 1000",
         LargeKnot,
         Kind::Window,
         {"5a567b020b5202f5", "efac91ecaac467f1", "99563491add8bf62", "f44fc0b40b1fc520"}},
    };
    // The order must match the digest columns, since m indexes both.
    const int modes[4] = {TM_NONE, TM_ELLIPTIC, TM_POLAR_EXP, TM_POLAR_LINEAR};
    for (const auto& c : cases) {
        for (int m = 0; m < 4; ++m) {
            SCOPED_TRACE(testing::Message() << c.name << ", mode " << modes[m]);
            auto doc = c.make();
            const QImage image = Render(*doc, modes[m], c.kind);
            // This ends the whole test, while a differing digest lets the loop go on, so one run
            // shows every changed digest.
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(Digest(image), std::string(c.digest[m]));
        }
    }
}
