/*
 * Appends each Control call to settings, stamped with the clock's reading, and reports success.
 * The clock is held by reference and must outlive this object.
 */
#pragma once

#include "platform/Clock.h"
#include "platform/GpoDriver.h"

#include <cstdint>
#include <vector>

// Output lines that record every setting with the clock's time.
class FakeGpo final : public IGpoDriver {
public:
    struct Setting {
        std::uint32_t code;
        std::uint32_t value;
        std::uint64_t atMs;
        // Lets a test compare settings with an expected list in one step.
        friend bool operator==(const Setting&, const Setting&) = default;
    };

    explicit FakeGpo(const IClock& clock) : m_clock(clock) {}
    bool Control(std::uint32_t code, std::uint32_t value) override {
        settings.push_back({code, value, m_clock.NowMs()});
        return true;
    }

    std::vector<Setting> settings;

private:
    const IClock& m_clock;
};
