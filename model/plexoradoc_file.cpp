// The .knot file: a headerless 1020-byte record of the grid and the
// settings, all little-endian. The grid comes first, one letter per cell,
// each column as a run of 30 bytes (y varies fastest).
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
        WriteInt(ar, m_crEdge);
        WriteInt(ar, m_crBand[0]);
        WriteInt(ar, m_crFrame);
        WriteInt(ar, m_crBackground);
        for (COLORREF c : m_crBand)
            WriteInt(ar, c);
        WriteDouble(ar, m_dThickness);
        return;
    }

    // The grid held before reading becomes the snapshot that Undo restores.
    PushUndo();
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
    MoveStartInside();
    TraceBands();
}

// Counts outside 3..30 / 3..29 and frame sizes outside 30..5000 are clamped
// into range; a thickness that is not finite goes back to 1.0, and one that
// would make the pens absurdly wide (or negative) is clamped to 0..100.
void CPlexoraDoc::SanitizeSettings()
{
    auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
    m_nColumns = clamp(m_nColumns, MIN_COLUMNS, MAX_COLUMNS);
    m_nRows = clamp(m_nRows, MIN_ROWS, MAX_ROWS);
    m_nFrameWidth = clamp(m_nFrameWidth, MIN_FRAME_SIZE, MAX_FRAME_SIZE);
    m_nFrameHeight = clamp(m_nFrameHeight, MIN_FRAME_SIZE, MAX_FRAME_SIZE);
    if (!std::isfinite(m_dThickness))
        m_dThickness = 1.0;
    else if (m_dThickness < 0.0)
        m_dThickness = 0.0;
    else if (m_dThickness > 100.0)
        m_dThickness = 100.0;
}

bool CPlexoraDoc::OnOpenDocument(const std::string& path, std::string* error)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        if (error)
            *error = ErrorText("Cannot open the file", path, errno);
        return false;
    }
    // Bytes after the record are ignored, so never read more than it holds.
    uint8_t buffer[kFileSize];
    const size_t n = std::fread(buffer, 1, sizeof buffer, f);
    const bool failed = std::ferror(f) != 0;
    const int err = errno;
    std::fclose(f);
    if (failed) {
        if (error)
            *error = ErrorText("Cannot read the file", path, err ? err : EIO);
        return false;
    }
    // An empty file is not read at all: the document keeps its new knot.
    if (n > 0) {
        CByteArchive ar(buffer, n);
        Serialize(ar);
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}

bool CPlexoraDoc::OnSaveDocument(const std::string& path, std::string* error)
{
    CByteArchive ar(CByteArchive::Store);
    Serialize(ar);
    const std::vector<uint8_t>& bytes = ar.Buffer();

    // Save through a symbolic link to the file it points at.
    std::string target = path;
    struct stat st {};
    mode_t mode = 0;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = realpath(path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    if (stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (error)
                *error = ErrorText("Cannot save the file", path, EISDIR);
            return false;
        }
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    std::string temp = target + ".XXXXXX";
    std::vector<char> name(temp.begin(), temp.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        if (error)
            *error = ErrorText("Cannot save the file", path, errno);
        return false;
    }
    temp = name.data();
    int err = 0;
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            break;
        }
        done += static_cast<size_t>(w);
    }
    if (!err && fchmod(fd, mode) != 0)
        err = 0; // keeping the default permissions is not a failure
    if (!err && fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && !err)
        err = errno;
    if (!err && std::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        ::unlink(temp.c_str());
        if (error)
            *error = ErrorText("Cannot save the file", path, err);
        return false;
    }
    SetPathName(path);
    SetModifiedFlag(false);
    return true;
}
