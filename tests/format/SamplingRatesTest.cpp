/*
 * Checks how a rate code, a count of active inputs and a logger kind turn into an interval, a
 * display value, a time unit and a name, and how sample counts map to indexes and back. Tables of
 * expected rows drive the loops, and a trace message names the row that failed. The rate-text
 * tests take a locale name as their parameter and hold a ScopedLocale for the whole body, so the
 * lookups run under that locale. Codes with a fixed interval are compared exactly, while codes 10
 * and 15 are derived from a samples-per-second figure. The sample-count tests use no locale.
 */
#include "format/SamplingRates.h"

#include "platform/HandheldModelQuery.h"
#include "support/ScopedEnv.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using U = RateTimeUnit;

constexpr LoggerKind kBothKinds[] = {LoggerKind::BuiltIn, LoggerKind::External};

const char* KindName(LoggerKind kind) {
    return kind == LoggerKind::BuiltIn ? "built-in" : "external";
}

// One expected row for a code whose result does not depend on the inputs. The interval is in
// seconds and displayValue is the same time in the row's unit: code 6 has 0.04 s, shown as 40 ms,
// and code 11 has 1800 s, shown as 30 minutes. Manual rows carry 1 in both fields, which is no
// measured time.
struct FixedRateCase {
    std::int16_t code;
    double interval;
    double displayValue;
    RateTimeUnit unit;
    // Empty for codes that have a descriptor but no text, so an empty name does not prove that a
    // code is unknown.
    const char* name;
};

// Every code with a fixed interval, as loggers, files and the Setup sheet use them.
constexpr FixedRateCase kFixedRates[] = {
    {0, 1, 1, U::Manual, "Manual"},
    {1, 3600, 1, U::Hours, "Every hour"},
    {2, 60, 1, U::Minutes, "Every minute"},
    {3, 10, 10, U::Seconds, "Every 10 seconds"},
    {4, 1, 1, U::Seconds, "Every second"},
    {5, 0.1, 0.1, U::Seconds, "10 samples per second"},
    {6, 0.04, 40, U::Milliseconds, "25 samples per second"},
    {7, 0.01, 10, U::Milliseconds, "100 samples per second"},
    {8, 0.002, 2, U::Milliseconds, "500 samples per second"},
    {9, 0.001, 1, U::Milliseconds, "2000 samples per second"}, // the name is not the interval's rate
    {11, 1800, 30, U::Minutes, "Every 30 minutes"},
    {12, 600, 10, U::Minutes, "Every 10 minutes"},
    {13, 0.02, 20, U::Milliseconds, "50 samples per second"},
    {14, 1.0 / 20800, 0.04807692307692308, U::Milliseconds, ""}, // has a descriptor but no name
    {100, 1200, 20, U::Minutes, ""},
    {101, 900, 15, U::Minutes, ""},
    {102, 300, 5, U::Minutes, ""},
    {103, 30, 30, U::Seconds, ""},
    {104, 20, 20, U::Seconds, ""},
    {105, 15, 15, U::Seconds, ""},
    {106, 5, 5, U::Seconds, ""},
    {107, 0.05, 50, U::Milliseconds, ""},
    {108, 0.033333, 100.0 / 3, U::Milliseconds, ""}, // six-decimal interval, exact display value
    {109, 0.025, 25, U::Milliseconds, ""},
    {110, 0.016667, 100.0 / 6, U::Milliseconds, ""},
    {111, 0.014286, 100.0 / 7, U::Milliseconds, ""},
    {112, 0.0125, 12.5, U::Milliseconds, ""},
    {113, 0.011111, 100.0 / 9, U::Milliseconds, ""},
    {114, 0.008, 8, U::Milliseconds, ""},
    {115, 0.006667, 20.0 / 3, U::Milliseconds, ""},
    {116, 0.005, 5, U::Milliseconds, ""},
    {117, 0.0025, 2.5, U::Milliseconds, ""},
    {200, 1.0 / 600, 1.0 / 600, U::Seconds, ""},
    {255, 1, 1, U::Manual, ""},
};

// Rate names are texts the user sees; they must not change with the C library's locale.
class RateTextTest : public testing::TestWithParam<std::string> {};

