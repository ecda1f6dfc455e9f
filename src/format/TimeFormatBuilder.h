#pragma once

#include "format/DateTimeValue.h"

#include <cstdint>
#include <string>
#include <string_view>

// The display-format text the X axis is given when time is shown as a clock or a date: a pattern,
// then "*" days per sample, then "+" the start as an automation date (days since 1899-12-30
// 00:00:00). The numbers are written with '.' whatever the C library's locale.
//
// kind 4 gives "nn:ss*<days per sample>+<start>", kind 5 "hh:nn:ss*...", kind 6
// "<datePattern> hh:nn:ss*..."; any other kind the empty string. Days per sample is the length of
// the rate code's display unit in days (1 for manual sampling and codes no logger uses) times
// displayValue, with 15 decimals; the start has 6.
[[nodiscard]] std::string BuildTimeFormatSpec(const CDateTimeValue& start, std::int16_t kind,
                                              std::int16_t rateCode, std::string_view datePattern,
                                              double displayValue);
// The same with the start already given as an automation date.
[[nodiscard]] std::string BuildTimeFormatSpec(double startDays, std::int16_t kind, std::int16_t rateCode,
                                              std::string_view datePattern, double displayValue);

// Days from 1899-12-30 00:00:00 to the value: whole days plus the hours, minutes and seconds of
// the rest as fractions of a day; fractions of a second are dropped. A value that is not valid
// gives 0.
[[nodiscard]] double AutomationDate(const CDateTimeValue& value);

// The length of one display unit of a rate code in days: an hour 1/24, a minute 1/1440, a second
// 1/86400, a millisecond 1/86400000, and 1 for manual sampling.
[[nodiscard]] double DaysPerRateUnit(std::int16_t rateCode);
