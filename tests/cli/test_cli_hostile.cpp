// SPDX-License-Identifier: GPL-3.0-or-later
// plexora-cli run as a hostile environment would run it: raw byte names,
// special files, damaged files, a file size limit and too little memory.
// The program is started with fork and exec so that arguments keep their
// exact bytes and limits apply to it alone.
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tests/common/tempdirtest.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif
#else
constexpr bool kAddressSanitizer = false;
#endif

struct CliResult {
    int status = -1; // exit code, or 128 + signal, or -1 when it had to be killed
    std::string err;
};

struct Limits {
    rlim_t addressSpace = RLIM_INFINITY;
    rlim_t fileSize = RLIM_INFINITY;
};

// Runs plexora-cli with `args`, under the program and options of `wrapper`
// when it is given (strace, setpriv).
CliResult Cli(const std::vector<std::string>& args, const Limits& limits = {}, int seconds = 60,
              const std::vector<std::string>& wrapper = {})
{
    int pipeFd[2];
    if (pipe(pipeFd) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFd[1], 2);
        const int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        close(pipeFd[0]);
        // The default action, as a shell started under `ulimit -f` has it.
        std::signal(SIGXFSZ, SIG_DFL);
        if (limits.addressSpace != RLIM_INFINITY) {
            rlimit r{limits.addressSpace, limits.addressSpace};
            setrlimit(RLIMIT_AS, &r);
        }
        if (limits.fileSize != RLIM_INFINITY) {
            rlimit r{limits.fileSize, limits.fileSize};
            setrlimit(RLIMIT_FSIZE, &r);
        }
        alarm(static_cast<unsigned>(seconds));
        std::vector<std::string> copies = wrapper;
        copies.push_back(PLEXORA_CLI_PATH);
        copies.insert(copies.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(pipeFd[1]);
    CliResult run;
    char buf[4096];
    ssize_t n;
    while ((n = read(pipeFd[0], buf, sizeof buf)) > 0)
        run.err.append(buf, static_cast<size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class CliHostile : public TempDirTest {
protected:
    CliHostile() : TempDirTest("clihostile") {}
    std::set<std::string> Entries() const
    {
        std::set<std::string> names;
        if (DIR* d = opendir(m_dir.c_str())) {
            while (dirent* e = readdir(d))
                if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                    names.insert(e->d_name);
            closedir(d);
        }
        return names;
    }
    static std::string Bytes(const std::string& path)
    {
        std::string out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            char buf[65536];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                out.append(buf, n);
            std::fclose(f);
        }
        return out;
    }
    static ino_t Inode(const std::string& path)
    {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    static off_t Size(const std::string& path)
    {
        struct stat st {};
        return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
    }
    // A 30 x 29 knot at 5000 x 5000 and thickness 100: the heaviest render.
    std::string HeavyKnot()
    {
        const std::string path = Path("w.knot");
        EXPECT_EQ(Cli({"new", "--columns", "30", "--rows", "29", "-o", path}).status, 0);
        const int fd = open(path.c_str(), O_WRONLY);
        const int32_t size = 5000;
        const double thickness = 100.0;
        EXPECT_EQ(pwrite(fd, &size, 4, 908), 4);
        EXPECT_EQ(pwrite(fd, &size, 4, 912), 4);
        EXPECT_EQ(pwrite(fd, &thickness, 8, 1012), 8);
        close(fd);
        return path;
    }
};

} // namespace

TEST_F(CliHostile, SpecialFilesAreRefusedAndKept)
{
    ASSERT_EQ(mkfifo(Path("f.knot").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(Path("p.png").c_str(), 0644), 0);
    ASSERT_EQ(Cli({"new", "-o", Path("a.knot")}).status, 0);
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"info", Path("f.knot")}, "Cannot open the file " + Path("f.knot") + ": it is a FIFO, not a regular file"},
        {{"render", Path("f.knot"), "-o", Path("x.png")}, "it is a FIFO"},
        {{"render", "--random", "-o", Path("p.png")},
         "Could not write the file " + Path("p.png") + ": it is a FIFO, not a regular file"},
        {{"edit", Path("a.knot"), "-o", Path("f.knot"), "lr"}, "Cannot save the file " + Path("f.knot")},
        {{"info", m_dir}, "it is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        const CliResult r = Cli(c.args, {}, 10);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    struct stat st {};
    ASSERT_EQ(lstat(Path("p.png").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat(Path("f.knot").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(Entries(), (std::set<std::string>{"a.knot", "f.knot", "p.png"}));
}

TEST_F(CliHostile, NamesThatAreNotUtf8KeepTheirBytes)
{
    const std::string png = Path("caf\xe9.png");
    const std::string knot = Path("caf\xe9.knot");
    ASSERT_EQ(Cli({"render", "--random", "-o", png, "--frame", "40x40"}).status, 0);
    ASSERT_EQ(Cli({"new", "-o", knot}).status, 0);
    const CliResult info = Cli({"info", knot});
    EXPECT_EQ(info.status, 0) << info.err;
    const CliResult edit = Cli({"edit", knot, "-o", knot, "tb"});
    EXPECT_EQ(edit.status, 0) << edit.err;
    const CliResult render = Cli({"render", knot, "-o", Path("\xff\xfe.bmp"), "--frame", "40x40"});
    EXPECT_EQ(render.status, 0) << render.err;
    // The drawings of their own: vector files and a picture drawn again.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"-o", Path("\xe9.svg")}, {"-o", Path("\xe9.pdf")}, {"-o", Path("\xe9t.png"), "--transparent"}}) {
        SCOPED_TRACE(args[1]);
        std::vector<std::string> command = {"render", knot, "--frame", "40x40"};
        command.insert(command.end(), args.begin(), args.end());
        const CliResult r = Cli(command);
        EXPECT_EQ(r.status, 0) << r.err;
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"caf\xe9.png", "caf\xe9.knot", "\xff\xfe.bmp", "\xe9.svg", "\xe9.pdf",
                                                "\xe9t.png"}));
    EXPECT_EQ(Size(knot), 1020);
}

TEST_F(CliHostile, DamagedFilesAreToldOnStandardError)
{
    ASSERT_EQ(Cli({"new", "-o", Path("a.knot")}).status, 0);
    ASSERT_EQ(truncate(Path("a.knot").c_str(), 500), 0);
    const std::string warning =
        "plexora-cli: a.knot is damaged: it ends after 500 of 1020 bytes; the rest of the knot is new.\n";
    const std::vector<std::vector<std::string>> commands = {
        {"info", Path("a.knot")},
        {"edit", Path("a.knot"), "-o", Path("b.knot"), "tb"},
        {"render", Path("a.knot"), "-o", Path("a.png"), "--frame", "40x40"},
    };
    for (const auto& args : commands) {
        SCOPED_TRACE(args[0]);
        const CliResult r = Cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, warning);
    }
    const CliResult whole = Cli({"info", Path("b.knot")});
    EXPECT_EQ(whole.status, 0);
    EXPECT_EQ(whole.err, "");
}

// `ulimit -f`: the save fails with a message, the process is not killed by
// SIGXFSZ, and neither a temporary nor a partial file is left.
TEST_F(CliHostile, FileSizeLimitFailsCleanly)
{
    for (const char* name : {"x.bmp", "x.jpg", "x.png", "x.svg", "x.pdf", "x.knot"}) {
        SCOPED_TRACE(name);
        const std::string out = Path(name);
        const std::string ext = std::strrchr(name, '.');
        const std::vector<std::string> args =
            ext == ".knot" ? std::vector<std::string>{"new", "-o", out}
                           : std::vector<std::string>{"render", "--random", "-o", out, "--frame", "300x300"};
        const CliResult r = Cli(args, Limits{RLIM_INFINITY, 100});
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
        EXPECT_TRUE(Entries().empty());
    }
}

// Too little memory for the heaviest render: a message and status 1 at
// every limit, never a crash. Address space limits do not mix with the
// address sanitizer's shadow memory, so that build skips this.
TEST_F(CliHostile, OutOfMemoryIsAMessageNotACrash)
{
    if (kAddressSanitizer)
        GTEST_SKIP() << "RLIMIT_AS cannot be used under AddressSanitizer";
    const std::string knot = HeavyKnot();
    // Too little for the picture, for the rasteriser's scratch memory and
    // its threads' stacks, just enough for a complete render and its file,
    // and the exports drawn again after the view's picture: SVG, PDF and the
    // transparent picture (whose drawing once waited for ever for a thread
    // that could not start).
    const struct {
        rlim_t mb;
        const char* name;
        const char* option;
    } cases[] = {{80, "x.png", nullptr},         {100, "x.png", nullptr}, {150, "x.png", nullptr},
                 {250, "x.png", nullptr},        {330, "x.bmp", nullptr}, {334, "x.jpg", nullptr},
                 {340, "x.svg", nullptr},        {340, "x.pdf", nullptr}, {350, "x.png", "--transparent"},
                 {450, "x.png", "--transparent"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.mb) + " MB, " + c.name + (c.option ? std::string(" ") + c.option : ""));
        std::vector<std::string> args = {"render", knot, "-o", Path(c.name)};
        if (c.option)
            args.push_back(c.option);
        const CliResult r = Cli(args, Limits{c.mb << 20, RLIM_INFINITY}, 120);
        ASSERT_TRUE(r.status == 0 || r.status == 1) << "status " << r.status << ": " << r.err;
        // One message whichever allocation failed.
        if (r.status == 1) {
            EXPECT_EQ(r.err.rfind("plexora-cli render: Not enough memory to ", 0), 0u) << r.err;
        }
        unlink(Path(c.name).c_str());
    }
    EXPECT_EQ(Entries(), (std::set<std::string>{"w.knot"}));
}

