#pragma once

#include "views/PrintSelectionDialog.h"

// A print selection dialog that gives the scripted answer.
class FakePrintSelectionDialog final : public IPrintSelectionDialog {
public:
    [[nodiscard]] std::optional<PrintSelection> Ask() override {
        ++asked;
        return answer;
    }

    std::optional<PrintSelection> answer; // std::nullopt: cancelled
    int asked = 0;
};
