#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <span>
#include <string>

// Replaces the file at path with bytes, so that the path always holds either the old file or the
// whole new one: the bytes go to a new temporary file in the same folder, which is flushed to the
// disk (fsync) and then renamed over the old file. A path that is a symbolic link is replaced at
// the link's target. A new file gets the usual permissions (0666 less the umask); a replaced file
// keeps its own.
//
// On any failure (folder missing or not writable, disk full, rename refused) the temporary file is
// removed, the old file stays as it was, and the error names the step and the system's reason.
[[nodiscard]] Status WriteFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes);
