#include "sensors/ui/QtSensorDialogs.h"

#include "sensors/ui/SetupDialog.h"

std::unique_ptr<SetupDialogBase> CQtSensorDialogs::MakeSetupSheet(const std::string& caption, int startPage) {
    return std::make_unique<SetupDialog>(caption, startPage, m_parent);
}
