/*
 * Checks the arithmetic of a stored download, from its size to its decoded contents.
 * MakeDownloadLayout picks the storage format from model, rate and trigger and works out bytes and
 * blocks, and UnpackDownload turns bytes of such a format into values. An event log takes a
 * separate path through DecodeEventLog and FormatEventTable, while BuiltInDownloadSumMatches
 * checks the sum at the end of a built-in logger's image. The functions are called directly on
 * literal data, so no link or port is involved.
 */
#include "logger/DownloadFormat.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The figures given to MakeDownloadLayout, followed by the format and sizes it must return.
struct SizingCase {
    const char* name;
    int model, rate, trigger, inputs;
    std::int32_t samples;
    StoredFormat format;
    std::int32_t bytes, blocks;
};

class DownloadSizing : public testing::TestWithParam<SizingCase> {};

// Values are inputs × samples. They take 2 bytes each as words, 1.5 in Pack3Of2 and 1.25 in
// Pack5Of4, with a fraction rounded up: 3 values in Pack5Of4 are 3.75, so 4 bytes. An event log
// takes 8 bytes an event whatever the inputs. Blocks hold 100 bytes and a partial one counts, so
// 149 bytes need 2.
TEST_P(DownloadSizing, TheTransferIsSizedByItsStoredFormat) {
    const SizingCase& c = GetParam();
    const DownloadLayout layout = MakeDownloadLayout(c.model, c.rate, c.trigger, c.inputs, c.samples);
    EXPECT_EQ(layout.format, c.format);
    EXPECT_EQ(layout.bytes, c.bytes);
    EXPECT_EQ(layout.blocks, c.blocks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadSizing,
    testing::Values(SizingCase{"model9_packs_two_values_in_three_bytes", 9, 5, 0, 2, 1000, StoredFormat::Pack3Of2, 3000, 30},
                    SizingCase{"model7_packs_four_values_in_five_bytes", 7, 5, 0, 2, 1000, StoredFormat::Pack5Of4, 2500, 25},
                    SizingCase{"model10_packs_four_values_in_five_bytes", 10, 4, 0, 1, 3, StoredFormat::Pack5Of4, 4, 1},
                    SizingCase{"fast_rates_store_words", 9, 9, 0, 2, 1000, StoredFormat::Word12, 4000, 40},
                    SizingCase{"fast_rates_of_other_models_store_10_bit_words", 8, 10, 0, 1, 50, StoredFormat::Word10, 100, 1},
                    SizingCase{"a_half_byte_counts_whole", 9, 5, 0, 3, 33, StoredFormat::Pack3Of2, 149, 2},
                    SizingCase{"an_event_log_holds_8_bytes_an_event", 9, 5, 3, 2, 100, StoredFormat::EventLog, 800, 8},
                    // Rate 14 is sized and unpacked as 10-bit words on every model; five-byte groups
                    // would unpack 1.6 times the values the buffer was sized for.
                    SizingCase{"rate14_of_model7_stores_words", 7, 14, 0, 2, 10, StoredFormat::Word10, 40, 1},
                    SizingCase{"model12_packs_as_it_is_sized", 12, 5, 0, 2, 10, StoredFormat::Pack3Of2, 30, 1},
                    // The logger's figures are bounded before anything is multiplied.
                    SizingCase{"more_than_8_inputs_count_8", 9, 5, 0, 200, 10, StoredFormat::Pack3Of2, 120, 2},
                    SizingCase{"samples_beyond_52000_are_capped", 9, 9, 0, 8, 65535, StoredFormat::Word12, 832000, 8320},
                    SizingCase{"no_inputs_give_nothing_to_fetch", 9, 5, 0, 0, 1000, StoredFormat::Pack3Of2, 0, 0},
                    SizingCase{"a_negative_count_gives_nothing", 9, 5, 0, 2, -5, StoredFormat::Pack3Of2, 0, 0}),
    [](const testing::TestParamInfo<SizingCase>& p) { return std::string(p.param.name); });

struct UnpackCase {
    const char* name;
    StoredFormat format;
    std::vector<std::uint8_t> bytes;
    // Upper limit on the values returned; it may fall in the middle of a group, as 3 does with
    // pairs.
    std::size_t maxValues;
    std::vector<double> values;
};

class DownloadUnpacking : public testing::TestWithParam<UnpackCase> {};

// Words are big-endian and left-aligned: AB C7 shifted right by 4 gives ABC, and FF C0 shifted by
// 6 gives 1023. In Pack5Of4 the first byte holds the top two bits of four values, lowest pair
// first: E4 is 11 10 01 00, so the bytes 1, 2, 3, 4 become 1, 258, 515 and 772. A short last group
// yields one value for each low byte present.
TEST_P(DownloadUnpacking, ValuesComeOutOfTheStoredLayout) {
    const UnpackCase& c = GetParam();
    EXPECT_EQ(UnpackDownload(c.format, c.bytes, c.maxValues), c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadUnpacking,
    testing::Values(
        UnpackCase{"word12", StoredFormat::Word12, {0xAB, 0xC7, 0x00, 0x10}, 10, {0xABC, 1}},
        UnpackCase{"word10", StoredFormat::Word10, {0xFF, 0xC0, 0x00, 0x40}, 10, {1023, 1}},
        UnpackCase{"pack3of2", StoredFormat::Pack3Of2, {0x21, 0x34, 0x56, 0xF0, 0x00, 0xFF}, 10, {0x134, 0x256, 0, 0xFFF}},
        UnpackCase{"pack3of2_last_pair_gives_a", StoredFormat::Pack3Of2, {0x21, 0x34, 0x56, 0x0F, 0xFF}, 10, {0x134, 0x256, 0xFFF}},
        UnpackCase{"pack5of4", StoredFormat::Pack5Of4, {0xE4, 1, 2, 3, 4}, 10, {1, 258, 515, 772}},
        UnpackCase{"pack5of4_short_last_group", StoredFormat::Pack5Of4, {0xE4, 1, 2, 3, 4, 0x0D, 9, 8}, 10, {1, 258, 515, 772, 265, 776}},
        UnpackCase{"a_lone_last_byte_gives_nothing", StoredFormat::Pack5Of4, {0xE4, 1, 2, 3, 4, 0x03}, 10, {1, 258, 515, 772}},
        UnpackCase{"never_more_than_asked", StoredFormat::Pack3Of2, {0x21, 0x34, 0x56, 0x21, 0x34, 0x56}, 3, {0x134, 0x256, 0x134}},
        UnpackCase{"an_event_log_has_no_values", StoredFormat::EventLog, {1, 2, 3, 4, 5, 6, 7, 8}, 10, {}}),
    [](const testing::TestParamInfo<UnpackCase>& p) { return std::string(p.param.name); });

// The sum is stored high byte first, so 1 + 2 + 3 is 00 06. Two zero bytes match as the sum of no
// data, while a single byte cannot hold a sum and fails.
TEST(BuiltInDownloadSum, TheLastTwoBytesHoldTheSumOfTheOthersModulo65536) {
    EXPECT_TRUE(BuiltInDownloadSumMatches(std::vector<std::uint8_t>{1, 2, 3, 0x00, 0x06}));
    EXPECT_FALSE(BuiltInDownloadSumMatches(std::vector<std::uint8_t>{1, 2, 3, 0x00, 0x07}));
    std::vector<std::uint8_t> wrapping(300, 0xFF); // 76500, which is 0x2AD4 modulo 65536
    // The high and low bytes of the wrapped sum.
    wrapping.push_back(0x2A);
    wrapping.push_back(0xD4);
    EXPECT_TRUE(BuiltInDownloadSumMatches(wrapping));
    EXPECT_TRUE(BuiltInDownloadSumMatches(std::vector<std::uint8_t>{0, 0}));
    EXPECT_FALSE(BuiltInDownloadSumMatches(std::vector<std::uint8_t>{0}));
}

// An event is eight bytes, smallest time unit first: hundredths, seconds, minutes, hours, then
// day, month and year in the last three. Byte 4 does not appear in the table. The digits are BCD,
// so 0x45 prints as 45 and not as 69.
TEST(EventLog, EventsAreDecodedFromBcdAndTabled) {
    const std::vector<std::uint8_t> bytes{0x45, 0x30, 0x15, 0x09, 0x00, 0x24, 0x12, 0x26,
                                          0x99, 0x59, 0x59, 0x23, 0x00, 0x01, 0x01, 0x27};
    const std::vector<LoggedEvent> events = DecodeEventLog(bytes);
    ASSERT_EQ(events.size(), 2u);
    const std::string text = FormatEventTable(" Logging of", events);
    EXPECT_NE(text.find(" |     1 | 24.12.26 | 09:15:30.45 |\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find(" |     2 | 01.01.27 | 23:59:59.99 |\r\n"), std::string::npos) << text;
    // The closing rule is 35 characters long, so this position means that the text ends with it
    // and no line break follows.
    EXPECT_EQ(text.rfind(" .-------.----------.-------------."), text.size() - 35);
}

} // namespace
