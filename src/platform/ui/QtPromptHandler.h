#pragma once

#include "platform/PromptHandler.h"

// Message boxes on QMessageBox, owned by the main window when there is one. Installs itself as the
// prompt handler for its lifetime.
class CQtPromptHandler final : public IPromptHandler {
public:
    CQtPromptHandler();
    ~CQtPromptHandler() override;
    CQtPromptHandler(const CQtPromptHandler&) = delete;
    CQtPromptHandler& operator=(const CQtPromptHandler&) = delete;

    void Warning(const std::string& text, const std::string& caption) override;
    int YesNo(const std::string& text) override;
    int YesNoCancel(const std::string& text) override;

private:
    IPromptHandler* m_previous;
};
