#include "logger/TriggerLevel.h"

#include "logger/BigEndian.h"

#include <algorithm>

std::int32_t BuiltInTriggerLevel(std::span<const std::uint8_t, 4> bytes, bool analogWordSource) {
    // Read unsigned: the × 2^26 form puts the step in the top six bits, where a signed shift would
    // spread the sign.
    const std::uint32_t word = BigEndian32(bytes, 0);
    const std::uint32_t step = analogWordSource ? word >> 6 : word >> 26;
    return static_cast<std::int32_t>(std::min<std::uint32_t>(step, 63));
}
