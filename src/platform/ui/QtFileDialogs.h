#pragma once

#include "platform/FileDialogs.h"

class QWidget;

// The file dialogs of the application: QFileDialog, owned by the given window (may be null), with
// the request's single filter, folder and proposed name. The read-only check box of the platform's
// dialogs has no counterpart here.
class CQtFileDialogs final : public IFileDialogs {
public:
    explicit CQtFileDialogs(QWidget* owner) : m_owner(owner) {}
    [[nodiscard]] std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;

    // Qt's own dialog in place of the desktop's, so that a test or a screenshot can reach its
    // widgets; the desktop's otherwise.
    void SetUseQtDialog(bool useQtDialog) { m_useQtDialog = useQtDialog; }

private:
    QWidget* m_owner;
    bool m_useQtDialog = false;
};
