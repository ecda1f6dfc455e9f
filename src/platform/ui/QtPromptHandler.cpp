/*
 * Shows the program's prompts as modal message boxes and translates the pressed button into the
 * kAnswer codes. The prompts all go through Run, which blocks until the box is closed. The
 * constructor keeps the handler that SetPromptHandler hands back and the destructor reinstalls it,
 * so nested handlers must be destroyed in the reverse order of their construction.
 */
#include "platform/ui/QtPromptHandler.h"

#include <QMessageBox>
#include <QWidget>

namespace {

// Runs a box; defaultButton is the one Return presses, escape the one Escape presses.
QMessageBox::StandardButton Run(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
                                const std::string& caption, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton, QMessageBox::StandardButton escape) {
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons, owner);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escape);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Escape counts as No whichever button is the default, so dismissing the box never agrees to
// anything.
int YesNoAnswer(QWidget* owner, const std::string& text, QMessageBox::StandardButton defaultButton) {
    const auto answer = Run(owner, QMessageBox::Question, text, "Quarlint", QMessageBox::Yes | QMessageBox::No,
                            defaultButton, QMessageBox::No);
    return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

} // namespace

// m_ownerWindow is declared before m_previous and so is set before the handler is installed.
CQtPromptHandler::CQtPromptHandler(QWidget* ownerWindow)
    : m_ownerWindow(ownerWindow), m_previous(SetPromptHandler(this)) {}

CQtPromptHandler::~CQtPromptHandler() { SetPromptHandler(m_previous); }

void CQtPromptHandler::Warning(const std::string& text, const std::string& caption) {
    Run(m_ownerWindow, QMessageBox::Warning, text, caption, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

int CQtPromptHandler::YesNo(const std::string& text) {
    return YesNoAnswer(m_ownerWindow, text, QMessageBox::Yes);
}

int CQtPromptHandler::YesNoDefaultNo(const std::string& text) {
    return YesNoAnswer(m_ownerWindow, text, QMessageBox::No);
}

int CQtPromptHandler::YesNoCancel(const std::string& text) {
    const auto answer = Run(m_ownerWindow, QMessageBox::Question, text, "Quarlint",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes,
                            QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        return kAnswerYes;
    }
    // Whatever is neither Yes nor No counts as Cancel, the answer Escape gives too.
    return answer == QMessageBox::No ? kAnswerNo : kAnswerCancel;
}
