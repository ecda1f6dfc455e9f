#pragma once

#include "platform/HandheldModelQuery.h"
#include "support/ScopedEnv.h"

#include <optional>
#include <string>

// The model flags that the machine's model query gives, as the program asks them at its start.
inline HandheldModelFlags DetectedModelFlags() {
    return QueryHandheldModelFlags();
}

// Sets QUARLINT_HANDHELD_MODEL (unset for std::nullopt: the desktop with an external logger) for the
// object's life and asks the model query with it; the variable is restored afterwards.
class ScopedHandheldModel {
public:
    explicit ScopedHandheldModel(std::optional<std::string> model)
        : m_variable("QUARLINT_HANDHELD_MODEL", std::move(model)), m_flags(QueryHandheldModelFlags()) {}
    ScopedHandheldModel(const ScopedHandheldModel&) = delete;
    ScopedHandheldModel& operator=(const ScopedHandheldModel&) = delete;

    [[nodiscard]] HandheldModelFlags Flags() const { return m_flags; }

private:
    ScopedEnv m_variable;
    HandheldModelFlags m_flags;
};
