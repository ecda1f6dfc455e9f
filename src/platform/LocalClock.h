#pragma once

// The platform's wall clock in local time, to the millisecond.
struct LocalClockReading {
    int year = 1601;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 1; // 0 Sunday .. 6 Saturday (1 January 1601 was a Monday)
};

[[nodiscard]] LocalClockReading ReadLocalClock();