TEST_P(RateTextTest, FixedCodesGiveTheirIntervalAndNameOnBothLoggers) {
    ScopedLocale locale(GetParam());
    // Stops here when the locale could not be set; otherwise the rows would pass under a different
    // locale and prove nothing about this one.
    ASSERT_TRUE(locale.Active()) << GetParam();
    for (LoggerKind kind : kBothKinds) {
        for (const FixedRateCase& c : kFixedRates) {
            SCOPED_TRACE(testing::Message() << "code " << c.code << ", " << KindName(kind));
            // A fixed code has to ignore the input count. Zero is included because the
            // input-dependent codes fall back to one sample per second there, and a fixed code
            // must not pick up that fallback.
            for (std::int16_t inputs : {0, 1, 8}) {
                const RateDescriptor rd = GetRateDescriptor(c.code, inputs, kind);
                // Exact comparison of doubles, without the tolerance used for the input-dependent
                // codes below: code 108 must give 0.033333 and not 1.0 / 30.
                EXPECT_EQ(rd.interval, c.interval);
                EXPECT_EQ(rd.displayValue, c.displayValue);
                EXPECT_EQ(rd.timeUnit, c.unit);
                EXPECT_EQ(GetRateName(c.code, inputs, kind), c.name);
            }
        }
    }
}

// One expected peak rate for a logger kind, a code and a number of active inputs; the interval,
// the display value and the name are all derived from samplesPerSecond in the test.
struct PeakRateCase {
    LoggerKind kind;
    std::int16_t code;
    std::int16_t inputs;
    std::int32_t samplesPerSecond;
};

// The built-in rows for code 10 equal 20000 divided by the inputs with the fraction dropped: 20000
// / 3 gives 6666 and 20000 / 7 gives 2857. Code 15 differs from it only at one input, where it
// stays at 10000. The external figures follow no such division (11200 for one input, 3701 for
// two), so they have to be listed one by one.
constexpr PeakRateCase kPeakRates[] = {
    {LoggerKind::BuiltIn, 10, 1, 20000},
    {LoggerKind::BuiltIn, 10, 2, 10000},
    {LoggerKind::BuiltIn, 10, 3, 6666},
    {LoggerKind::BuiltIn, 10, 4, 5000},
    {LoggerKind::BuiltIn, 10, 5, 4000},
    {LoggerKind::BuiltIn, 10, 6, 3333},
    {LoggerKind::BuiltIn, 10, 7, 2857},
    {LoggerKind::BuiltIn, 10, 8, 2500},
    {LoggerKind::BuiltIn, 15, 1, 10000},
    {LoggerKind::BuiltIn, 15, 2, 10000},
    {LoggerKind::BuiltIn, 15, 3, 6666},
    {LoggerKind::BuiltIn, 15, 4, 5000},
    {LoggerKind::BuiltIn, 15, 5, 4000},
    {LoggerKind::BuiltIn, 15, 6, 3333},
    {LoggerKind::BuiltIn, 15, 7, 2857},
    {LoggerKind::BuiltIn, 15, 8, 2500},
    {LoggerKind::External, 10, 1, 11200},
    {LoggerKind::External, 10, 2, 3701},
    {LoggerKind::External, 10, 3, 2631},
    {LoggerKind::External, 10, 4, 2041},
    {LoggerKind::External, 10, 5, 1667},
    {LoggerKind::External, 10, 6, 1409},
    {LoggerKind::External, 10, 7, 1220},
    {LoggerKind::External, 10, 8, 1076},
    {LoggerKind::External, 15, 1, 11200},
    {LoggerKind::External, 15, 2, 3701},
    {LoggerKind::External, 15, 8, 1076},
    // No inputs, too many inputs, or a count that is negative as a signed word: one per second.
    {LoggerKind::BuiltIn, 10, 0, 1},
    {LoggerKind::BuiltIn, 10, 9, 1},
    {LoggerKind::BuiltIn, 15, -1, 1},
    {LoggerKind::External, 10, 0, 1},
    {LoggerKind::External, 15, 9, 1},
    {LoggerKind::External, 10, -32768, 1},
};

