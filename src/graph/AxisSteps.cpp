/*
 * Picks tick steps, tick limits, label widths and decimals for the axes from plain numbers,
 * keeping no state between calls. An axis takes a step from DecadeStep, moves its ends to
 * multiples of it with NextStepOut and thins the result to MaxTickCount. LogDecadeRange replaces
 * the first two on a logarithmic axis.
 */
#include "graph/AxisSteps.h"

#include "format/MissingValue.h"

#include <cmath>
#include <limits>

std::int32_t TruncateToInt32(double value) {
    if (std::isnan(value))
        return 0;
    // A double holds both int32 limits exactly, so the final cast sees only values strictly
    // between them.
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

float NextStepOut(float x, float step) {
    if (x == 0.0f || step == 0.0f)
        return 0.0f;
    const double whole = std::trunc(static_cast<double>(x) / static_cast<double>(step));
    // The sign comes from x because whole is 0 when x is smaller than one step: 0.25 with step 1
    // gives (0 + 1) * 1.
    const double sign = x < 0.0f ? -1.0 : 1.0;
    return static_cast<float>((whole + sign) * static_cast<double>(step));
}

std::int32_t MaxTickCount(float a, float b, std::int32_t n, float spacing) {
    const double room = static_cast<double>(b) - static_cast<double>(a);
    const double each = spacing > 0.0f ? static_cast<double>(spacing) : static_cast<double>(n) + 10.0;
    const std::int32_t count = TruncateToInt32(room / each);
    return count < 1 ? 1 : count;
}

float WidestLabelValue(float v) {
    if (v == 0.0f || !std::isfinite(v))
        return 0.0f;
    const double exponent = std::trunc(std::log10(std::fabs(static_cast<double>(v)))) + 1.0;
    return static_cast<float>(8.888888888888 * std::pow(10.0, exponent));
}

std::int32_t GetDecimalsForScale(float interval, float xMin, float xMax) {
    const float span = interval * xMax - interval * xMin;
    const double i = interval;
    const double s = span;
    // Either limit is enough: interval 0.5 over 0..1 spans 0.5 and gives 2, over 0..10 it spans 5
    // and gives 1.
    if (i < 0.001 || s < 0.01)
        return 4;
    if (i < 0.01 || s < 0.1)
        return 3;
    if (i < 0.1 || s < 1.0)
        return 2;
    return 1;
}

float DecadeStep(float r) {
    if (!(r > 0.0f) || !std::isfinite(r))
        return 0.0f;
    const double e = std::log10(static_cast<double>(r));
    // Below 1 the fraction is not positive, so nothing rounds up there; 500 has e = 2.699 and
    // gives 10^(2 + 1 - 1) = 100.
    const double fraction = e - std::trunc(e);
    const double exponent = std::floor(e) + (fraction > 0.5 ? 1.0 : 0.0) - 1.0;
    return static_cast<float>(std::pow(10.0, exponent));
}

float Log10f(float v) {
    return std::log10(v);
}

DecadeRange LogDecadeRange(std::span<const float> values, float factor, float upper) {
    float smallest = std::numeric_limits<float>::infinity();
    float largest = 0.0f;
    for (const float stored : values) {
        if (stored == MissingValue)
            continue;
        const float v = stored * factor;
        if (!(v > 0.0f) || !std::isfinite(v))
            continue;
        smallest = v < smallest ? v : smallest;
        largest = v > largest ? v : largest;
    }
    if (!std::isfinite(smallest))
        return {};
    if (upper > largest && std::isfinite(upper))
        largest = upper;
    const auto lo = static_cast<float>(std::floor(std::log10(static_cast<double>(smallest))));
    // Floor plus 1, not a ceiling, keeps hi above lo when all values are equal: 100 alone gives
    // 2..3.
    const auto hi = static_cast<float>(std::floor(std::log10(static_cast<double>(largest))) + 1.0);
    return {lo, hi};
}
