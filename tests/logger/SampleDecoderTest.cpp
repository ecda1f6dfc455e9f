#include "logger/SampleDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

constexpr double kUntouched = -1.5;

std::array<double, 8> Untouched() {
    std::array<double, 8> values;
    values.fill(kUntouched);
    return values;
}

// One sample built field by field from the packed layout: each active channel's field, big-endian,
// as wide as its sensor's format.
struct SampleCase {
    const char* name;
    std::vector<SampleFormat> formats;
    std::vector<std::uint8_t> bytes;
    double gain;
    double offset;
    std::size_t consumed;
    std::vector<double> values; // per channel
};

class SampleDecoderTest : public testing::TestWithParam<SampleCase> {};

TEST_P(SampleDecoderTest, DecodesEachFieldByItsFormat) {
    const SampleCase& c = GetParam();
    std::array<double, 8> decoded = Untouched();
    EXPECT_EQ(DecodeSampleFields(c.bytes, c.formats, c.gain, c.offset, decoded), c.consumed);
    for (std::size_t k = 0; k < c.values.size(); ++k) {
        EXPECT_DOUBLE_EQ(decoded[k], c.values[k]) << "channel " << k;
    }
    for (std::size_t k = c.values.size(); k < decoded.size(); ++k) {
        EXPECT_EQ(decoded[k], kUntouched) << "channel " << k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SampleDecoderTest,
    testing::Values(
        // The top four bits of an analog word are not part of the reading.
        SampleCase{"AnalogWordDropsTopBits", {SampleFormat::AnalogWord}, {0xFF, 0xFF}, 1.0, 0.0, 2, {4095.0}},
        // 3 × 0.5 + 0.4 = 1.9, truncated to 1.
        SampleCase{
            "AnalogWordCorrectedAndTruncated", {SampleFormat::AnalogWord}, {0x00, 0x03}, 0.5, 0.4, 2, {1.0}},
        // −0.6 truncates toward zero, not down.
        SampleCase{
            "AnalogWordTruncatesTowardZero", {SampleFormat::AnalogWord}, {0x00, 0x00}, 1.0, -0.6, 2, {0.0}},
        SampleCase{
            "CountIsSigned", {SampleFormat::Count32}, {0x80, 0x00, 0x00, 0x00}, 1.0, 0.0, 4, {-2147483648.0}},
        // 36864000 ticks are one second of flight: 342 m.
        SampleCase{
            "TimeOfFlight", {SampleFormat::TimeOfFlight}, {0x02, 0x32, 0x80, 0x00}, 1.0, 0.0, 4, {342.0}},
        // The low four bits of the last byte are dropped, leaving 18432000 ticks: one second.
        SampleCase{
            "PulleyPeriod", {SampleFormat::PulleyPeriod}, {0x01, 0x19, 0x40, 0x0F}, 1.0, 0.0, 4, {1.0}},
        SampleCase{"MixedChannels",
                   {SampleFormat::AnalogWord, SampleFormat::Count32, SampleFormat::AnalogWord},
                   {0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x0F, 0xFE},
                   1.0,
                   0.0,
                   8,
                   {2048.0, 256.0, 4094.0}},
        // A format that none of the four names takes no bytes: the next field follows at once.
        SampleCase{"UnknownFormatTakesNoBytes",
                   {static_cast<SampleFormat>(0x5000), SampleFormat::AnalogWord},
                   {0x00, 0x10},
                   1.0,
                   0.0,
                   2,
                   {kUntouched, 16.0}},
        SampleCase{"NoChannels", {}, {0x01, 0x02}, 1.0, 0.0, 0, {}},
        // A buffer shorter than the whole sample decodes nothing, so a block walk stops there.
        SampleCase{"ShortBufferDecodesNothing",
                   {SampleFormat::AnalogWord, SampleFormat::Count32},
                   {0x00, 0x10, 0x00, 0x00, 0x01},
                   1.0,
                   0.0,
                   0,
                   {kUntouched, kUntouched}}),
    [](const auto& p) { return p.param.name; });

TEST(SampleDecoderTest, DecodesAtMostEightChannels) {
    const std::vector<SampleFormat> formats(9, SampleFormat::AnalogWord);
    const std::vector<std::uint8_t> bytes(18, 0x01);
    std::array<double, 8> decoded = Untouched();
    EXPECT_EQ(DecodeSampleFields(bytes, formats, 1.0, 0.0, decoded), 16U);
    EXPECT_EQ(SampleWidth(formats), 16U);
    EXPECT_DOUBLE_EQ(decoded[7], 257.0);
}

} // namespace
