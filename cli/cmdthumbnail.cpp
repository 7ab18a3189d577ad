// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli thumbnail IN.knot OUT.png SIZE: the knot drawn to fit a
// SIZE x SIZE square, keeping its aspect, always written as PNG (file
// managers choose the output name and do not always end it in .png).
// File managers run it unattended on every knot file that appears, whatever
// it holds, so the input is looked at before a byte is read and the work is
// bounded whatever the file says.
#include "cli/cmdthumbnail.h"

#include <QImage>
#include <QString>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/cliargs.h"
#include "export/localpath.h"
#include "export/pngexport.h"
#include "export/safefile.h"
#include "bands/knottypes.h"
#include "model/atomicwrite.h"
#include "model/plexoradoc.h"
#include "render/knotpicture.h"

const char* const kThumbnailHelp =
    "usage: plexora-cli thumbnail IN.knot OUT.png SIZE [--style classic|curved]\n"
    "  Draws the knot to fit SIZE x SIZE pixels (1..5000), keeping its aspect, and\n"
    "  writes a PNG file. A damaged knot gives a picture of what could be read;\n"
    "  a file that is not a knot gives exit status 1 and no picture. An existing\n"
    "  OUT.png is written in place, as thumbnail services expect.\n";

namespace {

// The grid letters come first in the file: 30 columns of 30 bytes.
constexpr size_t kGridBytes = size_t(MAX_GRID) * MAX_GRID;
// The bound on the drawing: at most this many pixels on the longer side
// (larger thumbnails are that picture enlarged) and at most the thickest
// band the editor's dialog sets. A file may ask for 5000 x 5000 pixels and
// bands 60 times as wide; a thumbnail needs neither.
constexpr int kMaxDrawnSide = 1024;
constexpr double kMaxThickness = 1.6;

// Reads the first bytes of a regular file. A FIFO or a device could block
// the read for ever or never end, so the kind is checked before opening,
// the open does not wait for a writer, and the opened file is checked again
// in case the name changed meanwhile.
void ReadHead(const std::string& path, uint8_t* pBuffer, size_t capacity, size_t& n)
{
    auto refuse = [&](const std::string& why) { throw CliError{"cannot read " + path + ": " + why}; };
    auto notRegular = [&](mode_t mode) {
        refuse(std::string("it is ") + SpecialFileKind(mode) + ", not a regular file");
    };
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        refuse(std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        notRegular(st.st_mode);
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        refuse(std::strerror(errno));
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        notRegular(opened.st_mode);
    }
    n = 0;
    while (n < capacity) {
        const ssize_t r = ::read(fd, pBuffer + n, capacity - n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            const int err = errno;
            ::close(fd);
            refuse(std::strerror(err));
        }
        if (r == 0)
            break;
        n += static_cast<size_t>(r);
    }
    ::close(fd);
}

// Tumbler (Xfce's thumbnail service) hands over an existing empty file and
// reads that same file afterwards: a new file renamed over it would leave
// it reading the old, empty one. An existing regular file is therefore
// written in place, keeping its inode; a new name gets the safe write.
int WriteThumbnail(const QImage& image, const std::string& out)
{
    QString reason;
    const QByteArray png = EncodePng(image, &reason);
    const QString path = PathFromLocalString(out);
    if (png.isEmpty())
        throw CliError{LocalPathString(reason == QLatin1String("not enough memory") ? NotEnoughMemoryToSave(path)
                                                                                    : FileWriteError(path, reason))};
    struct stat st {};
    if (stat(out.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        const AtomicWriteResult r = WriteFileInPlace(out, png.constData(), static_cast<size_t>(png.size()));
        if (!r.ok)
            throw CliError{LocalPathString(FileWriteError(path, QString::fromLocal8Bit(r.reason.c_str())))};
        return 0;
    }
    QString message;
    AtomicWriteResult result;
    if (!WriteFileSafely(path, png, &message, &result))
        throw CliError{LocalPathString(message)};
    return FinishWrite(result, LocalPathString(message));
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

int CmdThumbnail(const Args& allArgs)
{
    // --style may stand anywhere; the rest are the three in their order.
    Args args;
    BandStyle style = BandStyle::Classic;
    for (size_t i = 0; i < allArgs.size(); ++i) {
        if (allArgs[i] == "--style") {
            if (i + 1 >= allArgs.size())
                throw CliError{"--style needs a value"};
            style = ParseStyleArg(allArgs[++i]);
        } else {
            args.push_back(allArgs[i]);
        }
    }
    if (args.size() != 3)
        throw CliError{"thumbnail needs IN.knot OUT.png SIZE"};
    const std::string& in = args[0];
    const int size = ParseIntArg(args[2], 1, MAX_FRAME_SIZE, "SIZE");

    // Look before reading: the editor's reader takes any bytes at all, but a
    // file manager must not show a picture or a text file as a knot.
    uint8_t head[kGridBytes];
    size_t n = 0;
    ReadHead(in, head, sizeof head, n);
    if (!LooksLikeKnotFile(head, n))
        throw CliError{in + " is not a knot file"};

    auto doc = std::make_unique<CPlexoraDoc>();
    doc->OnNewDocument();
    std::string error;
    if (!doc->OnOpenDocument(in, &error))
        throw CliError{error};
    if (doc->Thickness() > kMaxThickness)
        doc->SetThickness(kMaxThickness);
    // The file does not store where its bands were traced from, and band
    // colours follow the band numbers: from a fixed vertex a file gives the
    // same thumbnail every time.
    doc->SetStartVertex(1, 1);

    // The frame scaled so its longer side fills SIZE. Drawing at the final
    // size keeps the ribbons crisp; sizes below the smallest frame are drawn
    // at that frame and scaled down, sizes above the bound drawn at the
    // bound and scaled up.
    const int w = doc->FrameWidth(), h = doc->FrameHeight();
    const int longer = w > h ? w : h;
    auto scaled = [&](int side, int to) {
        const int v = static_cast<int>(static_cast<long long>(side) * to / longer);
        return v < 1 ? 1 : v;
    };
    const int outW = scaled(w, size), outH = scaled(h, size);
    const int bound = size < kMaxDrawnSide ? size : kMaxDrawnSide;
    const int drawW = scaled(w, bound) < MIN_FRAME_SIZE ? MIN_FRAME_SIZE : scaled(w, bound);
    const int drawH = scaled(h, bound) < MIN_FRAME_SIZE ? MIN_FRAME_SIZE : scaled(h, bound);
    doc->SetFrameSize(drawW, drawH);

    // Smooth edges: at thumbnail sizes the exact picture's staircase shows.
    CKnotPicture picture;
    picture.m_bSmooth = true;
    picture.m_style = style;
    picture.m_report = [](const QString& text) { std::fprintf(stderr, "plexora-cli:%s\n", qPrintable(text)); };
    const std::string noMemory =
        "Not enough memory to draw the knot at " + std::to_string(drawW) + " x " + std::to_string(drawH) + " pixels";
    if (!picture.CreateImage(drawW, drawH) || !picture.RenderKnot(*doc))
        throw CliError{noMemory};
    QImage image = picture.Image();
    if (drawW != outW || drawH != outH)
        image = image.scaled(outW, outH, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (image.isNull())
        throw CliError{noMemory};
    return WriteThumbnail(image, args[1]);
}
