#pragma once

#include "sensors/SensorDialogs.h"

class QWidget;

// The sensor dialogs with widgets: the Setup sheet's window over the main view, the download
// progress window and the experiment chooser and averaging dialog of the transfers. The dialogs of
// later work answer as the widgetless base does. The parent must outlive the windows made here.
class CQtSensorDialogs final : public CSensorDialogs {
public:
    explicit CQtSensorDialogs(QWidget* parent) : m_parent(parent) {}

    [[nodiscard]] std::unique_ptr<SetupDialogBase> MakeSetupSheet(const std::string& caption,
                                                                  int startPage) override;
    // Shown at once, modeless, 40 pixels below the parent's top and 200 pixels high.
    [[nodiscard]] std::unique_ptr<CDownloadProgressBase> MakeProgressWindow() override;
    bool SelectExperiment(int& experiment) override;
    bool ChooseAveraging(int& level) override;

private:
    QWidget* m_parent;
};
