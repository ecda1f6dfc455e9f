/*
 * Converts between calendar fields and signed 64-bit ticks of 100 ns counted from 1601-01-01, and
 * builds on that the formatting, subtracting and archiving of date values. DateTimeToTicks and
 * DateTimeSplit do the two directions; DateTimeSet and DateTimeNow go through the first, the field
 * getters and text formats through the second. The status decides whether the ticks mean anything:
 * getters give -1 and formats an empty text unless it is valid. Storing and loading pass status
 * and ticks through without checking either.
 */
#include "format/DateTimeValue.h"

#include "archive/ArchiveReader.h"
#include "archive/ArchiveWriter.h"
#include "platform/LocalClock.h"

#include <charconv>
#include <limits>

namespace {

constexpr std::int64_t kTicksPerSecond = 10'000'000;
constexpr std::int64_t kSecondsPerDay = 86400;
// The day number of 1601-01-01 in the count that DateTimeToTicks builds.
constexpr std::int64_t kDayNumber1601 = 584754;
// Counts for a common year; in a leap year DateTimeSplit adds the extra day from March on.
constexpr std::int32_t kDaysBeforeMonth[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};

bool IsLeapYear(std::int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// Rounds toward minus infinity where plain division truncates: -1 by 86400 gives -1, not 0, so a
// moment just before 1601 falls on the day before.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

// Two digits at least, as "%02d" prints them ("-5" for -5).
void AppendTwoDigits(std::string& out, std::int32_t value) {
    if (value >= 0 && value < 10) {
        out.push_back('0');
    }
    // The longest 32-bit value takes 11 characters with its sign, so to_chars has room.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string FormatThree(std::int32_t a, std::int32_t b, std::int32_t c, char separator) {
    std::string text;
    AppendTwoDigits(text, a);
    text.push_back(separator);
    AppendTwoDigits(text, b);
    text.push_back(separator);
    AppendTwoDigits(text, c);
    return text;
}

// Day comes first and the year is cut to two digits: 7 March 2005, 14:05:09 gives "07/03/05
// 14:05:09" with slashes and colons.
std::string FormatDated(const CDateTimeValue& value, char dateSeparator, char timeSeparator) {
    if (value.status != kDateTimeValid) {
        return {};
    }
    const DateTimeFields f = DateTimeSplit(value.ticks);
    return FormatThree(f.day, f.month, f.year % 100, dateSeparator) + ' ' +
           FormatThree(f.hour, f.minute, f.second, timeSeparator);
}

std::int32_t FieldOrMinusOne(const CDateTimeValue& value, std::int32_t DateTimeFields::*field) {
    if (value.status != kDateTimeValid) {
        return -1;
    }
    return DateTimeSplit(value.ticks).*field;
}

} // namespace

CDateTimeValue DateTimeNow() {
    const LocalClockReading now = ReadLocalClock();
    CDateTimeValue value;
    DateTimeSet(value, now.year, now.month, now.day, now.hour, now.minute, now.second, now.millisecond);
    return value;
}

// Only year and month are checked, the month because it indexes the table. Other fields may lie
// outside their usual range and roll over: 31 February 2001 becomes 3 March, and hour 24 becomes
// midnight of the next day.
std::optional<std::int64_t> DateTimeToTicks(const DateTimeFields& f) {
    if (f.year > 29000 || f.year < -29000 || f.month < 1 || f.month > 12) {
        return std::nullopt;
    }
    // The carries run in 64 bits so that no field value, however large, overflows on the way.
    const std::int64_t n = std::int64_t{f.nanosecond} + 50;
    // The 50 added above rounds nanoseconds from 0 up to the nearest tick, so 950 ns carries into
    // one more microsecond. Each step passes whole units up and leaves the remainder for the %
    // terms below; both truncate toward zero, so a negative field still adds up: second -90
    // becomes minute -1 and second -30.
    const std::int64_t us = f.microsecond + n / 1000;
    const std::int64_t ms = f.millisecond + us / 1000;
    const std::int64_t s = f.second + ms / 1000;
    const std::int64_t mi = f.minute + s / 60;
    const std::int64_t h = f.hour + mi / 60;
    const std::int64_t d = f.day + h / 24;

    const std::int64_t year = f.year;
    std::int64_t dayNumber =
        year * 365 + year / 4 - year / 100 + year / 400 + kDaysBeforeMonth[f.month - 1] + d;
    // year / 4 already counts this year's leap day, which January and February have not reached
    // yet.
    if (f.month < 3 && IsLeapYear(year)) {
        --dayNumber;
    }
    // A large day field can push the product past 64 bits, so it runs in 128 and is tested before
    // it is narrowed.
    const __int128 seconds = static_cast<__int128>(dayNumber - kDayNumber1601) * kSecondsPerDay +
                             (h % 24) * 3600 + (mi % 60) * 60 + (s % 60);
    const __int128 ticks =
        seconds * kTicksPerSecond + (ms % 1000) * 10'000 + (us % 1000) * 10 + (n / 100) % 10;
    if (ticks > std::numeric_limits<std::int64_t>::max() ||
        ticks < std::numeric_limits<std::int64_t>::min()) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(ticks);
}

DateTimeFields DateTimeSplit(std::int64_t ticks) {
    // Floor division keeps the remainders non-negative before 1601; from 1601 on it is the same as
    // truncation.
    const std::int64_t seconds = FloorDiv(ticks, kTicksPerSecond);
    std::int64_t rest = ticks % kTicksPerSecond;
    if (rest < 0) {
        rest += kTicksPerSecond;
    }
    const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
    const std::int64_t secondOfDay = seconds - days * kSecondsPerDay;

    // 1601-01-01 begins a 400-year cycle.
    const std::int64_t cycles400 = FloorDiv(days, 146097);
    std::int64_t day = days - cycles400 * 146097;
    // The last day of a 400-year cycle would open a fifth century, and the last of a leap year a
    // fifth year, so both quotients are held at 3. For 31 December 2000, day 146096: century 4
    // becomes 3, 24 four-year cycles leave 1460, year 4 becomes 3, and day 365 of 2000 remains,
    // counted from 0.
    std::int64_t cycles100 = day / 36524;
    if (cycles100 == 4) {
        cycles100 = 3; // the last day of a leap century cycle
    }
    day -= cycles100 * 36524;
    const std::int64_t cycles4 = day / 1461;
    day -= cycles4 * 1461;
    std::int64_t years = day / 365;
    if (years == 4) {
        years = 3; // 31 December of a leap year
    }
    day -= years * 365;

    DateTimeFields f;
    const std::int64_t year = 1601 + cycles400 * 400 + cycles100 * 100 + cycles4 * 4 + years;
    f.year = static_cast<std::int32_t>(year);
    f.dayOfYear = static_cast<std::int32_t>(day + 1);
    const bool leap = IsLeapYear(year);
    // Steps back from December to the last month that starts on or before the day. For 29
    // February, day 59 lies before March's start at 60 in a leap year, so it stops at month 2 and
    // gives 59 - 31 + 1 = 29.
    int month = 12;
    while (month > 1 && day < kDaysBeforeMonth[month - 1] + (leap && month > 2 ? 1 : 0)) {
        --month;
    }
    f.month = month;
    f.day = static_cast<std::int32_t>(day - kDaysBeforeMonth[month - 1] - (leap && month > 2 ? 1 : 0) + 1);
    f.hour = static_cast<std::int32_t>(secondOfDay / 3600);
    f.minute = static_cast<std::int32_t>(secondOfDay % 3600 / 60);
    f.second = static_cast<std::int32_t>(secondOfDay % 60);
    f.millisecond = static_cast<std::int32_t>(rest / 10 / 1000);
    f.microsecond = static_cast<std::int32_t>(rest / 10 % 1000);
    f.nanosecond = static_cast<std::int32_t>(rest % 10 * 100);
    // 1601-01-01 was a Monday (2).
    f.dayOfWeek = static_cast<std::int32_t>((days % 7 + 7 + 1) % 7 + 1);
    return f;
}

bool DateTimeSet(CDateTimeValue& value, std::int32_t year, std::int32_t month, std::int32_t day,
                 std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond,
                 std::int32_t microsecond, std::int32_t nanosecond) {
    DateTimeFields fields;
    fields.year = year;
    fields.month = month;
    fields.day = day;
    fields.hour = hour;
    fields.minute = minute;
    fields.second = second;
    fields.millisecond = millisecond;
    fields.microsecond = microsecond;
    fields.nanosecond = nanosecond;
    const std::optional<std::int64_t> ticks = DateTimeToTicks(fields);
    // On failure the old ticks stay in place; the status alone marks them as unusable.
    if (!ticks) {
        value.status = kDateTimeInvalid;
        return false;
    }
    value.ticks = *ticks;
    value.status = kDateTimeValid;
    return true;
}

std::int32_t DateTimeYear(const CDateTimeValue& value) {
    return FieldOrMinusOne(value, &DateTimeFields::year);
}
std::int32_t DateTimeMonth(const CDateTimeValue& value) {
    return FieldOrMinusOne(value, &DateTimeFields::month);
}
std::int32_t DateTimeDay(const CDateTimeValue& value) {
    return FieldOrMinusOne(value, &DateTimeFields::day);
}
std::int32_t DateTimeHour(const CDateTimeValue& value) {
    return FieldOrMinusOne(value, &DateTimeFields::hour);
}
std::int32_t DateTimeMinute(const CDateTimeValue& value) {
    return FieldOrMinusOne(value, &DateTimeFields::minute);
}
std::int32_t DateTimeSecond(const CDateTimeValue& value) {
    return FieldOrMinusOne(value, &DateTimeFields::second);
}

// Null wins over invalid when the two values differ, and in both cases the ticks are 0.
CDateTimeSpan DateTimeDiff(const CDateTimeValue& a, const CDateTimeValue& b) {
    if (a.status == kDateTimeNull || b.status == kDateTimeNull) {
        return {kDateTimeNull, 0};
    }
    if (a.status != kDateTimeValid || b.status != kDateTimeValid) {
        return {kDateTimeInvalid, 0};
    }
    // Wraps rather than overflowing for values at opposite ends of the range.
    return {kDateTimeValid, static_cast<std::int64_t>(static_cast<std::uint64_t>(a.ticks) -
                                                      static_cast<std::uint64_t>(b.ticks))};
}

std::string FormatDateTimeSlashes(const CDateTimeValue& value) {
    return FormatDated(value, '/', ':');
}

std::string FormatDateTimeDots(const CDateTimeValue& value) {
    return FormatDated(value, '.', '.');
}

std::string FormatTimeOfDay(const CDateTimeValue& value) {
    if (value.status != kDateTimeValid) {
        return {};
    }
    const DateTimeFields f = DateTimeSplit(value.ticks);
    return FormatThree(f.hour, f.minute, f.second, ':');
}

// The high half of the ticks goes before the low half; LoadDateTime must read in the same order.
void StoreDateTime(CArchiveWriter& archive, const CDateTimeValue& value) {
    const auto ticks = static_cast<std::uint64_t>(value.ticks);
    archive.WriteI32(value.status);
    archive.WriteU32(static_cast<std::uint32_t>(ticks >> 32));
    archive.WriteU32(static_cast<std::uint32_t>(ticks));
}

void LoadDateTime(CArchiveReader& archive, CDateTimeValue& value) {
    const std::int32_t status = archive.ReadI32();
    const std::uint64_t high = archive.ReadU32();
    const std::uint64_t low = archive.ReadU32();
    // The value changes only after all three reads succeed, so a short archive leaves it as it
    // was.
    if (archive.Ok()) {
        value.status = status;
        value.ticks = static_cast<std::int64_t>(high << 32 | low);
    }
}
