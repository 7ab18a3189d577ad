// SPDX-License-Identifier: GPL-3.0-or-later
// One write routine for every file the program writes.
#include "model/atomicwrite.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kNameMax = 255; // bytes in one file name on Linux
constexpr int kMaxSymlinks = 40; // as the kernel's own limit
const char kTempChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::atomic<int> g_faultStep{0}; // 1 write, 2 fsync, 3 close, 4 rename
std::atomic<int> g_faultError{0};

// Consumes an injected fault for `step`: its errno, or 0.
int TakeFault(int step)
{
    if (g_faultStep.load() != step)
        return 0;
    g_faultStep.store(0);
    return g_faultError.exchange(0);
}

AtomicWriteResult Fail(AtomicWriteStage stage, int error, const std::string& reason = std::string())
{
    AtomicWriteResult r;
    r.stage = stage;
    r.error = error;
    r.reason = reason.empty() ? std::string(std::strerror(error)) : reason;
    return r;
}

std::string DirName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string BaseName(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links from `path` to the name that is not one (which may
// not exist yet: a link to a file still to be made). 0 or an errno.
int ResolveLinks(std::string& path)
{
    for (int depth = 0; depth < kMaxSymlinks; ++depth) {
        struct stat st {};
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return 0;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = readlink(path.c_str(), &link[0], link.size());
        if (n < 0)
            return errno;
        link.resize(static_cast<size_t>(n));
        if (link.empty())
            return ENOENT;
        path = link[0] == '/' ? link : DirName(path) + "/" + link;
    }
    return ELOOP;
}

mode_t CurrentUmask()
{
    // The kernel reports it without changing it; the set-and-restore
    // fallback is for kernels that do not.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, f))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        std::fclose(f);
        if (found)
            return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

// The default action of SIGXFSZ ends the process at a file size limit; once
// ignored, the write fails with EFBIG and the temporary file is removed. A
// handler the program installed itself is left alone.
void IgnoreFileSizeSignal()
{
    struct sigaction current {};
    if (sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, nullptr);
    }
}

std::string RandomSuffix()
{
    static thread_local std::mt19937 gen(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    std::string s(6, 'a');
    for (char& c : s)
        c = kTempChars[gen() % (sizeof kTempChars - 1)];
    return s;
}

int WriteAll(int fd, const unsigned char* p, size_t n)
{
    while (n > 0) {
        if (const int injected = TakeFault(1))
            return injected;
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (w == 0)
            return EIO;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return 0;
}

} // namespace

const char* SpecialFileKind(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR: return "a folder";
    case S_IFIFO: return "a FIFO";
    case S_IFSOCK: return "a socket";
    case S_IFCHR: return "a character device";
    case S_IFBLK: return "a block device";
    default: return "not a regular file";
    }
}

std::string AtomicTempName(const std::string& path, const std::string& suffix)
{
    // "." + name + "." + suffix + ".tmp" within one name's 255 bytes: a long
    // name is cut, which only shortens what the user sees of it.
    const std::string tail = "." + suffix + ".tmp";
    std::string name = BaseName(path);
    const size_t room = kNameMax - 1 - tail.size();
    if (name.size() > room)
        name.resize(room);
    const std::string dir = DirName(path);
    return (dir == "/" ? std::string("/") : dir + "/") + "." + name + tail;
}

void AtomicWriteInjectFault(const char* step, int error)
{
    int code = 0;
    if (step && error) {
        if (std::strcmp(step, "write") == 0)
            code = 1;
        else if (std::strcmp(step, "fsync") == 0)
            code = 2;
        else if (std::strcmp(step, "close") == 0)
            code = 3;
        else if (std::strcmp(step, "rename") == 0)
            code = 4;
    }
    g_faultError.store(code ? error : 0);
    g_faultStep.store(code);
}

AtomicWriteResult AtomicWriteFile(const std::string& path, const void* data, size_t size)
{
    IgnoreFileSizeSignal();
    if (path.empty())
        return Fail(AtomicWriteStage::Target, ENOENT);
    if (path.back() == '/')
        return Fail(AtomicWriteStage::Target, EISDIR);

    std::string target = path;
    if (const int err = ResolveLinks(target))
        return Fail(AtomicWriteStage::Target, err);
    if (BaseName(target).size() > kNameMax)
        return Fail(AtomicWriteStage::Target, ENAMETOOLONG);

    // What is there now decides the new file's permissions, or refuses.
    struct stat st {};
    bool exists = false;
    mode_t mode = 0;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) {
            const int err = S_ISDIR(st.st_mode) ? EISDIR : 0;
            return Fail(AtomicWriteStage::Target, err,
                        std::string("it is ") + SpecialFileKind(st.st_mode) + ", not a regular file");
        }
        exists = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        return Fail(AtomicWriteStage::Target, errno);
    } else {
        mode = 0666 & ~CurrentUmask();
    }

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = AtomicTempName(target, RandomSuffix());
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno != EEXIST)
            return Fail(AtomicWriteStage::Create, errno);
    }
    if (fd < 0)
        return Fail(AtomicWriteStage::Create, EEXIST);

    auto discard = [&](AtomicWriteStage stage, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        return Fail(stage, err);
    };

    if (int err = WriteAll(fd, static_cast<const unsigned char*>(data), size))
        return discard(AtomicWriteStage::Write, err);
    // Owner and group first: changing them may clear set-id bits that the
    // mode then sets again. Neither failing loses data, so neither is an error.
    if (exists && geteuid() == 0)
        (void)fchown(fd, st.st_uid, st.st_gid);
    (void)fchmod(fd, mode);
    int err = TakeFault(2);
    if (!err && fsync(fd) != 0 && errno != EINVAL)
        err = errno;
    if (err)
        return discard(AtomicWriteStage::Write, err);
    err = TakeFault(3);
    const int closed = ::close(fd);
    fd = -1;
    if (!err && closed != 0 && errno != EINTR)
        err = errno;
    if (err)
        return discard(AtomicWriteStage::Write, err);

    err = TakeFault(4);
    if (!err && std::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err)
        return discard(AtomicWriteStage::Rename, err);

    AtomicWriteResult result;
    result.replaced = true;
    // The rename reaches the disk with the folder's own sync; a file system
    // that cannot sync a folder (EINVAL) has nothing more to do.
    const int dirFd = ::open(DirName(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        if (fsync(dirFd) != 0 && errno != EINVAL && errno != EROFS) {
            result.stage = AtomicWriteStage::SyncDir;
            result.error = errno;
            result.reason = std::strerror(errno);
        }
        ::close(dirFd);
    }
    result.ok = result.stage == AtomicWriteStage::None;
    return result;
}
