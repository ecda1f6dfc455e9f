#pragma once

#include "platform/WallClock.h"

// A wall clock that shows whatever time the test sets.
class FakeWallClock final : public IWallClock {
public:
    explicit FakeWallClock(LocalClockReading now = {}) : m_now(now) {}
    [[nodiscard]] LocalClockReading LocalNow() const override { return m_now; }
    void Set(LocalClockReading now) { m_now = now; }

private:
    LocalClockReading m_now;
};
