/*
 * Splits a signed tick difference into whole seconds and clock parts, each taken from the total
 * seconds by remainder, so 93784 s gives 1, 2, 3 and 4.
 */
#include "format/DateTimeSpan.h"

namespace {
constexpr std::int64_t kTicksPerSecond = 10'000'000;
}

std::int64_t SpanTotalSeconds(const CDateTimeSpan& span) {
    return span.ticks / kTicksPerSecond;
}

std::int64_t SpanDays(const CDateTimeSpan& span) {
    return SpanTotalSeconds(span) / 86400;
}

std::int64_t SpanHours(const CDateTimeSpan& span) {
    return SpanTotalSeconds(span) % 86400 / 3600;
}

std::int64_t SpanMinutes(const CDateTimeSpan& span) {
    return SpanTotalSeconds(span) % 3600 / 60;
}

std::int64_t SpanSeconds(const CDateTimeSpan& span) {
    return SpanTotalSeconds(span) % 60;
}
