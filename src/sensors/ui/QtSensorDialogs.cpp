/*
 * Builds the sensor windows over one parent widget. The sheet and the progress window are handed
 * to the caller, who owns them, while the two choosers run modally on the stack and write their
 * answer through the reference argument only on acceptance.
 */
#include "sensors/ui/QtSensorDialogs.h"

#include "sensors/TransferChoices.h"
#include "sensors/ui/SetupDialog.h"
#include "sensors/ui/TransferDialogs.h"

namespace {

constexpr int kProgressOffsetY = 40;
constexpr int kProgressHeight = 200;

} // namespace

std::unique_ptr<SetupDialogBase> CQtSensorDialogs::MakeSetupSheet(const std::string& caption, int startPage) {
    return std::make_unique<SetupDialog>(caption, startPage, m_parent);
}

std::unique_ptr<CDownloadProgressBase> CQtSensorDialogs::MakeProgressWindow() {
    auto window = std::make_unique<CDownloadProgressDlg>(m_parent);
    // mapToGlobal gives the parent's corner on the screen; with no parent the window goes to (0,
    // 40).
    const QPoint origin = m_parent != nullptr ? m_parent->mapToGlobal(QPoint(0, 0)) : QPoint(0, 0);
    window->move(origin.x(), origin.y() + kProgressOffsetY);
    window->resize(window->sizeHint().width(), kProgressHeight);
    window->show();
    return window;
}

// On entry experiment is the count, on success the chosen number; a false return leaves the count
// in it.
bool CQtSensorDialogs::SelectExperiment(int& experiment) {
    const std::optional<std::vector<std::string>> entries = ExperimentChoices(experiment);
    if (!entries) {
        return false;
    }
    CSelectExperimentDialog dialog(*entries, m_parent);
    if (dialog.exec() != QDialog::Accepted || dialog.Experiment() < 1) {
        return false;
    }
    experiment = dialog.Experiment();
    return true;
}

bool CQtSensorDialogs::ChooseAveraging(int& level) {
    CAveragingDlg dialog(level, m_parent);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    level = dialog.Level();
    return true;
}
