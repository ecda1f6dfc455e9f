/*
 * Checks the lists of sampling rates and sample counts, and the recording-time texts, against
 * tables of expected values. The logger kind and the number of active inputs decide which fast
 * rates are listed; with the rate code they also decide which sample counts are. A rate entry
 * carries a period in its own unit, and the duration texts are made from such a pair and a sample
 * count. The tests share no state and can run in any order.
 */
#include "sensors/SetupLists.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// The two vectors run in parallel: periods[i] belongs to entriesAfterTheFixedOnes[i]. The test
// indexes periods by the other vector's length, so a case needs as many periods as entries or it
// reads past the end.
struct MaxRateCase {
    const char* name;
    LoggerKind kind;
    int activeInputs;
    std::vector<std::pair<std::string, int>> entriesAfterTheFixedOnes; // text, rate code
    std::vector<float> periods;
};

class RateListByLoggerAndInputs : public testing::TestWithParam<MaxRateCase> {};

TEST_P(RateListByLoggerAndInputs, EndsWithTheHighestRatesForTheActiveInputs) {
    const MaxRateCase& c = GetParam();
    const std::vector<SetupRateEntry> list = BuildRateList(c.kind, c.activeInputs);
    // Stops here on a wrong length, since the lines below index up to the last expected entry. The
    // fixed entries take positions 0 to 12, so those that depend on the inputs start at 13.
    ASSERT_EQ(list.size(), 13u + c.entriesAfterTheFixedOnes.size());
    EXPECT_EQ(list[0].text, "Manual");
    EXPECT_EQ(list[12].text, "1000 samples per second");
    for (std::size_t i = 0; i < c.entriesAfterTheFixedOnes.size(); ++i) {
        EXPECT_EQ(list[13 + i].text, c.entriesAfterTheFixedOnes[i].first);
        EXPECT_EQ(list[13 + i].rateCode, c.entriesAfterTheFixedOnes[i].second);
        EXPECT_EQ(list[13 + i].unit, "ms");
        EXPECT_FLOAT_EQ(list[13 + i].period, c.periods[i]);
    }
}

// Code 10 has no rate of its own: on the external logger it stands for 11200, 3701 or 1076 samples
// per second with 1, 2 or 8 inputs, on the built-in one for 20000, 10000 or 6666 with 1, 2 or 3.
// Periods are in milliseconds, so 20800 per second gives 1000 / 20800 = 0.0480769.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateListByLoggerAndInputs,
    testing::Values(MaxRateCase{"external_no_input", LoggerKind::External, 0, {}, {}},
                    MaxRateCase{"external_one_input",
                                LoggerKind::External,
                                1,
                                {{"11200 samples per second", 10}, {"20800 samples per second", 14}},
                                {1000.0f / 11200.0f, 0.0480769f}},
                    MaxRateCase{"external_two_inputs", LoggerKind::External, 2,
                                {{"3701 samples per second", 10}}, {1000.0f / 3701.0f}},
                    MaxRateCase{"external_eight_inputs", LoggerKind::External, 8,
                                {{"1076 samples per second", 10}}, {1000.0f / 1076.0f}},
                    MaxRateCase{"built_in_no_input", LoggerKind::BuiltIn, 0, {}, {}},
                    MaxRateCase{"built_in_one_input",
                                LoggerKind::BuiltIn,
                                1,
                                {{"10000 samples per second", 15}, {"20000 samples per second", 10}},
                                {0.1f, 0.05f}},
                    MaxRateCase{"built_in_two_inputs", LoggerKind::BuiltIn, 2,
                                {{"10000 samples per second", 10}}, {0.1f}},
                    MaxRateCase{"built_in_three_inputs", LoggerKind::BuiltIn, 3,
                                {{"6666 samples per second", 10}}, {1000.0f / 6666.0f}}),
    CaseName());

