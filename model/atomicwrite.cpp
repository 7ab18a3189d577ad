// SPDX-License-Identifier: GPL-3.0-or-later
// One write routine for every file the program writes.
#include "model/atomicwrite.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kNameMax = 255; // bytes in one file name on Linux
constexpr int kMaxSymlinks = 40; // as the kernel's own limit
const char kTempChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Injected faults, one errno per step: 1 write, 2 fsync, 3 close, 4 rename,
// 5 create, 6 syncdir (index 0 unused).
std::atomic<int> g_faults[7];

// Consumes an injected fault for `step`: its errno, or 0.
int TakeFault(int step) { return g_faults[step].exchange(0); }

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
    static const char* const steps[] = {"write", "fsync", "close", "rename", "create", "syncdir"};
    if (!step) {
        for (std::atomic<int>& fault : g_faults)
            fault.store(0);
        return;
    }
    for (int i = 0; i < 6; ++i)
        if (std::strcmp(step, steps[i]) == 0)
            g_faults[i + 1].store(error);
}

namespace {

constexpr size_t kTempTail = 11; // "." + six characters + ".tmp"

bool IsTempChar(char c) { return std::strchr(kTempChars, c) != nullptr && c != '\0'; }

// Temporaries of `target` that a killed process left: our own pattern,
// regular files owned by this user, and no write holding their lock. A
// write locks its temporary right after making it and keeps the lock until
// the rename, so a lock that can be taken means nobody will rename it.
void RemoveStaleTemporaries(const std::string& target)
{
    const std::string sample = BaseName(AtomicTempName(target, "aaaaaa"));
    const std::string prefix = sample.substr(0, sample.size() - kTempTail);
    DIR* dir = opendir(DirName(target).c_str());
    if (!dir)
        return;
    const int dirFd = dirfd(dir);
    const uid_t me = geteuid();
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() != sample.size() || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '.' ||
            name.compare(name.size() - 4, 4, ".tmp") != 0)
            continue;
        bool pattern = true;
        for (size_t i = prefix.size() + 1; i < prefix.size() + 7; ++i)
            pattern = pattern && IsTempChar(name[i]);
        struct stat st {};
        if (!pattern || fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != me)
            continue;
        const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat again {};
        // Still the file looked at, and still under that name, while the
        // lock is held.
        if (fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino && opened.st_dev == st.st_dev &&
            flock(fd, LOCK_EX | LOCK_NB) == 0 && fstatat(dirFd, name.c_str(), &again, AT_SYMLINK_NOFOLLOW) == 0 &&
            again.st_ino == st.st_ino && again.st_dev == st.st_dev)
            (void)unlinkat(dirFd, name.c_str(), 0);
        ::close(fd);
    }
    closedir(dir);
}

// Makes and locks a new temporary file beside `target`: its descriptor, or
// -1 with *err set.
int CreateTemporary(const std::string& target, std::string& temp, int* err)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = AtomicTempName(target, RandomSuffix());
        if (const int injected = TakeFault(5)) {
            *err = injected;
            return -1;
        }
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            *err = errno;
            return -1;
        }
        // Another save's clean-up may have taken the new file's lock before
        // this one did: it then removes the file, or has removed it. A file
        // system without locks has no clean-up to fear either.
        if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            ::close(fd);
            continue;
        }
        struct stat st {};
        if (fstat(fd, &st) == 0 && st.st_nlink == 0) {
            ::close(fd);
            continue;
        }
        return fd;
    }
    *err = EEXIST;
    return -1;
}

// fsync, where a file system that cannot sync (EINVAL) has nothing to do.
int SyncFile(int fd)
{
    if (const int injected = TakeFault(2))
        return injected;
    return fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

int CloseFile(int fd)
{
    const int injected = TakeFault(3);
    const int closed = ::close(fd);
    if (injected)
        return injected;
    return closed != 0 && errno != EINTR ? errno : 0;
}

bool FolderRefused(int err) { return err == EACCES || err == EPERM; }

// Writes into `target` itself. `expected`, when given, is the file the
// caller looked at: a different file now under that name is refused.
AtomicWriteResult WriteInPlace(const std::string& target, const void* data, size_t size, const struct stat* expected)
{
    const int fd = ::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return Fail(AtomicWriteStage::Target, errno);
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        (expected && (st.st_ino != expected->st_ino || st.st_dev != expected->st_dev))) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        return Fail(AtomicWriteStage::Target, err ? err : EBUSY,
                    S_ISREG(st.st_mode) ? std::string("it was replaced by another file meanwhile")
                                        : std::string("it is ") + SpecialFileKind(st.st_mode) + ", not a regular file");
    }
    AtomicWriteResult result;
    result.inPlace = true;
    // The new bytes over the old ones first, then the rest cut off: blocks
    // the file already has are reused, so a full disk is met as late as
    // possible, and a file that could not be written keeps its old length.
    int err = WriteAll(fd, static_cast<const unsigned char*>(data), size);
    if (!err && ftruncate(fd, static_cast<off_t>(size)) != 0)
        err = errno;
    if (!err)
        err = SyncFile(fd);
    const int closed = CloseFile(fd);
    if (!err)
        err = closed;
    if (err) {
        result.stage = AtomicWriteStage::Write;
        result.error = err;
        result.reason = std::strerror(err);
        return result;
    }
    result.ok = result.replaced = true;
    return result;
}

