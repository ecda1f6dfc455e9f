#include "platform/ui/QtPromptHandler.h"

#include <QMessageBox>
#include <QWidget>

namespace {

QMessageBox::StandardButton Run(QWidget* owner, QMessageBox::Icon icon, const std::string& text,
                                const std::string& caption, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton escape) {
    QMessageBox box(icon, QString::fromStdString(caption), QString::fromStdString(text), buttons, owner);
    box.setEscapeButton(escape);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

} // namespace

CQtPromptHandler::CQtPromptHandler(QWidget* ownerWindow)
    : m_ownerWindow(ownerWindow), m_previous(SetPromptHandler(this)) {}

CQtPromptHandler::~CQtPromptHandler() { SetPromptHandler(m_previous); }

void CQtPromptHandler::Warning(const std::string& text, const std::string& caption) {
    Run(m_ownerWindow, QMessageBox::Warning, text, caption, QMessageBox::Ok, QMessageBox::Ok);
}

int CQtPromptHandler::YesNo(const std::string& text) {
    const auto answer = Run(m_ownerWindow, QMessageBox::Question, text, "Quarlint",
                            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
}

int CQtPromptHandler::YesNoCancel(const std::string& text) {
    const auto answer = Run(m_ownerWindow, QMessageBox::Question, text, "Quarlint",
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        return kAnswerYes;
    }
    return answer == QMessageBox::No ? kAnswerNo : kAnswerCancel;
}
