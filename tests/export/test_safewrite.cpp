// SPDX-License-Identifier: GPL-3.0-or-later
// Every kind of target a save can meet, for every kind of file the program
// writes: afterwards the target is either the complete new file or exactly
// what it was, the result says which, and no temporary file is left.
#include "export/localpath.h"
#include "export/picturefile.h"
#include "model/atomicwrite.h"
#include "model/bytearchive.h"
#include "model/plexoradoc.h"
#include "tests/common/picturefilecases.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

std::string ReadBytes(const std::string& path)
{
    std::string out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return out;
    char buf[65536];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

void WriteBytes(const std::string& path, const std::string& data)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
}

std::set<std::string> Entries(const std::string& dir)
{
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// What is at a path, to compare before and after.
struct Snapshot {
    bool exists = false;
    mode_t mode = 0;
    std::string content;    // regular files
    std::string linkTarget; // symbolic links
    bool operator==(const Snapshot& o) const
    {
        return exists == o.exists && mode == o.mode && content == o.content && linkTarget == o.linkTarget;
    }
};

Snapshot Take(const std::string& path)
{
    Snapshot s;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.mode = st.st_mode;
    if (S_ISREG(st.st_mode))
        s.content = ReadBytes(path);
    if (S_ISLNK(st.st_mode)) {
        char buf[4096];
        const ssize_t n = readlink(path.c_str(), buf, sizeof buf);
        s.linkTarget.assign(buf, n > 0 ? static_cast<size_t>(n) : 0);
    }
    return s;
}

class TempFolder {
public:
    TempFolder()
    {
        char name[] = "/tmp/plexora-safewrite-XXXXXX";
        m_path = mkdtemp(name);
    }
    ~TempFolder()
    {
        const std::string cmd = "chmod -R u+rwx '" + m_path + "' && rm -rf '" + m_path + "'";
        (void)std::system(cmd.c_str());
    }
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

// One kind of file the program writes: its bytes, and how it is saved.
struct Format {
    std::string name;
    std::string extension;
    std::function<std::string()> expected;
    // Saves to path; false with a message on failure.
    std::function<bool(const std::string& path, std::string* message)> save;
};

QImage Picture()
{
    // Noise does not compress, so every format is several kilobytes: more
    // than the file size limit of the full-disk case.
    QImage image(48, 40, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, random.generate() | 0xff000000u);
    return image;
}

std::string KnotBytes()
{
    auto doc = MakeTestDoc();
    CByteArchive ar(CByteArchive::Store);
    doc->Serialize(ar);
    return std::string(ar.Buffer().begin(), ar.Buffer().end());
}

bool SaveKnot(const std::string& path, std::string* message)
{
    auto doc = MakeTestDoc();
    return doc->OnSaveDocument(path, message);
}

bool SavePicture(const std::string& path, std::string* message)
{
    QString error;
    const bool ok = WritePictureFile(Picture(), PathFromLocalString(path), &error);
    *message = LocalPathString(error);
    return ok;
}

// The knot file and every raster picture file.
std::vector<Format> Formats()
{
    std::vector<Format> formats = {{"knot", ".knot", KnotBytes, SaveKnot}};
    for (const PictureFileCase& c : RasterFileCases())
        formats.push_back({c.name, std::string(".") + c.suffix,
                           [bytes = c.bytes] { return bytes(Picture()).toStdString(); }, SavePicture});
    return formats;
}

enum class Expect { Replaced, Unchanged, Either };

// One kind of target. `prepare` makes it in the folder and returns the path
// to save to; `check` inspects what is left (the path itself, a link's file).
struct TargetCase {
    const char* name;
    Expect expect;
    std::function<std::string(const std::string& dir, const std::string& ext)> prepare;
    // The path whose content must be the new file on success (default: the target).
    std::function<std::string(const std::string& target)> writtenPath;
    bool needsRoot = false;
};

const std::string kOld = "the previous file\n";

std::vector<TargetCase> Targets()
{
    const auto self = [](const std::string& t) { return t; };
    return {
        {"regular file", Expect::Replaced,
         [](const std::string& dir, const std::string& ext) {
             const std::string p = dir + "/knot" + ext;
             WriteBytes(p, kOld);
             chmod(p.c_str(), 0640);
             return p;
         },
         self},
        {"new file", Expect::Replaced,
         [](const std::string& dir, const std::string& ext) { return dir + "/new" + ext; }, self},
        {"symlink to a file", Expect::Replaced,
         [](const std::string& dir, const std::string& ext) {
             WriteBytes(dir + "/real" + ext, kOld);
             const std::string p = dir + "/link" + ext;
             EXPECT_EQ(symlink(("real" + ext).c_str(), p.c_str()), 0);
             return p;
         },
         [](const std::string& t) { return t.substr(0, t.rfind('/')) + "/real" + t.substr(t.rfind('.')); }},
        {"directory", Expect::Unchanged,
         [](const std::string& dir, const std::string& ext) {
             const std::string p = dir + "/folder" + ext;
             mkdir(p.c_str(), 0755);
             WriteBytes(p + "/inside", kOld);
             return p;
         },
         self},
        {"FIFO", Expect::Unchanged,
         [](const std::string& dir, const std::string& ext) {
             const std::string p = dir + "/pipe" + ext;
             EXPECT_EQ(mkfifo(p.c_str(), 0644), 0);
             return p;
         },
         self},
        {"symlink to a FIFO", Expect::Unchanged,
         [](const std::string& dir, const std::string& ext) {
             EXPECT_EQ(mkfifo((dir + "/pipe" + ext).c_str(), 0644), 0);
             const std::string p = dir + "/link" + ext;
             EXPECT_EQ(symlink(("pipe" + ext).c_str(), p.c_str()), 0);
             return p;
         },
         self},
        {"socket", Expect::Unchanged,
         [](const std::string& dir, const std::string& ext) {
             const std::string p = dir + "/sock" + ext;
             const int s = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un addr{};
             addr.sun_family = AF_UNIX;
             std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", p.c_str());
             EXPECT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0) << p;
             ::close(s);
             return p;
         },
         self},
        // A node of our own, made in the test's folder: the same device as
        // the system's null device, so a save that replaced it would show.
        {"character device", Expect::Unchanged,
         [](const std::string& dir, const std::string& ext) {
             const std::string p = dir + "/null" + ext;
             EXPECT_EQ(mknod(p.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
             return p;
         },
         self, true},
        // Root may make the temporary file in a read-only folder; anyone
        // else writes the file in place.
        {"read-only folder", Expect::Replaced,
         [](const std::string& dir, const std::string& ext) {
             const std::string sub = dir + "/locked";
             mkdir(sub.c_str(), 0755);
             WriteBytes(sub + "/knot" + ext, kOld);
             chmod(sub.c_str(), 0555);
             return sub + "/knot" + ext;
         },
         self},
        {"missing folder", Expect::Unchanged,
         [](const std::string& dir, const std::string& ext) { return dir + "/missing/knot" + ext; }, self},
        {"255-byte name", Expect::Replaced,
         [](const std::string& dir, const std::string& ext) {
             const std::string p = dir + "/" + std::string(255 - ext.size(), 'n') + ext;
             WriteBytes(p, kOld);
             return p;
         },
         self},
    };
}

// The ways a disk can fill up: a file size limit (every write past it fails
// with EFBIG, for root too) and faults injected into one step.
struct DiskCase {
    const char* name;
    std::function<void()> arm;
};

class SafeWrite : public testing::Test {
protected:
    void SetUp() override { getrlimit(RLIMIT_FSIZE, &m_limit); }
    void TearDown() override
    {
        setrlimit(RLIMIT_FSIZE, &m_limit);
        AtomicWriteInjectFault(nullptr, 0);
    }

    // Saves with `format` to what `target` prepares and checks the outcome.
    void Run(const Format& format, const TargetCase& target, Expect expect, const std::function<void()>& arm)
    {
        TempFolder folder;
        const std::string path = target.prepare(folder.Path(), format.extension);
        const std::string written = target.writtenPath(path);
        const Snapshot before = Take(path);
        const Snapshot writtenBefore = Take(written);
        const std::set<std::string> entriesBefore = Entries(folder.Path());
        const std::string expected = format.expected();
        ASSERT_FALSE(expected.empty());

        std::string message;
        if (arm)
            arm();
        const bool ok = format.save(path, &message);
        setrlimit(RLIMIT_FSIZE, &m_limit);
        AtomicWriteInjectFault(nullptr, 0);

        if (expect == Expect::Replaced) {
            EXPECT_TRUE(ok) << message;
        }
        if (expect == Expect::Unchanged) {
            EXPECT_FALSE(ok);
        }
        if (ok) {
            EXPECT_EQ(ReadBytes(written), expected) << "the target is not the complete new file";
            const Snapshot after = Take(written);
            if (writtenBefore.exists) {
                EXPECT_EQ(after.mode, writtenBefore.mode) << "the permission bits changed";
            }
            if (Take(path).linkTarget != before.linkTarget)
                ADD_FAILURE() << "the symbolic link was replaced";
        } else {
            EXPECT_FALSE(message.empty());
            // The JPEG export's own message for a file it cannot create
            // names no path.
            if (message != "Can't open jpeg file") {
                EXPECT_NE(message.find(path), std::string::npos) << message;
            }
            EXPECT_TRUE(Take(path) == before) << "a failed save changed the target: " << message;
            EXPECT_TRUE(Take(written) == writtenBefore) << message;
        }
        // Nothing else appears beside the target: no temporary file.
        std::set<std::string> entriesAfter = Entries(folder.Path());
        if (ok && !before.exists)
            entriesAfter.erase(path.substr(folder.Path().size() + 1));
        EXPECT_EQ(entriesAfter, entriesBefore);
        const std::string sub = folder.Path() + "/locked";
        if (access(sub.c_str(), F_OK) == 0) {
            EXPECT_EQ(Entries(sub).size(), 1u) << "a temporary file was left in the locked folder";
        }
    }

    rlimit m_limit{};
};

TEST_F(SafeWrite, EveryTargetForEveryFormat)
{
    for (const Format& format : Formats())
        for (const TargetCase& target : Targets()) {
            if (target.needsRoot && geteuid() != 0)
                continue;
            SCOPED_TRACE(format.name + " over " + target.name);
            Run(format, target, target.expect, nullptr);
        }
}

TEST_F(SafeWrite, FullDiskKeepsThePreviousFile)
{
    const rlimit limit = m_limit;
    const std::vector<DiskCase> disks = {
        {"file size limit",
         [limit] {
             rlimit small = limit;
             small.rlim_cur = 512;
             setrlimit(RLIMIT_FSIZE, &small);
         }},
        {"no space on write", [] { AtomicWriteInjectFault("write", ENOSPC); }},
        {"no space on fsync", [] { AtomicWriteInjectFault("fsync", ENOSPC); }},
        {"I/O error on close", [] { AtomicWriteInjectFault("close", EIO); }},
        {"rename fails", [] { AtomicWriteInjectFault("rename", EXDEV); }},
    };
    const TargetCase regular = Targets()[0];
    const TargetCase fresh = Targets()[1];
    for (const Format& format : Formats())
        for (const DiskCase& disk : disks)
            for (const TargetCase* target : {&regular, &fresh}) {
                SCOPED_TRACE(format.name + ", " + disk.name + ", " + target->name);
                Run(format, *target, Expect::Unchanged, disk.arm);
            }
}

TEST_F(SafeWrite, FileSizeLimitNamesTheReason)
{
    TempFolder folder;
    const std::string path = folder.Path() + "/knot.knot";
    rlimit small = m_limit;
    small.rlim_cur = 100;
    setrlimit(RLIMIT_FSIZE, &small);
    std::string message;
    auto doc = MakeTestDoc();
    EXPECT_FALSE(doc->OnSaveDocument(path, &message));
    setrlimit(RLIMIT_FSIZE, &m_limit);
    EXPECT_EQ(message, "Cannot save the file " + path + ": File too large");
}

TEST_F(SafeWrite, SpecialTargetsAreNamedInTheMessage)
{
    TempFolder folder;
    const std::string fifo = folder.Path() + "/p.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::string message;
    EXPECT_FALSE(SavePicture(fifo, &message));
    EXPECT_EQ(message, "Could not write the file " + fifo + ": it is a FIFO, not a regular file");
    auto doc = MakeTestDoc();
    const std::string knot = folder.Path() + "/p.knot";
    ASSERT_EQ(mkfifo(knot.c_str(), 0644), 0);
    EXPECT_FALSE(doc->OnSaveDocument(knot, &message));
    EXPECT_EQ(message, "Cannot save the file " + knot + ": it is a FIFO, not a regular file");
}

// A name that is not UTF-8 is saved under exactly its bytes.
TEST_F(SafeWrite, NonUtf8NamesKeepTheirBytes)
{
    TempFolder folder;
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        const std::string path = folder.Path() + "/caf\xe9" + format.extension;
        std::string message;
        ASSERT_TRUE(format.save(path, &message)) << message;
        EXPECT_EQ(ReadBytes(path), format.expected());
    }
    EXPECT_EQ(Entries(folder.Path()).size(), Formats().size());
}

// The rename happened but the folder could not be synced: the target is the
// new file, so the save succeeds, the document counts as saved, and the
// message says what could not be confirmed.
TEST_F(SafeWrite, UnconfirmedFolderSyncIsAWarning)
{
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        TempFolder folder;
        const std::string path = folder.Path() + "/k" + format.extension;
        WriteBytes(path, kOld);
        AtomicWriteInjectFault("syncdir", EIO);
        std::string message;
        EXPECT_TRUE(format.save(path, &message));
        EXPECT_EQ(ReadBytes(path), format.expected());
        EXPECT_EQ(message, "The file " + path +
                               " was saved, but the system could not confirm that it reached the disk "
                               "(Input/output error).");
        EXPECT_EQ(Entries(folder.Path()).size(), 1u);
    }
    TempFolder folder;
    const std::string path = folder.Path() + "/doc.knot";
    auto doc = MakeTestDoc();
    doc->SetModifiedFlag(true);
    AtomicWriteInjectFault("syncdir", EIO);
    std::string message;
    AtomicWriteResult result;
    EXPECT_TRUE(doc->OnSaveDocument(path, &message, &result));
    EXPECT_EQ(result.stage, AtomicWriteStage::SyncDir);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
}

// A folder that refuses the temporary file (no right to make files in it,
// or a sticky folder that lets only the owner replace a file): an existing
// file is written in place, keeping its inode and mode, with a warning that
// the save was not atomic. A new file cannot be made, and says why; a write
// in place that fails says the file may be incomplete.
TEST_F(SafeWrite, RefusedTemporaryFallsBackToWritingInPlace)
{
    const struct {
        const char* name;
        const char* step;
        int error;
        const char* reason;
    } refusals[] = {{"no new files", "create", EACCES, "Permission denied"},
                    {"no replacing", "rename", EPERM, "Operation not permitted"}};
    // Longer than every new file: what is left of it must be cut off.
    const std::string old(100000, 'o');
    for (const Format& format : Formats())
        for (const auto& refusal : refusals) {
            SCOPED_TRACE(format.name + ", " + refusal.name);
            TempFolder folder;
            const std::string path = folder.Path() + "/k" + format.extension;
            WriteBytes(path, old);
            chmod(path.c_str(), 0640);
            struct stat before {};
            ASSERT_EQ(stat(path.c_str(), &before), 0);
            AtomicWriteInjectFault(refusal.step, refusal.error);
            std::string message;
            EXPECT_TRUE(format.save(path, &message));
            EXPECT_EQ(ReadBytes(path), format.expected());
            struct stat after {};
            ASSERT_EQ(stat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(message, "The file " + path +
                                   " was saved, but not atomically: its folder does not allow a temporary file (" +
                                   refusal.reason + "), so the file was written in place.");
            EXPECT_EQ(Entries(folder.Path()).size(), 1u);
        }
    for (const Format& format : Formats()) {
        SCOPED_TRACE(format.name);
        TempFolder folder;
        const std::string fresh = folder.Path() + "/new" + format.extension;
        AtomicWriteInjectFault("create", EACCES);
        std::string message;
        EXPECT_FALSE(format.save(fresh, &message));
        if (format.extension != ".jpg") { // the JPEG export's own text
            EXPECT_NE(message.find("Permission denied (the folder does not allow new files)"), std::string::npos)
                << message;
        }
        const std::string path = folder.Path() + "/k" + format.extension;
        WriteBytes(path, old);
        AtomicWriteInjectFault("create", EACCES);
        AtomicWriteInjectFault("write", ENOSPC);
        EXPECT_FALSE(format.save(path, &message));
        EXPECT_NE(message.find("No space left on device; the folder does not allow a temporary file, so the file was "
                               "being written in place: the save was not atomic and the file may now be incomplete"),
                  std::string::npos)
            << message;
        EXPECT_EQ(Entries(folder.Path()), (std::set<std::string>{"k" + format.extension}));
    }
}

// A save first removes the temporaries a killed save of the same target
// left: only names of its own pattern, regular files of this user, whose
// lock nobody holds. A save in progress holds its temporary's lock.
TEST_F(SafeWrite, StaleTemporariesOfTheTargetAreRemoved)
{
    TempFolder folder;
    const std::string dir = folder.Path();
    const std::string path = dir + "/k.knot";
    const std::string longPath = dir + "/" + std::string(250, 'n') + ".knot";
    WriteBytes(path, kOld);
    const std::string stale = AtomicTempName(path, "aB3xYz");
    const std::string staleOfLong = AtomicTempName(longPath, "Zz09aa");
    const std::string live = AtomicTempName(path, "Q9w8e7");
    for (const std::string& p : {stale, staleOfLong, live})
        WriteBytes(p, "a save that was killed");
    const int liveFd = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(liveFd, 0);
    ASSERT_EQ(flock(liveFd, LOCK_EX | LOCK_NB), 0);

    // Names and files that are not a stale temporary of k.knot.
    const std::vector<std::string> others = {".k.knot.abcde.tmp", ".k.knot.abc-ef.tmp", ".kk.knot.abcdef.tmp",
                                             "k.knot.abcdef.tmp", ".k.knot.abcdef.tmp.bak"};
    for (const std::string& name : others)
        WriteBytes(dir + "/" + name, "not ours");
    ASSERT_EQ(symlink("k.knot", (dir + "/.k.knot.link00.tmp").c_str()), 0);
    ASSERT_EQ(mkdir((dir + "/.k.knot.fold00.tmp").c_str(), 0755), 0);
    std::set<std::string> kept(others.begin(), others.end());
    kept.insert({".k.knot.link00.tmp", ".k.knot.fold00.tmp", "k.knot", live.substr(dir.size() + 1)});
    if (geteuid() == 0) {
        const std::string foreign = dir + "/.k.knot.nobody.tmp";
        WriteBytes(foreign, "another user's");
        ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
        kept.insert(".k.knot.nobody.tmp");
    }

    auto doc = MakeTestDoc();
    std::string message;
    ASSERT_TRUE(doc->OnSaveDocument(path, &message)) << message;
    ASSERT_TRUE(doc->OnSaveDocument(longPath, &message)) << message;
    kept.insert(longPath.substr(dir.size() + 1));
    EXPECT_EQ(Entries(dir), kept);

    // Once its writer is gone, the live one is stale too.
    ::close(liveFd);
    ASSERT_TRUE(doc->OnSaveDocument(path, &message)) << message;
    kept.erase(live.substr(dir.size() + 1));
    EXPECT_EQ(Entries(dir), kept);
}

} // namespace
