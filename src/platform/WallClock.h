#pragma once

#include "platform/LocalClock.h"

// The source of the local wall-clock time for logic that sends it somewhere (the logger's clock is
// set from it). Logic takes an IWallClock& so that tests can fix the time.
class IWallClock {
public:
    virtual ~IWallClock() = default;
    [[nodiscard]] virtual LocalClockReading LocalNow() const = 0;
};

// The platform's local time (ReadLocalClock).
class CSystemWallClock final : public IWallClock {
public:
    [[nodiscard]] LocalClockReading LocalNow() const override;
};

// The wall clock the application runs on; tests pass their own.
[[nodiscard]] IWallClock& SystemWallClock();
