#pragma once

#include <optional>
#include <string>

// The question the document asks at each manual sample while the manual X axis is on: the X value
// of that sample ("Manual X value", with the unit beside the box). The widget runs the modal dialog;
// this base has none and skips every value. UI thread only; the call runs a nested event loop.
class CManualXValuePrompt {
public:
    CManualXValuePrompt() = default;
    virtual ~CManualXValuePrompt() = default;
    CManualXValuePrompt(const CManualXValuePrompt&) = delete;
    CManualXValuePrompt& operator=(const CManualXValuePrompt&) = delete;

    // The value entered (OK), or std::nullopt when the user skipped it.
    [[nodiscard]] virtual std::optional<double> AskValue(const std::string& /*unit*/) { return std::nullopt; }
};
