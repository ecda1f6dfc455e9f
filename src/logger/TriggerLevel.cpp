#include "logger/TriggerLevel.h"

#include <algorithm>

std::int32_t BuiltInTriggerLevel(std::span<const std::uint8_t, 4> bytes, bool analogWordSource) {
    // Read unsigned: the × 2^26 form puts the step in the top six bits, where a signed shift would
    // spread the sign.
    const std::uint32_t word = static_cast<std::uint32_t>(bytes[0]) << 24 |
                               static_cast<std::uint32_t>(bytes[1]) << 16 |
                               static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
    const std::uint32_t step = analogWordSource ? word >> 6 : word >> 26;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(step, 63));
}
