#pragma once

#include "document/ManualColumnPrompt.h"
#include "document/ManualXValuePrompt.h"

class QWidget;

// The manual-data questions as modal dialogs over the main window (not owned; it must outlive
// these).
class CQtManualXValuePrompt final : public CManualXValuePrompt {
public:
    explicit CQtManualXValuePrompt(QWidget* owner) : m_owner(owner) {}
    [[nodiscard]] std::optional<double> AskValue(const std::string& unit) override;

private:
    QWidget* m_owner;
};

class CQtManualColumnPrompt final : public CManualColumnPrompt {
public:
    explicit CQtManualColumnPrompt(QWidget* owner) : m_owner(owner) {}
    [[nodiscard]] bool AskTexts(ManualColumnTexts& texts) override;

private:
    QWidget* m_owner;
};
