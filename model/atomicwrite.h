// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a whole file so that the target ends either as the complete new
// file or exactly as it was: the bytes go to a hidden temporary file beside
// the target (".NAME.XXXXXX.tmp"), which is written, synced and closed with
// every step checked, then renamed over the target; the folder is synced
// last. Plain C++ and POSIX, so the document and every export share it.
#pragma once
#include <cstddef>
#include <string>

enum class AtomicWriteStage {
    None,    // success
    Target,  // the target was refused (not a regular file, no such folder...)
    Create,  // the temporary file could not be created
    Write,   // writing, syncing or closing the temporary file (or the target itself) failed
    Rename,  // the temporary file could not replace the target
    SyncDir, // the file was replaced but its folder could not be synced
};

struct AtomicWriteResult {
    // The target is the complete new file (and, after a rename, its folder
    // was synced).
    bool ok = false;
    // True when the target now holds the new bytes: always when ok; also
    // when the folder could not be synced after the rename.
    bool replaced = false;
    // The folder refused the temporary file, so the target itself was
    // truncated and written: not atomic. After a failure in this mode the
    // target may hold part of the new file.
    bool inPlace = false;
    AtomicWriteStage stage = AtomicWriteStage::None;
    int error = 0;      // errno of the failed step, 0 when not a system error
    std::string reason; // what went wrong, for a message ("No such file or directory")
    // When inPlace: why the temporary file could not be used.
    std::string tempReason;
};

// Writes `size` bytes to `path` (bytes of a file name, any encoding). A
// symbolic link is followed to the file it names; a target that exists and
// is not a regular file (folder, FIFO, socket, device) is refused untouched.
// An existing file keeps its permission bits (and owner, where allowed);
// a new one gets 0666 less the umask. SIGXFSZ is ignored unless the program
// handles it, so a file size limit makes the write fail instead of ending
// the process.
//
// Where the folder refuses the temporary file (no permission to make or
// rename files in it) but the existing target may be written, the target is
// written in place instead (see WriteFileInPlace) and the result says so.
//
// Temporaries of the same target left by a process that was killed are
// removed first: names of exactly this pattern, owned by this user, whose
// lock can be taken (every write holds an exclusive flock on its temporary
// until the rename).
AtomicWriteResult AtomicWriteFile(const std::string& path, const void* data, size_t size);

// Writes `size` bytes into the existing regular file `path` itself, keeping
// its inode, owner and permissions: the bytes from offset 0, then the file
// cut to their length, synced and closed, each step checked. Not atomic:
// for programs that hand over a file and read that same file afterwards
// (file managers' thumbnail services). A missing target or one that is not
// a regular file is refused untouched.
AtomicWriteResult WriteFileInPlace(const std::string& path, const void* data, size_t size);

// The warning to show after a write whose target holds the new file but
// that did not go as it should ("The file a.knot was saved, but the system
// could not confirm that it reached the disk (Input/output error)."); empty
// when there is nothing to tell. `displayPath` names the file in the text.
std::string AtomicWriteWarning(const std::string& displayPath, const AtomicWriteResult& result);

// The hidden temporary name used beside `path`'s file, with `suffix` as the
// six random characters: never longer than 255 bytes.
std::string AtomicTempName(const std::string& path, const std::string& suffix);

// A description of a file type that is not a regular file: "a FIFO",
// "a folder", "a socket", "a character device", "a block device".
const char* SpecialFileKind(unsigned mode);

// Test seam: makes the next use of the given step fail with `error`.
// Steps: "create" (making the temporary file), "write", "fsync", "close"
// (the file's own), "rename", "syncdir" (the folder's sync after the
// rename). Several steps can be armed at once; error 0 clears one step, a
// null step clears all.
void AtomicWriteInjectFault(const char* step, int error);
