#pragma once

#include "document/ViewTimers.h"
#include "format/LoggerKind.h"
#include "support/FakeClock.h"

#include <cstdint>
#include <functional>
#include <vector>

// The main view's timers for a test: each callback runs at its period on a fake clock, in the order
// of their due times (timers due at the same moment in the order they were added), with no sleeps.
class TimerLoop {
public:
    // kind: the logger whose timer periods Add(ViewTimer) uses.
    explicit TimerLoop(FakeClock& clock, LoggerKind kind = LoggerKind::External)
        : m_clock(clock), m_kind(kind) {}

    // A timer whose first tick comes one period from now.
    void Add(std::uint64_t periodMs, std::function<void()> tick) {
        m_timers.push_back({periodMs, m_clock.NowMs() + periodMs, std::move(tick)});
    }
    // One of the main view's timers, at its period for the loop's logger.
    void Add(ViewTimer timer, std::function<void()> tick) {
        Add(static_cast<std::uint64_t>(ViewTimerPeriodMs(timer, m_kind)), std::move(tick));
    }

    // Moves the clock on by ms, running every tick that falls due up to and including its end.
    void RunFor(std::uint64_t ms) {
        const std::uint64_t end = m_clock.NowMs() + ms;
        for (;;) {
            Timer* next = nullptr;
            for (Timer& t : m_timers) {
                if (t.dueMs <= end && (next == nullptr || t.dueMs < next->dueMs)) {
                    next = &t;
                }
            }
            if (next == nullptr) {
                break;
            }
            m_clock.Set(next->dueMs);
            next->dueMs += next->periodMs;
            next->tick();
        }
        m_clock.Set(end);
    }

private:
    struct Timer {
        std::uint64_t periodMs;
        std::uint64_t dueMs;
        std::function<void()> tick;
    };
    FakeClock& m_clock;
    LoggerKind m_kind;
    std::vector<Timer> m_timers;
};
