#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace meisaisho {

// How a file is written by WriteFileAtomically.
struct AtomicWriteOptions {
  // When the folder refuses a new file but the file itself accepts writes (a read-only folder
  // holding a writable file), write the file in place: truncate, write, flush to the disk. The
  // old content is then lost if that write fails, so only files that are rewritten whole on
  // request (the clinic settings) use it.
  bool InPlaceWhenFolderIsClosed = false;
  // A file already there is never replaced: the write fails with EEXIST, even when another
  // writer takes the name between the check and the rename. No link is followed.
  bool NeverReplace = false;
  // The file's permission bits, set on the new file before it takes the file's name, whatever the
  // umask; without them it takes the old file's mode, or 0666 less the umask when there was none.
  std::optional<mode_t> Mode;
};

// What became of a write: nothing went wrong when Error is 0; else the errno of the step that
// failed, for the caller to word (WriteFailureCause).
struct AtomicWriteResult {
  int Error = 0;
  explicit operator bool() const { return Error == 0; }
};

// Writes the bytes to the file, all or nothing. A regular file (or a path where none is yet) gets
// a new file in its own folder under a free temporary name, written, flushed to the disk and
// closed, each step checked, given the old file's mode and, where permitted, its owner; it is then
// renamed over the file and the folder is flushed as well. A symbolic link is followed and its
// final target replaced in the target's folder, so the link stays and every user of it sees the
// new content. When anything fails the old file is untouched and no temporary file is left.
// Anything else (a device such as /dev/full, a pipe) is written directly, every write checked.
// Temporary files of an earlier write that was killed before its rename, older than a minute,
// are removed on the way.
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const AtomicWriteOptions& options = {});

// The prefix of the temporary files made beside FILE: FILE's own name and ".new-".
std::string TemporaryNamePrefix(const std::filesystem::path& file);

// The call that flushes a file to the disk, fsync unless replaced. A disk that fails at that step
// cannot be made on demand, so tests put a failing call in its place; returns the call replaced.
using SyncCall = int (*)(int descriptor);
SyncCall ReplaceSyncCall(SyncCall call);

}  // namespace meisaisho
