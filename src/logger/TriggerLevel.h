#pragma once

#include <cstdint>
#include <span>

// The trigger level step (0 to 63) in the four level bytes of the built-in logger's identification
// block, read the way the set-up frame writes it: a big-endian 32-bit word holding the step × 64 when
// the trigger source carries a 12-bit analog sensor, and the step × 2^26 otherwise (a source that
// names no input included). A word beyond the 64 steps reads as step 63.
[[nodiscard]] std::int32_t BuiltInTriggerLevel(std::span<const std::uint8_t, 4> bytes, bool analogWordSource);
