#pragma once

#include "platform/Clock.h"
#include "platform/GpoDriver.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// An output-line driver that records each change as "line=value@ms" by the given clock, so that a
// test can compare the order of the changes and the pauses between them. onControl, when set, runs
// before each change is recorded.
class RecordingGpo final : public IGpoDriver {
public:
    explicit RecordingGpo(const IClock& clock) : m_clock(clock) {}

    bool Control(std::uint32_t code, std::uint32_t value) override {
        if (onControl) {
            onControl(code, value);
        }
        changes.push_back(std::to_string(code) + "=" + std::to_string(value) + "@" +
                          std::to_string(m_clock.NowMs()));
        return true;
    }

    std::vector<std::string> changes;
    std::function<void(std::uint32_t code, std::uint32_t value)> onControl;

private:
    const IClock& m_clock;
};