// A file manager runs the thumbnailer on whatever appears: a FIFO, a link to
// one or a device is refused at once, before a byte is read.
TEST_F(CliHostile, ThumbnailLooksBeforeReading)
{
    ASSERT_EQ(mkfifo(Path("f.knot").c_str(), 0644), 0);
    ASSERT_EQ(symlink("f.knot", Path("l.knot").c_str()), 0);
    std::vector<std::pair<std::string, std::string>> cases = {{"f.knot", "a FIFO"}, {"l.knot", "a FIFO"}};
    // A node of our own for the terminal device, which could wait for input.
    if (mknod(Path("c.knot").c_str(), S_IFCHR | 0644, makedev(5, 0)) == 0)
        cases.push_back({"c.knot", "a character device"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        const CliResult r = Cli({"thumbnail", Path(c.first), Path("t.png"), "64"}, {}, 10);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err, "plexora-cli thumbnail: cannot read " + Path(c.first) + ": it is " + c.second +
                             ", not a regular file\n");
        EXPECT_EQ(Size(Path("t.png")), -1);
    }
}

// A user who may write a file but not its folder: the file is written in
// place with a warning that the save was not atomic; a file that user may
// not write, or a new one, gives a message that says why.
TEST_F(CliHostile, FolderWithoutWriteRightsIsWrittenInPlace)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "becoming another user needs root";
    const std::vector<std::string> nobody = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    ASSERT_EQ(chmod(m_dir.c_str(), 0755), 0);
    const std::string dir = Path("shared");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const std::string knot = dir + "/k.knot", png = dir + "/p.png", locked = dir + "/locked.knot";
    ASSERT_EQ(Cli({"new", "-o", knot}).status, 0);
    ASSERT_EQ(Cli({"new", "-o", locked}).status, 0);
    ASSERT_EQ(Cli({"render", knot, "-o", png, "--frame", "40x40"}).status, 0);
    ASSERT_EQ(chmod(knot.c_str(), 0666), 0);
    ASSERT_EQ(chmod(png.c_str(), 0666), 0);
    const CliResult reach = Cli({"info", knot}, {}, 10, nobody);
    if (reach.status != 0)
        GTEST_SKIP() << "user nobody cannot reach " << dir << ": " << reach.err;
    // What the same commands write where they may make files.
    ASSERT_EQ(Cli({"edit", knot, "-o", Path("ref.knot"), "tb"}).status, 0);
    ASSERT_EQ(Cli({"render", knot, "-o", Path("ref.png"), "--frame", "60x60"}).status, 0);
    const std::string lockedBefore = Bytes(locked);

    const struct {
        std::vector<std::string> args;
        std::string target, reference;
    } inPlace[] = {{{"render", knot, "-o", png, "--frame", "60x60"}, png, Path("ref.png")},
                   {{"edit", knot, "-o", knot, "tb"}, knot, Path("ref.knot")}};
    for (const auto& c : inPlace) {
        SCOPED_TRACE(c.target);
        const ino_t inode = Inode(c.target);
        const CliResult r = Cli(c.args, {}, 30, nobody);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "plexora-cli: The file " + c.target +
                             " was saved, but not atomically: its folder does not allow a temporary file "
                             "(Permission denied), so the file was written in place.\n");
        EXPECT_EQ(Inode(c.target), inode);
        EXPECT_EQ(Bytes(c.target), Bytes(c.reference));
    }
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"edit", knot, "-o", locked, "tb"},
         "Cannot save the file " + locked + ": Permission denied (neither the folder nor the file may be written)"},
        {{"new", "-o", dir + "/new.knot"},
         "Cannot save the file " + dir + "/new.knot: Permission denied (the folder does not allow new files)"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.args[0]);
        const CliResult r = Cli(c.args, {}, 30, nobody);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(Bytes(locked), lockedBefore);
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            names.insert(e->d_name);
        closedir(d);
    }
    EXPECT_EQ(names, (std::set<std::string>{".", "..", "k.knot", "p.png", "locked.knot"}));
}

