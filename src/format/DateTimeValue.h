#pragma once

#include "format/DateTimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>

class CArchiveReader;
class CArchiveWriter;

inline constexpr std::int32_t kDateTimeValid = 0;
inline constexpr std::int32_t kDateTimeInvalid = 1;
inline constexpr std::int32_t kDateTimeNull = 2;

// A date and time: a status (kDateTimeValid, kDateTimeInvalid, kDateTimeNull) and a count of 100-ns
// ticks since 1601-01-01 00:00:00 local time (the value holds no time zone), in the proleptic
// Gregorian calendar. Copied by value.
struct CDateTimeValue {
    std::int32_t status = kDateTimeValid;
    std::int64_t ticks = 0;
};

// Calendar fields. DateTimeToTicks reads the first nine; DateTimeSplit fills all of them.
struct DateTimeFields {
    std::int32_t year = 1601;
    std::int32_t month = 1; // 1..12
    std::int32_t day = 1;   // 1..31
    std::int32_t hour = 0;
    std::int32_t minute = 0;
    std::int32_t second = 0;
    std::int32_t millisecond = 0;
    std::int32_t microsecond = 0;
    std::int32_t nanosecond = 0;
    std::int32_t dayOfYear = 1; // 1..366
    std::int32_t dayOfWeek = 2; // 1 Sunday .. 7 Saturday
};

// The platform clock's local time, to the millisecond.
[[nodiscard]] CDateTimeValue DateTimeNow();

// The ticks of the fields, or std::nullopt when the year is beyond ±29000, the month is not 1..12,
// or the result does not fit the tick count. Other fields may be out of their usual range and
// carry upward (a second of 75 adds a minute, 31 February is 3 March); nanoseconds round to the
// nearest 100.
[[nodiscard]] std::optional<std::int64_t> DateTimeToTicks(const DateTimeFields& fields);

// The calendar fields of a tick count. Negative counts (before 1601) give the proleptic Gregorian
// fields counted back from 1601, with year 0 before year 1; they invert DateTimeToTicks for years
// from 1 on.
[[nodiscard]] DateTimeFields DateTimeSplit(std::int64_t ticks);

// Sets value from the fields: true with the new ticks and a valid status; false with the status
// invalid and the old ticks kept.
bool DateTimeSet(CDateTimeValue& value, std::int32_t year, std::int32_t month, std::int32_t day,
                 std::int32_t hour, std::int32_t minute, std::int32_t second, std::int32_t millisecond = 0,
                 std::int32_t microsecond = 0, std::int32_t nanosecond = 0);

// One field of a valid value; -1 when the status is not valid.
[[nodiscard]] std::int32_t DateTimeYear(const CDateTimeValue& value);
[[nodiscard]] std::int32_t DateTimeMonth(const CDateTimeValue& value);
[[nodiscard]] std::int32_t DateTimeDay(const CDateTimeValue& value);
[[nodiscard]] std::int32_t DateTimeHour(const CDateTimeValue& value);
[[nodiscard]] std::int32_t DateTimeMinute(const CDateTimeValue& value);
[[nodiscard]] std::int32_t DateTimeSecond(const CDateTimeValue& value);

// a - b. Null when either is null; else invalid when either is invalid (both with ticks 0).
[[nodiscard]] CDateTimeSpan DateTimeDiff(const CDateTimeValue& a, const CDateTimeValue& b);

// "dd/mm/yy hh:mm:ss", "dd.mm.yy hh.mm.ss" (usable in a file name) and "hh:mm:ss"; the year is
// the year mod 100. Empty when the status is not valid. They do not depend on the C locale.
[[nodiscard]] std::string FormatDateTimeSlashes(const CDateTimeValue& value);
[[nodiscard]] std::string FormatDateTimeDots(const CDateTimeValue& value);
[[nodiscard]] std::string FormatTimeOfDay(const CDateTimeValue& value);

// The archive form: three 32-bit words, the status, the high and the low half of the ticks.
void StoreDateTime(CArchiveWriter& archive, const CDateTimeValue& value);
// Reads the archive form into value; a failed read (see CArchiveReader) leaves value unchanged.
void LoadDateTime(CArchiveReader& archive, CDateTimeValue& value);
