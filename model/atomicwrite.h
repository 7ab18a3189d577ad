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
    Write,   // writing, syncing or closing the temporary file failed
    Rename,  // the temporary file could not replace the target
    SyncDir, // the file was replaced but its folder could not be synced
};

struct AtomicWriteResult {
    bool ok = false;
    // True when the target now holds the new bytes (always when ok; also
    // after a failure to sync the folder).
    bool replaced = false;
    AtomicWriteStage stage = AtomicWriteStage::None;
    int error = 0;      // errno of the failed step, 0 when not a system error
    std::string reason; // what went wrong, for a message ("No such file or directory")
};

// Writes `size` bytes to `path` (bytes of a file name, any encoding). A
// symbolic link is followed to the file it names; a target that exists and
// is not a regular file (folder, FIFO, socket, device) is refused untouched.
// An existing file keeps its permission bits (and owner, where allowed);
// a new one gets 0666 less the umask. SIGXFSZ is ignored unless the program
// handles it, so a file size limit makes the write fail instead of ending
// the process.
AtomicWriteResult AtomicWriteFile(const std::string& path, const void* data, size_t size);

// The hidden temporary name used beside `path`'s file, with `suffix` as the
// six random characters: never longer than 255 bytes.
std::string AtomicTempName(const std::string& path, const std::string& suffix);

// A description of a file type that is not a regular file: "a FIFO",
// "a folder", "a socket", "a character device", "a block device".
const char* SpecialFileKind(unsigned mode);

// Test seam: makes the next write of the given step fail with `error`
// (a full disk after the data was written, a failing fsync or close).
// Step is one of "write", "fsync", "close", "rename"; error 0 clears it.
void AtomicWriteInjectFault(const char* step, int error);
