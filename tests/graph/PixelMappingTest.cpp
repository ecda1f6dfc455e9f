/*
 * Checks the conversion between plot values and pixels in both directions. Two tables of cases
 * feed two parameterised tests; a row gives one rectangle and one range, and the test body calls
 * the X and the Y function with the same arguments, so a row pins both axes at once. X counts from
 * the left edge rightwards and Y from the bottom edge upwards, so on a range that is not reversed
 * a growing value gives a larger X and a smaller Y.
 */
#include "graph/PixelMapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Left 10, right 110: one value unit is ten pixels on the range 0..10.
constexpr PlotRect kWide{10, 0, 110, 100};
constexpr PlotRect kAtOrigin{0, 0, 100, 100};

struct ToPixelCase {
    const char* name;
    PlotRect rect;
    float value, min, max;
    // Both pixels are expected within -32767..32767, and the clamp comes after the rectangle's
    // edge is added: 40000 + 50 gives 32767.
    std::int32_t x, y;
};

class ValueToPixelTest : public testing::TestWithParam<ToPixelCase> {};

TEST_P(ValueToPixelTest, GivesTheClampedTruncatedPixel) {
    const ToPixelCase& c = GetParam();
    EXPECT_EQ(ValueToPixelX(c.rect, c.value, c.min, c.max), c.x) << c.name;
    EXPECT_EQ(ValueToPixelY(c.rect, c.value, c.min, c.max), c.y) << c.name;
}

// The quarter case, traced: 2.5 / 10 * 100 pixels is 25, so X is 10 + 25 = 35 and Y is 100 - 25 =
// 75. Where the quotient is not a number (0 / 0 for a zero-width range at its value) or the span
// overflows a float (3e38 + 3e38), the range start is expected, which is left and bottom. A
// nonzero distance over a zero span goes to the clamp on the side of its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, ValueToPixelTest,
    testing::Values(
        ToPixelCase{"middle of the range", kWide, 5.0f, 0.0f, 10.0f, 60, 50},
        ToPixelCase{"quarter", kWide, 2.5f, 0.0f, 10.0f, 35, 75},
        ToPixelCase{"range ends land on the edges", kWide, 10.0f, 0.0f, 10.0f, 110, 0},
        ToPixelCase{"offset range", kWide, 15.0f, 10.0f, 20.0f, 60, 50},
        ToPixelCase{"reversed range mirrors", kWide, 2.5f, 10.0f, 0.0f, 85, 25},
        // -2.5 px: toward zero is -2, a floor would give -3 (and bottom + 3).
        ToPixelCase{"truncation toward zero", kAtOrigin, -0.25f, 0.0f, 10.0f, -2, 102},
        ToPixelCase{"far right clamps", kWide, 1e9f, 0.0f, 10.0f, 32767, -32767},
        ToPixelCase{"far left clamps to -32767, not -32768", kWide, -1e9f, 0.0f, 10.0f, -32767, 32767},
        ToPixelCase{"range too wide for a float span", kWide, 3e38f, -3e38f, 3e38f, 10, 100},
        ToPixelCase{"infinite value", kWide, kInf, 0.0f, 10.0f, 32767, -32767},
        ToPixelCase{"minus infinite value", kWide, -kInf, 0.0f, 10.0f, -32767, 32767},
        ToPixelCase{"NaN value gives the range start", kWide, kNaN, 0.0f, 10.0f, 10, 100},
        ToPixelCase{"zero-width range at its value", kWide, 4.0f, 4.0f, 4.0f, 10, 100},
        ToPixelCase{"zero-width range above", kWide, 5.0f, 4.0f, 4.0f, 32767, -32767},
        ToPixelCase{"zero-width range below", kWide, 3.0f, 4.0f, 4.0f, -32767, 32767},
        ToPixelCase{"infinite range", kWide, 5.0f, -kInf, kInf, 10, 100},
        ToPixelCase{"NaN range end", kWide, 5.0f, 0.0f, kNaN, 10, 100},
        ToPixelCase{"empty plot area", PlotRect{}, 5.0f, 0.0f, 10.0f, 0, 0},
        ToPixelCase{"empty plot area, zero-width range", PlotRect{}, 5.0f, 5.0f, 5.0f, 0, 0},
        ToPixelCase{"rectangle far off", PlotRect{40000, 0, 40100, 100}, 5.0f, 0.0f, 10.0f, 32767, 50}));

struct ToValueCase {
    const char* name;
    PlotRect rect;
    // Serves as an X and as a Y coordinate in turn; outside the rectangle the value is
    // extrapolated, not clamped.
    std::int32_t pixel;
    float min, max;
    float x, y;
};

class PixelToValueTest : public testing::TestWithParam<ToValueCase> {};

TEST_P(PixelToValueTest, GivesTheValueAtThePixel) {
    const ToValueCase& c = GetParam();
    // Values are compared within four units in the last place because the division rounds; the
    // pixels above are integers and can be compared exactly.
    EXPECT_FLOAT_EQ(PixelToValueX(c.rect, c.pixel, c.min, c.max), c.x) << c.name;
    EXPECT_FLOAT_EQ(PixelToValueY(c.rect, c.pixel, c.min, c.max), c.y) << c.name;
}

// The first case, traced: X is (35 - 10) / 100 * 10 = 2.5 and Y is (100 - 35) / 100 * 10 = 6.5. In
// the last case the width is 4294967294, more than a signed 32-bit integer holds, so the edges
// have to be widened before they are subtracted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PixelToValueTest,
    testing::Values(ToValueCase{"inside", kWide, 35, 0.0f, 10.0f, 2.5f, 6.5f},
                    ToValueCase{"top and left edges", kWide, 0, 0.0f, 10.0f, -1.0f, 10.0f},
                    ToValueCase{"outside the area extrapolates", kWide, 210, 0.0f, 10.0f, 20.0f, -11.0f},
                    ToValueCase{"offset range", kWide, 60, 10.0f, 20.0f, 15.0f, 14.0f},
                    ToValueCase{"zero-width range", kWide, 60, 4.0f, 4.0f, 4.0f, 4.0f},
                    ToValueCase{"empty plot area gives the range start", PlotRect{}, 60, 1.0f, 10.0f, 1.0f,
                                1.0f},
                    ToValueCase{"extreme pixels do not overflow", PlotRect{-2147483647, 0, 2147483647, 100},
                                2147483647, 0.0f, 10.0f, 10.0f, -2.147483547e8f}));

} // namespace
