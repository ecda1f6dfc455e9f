/*
 * Averages the values around an index, dividing by the number actually inside the array.
 */
#include "analysis/MovingAverage.h"

#include <algorithm>

double MovingAverageAt(std::span<const float> values, std::int64_t i, std::int32_t w) {
    if (w < 1 || i < 0) {
        return 0.0;
    }
    const auto size = static_cast<std::int64_t>(values.size());
    // An even window reaches one further forward than back: w = 4 at i = 5 takes elements 4 to 7.
    const std::int64_t first = std::max<std::int64_t>(0, i - (w - 1) / 2);
    const std::int64_t end = std::min<std::int64_t>(size, i + w / 2 + 1);
    if (end <= first) {
        return 0.0;
    }
    double sum = 0.0;
    for (std::int64_t k = first; k < end; ++k) {
        sum += values[static_cast<std::size_t>(k)];
    }
    return sum / static_cast<double>(end - first);
}
