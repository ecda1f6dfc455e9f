#pragma once

#include "sensors/SensorDialogs.h"

class QWidget;

// The sensor dialogs with widgets: the Setup sheet's window over the main view. The dialogs of
// later work answer as the widgetless base does. The parent must outlive the sheets made here.
class CQtSensorDialogs final : public CSensorDialogs {
public:
    explicit CQtSensorDialogs(QWidget* parent) : m_parent(parent) {}

    [[nodiscard]] std::unique_ptr<SetupDialogBase> MakeSetupSheet(const std::string& caption,
                                                                  int startPage) override;

private:
    QWidget* m_parent;
};
