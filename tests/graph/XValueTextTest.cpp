/*
 * Checks the text FormatXValueText gives for a position on the time axis: a clock, a date, a plain
 * number, or nothing. The case table calls the free function directly with an axis unit, a sample
 * rate and a mode. Two further tests give it an invalid start and samples too far away to add. The
 * last test goes through a graph, which takes the unit and decimals from the fake host and the X
 * range from its own fields.
 */
#include "graph/XValueText.h"

#include "graph/GraphViewBase.h"
#include "support/CaseName.h"
#include "support/FakeGraphHost.h"
#include "support/TestGraphView.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// 17 June 2002, 10:00:00.
CDateTimeValue TenOClock() {
    CDateTimeValue start;
    (void)DateTimeSet(start, 2002, 6, 17, 10, 0, 0);
    return start;
}

// In the timed rates the first number is the seconds per sample and the second the same step in
// the rate's own unit: 0.01 s is 10 ms, 3600 s is 1 hour.
constexpr RateDescriptor kEverySecond{1.0, 1.0, RateTimeUnit::Seconds};
constexpr RateDescriptor kEveryMinute{60.0, 1.0, RateTimeUnit::Minutes};
constexpr RateDescriptor kEveryHour{3600.0, 1.0, RateTimeUnit::Hours};
constexpr RateDescriptor kHundredPerSecond{0.01, 10.0, RateTimeUnit::Milliseconds};
constexpr RateDescriptor kManual{1.0, 1.0, RateTimeUnit::Manual};

// Axis unit codes, passed as plain numbers; a wrong one would test another format without failing
// to compile.
constexpr std::int16_t kSeconds = 3;
constexpr std::int16_t kMilliseconds = 2;
constexpr std::int16_t kMinutesClock = 4;
constexpr std::int16_t kHoursClock = 5;
constexpr std::int16_t kDate = 6;

struct XTextCase {
    const char* name;
    std::int16_t axisUnit;
    RateDescriptor rate;
    // Mode 1 shows the position itself. Mode 2 shows the distance between the two ends: 100 to 350
    // at 0.01 s a sample is 2.5 s.
    std::int16_t mode;
    float from, to;
    std::string text;
    std::int16_t decimals = 2;
    std::int32_t suppress = 0;
};

class FormatXValueTest : public testing::TestWithParam<XTextCase> {};

TEST_P(FormatXValueTest, ShowsTheTimeOfASampleInTheAxisUnit) {
    const XTextCase& c = GetParam();
    // The last two numbers are the visible X range in samples, which can limit the decimals as
    // well as the axis setting does.
    const XValueFormat format{c.axisUnit, c.decimals, 0, 0.0f, 1000.0f};
    EXPECT_EQ(FormatXValueText(format, TenOClock(), c.rate, c.from, c.suppress, c.mode, c.from, c.to),
              c.text);
}

// Dates add the samples to 10:00: 90 minutes give 11:30, and 15 hours give 01:00 on the next day.
// Clocks drop part seconds, so 250 samples of 0.01 s are 2.5 s but show 00:02. Before the start
// both parts carry the sign: -90 s is -1 minute and -30 seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatXValueTest,
    testing::Values(
        // 3725 s is 1 h 2 min 5 s: the minutes clock counts past 60, the difference keeps the
        // minutes within the hour.
        XTextCase{"minutes clock counts every minute", kMinutesClock, kEverySecond, 1, 3725, 3725, "62:05"},
        XTextCase{"minutes clock difference", kMinutesClock, kEverySecond, 2, 0, 3725, "02:05"},
        XTextCase{"hours clock counts past a day", kHoursClock, kEverySecond, 1, 90000, 90000, "25:00:00"},
        XTextCase{"hours clock difference drops the days", kHoursClock, kEverySecond, 2, 0, 90000,
                  "01:00:00"},
        XTextCase{"a minute rate moves the minutes", kDate, kEveryMinute, 1, 90, 90, "17/06/02 11:30:00"},
        XTextCase{"an hour rate moves the hours into the next day", kDate, kEveryHour, 1, 15, 15,
                  "18/06/02 01:00:00"},
        XTextCase{"a date difference is a clock", kDate, kEveryMinute, 2, 30, 120, "01:30:00"},
        XTextCase{"a millisecond rate moves whole seconds", kMinutesClock, kHundredPerSecond, 1, 250, 250,
                  "00:02"},
        XTextCase{"seconds of a millisecond rate", kSeconds, kHundredPerSecond, 1, 250, 250, "2.5"},
        XTextCase{"milliseconds of a millisecond rate", kMilliseconds, kHundredPerSecond, 1, 250, 250,
                  "2500"},
        XTextCase{"seconds keep at most the axis decimals", kSeconds, kHundredPerSecond, 1, 1234, 1234,
                  "12.3", 1},
        XTextCase{"a seconds difference", kSeconds, kHundredPerSecond, 2, 100, 350, "2.5"},
        XTextCase{"a minute rate in seconds", kSeconds, kEveryMinute, 1, 3, 3, "180"},
        XTextCase{"manual samples count", kSeconds, kManual, 1, 42, 42, "42"},
        XTextCase{"a clock before the start", kMinutesClock, kEverySecond, 1, -90, -90, "-1:-30"},
        XTextCase{"suppressed", kSeconds, kEverySecond, 1, 5, 5, "", 2, 1},
        XTextCase{"no such mode", kSeconds, kEverySecond, 3, 5, 5, ""}),
    CaseName());