TEST_P(RateTextTest, InputDependentCodesFollowTheHighestRateOfTheLogger) {
    ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.Active()) << GetParam();
    for (const PeakRateCase& c : kPeakRates) {
        SCOPED_TRACE(testing::Message()
                     << "code " << c.code << ", " << c.inputs << " inputs, " << KindName(c.kind));
        // The inputs come first and the code second here, the reverse of GetRateDescriptor and
        // GetRateName. Both are 16-bit integers, so swapped arguments would still compile.
        EXPECT_EQ(SamplesPerSecondFor(c.inputs, c.code, c.kind), c.samplesPerSecond);
        const RateDescriptor rd = GetRateDescriptor(c.code, c.inputs, c.kind);
        // The descriptor has to be built from the whole-number rate, not from the undivided peak:
        // three inputs on the built-in logger give 1 / 6666 s and 1000 / 6666, about 0.15 ms. For
        // an invalid input count the rate is 1, hence 1 s shown as 1000 ms.
        EXPECT_DOUBLE_EQ(rd.interval, 1.0 / c.samplesPerSecond);
        EXPECT_DOUBLE_EQ(rd.displayValue, 1000.0 / c.samplesPerSecond);
        EXPECT_EQ(rd.timeUnit, U::Milliseconds);
        // std::to_string writes an integer as plain digits, so the name may not contain digit
        // grouping. The wording stays plural even for a rate of 1: "1 samples per second".
        EXPECT_EQ(GetRateName(c.code, c.inputs, c.kind),
                  std::to_string(c.samplesPerSecond) + " samples per second");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, RateTextTest, testing::ValuesIn(TestLocales()));

TEST(SamplingRates, OneActiveInputAtCode10IsFiftyMicrosecondsOnTheHandheld) {
    const RateDescriptor rd = GetRateDescriptor(10, 1, LoggerKind::BuiltIn);
    // Literal figures instead of quotients, as a check that does not repeat the arithmetic of the
    // table test: 1 / 20000 s is 0.00005 s, or 0.05 ms.
    EXPECT_DOUBLE_EQ(rd.interval, 0.00005);
    EXPECT_DOUBLE_EQ(rd.displayValue, 0.05);
    EXPECT_EQ(GetRateName(10, 1, LoggerKind::BuiltIn), "20000 samples per second");
}

TEST(SamplingRates, OnlyCodes10And15DependOnTheInputsOfTheBuiltInLogger) {
    // The external table applies to any code; the built-in tables only to 10 and 15.
    EXPECT_EQ(SamplesPerSecondFor(2, 4, LoggerKind::External), 3701);
    // The same inputs and code as above, but the built-in logger has no table for code 4 and
    // returns the fallback of 1.
    EXPECT_EQ(SamplesPerSecondFor(2, 4, LoggerKind::BuiltIn), 1);
    // Code 14 lies right beside 15 and must not be caught by its rule.
    EXPECT_EQ(SamplesPerSecondFor(1, 14, LoggerKind::BuiltIn), 1);
    // ...yet a fixed code never takes them.
    EXPECT_EQ(GetRateDescriptor(4, 2, LoggerKind::External), (RateDescriptor{1, 1, U::Seconds}));
}

TEST(SamplingRates, CodesNoLoggerUsesAreDescribedAsManualWithoutAName) {
    // These codes sit at the edges of the gaps between known codes (16 and 99, 118 and 199, 201
    // and 254), just past 255, and at both ends of the signed 16-bit range.
    for (std::int16_t code : {16, 99, 118, 199, 201, 254, 256, -1, -32768, 32767}) {
        for (LoggerKind kind : kBothKinds) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", " << KindName(kind));
            // The same descriptor as for codes 0 and 255, so the descriptor alone cannot tell an
            // unknown code from a manual one.
            EXPECT_EQ(GetRateDescriptor(code, 1, kind), (RateDescriptor{1, 1, U::Manual}));
            EXPECT_EQ(GetRateName(code, 1, kind), "");
        }
    }
}