// The folder cannot be synced after the rename (the second fsync of a
// write): the file is complete, the warning says what could not be
// confirmed, and the exit status is 2.
TEST_F(CliHostile, UnconfirmedFolderSyncHasItsOwnStatus)
{
    const std::vector<std::string> strace = {"strace", "-f",          "-o", "/dev/null",
                                             "-e",     "trace=fsync", "-e", "inject=fsync:error=EIO:when=2"};
    const CliResult probe = Cli({"--version"}, {}, 10, strace);
    if (probe.status != 0)
        GTEST_SKIP() << "strace cannot run here: " << probe.err;
    const std::string knot = Path("a.knot");
    ASSERT_EQ(Cli({"new", "-o", knot}).status, 0);
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {{{"new", "-o", Path("n.knot")}, Path("n.knot")},
                 {{"edit", knot, "-o", Path("e.knot"), "lr"}, Path("e.knot")},
                 {{"render", knot, "-o", Path("r.png"), "--frame", "60x60"}, Path("r.png")},
                 {{"render", knot, "-o", Path("r.pdf")}, Path("r.pdf")},
                 {{"thumbnail", knot, Path("t.png"), "64"}, Path("t.png")}};
    std::set<std::string> expected = {"a.knot"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.out);
        const CliResult r = Cli(c.args, {}, 60, strace);
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_EQ(r.err, "plexora-cli: The file " + c.out +
                             " was saved, but the system could not confirm that it reached the disk "
                             "(Input/output error).\n");
        EXPECT_GT(Size(c.out), 0);
        expected.insert(c.out.substr(m_dir.size() + 1));
    }
    EXPECT_EQ(Entries(), expected);
}
