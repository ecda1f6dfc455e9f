/*
 * Checks the parts of a time format text and then the whole text, which has the form pattern*days
 * per sample+start. The days per sample are the rate's display value times the days in its display
 * unit, and the start is a date counted in days. The text tests run under each locale from
 * TestLocales(), since the numbers in it must keep a decimal point.
 */
#include "format/TimeFormatBuilder.h"

#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(TimeFormatSpec, DaysPerUnitFollowTheDisplayUnitOfTheRate) {
    struct Case {
        std::int16_t rateCode;
        double days;
    };
    // The expected values are 1/24 for hours, 1/1440 for minutes, 1/86400 for seconds and
    // 1/86400000 for milliseconds. Manual codes, and unknown ones such as 50, count as one whole
    // day.
    const Case cases[] = {
        {0, 1.0},
        {1, 0.041666666666666664},
        {2, 0.0006944444444444444},
        {11, 0.0006944444444444444},
        {12, 0.0006944444444444444},
        {3, 1.1574074074074073e-05},
        {4, 1.1574074074074073e-05},
        {5, 1.1574074074074073e-05},
        {6, 1.1574074074074074e-08},
        {7, 1.1574074074074074e-08},
        {8, 1.1574074074074074e-08},
        {9, 1.1574074074074074e-08},
        {10, 1.1574074074074074e-08},
        {13, 1.1574074074074074e-08},
        // Beyond 13 by the same rule: each code's display unit.
        {14, 1.1574074074074074e-08},
        {15, 1.1574074074074074e-08},
        {100, 0.0006944444444444444},
        {106, 1.1574074074074073e-05},
        {117, 1.1574074074074074e-08},
        {200, 1.1574074074074073e-05},
        {255, 1.0},
        {50, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysPerRateUnit(c.rateCode), c.days) << "rate code " << c.rateCode;
    }
}

// Builds a date for the tests. It uses EXPECT because the ASSERT macros can only be used in
// functions that return void.
CDateTimeValue At(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
    CDateTimeValue value;
    EXPECT_TRUE(DateTimeSet(value, year, month, day, hour, minute, second, millisecond));
    return value;
}

TEST(TimeFormatSpec, TheStartIsCountedInDaysFromTheEndOf1899) {
    EXPECT_DOUBLE_EQ(AutomationDate(At(1899, 12, 30, 0, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(AutomationDate(At(1900, 1, 1, 12, 0, 0)), 2.5);
    EXPECT_DOUBLE_EQ(AutomationDate(At(2002, 6, 17, 17, 46, 0)), 37424.0 + 17.0 / 24 + 46.0 / 1440);
    // Fractions of a second are dropped.
    EXPECT_DOUBLE_EQ(AutomationDate(At(2002, 6, 17, 17, 46, 30, 900)),
                     37424.0 + 17.0 / 24 + 46.0 / 1440 + 30.0 / 86400);
    // Before day zero the result is a plain signed count: one day back and 18 hours forward, -1 +
    // 0.75 = -0.25.
    EXPECT_DOUBLE_EQ(AutomationDate(At(1899, 12, 29, 18, 0, 0)), -0.25);
    // An invalid date gives the same 0.0 as day zero itself.
    EXPECT_EQ(AutomationDate(CDateTimeValue{kDateTimeInvalid, 0}), 0.0);
}

class TimeFormatSpecText : public testing::TestWithParam<std::string> {};

TEST_P(TimeFormatSpecText, JoinsThePatternTheDaysPerSampleAndTheStart) {
    ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.Active()) << GetParam();
    EXPECT_EQ(BuildTimeFormatSpec(37424.5, 4, 4, "mm/dd/yy", 1.0), "nn:ss*0.000011574074074+37424.500000");
    EXPECT_EQ(BuildTimeFormatSpec(37424.5, 5, 6, "mm/dd/yy", 40.0),
              "hh:nn:ss*0.000000462962963+37424.500000");
    // Kind 6 puts the date pattern before the time. The factor is 30 minutes / 1440 = 0.0208333
    // days, with 15 decimals, and the start has six. The plus sign is a fixed separator, so a
    // negative start follows it as "+-".
    EXPECT_EQ(BuildTimeFormatSpec(-1.25, 6, 11, "mm/dd/yy", 30.0),
              "mm/dd/yy hh:nn:ss*0.020833333333333+-1.250000");
    EXPECT_EQ(BuildTimeFormatSpec(0.0, 5, 1, "", 1.0), "hh:nn:ss*0.041666666666667+0.000000");
    EXPECT_EQ(BuildTimeFormatSpec(At(2002, 6, 17, 17, 46, 0), 5, 4, "mm/dd/yy", 1.0),
              "hh:nn:ss*0.000011574074074+37424.740278");
    // Kinds outside 4 to 6 have no time pattern and give an empty text.
    for (std::int16_t kind : {0, 1, 2, 3, 7, -1}) {
        EXPECT_EQ(BuildTimeFormatSpec(37424.5, kind, 4, "mm/dd/yy", 1.0), "") << "kind " << kind;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, TimeFormatSpecText, testing::ValuesIn(TestLocales()));

} // namespace
