// SPDX-License-Identifier: GPL-3.0-or-later
// Opening and saving .knot files in a hostile file system: special files,
// damaged records, files changed behind the editor's back, file size limits.
#include "model/atomicwrite.h"
#include "model/bytearchive.h"
#include "tests/common/tempdirtest.h"
#include "tests/common/testdoc.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Checks opening and saving of knot files against real files in a temporary folder. The tests make
// documents with MakeTestDoc, save or open them by path, and then judge the outcome from the
// document's own state, its error or warning text, and direct system calls on the folder. Steps
// that could block or that change limits of the whole process run in a forked child through
// InChild, which reports back only by its exit code. The helpers here build file contents without
// going through the save code under test, and count what is left in the folder.
class FileGuard : public TempDirTest {
protected:
    FileGuard() : TempDirTest("fileguard") {}

    static std::vector<uint8_t> KnotBytes()
    {
        auto doc = MakeTestDoc();
        CByteArchive store(CByteArchive::Store);
        doc->Serialize(store);
        return store.Buffer();
    }
    // The bytes of tests/data/NAME.knot.
    static std::vector<uint8_t> FixtureBytes(const std::string& name)
    {
        std::ifstream in(std::string(PLEXORA_TEST_DATA) + "/" + name + ".knot", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Hidden names count too; only "." and ".." are skipped. A leftover temporary file, whose name
    // starts with a dot, therefore raises the count.
    int EntryCount() const
    {
        int n = 0;
        if (DIR* d = opendir(m_dir.c_str())) {
            while (dirent* e = readdir(d))
                n += e->d_name[0] != '.' || (e->d_name[1] != '\0' && std::strcmp(e->d_name, "..") != 0);
            closedir(d);
        }
        return n;
    }
};

// Runs `body` in a child process that must exit 0 within a few seconds:
// a regression that blocks on a FIFO then fails instead of hanging.
::testing::AssertionResult InChild(const std::function<int()>& body, int seconds = 10)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The alarm is set in the child because fork does not pass on pending alarms. When it
        // fires, SIGALRM ends the child and the parent reports that signal as the failure.
        alarm(static_cast<unsigned>(seconds));
        // _exit ends the child here, so it never goes on into the rest of the test, runs the exit
        // handlers or flushes output buffers copied from the parent. Failed EXPECTs in the child
        // would not reach the parent's results, which is why bodies return a code.
        _exit(body());
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return ::testing::AssertionSuccess();
    if (WIFSIGNALED(status))
        return ::testing::AssertionFailure() << "child ended by signal " << WTERMSIG(status);
    return ::testing::AssertionFailure() << "child exited with " << WEXITSTATUS(status);
}

} // namespace

