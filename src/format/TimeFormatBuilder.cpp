/*
 * Builds a display-format text by joining a clock or date pattern, a scale in days and a start in
 * days. The CDateTimeValue overload converts its start through AutomationDate and hands over to
 * the other overload, which writes both numbers with FormatFixed. The scale multiplies the rate
 * code's unit by the caller's display value, so both must describe the same rate.
 */
#include "format/TimeFormatBuilder.h"

#include "format/NumberFormat.h"
#include "format/SamplingRates.h"

double AutomationDate(const CDateTimeValue& value) {
    DateTimeFields epoch;
    epoch.year = 1899;
    epoch.month = 12;
    epoch.day = 30;
    const CDateTimeValue origin{kDateTimeValid, DateTimeToTicks(epoch).value_or(0)};
    const CDateTimeSpan span = DateTimeDiff(value, origin);
    // A value of 1899-12-31 06:00:00 gives 1 + 6 / 24 = 1.25.
    return static_cast<double>(SpanDays(span)) + static_cast<double>(SpanHours(span)) / 24.0 +
           static_cast<double>(SpanMinutes(span)) / 1440.0 + static_cast<double>(SpanSeconds(span)) / 86400.0;
}

double DaysPerRateUnit(std::int16_t rateCode) {
    // The unit does not depend on the inputs or the logger kind, only the display value does.
    switch (GetRateDescriptor(rateCode, 1, LoggerKind::External).timeUnit) {
    case RateTimeUnit::Hours:
        return 0.041666666666666664;
    case RateTimeUnit::Minutes:
        return 0.0006944444444444444;
    case RateTimeUnit::Seconds:
        return 1.1574074074074073e-05;
    case RateTimeUnit::Milliseconds:
        return 1.1574074074074074e-08;
    case RateTimeUnit::Manual:
        break;
    }
    return 1.0;
}

std::string BuildTimeFormatSpec(double startDays, std::int16_t kind, std::int16_t rateCode,
                                std::string_view datePattern, double displayValue) {
    std::string text;
    switch (kind) {
    case 4:
        text = "nn:ss";
        break;
    case 5:
        text = "hh:nn:ss";
        break;
    case 6:
        text.append(datePattern).append(" hh:nn:ss");
        break;
    default:
        return {};
    }
    text += '*';
    // A millisecond is about 1.16e-08 days, which the six decimals used for the start would round
    // to zero. Code 4 with display value 1 writes 0.000011574074074.
    text += FormatFixed(DaysPerRateUnit(rateCode) * displayValue, 15);
    text += '+';
    text += FormatFixed(startDays, 6);
    return text;
}

std::string BuildTimeFormatSpec(const CDateTimeValue& start, std::int16_t kind, std::int16_t rateCode,
                                std::string_view datePattern, double displayValue) {
    return BuildTimeFormatSpec(AutomationDate(start), kind, rateCode, datePattern, displayValue);
}
