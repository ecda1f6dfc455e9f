#pragma once

#include "graph/PlotRect.h"

#include <cstdint>

// The four mappings between pixels of the plot area and values of a range min..max, computed in
// 32-bit floating point. X grows to the right from rect.left; Y grows upwards from rect.bottom.
//
// Pixels come back truncated toward zero and clamped to kMinPixel..kMaxPixel, so that far-away
// points stay drawable as 16-bit coordinates. Every input gives a defined pixel: a value that does
// not map to a number (a NaN value, a NaN or infinite range, or the value min of a zero-width
// range) gives the range's start, rect.left for X and rect.bottom for Y; any other value of a
// zero-width range lands on the clamp on its side.
//
// The value mappings divide by the width or height of the rectangle; for an empty extent they
// answer min.

inline constexpr std::int32_t kMaxPixel = 32767;
inline constexpr std::int32_t kMinPixel = -32767;

[[nodiscard]] float PixelToValueX(const PlotRect& rect, std::int32_t px, float min, float max);
[[nodiscard]] float PixelToValueY(const PlotRect& rect, std::int32_t py, float min, float max);
[[nodiscard]] std::int32_t ValueToPixelX(const PlotRect& rect, float v, float min, float max);
[[nodiscard]] std::int32_t ValueToPixelY(const PlotRect& rect, float v, float min, float max);
