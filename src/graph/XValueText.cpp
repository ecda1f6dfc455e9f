/*
 * Moves a recording's start time to a given sample and turns X values into text. FormatXValueText
 * passes sample numbers through SampleTime, takes the difference between two calendar times and
 * hands its parts to the Clock helpers. Units without a clock form skip the calendar result and
 * scale the number itself. The functions keep no state between calls, so their order does not
 * matter.
 */
#include "graph/XValueText.h"

#include "format/NumberFormat.h"
#include "format/TimeUnits.h"
#include "format/Units.h"
#include "graph/AxisSteps.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// printf's "%02d": at least two characters, zero-padded, a minus sign counting as one.
std::string TwoDigits(std::int64_t v) {
    char digits[24];
    // The negation is done unsigned because the magnitude of the smallest 64-bit value does not
    // fit the signed type.
    const std::uint64_t magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const auto end = std::to_chars(digits, digits + sizeof digits, magnitude).ptr;
    std::string text(digits, end);
    // The sign already makes up the second character, so -5 gives "-5" while 5 gives "05" and 123
    // stays "123".
    if (v < 0)
        return "-" + text;
    return text.size() < 2 ? "0" + text : text;
}

std::string Clock(std::int64_t a, std::int64_t b, std::int64_t c) {
    return TwoDigits(a) + ":" + TwoDigits(b) + ":" + TwoDigits(c);
}

std::string Clock(std::int64_t a, std::int64_t b) {
    return TwoDigits(a) + ":" + TwoDigits(b);
}

// The number of seconds, minutes or hours by which sample s moves the start, saturated to the
// calendar fields' range.
std::int32_t Steps(double s, double perSample) {
    // The fraction is dropped: sample 7 at 0.5 per sample is 3.5 and moves the field by 3.
    return TruncateToInt32(s * perSample);
}

} // namespace

CDateTimeValue SampleTime(const CDateTimeValue& start, const RateDescriptor& rd, float s) {
    if (start.status != kDateTimeValid)
        return start;
    DateTimeFields f = DateTimeSplit(start.ticks);
    // Fields are added in 64 bits and saturated, so that a far-away sample cannot overflow them.
    const auto add = [](std::int32_t field, std::int32_t steps) {
        const std::int64_t sum = static_cast<std::int64_t>(field) + steps;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
    };
    // A millisecond rate moves the second field, so it needs the interval in seconds rather than
    // the display value. A field may leave its normal range here, as in 30 + 45 = 75 seconds;
    // DateTimeSet does the carrying.
    switch (rd.timeUnit) {
    case RateTimeUnit::Milliseconds:
        f.second = add(f.second, Steps(s, rd.interval));
        break;
    case RateTimeUnit::Seconds:
        f.second = add(f.second, Steps(s, rd.displayValue));
        break;
    case RateTimeUnit::Minutes:
        f.minute = add(f.minute, Steps(s, rd.displayValue));
        break;
    case RateTimeUnit::Hours:
        f.hour = add(f.hour, Steps(s, rd.displayValue));
        break;
    default:
        return start;
    }
    CDateTimeValue moved = start;
    (void)DateTimeSet(moved, f.year, f.month, f.day, f.hour, f.minute, f.second, f.millisecond, f.microsecond,
                      f.nanosecond);
    return moved;
}

std::string FormatXValueText(const XValueFormat& format, const CDateTimeValue& start,
                             const RateDescriptor& rd, float value, std::int32_t suppress, std::int16_t mode,
                             float from, float to) {
    if (suppress != 0 || (mode != 1 && mode != 2))
        return {};
    const auto unit = static_cast<AxisTimeUnit>(format.timeUnit);
    // Size of one sample step in the axis unit. With a conversion factor of 1/60 and a display
    // value of 30 it is 0.5, so value 6 reads 3.
    const double unitFactor =
        TimeUnitFactor(static_cast<std::int16_t>(rd.timeUnit), format.timeUnit) * rd.displayValue;
    const std::int32_t scaleDecimals =
        GetDecimalsForScale(static_cast<float>(rd.interval), format.xMin, format.xMax);
    const bool exponent = format.exponentForm != 0;

    if (mode == 1) {
        const CDateTimeValue at = SampleTime(start, rd, from);
        const CDateTimeSpan sinceStart = DateTimeDiff(at, start);
        const std::int64_t total = SpanTotalSeconds(sinceStart);
        switch (unit) {
        case AxisTimeUnit::HoursClock:
            // Hours come from the total so that they run past a day: 90000 seconds read
            // "25:00:00".
            return Clock(total / 3600, SpanMinutes(sinceStart), SpanSeconds(sinceStart));
        case AxisTimeUnit::Date:
            return FormatDateTimeSlashes(at);
        case AxisTimeUnit::MinutesClock:
            // 3725 seconds read "62:05".
            return Clock(total / 60, total % 60);
        default: {
            const std::int32_t decimals = std::min<std::int32_t>(scaleDecimals, format.decimals);
            return FormatNumber(static_cast<float>(static_cast<double>(value) * unitFactor), decimals, false,
                                exponent);
        }
        }
    }

    // Both ends are cut to whole field steps before subtracting. At 0.4 seconds per sample,
    // samples 2 and 3 lie at 0.8 and 1.2, become 0 and 1, and so differ by one second; the plain
    // number below keeps the 0.4.
    const CDateTimeSpan span = DateTimeDiff(SampleTime(start, rd, to), SampleTime(start, rd, from));
    switch (unit) {
    case AxisTimeUnit::HoursClock:
    case AxisTimeUnit::Date:
        return Clock(SpanHours(span), SpanMinutes(span), SpanSeconds(span));
    case AxisTimeUnit::MinutesClock:
        return Clock(SpanMinutes(span), SpanSeconds(span));
    default:
        return FormatNumber(
            static_cast<float>((static_cast<double>(to) - static_cast<double>(from)) * unitFactor),
            scaleDecimals, false, exponent);
    }
}
