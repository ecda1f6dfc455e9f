#pragma once

#include "platform/WallClock.h"

// A wall clock that shows whatever time the test sets.
class FakeWallClock final : public IWallClock {
public:
    explicit FakeWallClock(LocalDateTime now = {}) : m_now(now) {}
    [[nodiscard]] LocalDateTime LocalNow() const override { return m_now; }
    void Set(LocalDateTime now) { m_now = now; }

private:
    LocalDateTime m_now;
};
