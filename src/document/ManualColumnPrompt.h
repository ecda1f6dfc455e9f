#pragma once

#include <string>

// The title and unit of a new manual data column, or of the manual X axis.
struct ManualColumnTexts {
    std::string title;
    std::string unit;
};

// The question for a manual column's title and unit ("Insert manual column"). The widget runs the
// modal dialog; this base has none and answers Cancel. UI thread only; the call runs a nested event
// loop.
class CManualColumnPrompt {
public:
    CManualColumnPrompt() = default;
    virtual ~CManualColumnPrompt() = default;
    CManualColumnPrompt(const CManualColumnPrompt&) = delete;
    CManualColumnPrompt& operator=(const CManualColumnPrompt&) = delete;

    // texts holds what the boxes start with; true (OK) when it now holds what was entered, false
    // (Cancel) leaving it as it was.
    [[nodiscard]] virtual bool AskTexts(ManualColumnTexts& /*texts*/) { return false; }
};