TEST(FormatXValue, AStartThatIsNotValidGivesNoDate) {
    CDateTimeValue start = TenOClock();
    // Only the status changes. The fields still hold a good date, so the empty text must come from
    // the status check.
    start.status = kDateTimeInvalid;
    const XValueFormat format{kDate, 2, 0, 0.0f, 10.0f};
    EXPECT_EQ(FormatXValueText(format, start, kEveryMinute, 5, 0, 1, 5, 5), "");
}

TEST(FormatXValue, AFarAwaySampleStaysInsideTheCalendarFields) {
    const XValueFormat format{kDate, 2, 0, 0.0f, 10.0f};
    // 3e38 hours cannot be added; the text is empty rather than the arithmetic overflowing.
    EXPECT_EQ(FormatXValueText(format, TenOClock(), kEveryHour, 3e38f, 0, 1, 3e38f, 3e38f), "");
    EXPECT_EQ(FormatXValueText(format, TenOClock(), kEveryHour, -3e38f, 0, 1, -3e38f, -3e38f), "");
}

// The graph's own FormatXValue reads the document's X axis, as the CSV export and the read-outs
// use it beside the time-unit suffix of the column header.
TEST(FormatXValue, TheGraphUsesTheDocumentsXAxisBesideItsSuffix) {
    FakeGraphHost host;
    TestGraphView graph(host);
    graph.m_xMin = 0.0f;
    graph.m_xMax = 5000.0f;

    host.timeUnit = kMinutesClock;
    EXPECT_EQ("Time" + CGraphViewBase::GetTimeUnitSuffix(host.timeUnit), "Time(mm:ss)");
    EXPECT_EQ(graph.FormatXValue(TenOClock(), kEverySecond, 3725, 0, 1, 3725, 3725), "62:05");

    host.timeUnit = kSeconds;
    host.xDecimals = 3;
    EXPECT_EQ("Time" + CGraphViewBase::GetTimeUnitSuffix(host.timeUnit), "Time(s)");
    // 12345 × 0.01 s is 123.45 s; the third decimal the axis allows is not padded with a zero.
    EXPECT_EQ(graph.FormatXValue(TenOClock(), kHundredPerSecond, 12345, 0, 1, 12345, 12345), "123.45");
    // The graph's X range limits the decimals: at one sample a second over 1000 s, one decimal.
    graph.m_xMax = 1000.0f;
    // 2.26 is rounded up, not cut to 2.2.
    EXPECT_EQ(graph.FormatXValue(TenOClock(), kEverySecond, 2.26f, 0, 1, 2.26f, 2.26f), "2.3");

    host.timeUnit = kMilliseconds;
    EXPECT_EQ("Time" + CGraphViewBase::GetTimeUnitSuffix(host.timeUnit), "Time(ms)");
    EXPECT_EQ(graph.FormatXValue(TenOClock(), kHundredPerSecond, 7, 0, 1, 7, 7), "70");
}

} // namespace
