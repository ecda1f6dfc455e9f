/*
 * Checks the conversions between calendar fields, a signed count of 100-nanosecond ticks from the
 * start of 1601, display text and archived bytes. The first tests pin DateTimeToTicks against
 * literal counts; later ones use it to compute their own inputs and expected values, so they rest
 * on those first results. A value pairs a status with ticks: the status decides what the getters,
 * differences and text give, while the archive carries both parts whatever the status is. Each
 * test builds its own values, so the tests can run in any order.
 */
#include "format/DateTimeValue.h"
#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"

#include "support/CaseName.h"
#include "support/DateFields.h"
#include "support/ScopedLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <vector>

namespace {

// One second in ticks of 100 nanoseconds; one millisecond is 10'000 of them.
constexpr std::int64_t kSecond = 10'000'000;
// Ticks for 17 June 2002, 17:46:00. The archive test spells the same number as two 32-bit words,
// so a change here must be made there too.
constexpr std::int64_t k2002June17At1746 = 126688095600000000;

struct TicksCase {
    const char* name;
    DateTimeFields fields;
    // Expected count; negative for dates before 1601.
    std::int64_t ticks;
};

class DateTimeToTicksTest : public testing::TestWithParam<TicksCase> {};

// The assertion must come before the dereference: it ends the test on an empty result, where
// reading the optional would be undefined.
TEST_P(DateTimeToTicksTest, CountsHundredNanosecondsSince1601) {
    const std::optional<std::int64_t> ticks = DateTimeToTicks(GetParam().fields);
    ASSERT_TRUE(ticks.has_value());
    EXPECT_EQ(*ticks, GetParam().ticks);
}

// Day and time fields may lie outside their usual range and carry in either direction: 17:45 with
// second 75 becomes 17:46:15, and hour 41 on the 16th becomes 17:00 on the 17th. Nanoseconds are
// rounded to the nearest tick, halves upward, so 149 gives 1 tick and 150 gives 2. The rounding
// can carry as well: 999 microseconds are 9990 ticks and 950 nanoseconds round to 10, together
// exactly one millisecond.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateTimeToTicksTest,
    testing::Values(
        TicksCase{"epoch", Fields(1601, 1, 1), 0},
        TicksCase{"recording default", Fields(2002, 6, 17, 17, 46), k2002June17At1746},
        TicksCase{"second 75 adds a minute", Fields(2002, 6, 17, 17, 45, 75),
                  k2002June17At1746 + 15 * kSecond},
        TicksCase{"second -1 borrows", Fields(2002, 6, 17, 17, 46, -1), k2002June17At1746 - kSecond},
        TicksCase{"hour 24 is the next day", Fields(2002, 6, 16, 41, 46), k2002June17At1746},
        TicksCase{"millisecond 1500", Fields(2002, 6, 17, 17, 46, 0, 1500),
                  k2002June17At1746 + 15 * kSecond / 10},
        TicksCase{"nanosecond 149 rounds down", Fields(1601, 1, 1, 0, 0, 0, 0, 0, 149), 1},
        TicksCase{"nanosecond 150 rounds up", Fields(1601, 1, 1, 0, 0, 0, 0, 0, 150), 2},
        TicksCase{"nanosecond 950 carries", Fields(1601, 1, 1, 0, 0, 0, 0, 0, 950), 10},
        TicksCase{"microsecond 999 and nanosecond 950", Fields(1601, 1, 1, 0, 0, 0, 0, 999, 950), 10'000},
        TicksCase{"a day before the epoch", Fields(1600, 12, 31), -86400 * kSecond}),
    CaseName());

struct SameTicksCase {
    const char* name;
    DateTimeFields a;
    DateTimeFields b;
};

class DateTimeCarryTest : public testing::TestWithParam<SameTicksCase> {};

// Both sides are compared as optionals, and two empty ones are equal, so b must be a plain date
// that is known to convert.
TEST_P(DateTimeCarryTest, OutOfRangeFieldsLandOnTheDateTheyCarryTo) {
    EXPECT_EQ(DateTimeToTicks(GetParam().a), DateTimeToTicks(GetParam().b));
}

// The surplus is counted on from the end of the real month: February 2002 has 28 days, so day 31
// is three too many and lands on 3 March. Day 0 is the last day of the month before, and 1440
// minutes make exactly one day.
INSTANTIATE_TEST_SUITE_P(
    Calendar, DateTimeCarryTest,
    testing::Values(SameTicksCase{"31 February", Fields(2002, 2, 31), Fields(2002, 3, 3)},
                    SameTicksCase{"30 February of a leap year", Fields(2000, 2, 30), Fields(2000, 3, 1)},
                    SameTicksCase{"29 February of a common year", Fields(2001, 2, 29), Fields(2001, 3, 1)},
                    SameTicksCase{"1900 is no leap year", Fields(1900, 2, 29), Fields(1900, 3, 1)},
                    SameTicksCase{"day 0", Fields(2002, 3, 0), Fields(2002, 2, 28)},
                    SameTicksCase{"32 December", Fields(2002, 12, 32), Fields(2003, 1, 1)},
                    SameTicksCase{"minute 1440", Fields(2002, 6, 16, 0, 1440), Fields(2002, 6, 17)}),
    CaseName());

// Unlike days and times, a month does not carry: 0 and 13 are refused, not moved into the
// neighbouring year. Years have a fixed limit, and the finished count must also fit 64 signed
// bits.
TEST(DateTimeToTicksRange, RefusesBadYearsAndMonthsAndResultsBeyondTheCount) {
    EXPECT_FALSE(DateTimeToTicks(Fields(2002, 0, 1)));
    EXPECT_FALSE(DateTimeToTicks(Fields(2002, 13, 1)));
    EXPECT_FALSE(DateTimeToTicks(Fields(29001, 1, 1)));
    EXPECT_FALSE(DateTimeToTicks(Fields(-29001, 1, 1)));
    EXPECT_TRUE(DateTimeToTicks(Fields(29000, 12, 31, 23, 59, 59)));
    EXPECT_TRUE(DateTimeToTicks(Fields(-27000, 1, 1)));
    // The tick count reaches back only to about year -27627, so the lowest years the range test
    // lets through do not fit it.
    EXPECT_FALSE(DateTimeToTicks(Fields(-29000, 1, 1)));
    // Field values this large come from damaged imports; they must fail, not overflow.
    EXPECT_FALSE(DateTimeToTicks(Fields(29000, 12, INT_MAX)));
    // The hours alone come to about 7.7e19 ticks, beyond the 64-bit maximum of about 9.2e18.
    EXPECT_FALSE(DateTimeToTicks(Fields(2000, 1, 1, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX)));
    // A huge field is no reason to refuse by itself: INT_MAX minutes are about 4083 years, or
    // 1.3e18 ticks, which still fit. The expected side widens to 64 bits before multiplying, as
    // the product would overflow an int.
    EXPECT_EQ(DateTimeToTicks(Fields(2000, 1, 1, 0, INT_MAX)),
              *DateTimeToTicks(Fields(2000, 1, 1)) + std::int64_t{INT_MAX} * 60 * kSecond);
}

// Days 1 and 28 exist in every month, so no input carries and the same fields must come back. The
// 400 nanoseconds are a whole number of ticks; a value such as 450 would be rounded and could not
// survive the round trip. Years before 1601 exercise negative counts.
TEST(DateTimeSplitTest, InvertsTheConversionForEveryMonthEndFromYearOne) {
    for (int year = 1; year <= 2500; year += 7) {
        for (int month = 1; month <= 12; ++month) {
            for (const int day : {1, 28}) {
                const DateTimeFields in = Fields(year, month, day, 23, 59, 58, 999, 123, 400);
                const DateTimeFields out = DateTimeSplit(*DateTimeToTicks(in));
                ASSERT_EQ(std::vector<int>({out.year, out.month, out.day, out.hour, out.minute, out.second,
                                            out.millisecond, out.microsecond, out.nanosecond}),
                          std::vector<int>({year, month, day, 23, 59, 58, 999, 123, 400}))
                    << year << "-" << month << "-" << day;
            }
        }
    }
}

struct SplitCase {
    const char* name;
    std::int64_t ticks;
    // Weekdays run from 1 for Sunday to 7 for Saturday, and the day of the year starts at 1.
    std::vector<int> fields; // year, month, day, hour, minute, second, ms, us, ns, day of year, weekday
};

class DateTimeSplitCases : public testing::TestWithParam<SplitCase> {};

// One vector comparison covers all the fields, so a failure prints the whole date and not just the
// first field that differs.
TEST_P(DateTimeSplitCases, GivesTheCalendarFields) {
    const DateTimeFields f = DateTimeSplit(GetParam().ticks);
    EXPECT_EQ(std::vector<int>({f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond,
                                f.microsecond, f.nanosecond, f.dayOfYear, f.dayOfWeek}),
              GetParam().fields);
}

// Tick -1 must split downward, into the last tick of 1600 with 900 nanoseconds, and not into
// negative fields. In the recording case the extra 1234567 ticks read off as 123 ms, 456 us and
// 700 ns, and 17 June is day 151 + 17 = 168. The last day of 2000 ends both a leap year and a
// 400-year cycle, where day 366 must not spill into the next year.
INSTANTIATE_TEST_SUITE_P(
    Ticks, DateTimeSplitCases,
    testing::Values(
        SplitCase{"epoch is a Monday", 0, {1601, 1, 1, 0, 0, 0, 0, 0, 0, 1, 2}},
        SplitCase{"recording default",
                  k2002June17At1746 + 1234567,
                  {2002, 6, 17, 17, 46, 0, 123, 456, 700, 168, 2}},
        SplitCase{"leap day", *DateTimeToTicks(Fields(2000, 2, 29)), {2000, 2, 29, 0, 0, 0, 0, 0, 0, 60, 3}},
        SplitCase{"end of a leap year",
                  *DateTimeToTicks(Fields(2000, 12, 31, 12)),
                  {2000, 12, 31, 12, 0, 0, 0, 0, 0, 366, 1}},
        SplitCase{"end of a 400-year cycle",
                  *DateTimeToTicks(Fields(2000, 12, 31)),
                  {2000, 12, 31, 0, 0, 0, 0, 0, 0, 366, 1}},
        SplitCase{"one tick before the epoch", -1, {1600, 12, 31, 23, 59, 59, 999, 999, 900, 366, 1}},
        SplitCase{"a Saturday", *DateTimeToTicks(Fields(2009, 3, 7)), {2009, 3, 7, 0, 0, 0, 0, 0, 0, 66, 7}}),
    CaseName());

// The refused month 13 changes only the status, leaving the ticks of the earlier success in place.
// The last call shows that a later success sets the value anew, and that an overlong day counts as
// success: 31 February is stored as 3 March.
TEST(DateTimeSetTest, StoresOnSuccessAndKeepsTheOldTicksOnFailure) {
    CDateTimeValue value{kDateTimeNull, 0};
    EXPECT_TRUE(DateTimeSet(value, 2002, 6, 17, 17, 46, 0));
    EXPECT_EQ(value.status, kDateTimeValid);
    EXPECT_EQ(value.ticks, k2002June17At1746);

    EXPECT_FALSE(DateTimeSet(value, 2002, 13, 1, 0, 0, 0));
    EXPECT_EQ(value.status, kDateTimeInvalid);
    EXPECT_EQ(value.ticks, k2002June17At1746);

    EXPECT_TRUE(DateTimeSet(value, 2002, 2, 31, 0, 0, 0));
    EXPECT_EQ(DateTimeMonth(value), 3);
    EXPECT_EQ(DateTimeDay(value), 3);
}

TEST(DateTimeGetters, GiveTheFieldsOfAValidValueAndMinusOneOtherwise) {
    CDateTimeValue value;
    ASSERT_TRUE(DateTimeSet(value, 2009, 3, 5, 7, 8, 9));
    EXPECT_EQ(std::vector<int>({DateTimeYear(value), DateTimeMonth(value), DateTimeDay(value),
                                DateTimeHour(value), DateTimeMinute(value), DateTimeSecond(value)}),
              std::vector<int>({2009, 3, 5, 7, 8, 9}));
    // The ticks stay those of a good date, so -1 can come only from the status. The 7 stands for a
    // status outside the named ones, which must be treated as not valid too.
    for (const std::int32_t status : {kDateTimeInvalid, kDateTimeNull, 7}) {
        value.status = status;
        EXPECT_EQ(std::vector<int>({DateTimeYear(value), DateTimeMonth(value), DateTimeDay(value),
                                    DateTimeHour(value), DateTimeMinute(value), DateTimeSecond(value)}),
                  std::vector<int>(6, -1))
            << status;
    }
}

struct DiffCase {
    // Statuses of the two operands, then the status expected of their difference.
    std::int32_t a, b, span;
};

class DateTimeDiffTest : public testing::TestWithParam<DiffCase> {};

// The operands hold 500 and 200 ticks, so a valid difference is 300. Any other result must have
// zero ticks, although both operands still carry theirs.
TEST_P(DateTimeDiffTest, NullWinsOverInvalid) {
    const CDateTimeSpan span = DateTimeDiff({GetParam().a, 500}, {GetParam().b, 200});
    EXPECT_EQ(span.status, GetParam().span);
    EXPECT_EQ(span.ticks, GetParam().span == kDateTimeValid ? 300 : 0);
}

INSTANTIATE_TEST_SUITE_P(Statuses, DateTimeDiffTest,
                         testing::Values(DiffCase{kDateTimeValid, kDateTimeValid, kDateTimeValid},
                                         DiffCase{kDateTimeNull, kDateTimeInvalid, kDateTimeNull},
                                         DiffCase{kDateTimeInvalid, kDateTimeNull, kDateTimeNull},
                                         DiffCase{kDateTimeValid, kDateTimeNull, kDateTimeNull},
                                         DiffCase{kDateTimeInvalid, kDateTimeValid, kDateTimeInvalid},
                                         DiffCase{kDateTimeValid, kDateTimeInvalid, kDateTimeInvalid}));

// This plain test can share its suite name with the parameterized one because the instantiated
// suite is registered with the prefix "Statuses/".
TEST(DateTimeDiffTest, IsNegativeWhenTheFirstIsEarlier) {
    const CDateTimeSpan span = DateTimeDiff({kDateTimeValid, 0}, {kDateTimeValid, k2002June17At1746});
    EXPECT_EQ(span.ticks, -k2002June17At1746);
}

struct SpanCase {
    std::int64_t ticks;
    // Total seconds is the whole span; the other entries are what remains after the larger units
    // are taken out.
    std::vector<std::int64_t> parts; // total seconds, days, hours, minutes, seconds
};

class SpanGettersTest : public testing::TestWithParam<SpanCase> {};

TEST_P(SpanGettersTest, TruncateTowardZero) {
    const CDateTimeSpan span{kDateTimeInvalid, GetParam().ticks}; // the status is not looked at
    EXPECT_EQ(std::vector<std::int64_t>({SpanTotalSeconds(span), SpanDays(span), SpanHours(span),
                                         SpanMinutes(span), SpanSeconds(span)}),
              GetParam().parts);
}

// 93784 seconds are 86400 + 2 * 3600 + 3 * 60 + 4, hence 1, 2, 3, 4. The added 9999999 ticks are
// one short of a second and must be dropped, for negative spans too. Half a second below zero
// gives 0, where rounding down would give -1.
INSTANTIATE_TEST_SUITE_P(Spans, SpanGettersTest,
                         testing::Values(SpanCase{-90 * kSecond, {-90, 0, 0, -1, -30}},
                                         SpanCase{(93784) * kSecond + 9999999, {93784, 1, 2, 3, 4}},
                                         SpanCase{-(93784) * kSecond - 9999999, {-93784, -1, -2, -3, -4}},
                                         SpanCase{-5'000'000, {0, 0, 0, 0, 0}},
                                         SpanCase{0, {0, 0, 0, 0, 0}}));

class DateTimeTextTest : public testing::TestWithParam<std::string> {};

// The parameter is a locale name. A locale that cannot be set fails the test instead of skipping
// it. Single-digit fields show the zero padding and the day-before-month order, and the year 2000
// shows that a two-digit year keeps its zeros.
TEST_P(DateTimeTextTest, HasTheThreeFormsInAnyLocale) {
    ScopedLocale locale(GetParam());
    ASSERT_TRUE(locale.Active()) << GetParam() << " is not installed";

    CDateTimeValue value;
    ASSERT_TRUE(DateTimeSet(value, 2009, 3, 5, 7, 8, 9));
    EXPECT_EQ(FormatDateTimeSlashes(value), "05/03/09 07:08:09");
    EXPECT_EQ(FormatDateTimeDots(value), "05.03.09 07.08.09");
    EXPECT_EQ(FormatTimeOfDay(value), "07:08:09");

    ASSERT_TRUE(DateTimeSet(value, 2000, 12, 31, 23, 59, 59));
    EXPECT_EQ(FormatDateTimeSlashes(value), "31/12/00 23:59:59");
    ASSERT_TRUE(DateTimeSet(value, 1999, 10, 11, 12, 13, 14));
    EXPECT_EQ(FormatDateTimeDots(value), "11.10.99 12.13.14");

    for (const std::int32_t status : {kDateTimeInvalid, kDateTimeNull}) {
        value.status = status;
        EXPECT_EQ(FormatDateTimeSlashes(value), "");
        EXPECT_EQ(FormatDateTimeDots(value), "");
        EXPECT_EQ(FormatTimeOfDay(value), "");
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, DateTimeTextTest, testing::ValuesIn(TestLocales()),
                         [](const testing::TestParamInfo<std::string>& param) {
                             // Test names may hold only letters, digits and underscores, which
                             // locale names often break, so the index picks the name. Names must
                             // also be unique, so this works for at most two locales.
                             return param.index == 0 ? std::string("C") : std::string("DecimalComma");
                         });

// A null status with nonzero ticks shows that the ticks are written and read back even when the
// value is not valid.
TEST(DateTimeArchive, IsStatusThenHighThenLowWord) {
    const CDateTimeValue value{kDateTimeNull, k2002June17At1746};
    CArchiveWriter writer;
    StoreDateTime(writer, value);

    std::vector<std::uint8_t> expected;
    // Appends a word lowest byte first, so 2 becomes 02 00 00 00. Spelling out the bytes pins the
    // stored layout, which a round trip alone would not.
    const auto word = [&](std::uint32_t w) {
        for (int i = 0; i < 4; ++i) {
            expected.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
        }
    };
    word(2);
    word(0x01C21626);
    word(0xD7823C00);
    EXPECT_EQ(writer.Bytes(), expected);

    // Starts with a different status and count, so both must really be loaded for the checks below
    // to pass.
    CDateTimeValue back{kDateTimeValid, 0};
    CArchiveReader reader(writer.Bytes());
    LoadDateTime(reader, back);
    EXPECT_EQ(back.status, kDateTimeNull);
    EXPECT_EQ(back.ticks, k2002June17At1746);
}

// A stored value takes 12 bytes. Dropping the last leaves the status and high word whole and the
// low word one byte short, so the loader may assign nothing until all three words have been read.
TEST(DateTimeArchive, ACutOffValueLeavesTheTargetUnchanged) {
    CArchiveWriter writer;
    StoreDateTime(writer, {kDateTimeValid, -1});
    std::vector<std::uint8_t> bytes = writer.Bytes();
    bytes.pop_back();
    CDateTimeValue target{kDateTimeInvalid, 42};
    CArchiveReader reader(bytes);
    LoadDateTime(reader, target);
    EXPECT_FALSE(reader.Ok());
    EXPECT_EQ(target.status, kDateTimeInvalid);
    EXPECT_EQ(target.ticks, 42);
}

TEST(DateTimeNowTest, IsTheLocalWallClock) {
    // std::time reads the coarse clock, which can still show the last second just after the fine
    // clock behind DateTimeNow has passed a second boundary; read the same clock on both sides.
    const auto realSeconds = [] {
        timespec t{};
        clock_gettime(CLOCK_REALTIME, &t);
        return t.tv_sec;
    };
    const std::time_t before = realSeconds();
    const CDateTimeValue now = DateTimeNow();
    const std::time_t after = realSeconds();
    ASSERT_EQ(now.status, kDateTimeValid);
    // Turns a clock second into ticks of local time, the form DateTimeNow is compared in. The tm
    // structure counts years from 1900 and months from 0, hence the two offsets.
    const auto localTicks = [](std::time_t t) {
        std::tm f{};
        localtime_r(&t, &f);
        return *DateTimeToTicks(
            Fields(f.tm_year + 1900, f.tm_mon + 1, f.tm_mday, f.tm_hour, f.tm_min, f.tm_sec));
    };
    EXPECT_GE(now.ticks, localTicks(before));
    // The second read afterwards has lost its fraction, so the bound is the start of the following
    // one: with 100.9 now and 100 afterwards, the value must be below 101.
    EXPECT_LT(now.ticks, localTicks(after) + kSecond);
    EXPECT_EQ(now.ticks % 10'000, 0); // whole milliseconds
}

} // namespace
