#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Available physical memory in bytes: MemAvailable of /proc/meminfo. A desktop has more than 4 GiB,
// so the figure is 64-bit. When the figure can't be read, reports as much as the type holds, so that
// a missing /proc never refuses work with a low-memory warning.
[[nodiscard]] std::uint64_t AvailablePhysicalMemory();

// The MemAvailable figure of a /proc/meminfo text, in bytes.
[[nodiscard]] std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo);

// Returns memory freed by the heap to the system.
void TrimHeap();
