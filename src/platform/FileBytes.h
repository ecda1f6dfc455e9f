#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole content of the file at path. std::nullopt when there is no file at path; an error when
// something is there that cannot be read as a file (a folder, no permission, a read error).
[[nodiscard]] Result<std::optional<std::vector<std::uint8_t>>> ReadFileBytes(const std::string& path);
