// SPDX-License-Identifier: GPL-3.0-or-later
// The .knot file: a headerless 1020-byte record of the grid and the
// settings, all little-endian. The grid comes first, one letter per cell,
// each column as a run of 30 bytes (y varies fastest).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <memory>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/atomicwrite.h"
#include "model/bandcolourmatch.h"
#include "model/bytearchive.h"
#include "model/plexoradoc.h"

namespace {

void WriteInt(CByteArchive& ar, uint32_t v)
{
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    ar.Write(b, 4);
}

// Reads what the file holds of a 4-byte field into its little-endian bytes;
// bytes the file does not have keep those of the field's current value.
template <typename T>
void ReadInt(CByteArchive& ar, T& field)
{
    uint32_t v = static_cast<uint32_t>(field);
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    uint8_t in[4];
    const size_t n = ar.Read(in, 4);
    std::memcpy(b, in, n);
    v = uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    field = static_cast<T>(v);
}

void WriteDouble(CByteArchive& ar, double d)
{
    uint64_t v;
    std::memcpy(&v, &d, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(v >> (8 * i));
    ar.Write(b, 8);
}

void ReadDouble(CByteArchive& ar, double& d)
{
    uint64_t v;
    std::memcpy(&v, &d, 8);
    uint8_t b[8];
    for (int i = 0; i < 8; ++i)
        b[i] = uint8_t(v >> (8 * i));
    uint8_t in[8];
    const size_t n = ar.Read(in, 8);
    std::memcpy(b, in, n);
    v = 0;
    for (int i = 0; i < 8; ++i)
        v |= uint64_t(b[i]) << (8 * i);
    std::memcpy(&d, &v, 8);
}

char LetterOf(VertexState s)
{
    switch (s) {
    case VS_HORIZONTAL: return 'H';
    case VS_VERTICAL: return 'V';
    default: return 'C';
    }
}

std::string ErrorText(const std::string& what, const std::string& path, int err)
{
    return what + " " + path + ": " + std::strerror(err);
}

} // namespace

void CPlexoraDoc::Serialize(CByteArchive& ar)
{
    if (ar.IsStoring()) {
        for (int x = 0; x < MAX_GRID; ++x)
            for (int y = 0; y < MAX_GRID; ++y) {
                const char letter = LetterOf(m_grid.cells[x][y]);
                ar.Write(&letter, 1);
            }
        WriteInt(ar, static_cast<uint32_t>(m_nColumns));
        WriteInt(ar, static_cast<uint32_t>(m_nRows));
        WriteInt(ar, static_cast<uint32_t>(m_nFrameWidth));
        WriteInt(ar, static_cast<uint32_t>(m_nFrameHeight));
        COLORREF colours[MAX_BANDS];
        FileBandColours(colours);
        WriteInt(ar, m_crEdge);
        WriteInt(ar, colours[0]);
        WriteInt(ar, m_crFrame);
        WriteInt(ar, m_crBackground);
        for (COLORREF c : colours)
            WriteInt(ar, c);
        WriteDouble(ar, m_dThickness);
        return;
    }

    // A cell whose byte is missing takes the state of the previous cell.
    char letter = 'H';
    for (int x = 0; x < MAX_GRID; ++x)
        for (int y = 0; y < MAX_GRID; ++y) {
            ar.Read(&letter, 1);
            m_grid.cells[x][y] = letter == 'H' ? VS_HORIZONTAL : letter == 'V' ? VS_VERTICAL : VS_CROSSING;
        }
    ReadInt(ar, m_nColumns);
    ReadInt(ar, m_nRows);
    ReadInt(ar, m_nFrameWidth);
    ReadInt(ar, m_nFrameHeight);
    ReadInt(ar, m_crEdge);
    ReadInt(ar, m_crBand[0]); // overwritten by the copy at offset 932
    ReadInt(ar, m_crFrame);
    ReadInt(ar, m_crBackground);
    for (COLORREF& c : m_crBand)
        ReadInt(ar, c);
    ReadDouble(ar, m_dThickness);

    SanitizeSettings();
    // The file keeps no start vertex: every opening traces from (1, 1), the
    // numbering the saved colours follow.
    m_nStartX = kFileStartX;
    m_nStartY = kFileStartY;
    TraceAfresh();
    // The knot read has no past to go back to.
    ForgetHistory();
}

// The file stores band k's colour at the number k that the band has when
// the knot is traced from (1, 1), as every opening traces it, so each band
// opens in the colour it was saved with. A copy traced from there gives that
// numbering; its band k is the document's band that passes the same point
// of the same vertex (each such point belongs to one band only). Colours of
// bands without a match fill the slots left over in their own order, so the
// file still holds every colour of the document.
void CPlexoraDoc::FileBandColours(COLORREF colours[MAX_BANDS]) const
{
    std::unique_ptr<CPlexoraDoc> canonical = Snapshot();
    canonical->m_nStartX = kFileStartX;
    canonical->m_nStartY = kFileStartY;
    canonical->TraceBands();

    // owner[x][y][q]: the band of this document through quadrant point q of
    // vertex (x, y), or -1.
    std::vector<int> owner(size_t(MAX_GRID) * MAX_GRID * 4, -1);
    auto at = [](int x, int y, int q) { return (size_t(x) * MAX_GRID + size_t(y)) * 4 + size_t(q); };
    const int bands = DrawnBandCount();
    for (int k = 0; k < bands; ++k) {
        const BandStepList& list = m_stepLists[k];
        const int L = std::min(m_nBandSteps[k], list.Count());
        for (int j = 0; j < L; ++j) {
            const BandStep& r = list.At(j);
            if (r.dir >= DIR_NE && r.dir <= DIR_NW && r.x >= 0 && r.x < MAX_GRID && r.y >= 0 && r.y < MAX_GRID)
                owner[at(r.x, r.y, r.dir)] = k;
        }
    }

    // Band k of the copy keeps the colour of the document's band through
    // the first point of its trace; the rest fill up as after any trace.
    const int canonicalBands = canonical->DrawnBandCount();
    std::vector<int> match(size_t(canonicalBands), -1);
    for (int k = 0; k < canonicalBands; ++k) {
        const BandStep& first = canonical->StepList(k).At(0);
        if (first.x < 0 || first.x >= MAX_GRID || first.y < 0 || first.y >= MAX_GRID || first.dir < DIR_NE ||
            first.dir > DIR_NW)
            continue;
        const int j = owner[at(first.x, first.y, first.dir)];
        if (j >= 0 && m_nBandSteps[j] == canonical->BandLength(k))
            match[size_t(k)] = j;
    }
    std::copy(m_crBand, m_crBand + MAX_BANDS, colours);
    KeepBandColours(match, colours);
}

// Counts outside 3..30 / 3..29 and frame sizes outside 30..5000 are clamped
// into range; a thickness that is not finite goes back to 1.0, and one that
// would make the pens absurdly wide (or negative) is clamped to 0..100. Each
// repair is noted for the warning shown when a file is opened.
void CPlexoraDoc::SanitizeSettings()
{
    auto clamp = [this](int& v, int lo, int hi, const char* what) {
        const int was = v;
        v = v < lo ? lo : v > hi ? hi : v;
        if (v != was)
            m_repairs.push_back(std::string(what) + " " + std::to_string(was) + " was out of range and is now " +
                                std::to_string(v));
    };
    clamp(m_nColumns, MIN_COLUMNS, MAX_COLUMNS, "the number of columns");
    clamp(m_nRows, MIN_ROWS, MAX_ROWS, "the number of rows");
    clamp(m_nFrameWidth, MIN_FRAME_SIZE, MAX_FRAME_SIZE, "the frame width");
    clamp(m_nFrameHeight, MIN_FRAME_SIZE, MAX_FRAME_SIZE, "the frame height");
    const double was = m_dThickness;
    if (!std::isfinite(m_dThickness))
        m_dThickness = 1.0;
    else if (m_dThickness < 0.0)
        m_dThickness = 0.0;
    else if (m_dThickness > 100.0)
        m_dThickness = 100.0;
    if (!(m_dThickness == was)) {
        char text[96];
        std::snprintf(text, sizeof text, "the thickness %g was out of range and is now %g", was, m_dThickness);
        m_repairs.push_back(text);
    }
}

bool CPlexoraDoc::OnOpenDocument(const std::string& path, std::string* error)
{
    // A FIFO, device or socket could block a read for ever or never end; a
    // folder cannot be read as a file. Only a regular file is opened, and
    // without waiting for a writer in case it changes kind in between.
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (error)
            *error = ErrorText("Cannot open the file", path, errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        if (error)
            *error = "Cannot open the file " + path + ": it is " + SpecialFileKind(st.st_mode) + ", not a regular file";
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (error)
            *error = ErrorText("Cannot open the file", path, errno);
        return false;
    }
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        if (error)
            *error =
                "Cannot open the file " + path + ": it is " + SpecialFileKind(opened.st_mode) + ", not a regular file";
        return false;
    }
    // Bytes after the record are ignored, so never read more than it holds;
    // one byte more only tells that the file is longer.
    uint8_t buffer[kFileSize + 1];
    size_t n = 0;
    int err = 0;
    while (n < sizeof buffer) {
        const ssize_t r = ::read(fd, buffer + n, sizeof buffer - n);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        if (r == 0)
            break;
        n += static_cast<size_t>(r);
    }
    ::close(fd);
    if (err) {
        if (error)
            *error = ErrorText("Cannot read the file", path, err);
        return false;
    }
    const bool longer = n > static_cast<size_t>(kFileSize);
    if (longer)
        n = kFileSize;
    // An empty file is not read at all: the document keeps its new knot.
    // Either way the history starts here.
    m_repairs.clear();
    if (n > 0) {
        CByteArchive ar(buffer, n);
        Serialize(ar);
    }
    ForgetHistory();
    std::vector<std::string> notes;
    if (n == 0)
        notes.push_back("it is empty; the knot is new");
    else if (n < static_cast<size_t>(kFileSize))
        notes.push_back("it ends after " + std::to_string(n) + " of " + std::to_string(kFileSize) +
                        " bytes; the rest of the knot is new");
    else if (longer)
        notes.push_back("it is longer than " + std::to_string(kFileSize) + " bytes; the bytes after them are ignored");
    notes.insert(notes.end(), m_repairs.begin(), m_repairs.end());
    m_repairs.clear();
    SetPathName(path);
    m_strOpenWarning.clear();
    if (!notes.empty()) {
        m_strOpenWarning = GetTitle() + " is damaged: ";
        for (size_t i = 0; i < notes.size(); ++i)
            m_strOpenWarning += (i ? "; " : "") + notes[i];
        m_strOpenWarning += ".";
    }
    RememberFileStamp();
    SetModifiedFlag(false);
    return true;
}

