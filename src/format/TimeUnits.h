#pragma once

#include <cstdint>

// Two code sets share the small numbers 2 to 7 for time units; they agree on 2 (milliseconds) and
// 3 (seconds) only, so they are kept apart.

// The display unit of a sampling rate, as a RateDescriptor gives it.
enum class RateTimeUnit : std::int16_t {
    Milliseconds = 2,
    Seconds = 3,
    Minutes = 4,
    Hours = 5,
    Manual = 7, // manual sampling: the X axis counts samples
};

// The time unit of the X axis, the table's time column and the CSV time column.
enum class AxisTimeUnit : std::int16_t {
    SecondsLegacy = 0, // seconds, the code older files may carry
    Microseconds = 1,
    Milliseconds = 2,
    Seconds = 3,
    MinutesClock = 4, // shown as an mm:ss clock
    HoursClock = 5,   // shown as an hh:mm:ss clock
    Date = 6,
    Manual = 7,
};

// The axis unit that a rate's display unit selects: the code is taken over as it stands, so a rate
// shown in minutes puts the axis on the mm:ss clock and one shown in hours on the hh:mm:ss clock.
[[nodiscard]] constexpr AxisTimeUnit AxisTimeUnitForRate(RateTimeUnit unit) {
    return static_cast<AxisTimeUnit>(static_cast<std::int16_t>(unit));
}
