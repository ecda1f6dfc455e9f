/*
 * Splits a single reading of the system's real-time clock into local fields, so that the
 * millisecond belongs to the same second as the rest.
 */
#include "platform/LocalClock.h"

#include <ctime>

LocalClockReading ReadLocalClock() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm fields{};
    localtime_r(&now.tv_sec, &fields);
    LocalClockReading reading;
    // tm_year counts from 1900 and tm_mon from 0.
    reading.year = fields.tm_year + 1900;
    reading.month = fields.tm_mon + 1;
    reading.day = fields.tm_mday;
    reading.hour = fields.tm_hour;
    reading.minute = fields.tm_min;
    // A leap second (60) is shown as the last second of its minute.
    reading.second = fields.tm_sec > 59 ? 59 : fields.tm_sec;
    reading.millisecond = static_cast<int>(now.tv_nsec / 1'000'000);
    reading.weekday = fields.tm_wday;
    return reading;
}
