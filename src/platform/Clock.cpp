/*
 * Reads the standard steady clock in whole milliseconds and shares one instance, made on the first
 * call.
 */
#include "platform/Clock.h"

#include <chrono>

std::uint64_t CSteadyClock::NowMs() const {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

IClock& SystemClock() {
    static CSteadyClock clock;
    return clock;
}
