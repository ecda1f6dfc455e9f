#pragma once

#include <cstdint>

// The time source of the logic: a monotonic millisecond count. Logic takes an IClock& from its owner
// so that tests can drive time by hand.
class IClock {
public:
    virtual ~IClock() = default;
    // Milliseconds since an arbitrary start; never goes back.
    [[nodiscard]] virtual std::uint64_t NowMs() const = 0;
};

// The process's steady clock.
class CSteadyClock final : public IClock {
public:
    [[nodiscard]] std::uint64_t NowMs() const override;
};

// The clock the application runs on; tests pass their own.
[[nodiscard]] IClock& SystemClock();