// The period counts in the entry's unit, so every 30 minutes is 0.5 hours and 50 samples per
// second is 20 ms. After Manual the order is from slow to fast, not by code: 11 and 12 stand
// between 1 and 2, and 13 between 6 and 7.
TEST(RateList, FixedEntriesInTheirOrderWithUnitAndPeriod) {
    const std::vector<SetupRateEntry> expected{
        {"Manual", 0, "Samples", 1.0f},
        {"Every hour", 1, "Hours", 1.0f},
        {"Every 30 minutes", 11, "Hours", 0.5f},
        {"Every 10 minutes", 12, "min", 10.0f},
        {"Every minute", 2, "min", 1.0f},
        {"Every 10 seconds", 3, "s", 10.0f},
        {"Every second", 4, "s", 1.0f},
        {"10 samples per second", 5, "s", 0.1f},
        {"25 samples per second", 6, "s", 0.04f},
        {"50 samples per second", 13, "ms", 20.0f},
        {"100 samples per second", 7, "ms", 10.0f},
        {"500 samples per second", 8, "ms", 2.0f},
        {"1000 samples per second", 9, "ms", 1.0f},
    };
    // With no active input nothing follows the fixed entries, so the whole list can be compared
    // for both kinds.
    for (const LoggerKind kind : {LoggerKind::External, LoggerKind::BuiltIn}) {
        EXPECT_EQ(BuildRateList(kind, 0), expected);
    }
}

TEST(RateList, ACodeOutsideTheSheetsRatesHasNoEntry) {
    EXPECT_FALSE(RateEntryForCode(16, LoggerKind::External, 1));
    EXPECT_FALSE(RateEntryForCode(100, LoggerKind::External, 1));
    EXPECT_FALSE(RateEntryForCode(-1, LoggerKind::BuiltIn, 1));
    EXPECT_FALSE(RateEntryForCode(10, LoggerKind::External, 0)) << "the highest rate needs its inputs";
    EXPECT_FLOAT_EQ(RateEntryForCode(10, LoggerKind::BuiltIn, 1)->period, 0.05f);
}

// beyond2000 holds the rest of the list in order, including the value that stands for continuous
// recording: 89 for the external logger, 0 for the built-in one.
struct SamplesCase {
    const char* name;
    LoggerKind kind;
    int rateCode;
    int activeInputs;
    std::vector<std::int32_t> beyond2000;
};

class SamplesListByRateAndInputs : public testing::TestWithParam<SamplesCase> {};

TEST_P(SamplesListByRateAndInputs, OffersTheCountsTheInputsAllowAndContinuousWhereTheRateDoes) {
    const SamplesCase& c = GetParam();
    std::vector<std::int32_t> expected{10, 20, 50, 100, 200, 500, 1000, 2000};
    expected.insert(expected.end(), c.beyond2000.begin(), c.beyond2000.end());
    EXPECT_EQ(SamplesListValues(c.rateCode, c.activeInputs, c.kind), expected);
}

// At rate code 4 the largest count falls from 32000 with one input to 5000 with eight. A fast rate
// shortens the list further: code 8 loses 20000 with two inputs and 5000 with eight. Continuous
// does not simply follow speed: the external logger lacks it at codes 13 and 7 but has it at 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, SamplesListByRateAndInputs,
    testing::Values(
        SamplesCase{"no_input", LoggerKind::External, 4, 0, {5000, 10000, 15000, 20000, 32000, 89}},
        SamplesCase{"one_input", LoggerKind::External, 4, 1, {5000, 10000, 15000, 20000, 32000, 89}},
        SamplesCase{"two_inputs", LoggerKind::External, 4, 2, {5000, 10000, 15000, 20000, 89}},
        SamplesCase{"three_inputs", LoggerKind::External, 4, 3, {5000, 10000, 15000, 89}},
        SamplesCase{"four_inputs", LoggerKind::External, 4, 4, {5000, 10000, 89}},
        SamplesCase{"five_inputs_never_continuous", LoggerKind::External, 4, 5, {5000}},
        SamplesCase{"six_inputs", LoggerKind::External, 4, 6, {5000, 89}},
        SamplesCase{"eight_inputs", LoggerKind::External, 4, 8, {5000, 89}},
        SamplesCase{"nine_inputs", LoggerKind::External, 4, 9, {}},
        SamplesCase{"two_inputs_fast_rate", LoggerKind::External, 8, 2, {5000, 10000, 15000}},
        SamplesCase{"eight_inputs_fast_rate", LoggerKind::External, 8, 8, {}},
        SamplesCase{"external_100_per_second", LoggerKind::External, 7, 1, {5000, 10000, 15000, 20000, 32000}},
        SamplesCase{"external_50_per_second", LoggerKind::External, 13, 1, {5000, 10000, 15000, 20000, 32000}},
        SamplesCase{"built_in_100_per_second", LoggerKind::BuiltIn, 7, 1, {5000, 10000, 15000, 20000, 32000, 0}},
        SamplesCase{"built_in_10000_per_second", LoggerKind::BuiltIn, 15, 1, {5000, 10000, 15000, 20000, 32000}},
        SamplesCase{"external_20800_per_second", LoggerKind::External, 14, 1,
                    {5000, 10000, 15000, 20000, 32000, 89}}),
    CaseName());

