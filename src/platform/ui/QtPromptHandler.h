#pragma once

#include "platform/PromptHandler.h"

#include <QPointer>

class QWidget;

// Message boxes on QMessageBox, owned by the window it is given (the main window; none, or a window
// that has gone, gives boxes without an owner). Installs itself as the prompt handler for its
// lifetime.
class CQtPromptHandler final : public IPromptHandler {
public:
    explicit CQtPromptHandler(QWidget* ownerWindow = nullptr);
    ~CQtPromptHandler() override;
    CQtPromptHandler(const CQtPromptHandler&) = delete;
    CQtPromptHandler& operator=(const CQtPromptHandler&) = delete;

    void Warning(const std::string& text, const std::string& caption) override;
    int YesNo(const std::string& text) override;
    int YesNoDefaultNo(const std::string& text) override;
    int YesNoCancel(const std::string& text) override;

private:
    QPointer<QWidget> m_ownerWindow;
    IPromptHandler* m_previous;
};
