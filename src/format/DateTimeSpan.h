#pragma once

#include <cstdint>

// The difference of two CDateTimeValue. Its status follows the values it came from (0 valid,
// 1 invalid, 2 null); the ticks are the signed difference in 100-ns units.
struct CDateTimeSpan {
    std::int32_t status = 0;
    std::int64_t ticks = 0;
};

// Whole seconds and their split into days, hours, minutes and seconds. They truncate toward zero
// and do not look at the status, so -90 s gives minutes -1 and seconds -30.
[[nodiscard]] std::int64_t SpanTotalSeconds(const CDateTimeSpan& span);
[[nodiscard]] std::int64_t SpanDays(const CDateTimeSpan& span);
[[nodiscard]] std::int64_t SpanHours(const CDateTimeSpan& span);
[[nodiscard]] std::int64_t SpanMinutes(const CDateTimeSpan& span);
[[nodiscard]] std::int64_t SpanSeconds(const CDateTimeSpan& span);
