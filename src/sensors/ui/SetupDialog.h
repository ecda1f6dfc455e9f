#pragma once

#include "sensors/SetupDialogBase.h"
#include "sensors/ui/SetupSheetWindow.h"

#include <QPointer>

class QWidget;

// The Setup sheet with its window: the logic of SetupDialogBase, shown in a CSetupSheetWindow that
// is made by each Create and destroyed when the sheet closes. The parent (the main view) owns the
// windows while they exist and must outlive the sheet's use of them. UI thread only.
class SetupDialog final : public SetupDialogBase {
public:
    SetupDialog(std::string caption, int startPage, QWidget* parent);
    ~SetupDialog() override;

    bool Create() override;
    void DestroyWindow() override;
    void Show() override;
    // The window while it exists, else null.
    [[nodiscard]] CSetupSheetWindow* Window() const { return m_window; }

protected:
    void ControlsChanged() override;
    void ShowPage(int page) override;
    bool RunTriggerDialog(CTriggerDialogBase& dialog) override;

private:
    QWidget* m_parent;
    QPointer<CSetupSheetWindow> m_window;
};
