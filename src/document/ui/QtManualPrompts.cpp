/*
 * Puts each question in a modal dialog that lives only for the call, and turns a dialog that is
 * not accepted into "no answer".
 */
#include "document/ui/QtManualPrompts.h"

#include "document/ui/ManualColumnDlg.h"
#include "document/ui/ManualXValueDlg.h"

std::optional<double> CQtManualXValuePrompt::AskValue(const std::string& unit) {
    CManualXValueDlg dialog(m_owner);
    dialog.SetUnit(QString::fromStdString(unit));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.Value();
}

// On refusal texts keeps what the caller passed in.
bool CQtManualColumnPrompt::AskTexts(ManualColumnTexts& texts) {
    CManualColumnDlg dialog(texts, m_owner);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    texts = dialog.Texts();
    return true;
}
