#pragma once

#include "platform/PlatformHelpers.h"
#include "support/ScopedEnv.h"

#include <optional>
#include <string>

// The model flags detected from the environment, as the program does at its start.
inline HandheldModelFlags DetectedModelFlags() {
    DetectHandheldModel();
    return {.onHandheld = IsOnHandheld(), .model3 = IsHandheldModel3()};
}

// Sets QUARLINT_HANDHELD_MODEL (unset for std::nullopt: the desktop with an external logger) and
// detects the model flags with it for the object's life; the variable and the flags are restored
// afterwards.
class ScopedHandheldModel {
public:
    explicit ScopedHandheldModel(std::optional<std::string> model)
        : m_variable(std::in_place, "QUARLINT_HANDHELD_MODEL", std::move(model)),
          m_flags(DetectedModelFlags()) {}
    ~ScopedHandheldModel() {
        m_variable.reset();
        DetectHandheldModel();
    }
    ScopedHandheldModel(const ScopedHandheldModel&) = delete;
    ScopedHandheldModel& operator=(const ScopedHandheldModel&) = delete;

    [[nodiscard]] HandheldModelFlags Flags() const { return m_flags; }

private:
    std::optional<ScopedEnv> m_variable;
    HandheldModelFlags m_flags;
};
