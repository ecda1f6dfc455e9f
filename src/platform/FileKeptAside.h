#pragma once

#include "platform/LocalClock.h"
#include "platform/Result.h"

#include <optional>
#include <string>

// Puts a file that the program cannot use out of the way of its next write, so that the write does
// not destroy it: the regular file at path (through a symbolic link, the link's target, so that the
// link stays for the write) is renamed in its own folder to "<name>.unreadable-YYYYMMDD-HHMMSS" with
// the local time when, or with "-2", "-3" ... added when that name is taken. An earlier kept file is
// never replaced.
//
// Returns the new path; std::nullopt when there is no regular file at path (nothing, a folder, a
// device), which a write would not replace either; an error when the rename is refused.
[[nodiscard]] Result<std::optional<std::string>> KeepUnusableFileAside(const std::string& path,
                                                                     const LocalClockReading& when);
