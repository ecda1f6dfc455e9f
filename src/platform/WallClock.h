#pragma once

// The handheld's local date and time, as the logger's clock is set from it.
struct LocalDateTime {
    int year = 2000; // full year, e.g. 2025
    int month = 1;   // 1 to 12
    int day = 1;     // 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;  // 0 to 59
    int second = 0;  // 0 to 59
    int weekday = 0; // 0 Sunday to 6 Saturday

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The source of the local wall-clock time. Logic takes an IWallClock& so that tests can fix the time.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    [[nodiscard]] virtual LocalDateTime LocalNow() const = 0;
};

// The system's local time (the process's time zone).
class CSystemWallClock final : public IWallClock {
public:
    [[nodiscard]] LocalDateTime LocalNow() const override;
};

// The wall clock the application runs on; tests pass their own.
[[nodiscard]] IWallClock& SystemWallClock();
