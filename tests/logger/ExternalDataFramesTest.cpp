// The external logger's sample frames, against bytes written out from the layout: A = (byte 0 AND
// 0F) × 256 + byte 1 and B = (byte 0 ÷ 16) × 256 + byte 2 of each group of three.
#include "logger/ExternalDataFrames.h"

#include "LoggerReplies.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// One frame with the input count it is read for. The count is needed because the length alone is
// ambiguous: three bytes are a long frame of one input or a plain frame of two.
struct PackedCase {
    const char* name;
    int inputs;
    std::vector<std::uint8_t> frame;
    std::vector<double> readings; // empty: not decoded
};

// Groups G0 = 21 43 65 (A0 = 0x143, B0 = 0x265), G1 = A7 89 BC (A1 = 0x789, B1 = 0xABC).
const PackedCase kPacked[] = {
    {"one_input_short_reads_A0", 1, {0x21, 0x43}, {0x143}},
    {"one_input_long_reads_B0_and_leaves_byte_1_unused", 1, {0x21, 0xFF, 0x65}, {0x265}},
    {"two_inputs_read_A0_B0", 2, {0x21, 0x43, 0x65}, {0x143, 0x265}},
    {"two_inputs_read_the_first_group_of_a_longer_frame", 2, {0x21, 0x43, 0x65, 0x00}, {0x143, 0x265}},
    {"three_inputs_short_read_A0_B0_A1", 3, {0x21, 0x43, 0x65, 0xA7, 0x89}, {0x143, 0x265, 0x789}},
    {"three_inputs_long_read_B0_A1_B1", 3, {0x21, 0x43, 0x65, 0xA7, 0x89, 0xBC}, {0x265, 0x789, 0xABC}},
    {"four_inputs_read_two_groups", 4, {0x21, 0x43, 0x65, 0xA7, 0x89, 0xBC}, {0x143, 0x265, 0x789, 0xABC}},
    {"a_two_input_frame_shorter_than_its_group_is_not_decoded", 2, {0x21, 0x43}, {}},
    {"a_three_input_frame_of_neither_length_is_not_decoded", 3, {0x21, 0x43, 0x65, 0xA7}, {}},
    {"a_one_input_frame_of_four_bytes_is_not_decoded", 1, {0x21, 0x43, 0x65, 0xA7}, {}},
    {"no_inputs_decode_nothing", 0, {0x21, 0x43}, {}},
    {"nine_inputs_decode_nothing", 9, std::vector<std::uint8_t>(14, 0x11), {}},
};

class PackedFrames : public testing::TestWithParam<PackedCase> {};

// Besides the values, this checks that nothing else is written: a refused frame changes no
// reading, and a decoded one leaves the places after its inputs alone.
TEST_P(PackedFrames, ReadTheLayoutsGroupsOrNothing) {
    const PackedCase& c = GetParam();
    std::array<double, 8> readings;
    // Readings are 12-bit and never negative, so -1 marks a place that was not written.
    readings.fill(-1.0);
    const bool decoded = DecodePackedFrame(c.frame, c.inputs, readings);
    EXPECT_EQ(decoded, !c.readings.empty());
    for (std::size_t i = 0; i < readings.size(); ++i) {
        const double expected = i < c.readings.size() ? c.readings[i] : -1.0;
        EXPECT_EQ(readings[i], expected) << "reading " << i << " (untouched ones stay -1)";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PackedFrames, testing::ValuesIn(kPacked), CaseName());

// The upper 12 bits of each big-endian word are the reading and the low four are dropped: 12 34
// gives 0x123.
TEST(WordFrames, ReadEachReadingLeftAlignedInSixteenBits) {
    std::array<double, 8> readings{};
    ASSERT_TRUE(DecodeWordFrame(std::vector<std::uint8_t>{0x12, 0x34, 0xFF, 0xF0}, 2, readings));
    EXPECT_EQ(readings[0], 0x123);
    EXPECT_EQ(readings[1], 0xFFF);
    EXPECT_FALSE(DecodeWordFrame(std::vector<std::uint8_t>{0x12, 0x34, 0xFF}, 2, readings))
        << "only a frame of exactly two bytes per input";
}

// A frame length and the one that must follow it. A current length of 0 occurs only for one input,
// where the short form comes next.
struct LengthCase {
    int inputs;
    bool continuous;
    int current;
    int next;
};

// An odd count n has a short form of (3n + 1) / 2 bytes and a long form one byte longer: 5 and 6
// for three inputs, 11 and 12 for seven. Outside a continuous run one follows the other; a
// continuous run returns to the short form and stays there. Even counts fill whole groups and keep
// their length.
TEST(PackedFrameLengths, AlternateForOddCountsUnlessTheRunIsContinuous) {
    const LengthCase cases[] = {
        {1, false, 0, 2},   {1, false, 2, 3},   {1, false, 3, 2}, {3, false, 5, 6}, {3, false, 6, 5},
        {7, false, 11, 12}, {7, false, 12, 11}, {5, false, 7, 7}, // a length of neither form stays
        {3, true, 5, 5},    {3, true, 6, 5},    {1, true, 3, 2},  {2, false, 3, 3}, {8, false, 12, 12},
        {8, true, 12, 12},
    };
    for (const LengthCase& c : cases) {
        EXPECT_EQ(NextPackedFrameLength(c.inputs, c.continuous, c.current), c.next)
            << c.inputs << " inputs after " << c.current << (c.continuous ? ", continuous" : "");
    }
}

// The simulated logger's frames must be what the link reads.
TEST(PackedFrames, OfTheSimulatedLoggerDecodeToItsReadings) {
    for (std::size_t n = 1; n <= 8; ++n) {
        std::vector<std::uint16_t> values;
        for (std::size_t i = 0; i < n; ++i) {
            // Gives 0x118, 0x229 and so on up to 0x88F: all different, so swapped readings show,
            // and all within the 12 bits a packed value can hold.
            values.push_back(static_cast<std::uint16_t>(0x111 * (i + 1) + 7));
        }
        // Both forms are requested for even counts too, and the frame must decode to the same
        // readings either way.
        for (const bool longForm : {false, true}) {
            std::array<double, 8> readings{};
            ASSERT_TRUE(DecodePackedFrame(BuildPackedFrame(values, longForm), static_cast<int>(n), readings));
            for (std::size_t i = 0; i < n; ++i) {
                EXPECT_EQ(readings[i], values[i]) << n << " inputs, reading " << i;
            }
        }
    }
}

} // namespace