TEST(SamplesList, ContinuousIsNamedAndCountsAreNumbers) {
    EXPECT_EQ(SamplesEntryText(89, LoggerKind::External), "Continuous");
    EXPECT_EQ(SamplesEntryText(0, LoggerKind::BuiltIn), "Continuous");
    // 89 means continuous only on the external logger, so here it must read as a plain count.
    EXPECT_EQ(SamplesEntryText(89, LoggerKind::BuiltIn), "89");
    EXPECT_EQ(SamplesEntryText(32000, LoggerKind::External), "32000");
}

// The duration is period times samples, counted in unit: 10 ms times 20000 is 200 s, shown as
// 03:20.
struct DurationCase {
    const char* name;
    const char* unit;
    float period;
    std::int32_t samples;
    const char* text;
};

class DurationTextByUnit : public testing::TestWithParam<DurationCase> {};

TEST_P(DurationTextByUnit, TellsHowLongTheSamplesTake) {
    const DurationCase& c = GetParam();
    EXPECT_EQ(DurationText(c.unit, c.period, c.samples), c.text);
}

// Several cases sit near a change of format: exactly 60 s still reads as seconds, and 50 hours
// become 2 days and 2 hours. Values are rounded, not cut: 1000 / 11200 ms times 10000 is 892.86 ms
// and reads 893ms.
INSTANTIATE_TEST_SUITE_P(Cases, DurationTextByUnit,
                         testing::Values(DurationCase{"ms_below_a_second", "ms", 2.0f, 200, "400ms"},
                                         DurationCase{"ms_in_seconds", "ms", 1.0f, 2000, "2.00s"},
                                         DurationCase{"ms_just_below_a_minute", "ms", 10.0f, 5000, "50.00s"},
                                         DurationCase{"ms_in_minutes", "ms", 10.0f, 20000, "03:20 MM:SS"},
                                         DurationCase{"ms_rounded", "ms", 1000.0f / 11200.0f, 10000, "893ms"},
                                         DurationCase{"ms_of_20800_per_second", "ms", 0.0480769f, 32000, "1.54s"},
                                         DurationCase{"s_below_a_second", "s", 0.04f, 20, "800ms"},
                                         DurationCase{"s_whole_seconds", "s", 0.1f, 50, "5s"},
                                         DurationCase{"s_a_minute", "s", 1.0f, 60, "60s"},
                                         DurationCase{"s_in_minutes", "s", 1.0f, 500, "08:20 MM:SS"},
                                         DurationCase{"s_in_hours", "s", 10.0f, 1000, "02:46:40 HH:MM:SS"},
                                         DurationCase{"min_in_minutes", "min", 10.0f, 5, "50min"},
                                         DurationCase{"min_in_hours", "min", 1.0f, 120, "02:00 HH:MM"},
                                         DurationCase{"hours", "Hours", 0.5f, 10, "5Hours"},
                                         DurationCase{"a_day", "Hours", 1.0f, 20, "20Hours"},
                                         DurationCase{"days", "Hours", 1.0f, 50, "2 Days 2 Hours"}),
                         CaseName());

// Rate code 0 gives the manual text whatever else is passed. The other texts end in a space, which
// the comparison includes.
TEST(DurationLabel, ManualSamplingWhateverTheCountOtherwiseWhatWillBeRecorded) {
    EXPECT_EQ(DurationLabel(0, "Samples", 1.0f, 500), "Manual sampling");
    EXPECT_EQ(DurationLabel(4, "s", 1.0f, 500), "You will record 08:20 MM:SS ");
    EXPECT_EQ(DurationLabel(5, "s", 0.1f, 50), "You will record 5s ");
}

} // namespace
