#pragma once

#include "format/DateTimeValue.h"
#include "format/SamplingRates.h"

#include <cstdint>
#include <string>

// How the document shows X values: the X axis's time unit (an AxisTimeUnit code), its decimals and
// its exponent-form flag, and the graph's X range, whose span limits the decimals of time values.
struct XValueFormat {
    std::int16_t timeUnit = 3;
    std::int16_t decimals = 2;
    std::int16_t exponentForm = 0;
    float xMin = 0.0f;
    float xMax = 10.0f;
};

// The start time moved on by sample number s of a recording at rate rd: the field of the rate's
// display unit grows by the whole part of s times the interval (seconds for millisecond and second
// rates, minutes, hours); the calendar carries. Any other unit, or a start that is not valid, gives
// the start itself; a time beyond the calendar gives an invalid value.
[[nodiscard]] CDateTimeValue SampleTime(const CDateTimeValue& start, const RateDescriptor& rd, float s);

// The text of an X value. Mode 1: the time of sample `from` (callers pass the same sample number as
// value) in the axis unit: "hh:mm:ss" and "mm:ss" count the hours and minutes from the start
// without a day or hour limit, the date unit gives "dd/mm/yy hh:mm:ss", and any other unit a
// number, value times the interval in that unit, with at most the format's decimals and at most
// GetDecimalsForScale's. Mode 2: the time from sample `from` to sample `to`, as "hh:mm:ss" (hours
// within the day) for the clock and date units, "mm:ss" (minutes within the hour) for minutes, or a
// number with GetDecimalsForScale's decimals. Empty when suppress is non-zero or the mode is
// neither 1 nor 2.
[[nodiscard]] std::string FormatXValueText(const XValueFormat& format, const CDateTimeValue& start,
                                           const RateDescriptor& rd, float value, std::int32_t suppress,
                                           std::int16_t mode, float from, float to);
