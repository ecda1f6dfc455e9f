#pragma once

#include "format/DateTimeValue.h"

// The calendar fields of one moment, for tests that build or expect dates.
inline DateTimeFields Fields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             int millisecond = 0, int microsecond = 0, int nanosecond = 0) {
    DateTimeFields f;
    f.year = year;
    f.month = month;
    f.day = day;
    f.hour = hour;
    f.minute = minute;
    f.second = second;
    f.millisecond = millisecond;
    f.microsecond = microsecond;
    f.nanosecond = nanosecond;
    return f;
}
