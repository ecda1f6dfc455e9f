#include "graph/PixelMapping.h"

#include <cmath>

namespace {

// Pixel differences go through 64 bits so that no coordinate pair can overflow before it becomes a
// float.
float Extent(std::int32_t from, std::int32_t to) {
    return static_cast<float>(static_cast<std::int64_t>(to) - from);
}

// Clamping happens in floating point: converting a float outside the int range is undefined.
std::int32_t ClampToPixel(double p) {
    if (p > kMaxPixel)
        return kMaxPixel;
    if (p < kMinPixel)
        return kMinPixel;
    return static_cast<std::int32_t>(p); // truncates toward zero
}

} // namespace

float PixelToValueX(const PlotRect& rect, std::int32_t px, float min, float max) {
    const float width = Extent(rect.left, rect.right);
    if (width == 0.0f)
        return min;
    const float fraction = Extent(rect.left, px) / width;
    return fraction * (max - min) + min;
}

float PixelToValueY(const PlotRect& rect, std::int32_t py, float min, float max) {
    const float height = Extent(rect.top, rect.bottom);
    if (height == 0.0f)
        return min;
    const float fraction = Extent(py, rect.bottom) / height;
    return fraction * (max - min) + min;
}

std::int32_t ValueToPixelX(const PlotRect& rect, float v, float min, float max) {
    const float t = (v - min) / (max - min) * Extent(rect.left, rect.right) + static_cast<float>(rect.left);
    if (std::isnan(t))
        return ClampToPixel(rect.left);
    return ClampToPixel(t);
}

std::int32_t ValueToPixelY(const PlotRect& rect, float v, float min, float max) {
    const float t = (v - min) / (max - min) * Extent(rect.top, rect.bottom);
    if (std::isnan(t))
        return ClampToPixel(rect.bottom);
    // The offset is truncated before it is taken from the bottom edge, as a pixel count.
    return ClampToPixel(static_cast<double>(rect.bottom) - std::trunc(static_cast<double>(t)));
}
