// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli thumbnail IN.knot OUT.png SIZE: the knot drawn to fit a
// SIZE x SIZE square, keeping its aspect, always written as PNG (file
// managers choose the output name and do not always end it in .png).
#include "cli/cmdthumbnail.h"

#include <QImage>
#include <QString>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/cliargs.h"
#include "export/localpath.h"
#include "export/pngexport.h"
#include "bands/knottypes.h"
#include "model/plexoradoc.h"
#include "render/knotpicture.h"

const char* const kThumbnailHelp =
    "usage: plexora-cli thumbnail IN.knot OUT.png SIZE\n"
    "  Draws the knot to fit SIZE x SIZE pixels (1..5000), keeping its aspect, and\n"
    "  writes a PNG file. A damaged knot gives a picture of what could be read;\n"
    "  a file that is not a knot gives exit status 1 and no picture.\n";

namespace {

// The grid letters come first in the file: 30 columns of 30 bytes.
constexpr size_t kGridBytes = size_t(MAX_GRID) * MAX_GRID;

bool ReadHead(const std::string& path, uint8_t* pBuffer, size_t capacity, size_t& n)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    n = std::fread(pBuffer, 1, capacity, f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return !failed;
}

} // namespace

bool LooksLikeKnotFile(const uint8_t* pData, size_t n)
{
    if (n == 0)
        return false;
    const size_t letters = n < kGridBytes ? n : kGridBytes;
    for (size_t i = 0; i < letters; ++i)
        if (pData[i] != 'H' && pData[i] != 'V' && pData[i] != 'C')
            return false;
    return true;
}

int CmdThumbnail(const Args& args)
{
    if (args.size() != 3)
        throw CliError{"thumbnail needs IN.knot OUT.png SIZE"};
    const std::string& in = args[0];
    const QString out = PathFromLocalString(args[1]);
    const int size = ParseIntArg(args[2], 1, MAX_FRAME_SIZE, "SIZE");

    // Look before reading: the editor's reader takes any bytes at all, but a
    // file manager must not show a picture or a text file as a knot.
    uint8_t head[kGridBytes];
    size_t n = 0;
    if (!ReadHead(in, head, sizeof head, n))
        throw CliError{"cannot read " + in};
    if (!LooksLikeKnotFile(head, n))
        throw CliError{in + " is not a knot file"};

    auto doc = std::make_unique<CPlexoraDoc>();
    doc->OnNewDocument();
    std::string error;
    if (!doc->OnOpenDocument(in, &error))
        throw CliError{error};

    // The frame scaled so its longer side fills SIZE. Drawing at the final
    // size keeps the ribbons crisp; only sizes below the smallest frame are
    // drawn at that frame and scaled down.
    const int w = doc->m_nFrameWidth, h = doc->m_nFrameHeight;
    const int longer = w > h ? w : h;
    auto scaled = [&](int side) {
        const int v = static_cast<int>(static_cast<long long>(side) * size / longer);
        return v < 1 ? 1 : v;
    };
    const int outW = scaled(w), outH = scaled(h);
    const int drawW = outW < MIN_FRAME_SIZE ? MIN_FRAME_SIZE : outW;
    const int drawH = outH < MIN_FRAME_SIZE ? MIN_FRAME_SIZE : outH;
    doc->m_nFrameWidth = drawW;
    doc->m_nFrameHeight = drawH;

    CKnotPicture picture;
    picture.m_report = [](const QString& text) { std::fprintf(stderr, "plexora-cli:%s\n", qPrintable(text)); };
    if (!picture.CreateImage(drawW, drawH))
        throw CliError{"cannot make a picture of " + std::to_string(drawW) + " x " + std::to_string(drawH) + " pixels"};
    picture.RenderKnot(*doc);
    QImage image = picture.Image();
    if (drawW != outW || drawH != outH)
        image = image.scaled(outW, outH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    QString message;
    if (!WritePngFile(image, out, &message))
        throw CliError{LocalPathString(message)};
    return 0;
}