TEST(SampleCounts, IndexesGiveTheirCountsAndSixteenIsContinuous) {
    constexpr std::int32_t kCounts[] = {10,   20,    50,    100,   200,   500,   1000,  2000,
                                        5000, 10000, 15000, 20000, 32000, 40000, 52000, 104000};
    for (LoggerKind kind : kBothKinds) {
        SCOPED_TRACE(KindName(kind));
        for (std::uint8_t index = 0; index < 16; ++index) {
            // The cast makes a failure print the index as a number; a std::uint8_t would be
            // streamed as a character.
            EXPECT_EQ(SampleCountByIndex(index, kind), kCounts[index]) << int(index);
        }
        EXPECT_EQ(SampleCountByIndex(16, kind), GetContinuousSamplesValue(kind));
        // Indexes past 16 give 0. On the built-in logger 0 is also the continuous value, so there
        // the result does not separate index 16 from an unknown index.
        EXPECT_EQ(SampleCountByIndex(17, kind), 0);
        EXPECT_EQ(SampleCountByIndex(255, kind), 0);
    }
    EXPECT_EQ(GetContinuousSamplesValue(LoggerKind::BuiltIn), 0);
    EXPECT_EQ(GetContinuousSamplesValue(LoggerKind::External), 89);
}

struct IndexCase {
    std::int32_t count;
    std::int16_t model;
    LoggerKind kind;
    int index;
};

constexpr LoggerKind B = LoggerKind::BuiltIn;
constexpr LoggerKind E = LoggerKind::External;

// Because the continuous value is tested first, 0 gives 16 on the built-in logger but index 0 on
// the external one, and 89 gives 16 on the external logger but 3 on the built-in one, as it lies
// between 50 and 100. Above 40000 the model decides: 45000 is index 14 for model 7 and 15 for
// model 9. Counts beyond the last bound return to index 0. The bounds are not all equal to the
// counts above: index 14 stands for 52000 samples but ends at 50000 or 42000 here.
constexpr IndexCase kIndexCases[] = {
    // The continuous value wins before every other rule.
    {0, 7, B, 16},
    {0, 7, E, 0},
    {89, 7, E, 16},
    {89, 9, E, 16},
    {89, 7, B, 3},
    {-1, 7, B, 0},
    {-2147483647 - 1, 7, E, 0},
    // Each bound of the table, from both sides.
    {1, 7, E, 0},
    {10, 7, E, 0},
    {11, 7, E, 1},
    {20, 7, E, 1},
    {21, 7, E, 2},
    {50, 7, E, 2},
    {51, 7, E, 3},
    {100, 7, E, 3},
    {101, 7, E, 4},
    {200, 7, E, 4},
    {201, 7, E, 5},
    {500, 7, E, 5},
    {501, 7, E, 6},
    {1000, 7, E, 6},
    {1001, 7, E, 7},
    {2000, 7, E, 7},
    {2001, 7, E, 8},
    {5000, 7, E, 8},
    {5001, 7, E, 9},
    {10000, 7, B, 9},
    {10001, 7, B, 10},
    {15000, 7, B, 10},
    {15001, 7, B, 11},
    {20000, 7, B, 11},
    {20001, 7, B, 12},
    {32000, 7, B, 12},
    {32001, 7, B, 13},
    {40000, 9, B, 13},
    // Above 40000 model 9 has bounds of its own.
    {40001, 7, E, 14},
    {45000, 7, E, 14},
    {50000, 7, E, 14},
    {50001, 7, E, 15},
    {104000, 7, E, 15},
    {104001, 7, E, 0},
    {40001, 9, E, 14},
    {42000, 9, E, 14},
    {42001, 9, E, 15},
    {45000, 9, E, 15},
    {179999, 9, B, 15},
    {180000, 9, B, 0},
    {2147483647, 9, B, 0},
};

TEST(SampleCounts, CountsMapToTheSmallestIndexThatHoldsThem) {
    for (const IndexCase& c : kIndexCases) {
        EXPECT_EQ(SampleIndexByCount(c.count, c.model, c.kind), c.index)
            << c.count << " samples, model " << c.model << ", " << KindName(c.kind);
    }
}

TEST(LoggerKindOf, TheHandheldHasTheBuiltInLoggerAndTheDesktopAnExternalOne) {
    EXPECT_EQ(LoggerKindOf(kDesktopModelFlags), LoggerKind::External);
    // The two handheld rows differ only in the second flag, which must not change the logger kind.
    EXPECT_EQ(LoggerKindOf(HandheldModelFlags{true, false}), LoggerKind::BuiltIn);
    EXPECT_EQ(LoggerKindOf(HandheldModelFlags{true, true}), LoggerKind::BuiltIn);
}

} // namespace