TEST_F(FileGuard, SpecialFilesAreRefusedAtOnce)
{
    ASSERT_EQ(mkfifo(Path("f.knot").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(Path("d.knot").c_str(), 0755), 0);
    {
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", Path("s.knot").c_str());
        // bind creates the socket's entry in the folder, and closing the descriptor leaves that
        // entry in place.
        ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        close(s);
    }
    // The relative target is resolved from the link's own folder, so this link leads to the FIFO.
    // The expected kind is that of the target, not of the link.
    ASSERT_EQ(symlink("f.knot", Path("l.knot").c_str()), 0);
    struct Case {
        const char* name;
        const char* kind;
    };
    std::vector<Case> cases = {
        {"f.knot", "a FIFO"}, {"d.knot", "a folder"}, {"s.knot", "a socket"}, {"l.knot", "a FIFO"}};
    // A device node of our own in the test folder (making one needs root).
    if (mknod(Path("c.knot").c_str(), S_IFCHR | 0666, makedev(1, 5)) == 0)
        cases.push_back({"c.knot", "a character device"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = Path(c.name);
        const std::string kind = c.kind;
        // Each exit code names the check that failed: 1 means the open succeeded, 2 the message
        // differs, 3 the refused open changed the grid or the path name.
        EXPECT_TRUE(InChild([path, kind] {
            auto doc = MakeTestDoc();
            const KnotGrid grid = doc->Grid();
            std::string error;
            if (doc->OnOpenDocument(path, &error))
                return 1;
            if (error != "Cannot open the file " + path + ": it is " + kind + ", not a regular file")
                return 2;
            return doc->Grid() == grid && doc->GetPathName().empty() ? 0 : 3;
        }));
    }
}

TEST_F(FileGuard, DamagedFilesOpenWithAWarning)
{
    const std::vector<uint8_t> good = KnotBytes();
    // Returns a copy of the good bytes with one 32-bit value overwritten, lowest byte first: 45 at
    // offset 900 is stored as 2D 00 00 00. The rest stays good, so only that field should be
    // reported.
    auto with = [&](size_t at, uint32_t v) {
        std::vector<uint8_t> b = good;
        for (int i = 0; i < 4; ++i)
            b[at + i] = uint8_t(v >> (8 * i));
        return b;
    };
    std::vector<uint8_t> longer = good;
    longer.resize(1500, 'x');
    const std::vector<uint8_t> nanThickness = FixtureBytes("thickness-nan");
    // With another length, the file would also be reported as cut off or too long, and the
    // thickness warning would not stand alone.
    ASSERT_EQ(nanThickness.size(), good.size());
    // Two fields are damaged in one file: the width at 908 here, the rows at 904 below. The
    // expected warning lists the rows first, in file order.
    std::vector<uint8_t> widthAndRows = with(908, 99999);
    for (int i = 0; i < 4; ++i)
        widthAndRows[904 + i] = uint8_t(uint32_t(-2) >> (8 * i));

    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string warning;
    } cases[] = {
        {"good.knot", good, ""},
        {"a.knot", std::vector<uint8_t>(good.begin(), good.begin() + 500),
         "a.knot is damaged: it ends after 500 of 1020 bytes; the rest of the knot is new."},
        {"long.knot", longer, "long.knot is damaged: it is longer than 1020 bytes; the bytes after them are ignored."},
        {"empty.knot", {}, "empty.knot is damaged: it is empty; the knot is new."},
        {"cols.knot", with(900, 45), "cols.knot is damaged: the number of columns 45 was out of range and is now 30."},
        {"two.knot", widthAndRows,
         "two.knot is damaged: the number of rows -2 was out of range and is now 3; "
         "the frame width 99999 was out of range and is now 5000."},
        {"nan.knot", nanThickness, "nan.knot is damaged: the thickness nan was out of range and is now 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(Path(c.name), c.bytes);
        auto doc = MakeTestDoc(3);
        std::string error;
        ASSERT_TRUE(doc->OnOpenDocument(Path(c.name), &error)) << error;
        EXPECT_EQ(doc->OpenWarning(), c.warning);
        EXPECT_FALSE(doc->IsModified());
    }
    // The warning belongs to the last open: a good file clears it.
    auto doc = MakeTestDoc();
    std::string error;
    // Reads the files that the loop above wrote, so this part has to come after it.
    ASSERT_TRUE(doc->OnOpenDocument(Path("a.knot"), &error));
    EXPECT_FALSE(doc->OpenWarning().empty());
    ASSERT_TRUE(doc->OnOpenDocument(Path("good.knot"), &error));
    EXPECT_EQ(doc->OpenWarning(), "");
}

TEST_F(FileGuard, ChangesOnDiskAreNoticed)
{
    auto doc = MakeTestDoc();
    std::string error;
    EXPECT_FALSE(doc->FileChangedOnDisk()); // no file yet
    ASSERT_TRUE(doc->OnSaveDocument(Path("k.knot"), &error)) << error;
    EXPECT_FALSE(doc->FileChangedOnDisk());

    // Same size, other time: another program wrote it.
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    // UTIME_OMIT leaves the access time alone; only the modification time is set, to a fixed
    // moment in the past.
    ASSERT_EQ(utimensat(AT_FDCWD, Path("k.knot").c_str(), times, 0), 0);
    EXPECT_TRUE(doc->FileChangedOnDisk());
    ASSERT_TRUE(doc->OnSaveDocument(Path("k.knot"), &error));
    EXPECT_FALSE(doc->FileChangedOnDisk());

    // Replaced by another file (a new inode) with the same time and size.
    struct stat st {};
    ASSERT_EQ(stat(Path("k.knot").c_str(), &st), 0);
    // The second file is made while the first still exists, so the two cannot share an inode
    // number. The rename below keeps the new inode along with the copied times.
    WriteBytes(Path("other"), KnotBytes());
    const struct timespec same[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("other").c_str(), same, 0), 0);
    ASSERT_EQ(rename(Path("other").c_str(), Path("k.knot").c_str()), 0);
    EXPECT_TRUE(doc->FileChangedOnDisk());

    // Opening takes the file as it is now; a file that has gone is no conflict.
    ASSERT_TRUE(doc->OnOpenDocument(Path("k.knot"), &error));
    EXPECT_FALSE(doc->FileChangedOnDisk());
    ASSERT_EQ(unlink(Path("k.knot").c_str()), 0);
    EXPECT_FALSE(doc->FileChangedOnDisk());
}

TEST_F(FileGuard, TemporaryNamesFitAndAreRecognisable)
{
    EXPECT_EQ(AtomicTempName("/a/b/knot.knot", "Xy12ab"), "/a/b/.knot.knot.Xy12ab.tmp");
    EXPECT_EQ(AtomicTempName("knot.png", "Xy12ab"), "./.knot.png.Xy12ab.tmp");
    EXPECT_EQ(AtomicTempName("/knot.png", "Xy12ab"), "/.knot.png.Xy12ab.tmp");
    const std::string longName(255, 'n');
    const std::string temp = AtomicTempName("/d/" + longName, "Xy12ab");
    // The 3 bytes taken off are the folder part "/d/". Dot, tag and ending add 12 bytes to a name,
    // so a 255-byte name must be cut to 243 for the result to stay within 255.
    EXPECT_EQ(temp.size() - 3, 255u);
    EXPECT_EQ(temp.substr(0, 5), "/d/.n");
    EXPECT_EQ(temp.substr(temp.size() - 11), ".Xy12ab.tmp");

    // Names of 249 to 255 bytes save, and replace an earlier file.
    for (size_t length = 249; length <= 255; ++length) {
        SCOPED_TRACE(length);
        const std::string path = Path(std::string(length - 5, 'k') + ".knot");
        auto doc = MakeTestDoc();
        std::string error;
        ASSERT_TRUE(doc->OnSaveDocument(path, &error)) << error;
        // The second save meets the file made by the first, which covers replacing as well as
        // creating.
        ASSERT_TRUE(doc->OnSaveDocument(path, &error)) << error;
    }
    // Seven lengths give seven files; any temporary file left by the fourteen saves would show up
    // here.
    EXPECT_EQ(EntryCount(), 7);
}

TEST_F(FileGuard, NewFilesFollowTheUmaskAndOldOnesKeepTheirMode)
{
    // The umask belongs to the whole process, so the old value is put back after the save.
    const mode_t old = umask(027);
    auto doc = MakeTestDoc();
    std::string error;
    ASSERT_TRUE(doc->OnSaveDocument(Path("new.knot"), &error));
    umask(old);
    struct stat st {};
    ASSERT_EQ(stat(Path("new.knot").c_str(), &st), 0);
    // A new file starts from 0666, and the mask 027 takes away group write and all access for
    // others: 0640.
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // An unusual mode, with read access for others but not for the group, shows that the second
    // save keeps the file's mode instead of working it out from the umask again.
    ASSERT_EQ(chmod(Path("new.knot").c_str(), 0604), 0);
    ASSERT_TRUE(doc->OnSaveDocument(Path("new.knot"), &error));
    ASSERT_EQ(stat(Path("new.knot").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// With the default action, SIGXFSZ would end the process at the file size
// limit and leave the temporary file behind.
TEST_F(FileGuard, FileSizeLimitFailsTheSaveInsteadOfKillingTheProcess)
{
    WriteBytes(Path("k.knot"), {'o', 'l', 'd'});
    const std::string path = Path("k.knot");
    EXPECT_TRUE(InChild([path] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // 100 bytes is well below the 1020 of a knot file, so the save hits the limit partway. The
        // limit applies to the child only.
        limit.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &limit);
        auto doc = MakeTestDoc();
        std::string error;
        // The codes are turned round here: a refused save is the success. A child ended by SIGXFSZ
        // fails in InChild.
        return doc->OnSaveDocument(path, &error) ? 1 : 0;
    }));
    // Only k.knot may remain. Its 3 bytes, read below, show that the failed save left the old file
    // in place.
    EXPECT_EQ(EntryCount(), 1);
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 3u);
    std::fclose(f);
}

TEST_F(FileGuard, SavingThroughALinkChainWritesTheFileAtItsEnd)
{
    WriteBytes(Path("real.knot"), {'o', 'l', 'd'});
    ASSERT_EQ(symlink("real.knot", Path("one").c_str()), 0);
    // The chain mixes an absolute link, two.knot to one, with a relative one, one to real.knot, so
    // both kinds of target must be resolved.
    ASSERT_EQ(symlink(Path("one").c_str(), Path("two.knot").c_str()), 0);
    ASSERT_EQ(symlink("loop2", Path("loop1").c_str()), 0);
    ASSERT_EQ(symlink("loop1", Path("loop2").c_str()), 0);
    auto doc = MakeTestDoc();
    std::string error;
    ASSERT_TRUE(doc->OnSaveDocument(Path("two.knot"), &error)) << error;
    struct stat st {};
    // lstat looks at the link itself: the save must not put a regular file in its place.
    ASSERT_EQ(lstat(Path("two.knot").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(stat(Path("real.knot").c_str(), &st), 0);
    // The old content had 3 bytes, so 1020 shows that the knot reached the end of the chain.
    EXPECT_EQ(st.st_size, 1020);
    EXPECT_FALSE(doc->OnSaveDocument(Path("loop1"), &error));
    EXPECT_NE(error.find("Too many levels of symbolic links"), std::string::npos) << error;
    // A link to a file not made yet makes that file.
    ASSERT_EQ(symlink("later.knot", Path("dangling.knot").c_str()), 0);
    ASSERT_TRUE(doc->OnSaveDocument(Path("dangling.knot"), &error)) << error;
    ASSERT_EQ(stat(Path("later.knot").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1020);
}
