#pragma once

#include <cstdint>
#include <span>

// The mean of the values around index i that a moving average of window w takes: up to (w - 1) / 2
// values before i (from i - 1 backwards, none before element 0) and up to w / 2 + 1 values from i on
// (i included, none past the last element). 0.0 when no value is summed (an empty array, an index
// well past its end, a negative index or a window below 1). The sum is taken in double precision; the values
// are read as they are, missing values included.
[[nodiscard]] double MovingAverageAt(std::span<const float> values, std::int64_t i, std::int32_t w);
