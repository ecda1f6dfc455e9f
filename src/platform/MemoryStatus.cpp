/*
 * Reads the available memory from the kernel's text in /proc/meminfo, with the parsing kept apart
 * from the file access, and hands free heap memory back to the system on request.
 */
#include "platform/MemoryStatus.h"

#include <charconv>
#include <fstream>
#include <limits>
#include <malloc.h>
#include <sstream>

std::optional<std::uint64_t> ParseMemAvailable(std::string_view meminfo) {
    constexpr std::string_view key = "MemAvailable:";
    size_t at = 0;
    while (at < meminfo.size()) {
        // A last line without a line end runs to the end of the text; at then passes the size and
        // the loop stops.
        const size_t end = std::min(meminfo.find('\n', at), meminfo.size());
        std::string_view line = meminfo.substr(at, end - at);
        at = end + 1;
        if (line.substr(0, key.size()) != key) {
            continue;
        }
        line.remove_prefix(key.size());
        // from_chars does not skip blanks itself.
        while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
            line.remove_prefix(1);
        }
        std::uint64_t kib = 0;
        const auto [rest, error] = std::from_chars(line.data(), line.data() + line.size(), kib);
        if (error != std::errc() || rest == line.data()) {
            return std::nullopt;
        }
        std::string_view unit(rest, static_cast<size_t>(line.data() + line.size() - rest));
        while (!unit.empty() && unit.front() == ' ') {
            unit.remove_prefix(1);
        }
        if (unit != "kB") {
            return std::nullopt;
        }
        // Limits the result before the multiplication could wrap around. Normally "2048 kB" gives
        // 2097152 bytes.
        if (kib > std::numeric_limits<std::uint64_t>::max() / 1024) {
            return std::numeric_limits<std::uint64_t>::max();
        }
        return kib * 1024;
    }
    return std::nullopt;
}

std::uint64_t AvailablePhysicalMemory() {
    std::ifstream file("/proc/meminfo");
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        if (auto bytes = ParseMemAvailable(text.str())) {
            return *bytes;
        }
    }
    // An unknown amount reads as the largest value, so a caller comparing against it sees no
    // shortage.
    return std::numeric_limits<std::uint64_t>::max();
}

void TrimHeap() { malloc_trim(0); }
