#pragma once

#include <cstdint>
#include <optional>

// What the user chose to print.
struct PrintSelection {
    bool printGraph = true;    // else the table
    std::int32_t firstRow = 0; // table rows, counted from 1
    std::int32_t lastRow = 0;
};

// The modal print selection dialog.
class IPrintSelectionDialog {
public:
    virtual ~IPrintSelectionDialog() = default;

    // Runs the dialog; std::nullopt when it was cancelled.
    [[nodiscard]] virtual std::optional<PrintSelection> Ask() = 0;
};
