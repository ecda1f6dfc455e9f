#pragma once

#include "platform/Clock.h"

// A clock that moves only when the test says so.
class FakeClock final : public IClock {
public:
    explicit FakeClock(std::uint64_t start = 1000) : m_now(start) {}
    [[nodiscard]] std::uint64_t NowMs() const override { return m_now; }
    void Advance(std::uint64_t ms) { m_now += ms; }
    void Set(std::uint64_t ms) { m_now = ms; }

private:
    std::uint64_t m_now;
};