bool CPlexoraDoc::OnSaveDocument(const std::string& path, std::string* error, AtomicWriteResult* details)
{
    CByteArchive ar(CByteArchive::Store);
    Serialize(ar);
    const std::vector<uint8_t>& bytes = ar.Buffer();
    const AtomicWriteResult result = AtomicWriteFile(path, bytes.data(), bytes.size());
    if (details)
        *details = result;
    if (!result.replaced) {
        if (error)
            *error = "Cannot save the file " + path + ": " + result.reason;
        return false;
    }
    // The file holds this knot: the document is saved, even when the save
    // has something to tell.
    if (error)
        *error = AtomicWriteWarning(path, result);
    SetPathName(path);
    RememberFileStamp();
    SetModifiedFlag(false);
    return true;
}

void CPlexoraDoc::RememberFileStamp() { m_fileStamp = ReadFileStamp(GetPathName()); }

bool CPlexoraDoc::FileChangedOnDisk() const
{
    if (GetPathName().empty() || !m_fileStamp.valid)
        return false;
    const FileStamp now = ReadFileStamp(GetPathName());
    // A file that has gone is not "changed": saving simply makes it again.
    if (!now.valid)
        return false;
    return now.mtimeNs != m_fileStamp.mtimeNs || now.size != m_fileStamp.size || now.inode != m_fileStamp.inode ||
           now.device != m_fileStamp.device;
}

CPlexoraDoc::FileStamp CPlexoraDoc::ReadFileStamp(const std::string& path)
{
    FileStamp stamp;
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0)
        return stamp;
    stamp.valid = true;
    stamp.mtimeNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    stamp.size = int64_t(st.st_size);
    stamp.inode = uint64_t(st.st_ino);
    stamp.device = uint64_t(st.st_dev);
    return stamp;
}
