#include "platform/WallClock.h"

#include <ctime>

LocalDateTime CSystemWallClock::LocalNow() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    LocalDateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second reads as 60 on some systems; the logger's clock knows 0 to 59.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.weekday = local.tm_wday;
    return t;
}

IWallClock& SystemWallClock() {
    static CSystemWallClock clock;
    return clock;
}
