#pragma once

#include <cstdint>
#include <span>

// The small arithmetic of the graph's axes: tick steps, tick counts, label widths and decimals.
// Values are 32-bit floats as the axes keep them; comparisons that decide a step are made in
// double precision. Every function gives a defined result for every input, NaN and infinities
// included.

// The number toward zero, saturated to the 32-bit range; NaN gives 0. Float-to-int conversions of
// the graph go through it, because a value outside the int range is undefined behaviour.
[[nodiscard]] std::int32_t TruncateToInt32(double value);

// The multiple of step beyond x, away from zero: 2.5 with step 1 gives 3, -2.5 gives -3, and an
// exact multiple moves one step further out (3 gives 4). 0 gives 0; so does a step of 0.
[[nodiscard]] float NextStepOut(float x, float step);

// How many ticks fit between pixels a and b: (b - a) / spacing, or (b - a) / (n + 10) without a
// spacing, truncated. Never below 1, so that a tiny plot area still ends the thinning of its ticks.
[[nodiscard]] std::int32_t MaxTickCount(float a, float b, std::int32_t n, float spacing);

// A value whose label is at least as wide as any label of v's magnitude:
// 8.888888888888 * 10^(trunc(log10(|v|)) + 1); 37 gives 888.8889, 5 gives 88.88889, 0 gives 0.
[[nodiscard]] float WidestLabelValue(float v);

// Decimals 1 to 4 for time values of a sample interval over the X range xMin..xMax: with
// span = interval * xMax - interval * xMin, 4 when interval < 0.001 or span < 0.01, 3 below 0.01
// and 0.1, 2 below 0.1 and 1, else 1.
[[nodiscard]] std::int32_t GetDecimalsForScale(float interval, float xMin, float xMax);

// The tick step of a range r: 10^(floor(e) + (1 when the fraction of e is above 0.5) - 1) with
// e = log10(r), the fraction taking e's sign: 10 gives 1, 20 gives 1, 50 gives 10, 0.5 gives 0.01.
// A range that is not a positive finite number gives 0 (no ticks).
[[nodiscard]] float DecadeStep(float r);

// log10 in single precision.
[[nodiscard]] float Log10f(float v);

// The decades of a logarithmic Y axis, as exponents of 10: from the decade at or below the smallest
// positive value (times factor; missing and non-finite values are skipped) to the decade above the
// larger of the largest value and upper. Without a positive value: 0..1, the decade from 1 to 10.
// lo is always below hi.
struct DecadeRange {
    float lo = 0.0f;
    float hi = 1.0f;
};
[[nodiscard]] DecadeRange LogDecadeRange(std::span<const float> values, float factor, float upper);
