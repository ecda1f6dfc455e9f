#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

// Replaces the file at path with bytes, so that the path always holds either the old file or the
// whole new one: the bytes go to a new temporary file in the same folder, which is flushed to the
// disk (fsync) and then renamed over the old file. A path that is a symbolic link is replaced at
// the link's target. A new file gets the usual permissions (0666 less the umask); a replaced file
// keeps its own.
//
// On any failure (folder missing or not writable, disk full, rename refused) the temporary file is
// removed, the old file stays as it was, and the error names the step and the system's reason.
[[nodiscard]] Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);

// The file that a write to path replaces: the end of the chain of symbolic links at path, whether
// that file exists or not, else path.
[[nodiscard]] std::string WriteTargetOf(const std::string& path);

// The same for a file that its producer hands over piece by piece, so that a large file needs no
// buffer of its own size in memory. produce calls write with each piece in order; write answers
// false once a piece could not be written, after which produce should stop. The file replaces the
// old one only when every piece was written and produce succeeded; otherwise the old file stays as
// it was and the error is the write's, or else produce's.
using AtomicFileSink = std::function<bool(std::span<const std::uint8_t> piece)>;
[[nodiscard]] Status
WriteFileAtomicallyInPieces(const std::string& path,
                            const std::function<Status(const AtomicFileSink& write)>& produce);

// Removes from folder the temporary files that the writes above leave behind when their process is
// killed mid-write: the regular files of this user named "<name>.tmp<process>-<number>" whose
// process is gone. Files of a process that runs (this one included) and every other name stay; a
// missing folder is no error. Returns the names removed, each also written to the debug output.
std::vector<std::string> RemoveLeftoverTemporaryFiles(const std::string& folder);