// The folder refused the temporary file (error `tempErr`): the target
// itself is written when it exists and may be written.
AtomicWriteResult FallBackInPlace(const std::string& target, const void* data, size_t size, bool exists,
                                  const struct stat& st, AtomicWriteStage stage, int tempErr)
{
    const std::string why = std::strerror(tempErr);
    if (!exists)
        return Fail(stage, tempErr, why + " (the folder does not allow new files)");
    AtomicWriteResult r = WriteInPlace(target, data, size, &st);
    if (!r.inPlace)
        return Fail(stage, tempErr,
                    why + (FolderRefused(r.error)
                               ? " (neither the folder nor the file may be written)"
                               : " (the folder does not allow new files; the file itself: " + r.reason + ")"));
    r.tempReason = why;
    if (!r.ok)
        r.reason +=
            "; the folder does not allow a temporary file, so the file was being written in place: "
            "the save was not atomic and the file may now be incomplete";
    return r;
}

} // namespace

AtomicWriteResult WriteFileInPlace(const std::string& path, const void* data, size_t size)
{
    IgnoreFileSizeSignal();
    if (path.empty())
        return Fail(AtomicWriteStage::Target, ENOENT);
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return Fail(AtomicWriteStage::Target, errno);
    if (!S_ISREG(st.st_mode))
        return Fail(AtomicWriteStage::Target, S_ISDIR(st.st_mode) ? EISDIR : 0,
                    std::string("it is ") + SpecialFileKind(st.st_mode) + ", not a regular file");
    return WriteInPlace(path, data, size, &st);
}

std::string AtomicWriteWarning(const std::string& displayPath, const AtomicWriteResult& result)
{
    if (!result.replaced)
        return std::string();
    if (result.stage == AtomicWriteStage::SyncDir)
        return "The file " + displayPath + " was saved, but the system could not confirm that it reached the disk (" +
               result.reason + ").";
    if (result.inPlace && !result.tempReason.empty())
        return "The file " + displayPath +
               " was saved, but not atomically: its folder does not allow a temporary file (" + result.tempReason +
               "), so the file was written in place.";
    return std::string();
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

    RemoveStaleTemporaries(target);
    std::string temp;
    int createErr = 0;
    int fd = CreateTemporary(target, temp, &createErr);
    if (fd < 0) {
        if (FolderRefused(createErr))
            return FallBackInPlace(target, data, size, exists, st, AtomicWriteStage::Create, createErr);
        return Fail(AtomicWriteStage::Create, createErr);
    }
    // The lock lives as long as any descriptor of the open file: this one
    // keeps it from the close of the written file until after the rename.
    int lockFd = -1;

    auto discard = [&](AtomicWriteStage stage, int err) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temp.c_str());
        if (lockFd >= 0)
            ::close(lockFd);
        return Fail(stage, err);
    };

    if (int err = WriteAll(fd, static_cast<const unsigned char*>(data), size))
        return discard(AtomicWriteStage::Write, err);
    // Owner and group first: changing them may clear set-id bits that the
    // mode then sets again. Neither failing loses data, so neither is an error.
    if (exists && geteuid() == 0 && fchown(fd, st.st_uid, st.st_gid) != 0) {
        // Best effort: the file keeps the writer's owner.
    }
    if (fchmod(fd, mode) != 0) {
        // Best effort: the umask's mode stays.
    }
    if (int err = SyncFile(fd))
        return discard(AtomicWriteStage::Write, err);
    lockFd = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    const int closeErr = CloseFile(fd);
    fd = -1;
    if (closeErr)
        return discard(AtomicWriteStage::Write, closeErr);

    int err = TakeFault(4);
    if (!err && std::rename(temp.c_str(), target.c_str()) != 0)
        err = errno;
    if (err) {
        // A sticky folder lets only a file's owner replace it, whoever may
        // write it: then the file itself is written.
        if (FolderRefused(err) && exists) {
            ::unlink(temp.c_str());
            if (lockFd >= 0)
                ::close(lockFd);
            return FallBackInPlace(target, data, size, exists, st, AtomicWriteStage::Rename, err);
        }
        return discard(AtomicWriteStage::Rename, err);
    }
    if (lockFd >= 0)
        ::close(lockFd);

    AtomicWriteResult result;
    result.replaced = true;
    // The rename reaches the disk with the folder's own sync; a file system
    // that cannot sync a folder (EINVAL) has nothing more to do.
    const int dirFd = ::open(DirName(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        int syncErr = TakeFault(6);
        if (!syncErr && fsync(dirFd) != 0 && errno != EINVAL && errno != EROFS)
            syncErr = errno;
        if (syncErr) {
            result.stage = AtomicWriteStage::SyncDir;
            result.error = syncErr;
            result.reason = std::strerror(syncErr);
        }
        ::close(dirFd);
    }
    result.ok = result.stage == AtomicWriteStage::None;
    return result;
}
