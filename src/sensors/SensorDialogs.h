#pragma once

#include "sensors/DownloadProgressBase.h"
#include "sensors/SetupDialogBase.h"

#include <memory>
#include <string>

class CQuarlintDoc;
class CSensorCalibrationFile;
class CSensorsDefinitionFile;

// What the timing wizard ("Timing Wizard" and "Timing Analysis") is given and hands back.
struct TimingWizardState {
    int loggerMode = 1;    // 1 from "Timing Wizard", 0 from "Timing Analysis"
    int measurement = 0;   // 0 time, 1 velocity, 2 acceleration
    int method = 0;        // the choice of the second page
    double width = 0.0;    // "Width:"
    double distance = 0.0; // "Distance:"
};

// The Qt-free face of the sensor dialogs and the experiment set-up: the document makes its
// modeless Setup sheet and progress window here and runs the modal dialogs through it. Each modal
// call returns true for OK (Finish, Download) and then has written its results into its arguments;
// false leaves them as they were. All calls on the UI thread; a modal call runs a nested event loop
// in which the timers keep firing.
//
// This base has no widgets: it makes windowless sheets and answers every modal dialog with Cancel.
// The Qt implementation overrides what it shows.
class CSensorDialogs {
public:
    CSensorDialogs() = default;
    virtual ~CSensorDialogs() = default;
    CSensorDialogs(const CSensorDialogs&) = delete;
    CSensorDialogs& operator=(const CSensorDialogs&) = delete;

    // The Setup sheet, with its caption and start page; its window is not created yet.
    [[nodiscard]] virtual std::unique_ptr<SetupDialogBase> MakeSetupSheet(const std::string& caption,
                                                                          int startPage) {
        return std::make_unique<SetupDialogBase>(caption, startPage);
    }
    // The download progress window, shown at once.
    [[nodiscard]] virtual std::unique_ptr<CDownloadProgressBase> MakeProgressWindow() {
        return std::make_unique<CDownloadProgressBase>();
    }

    // Choose a sensor: on OK, sensor holds the chosen sensor number.
    virtual bool ChooseSensor(CQuarlintDoc& /*doc*/, int& /*sensor*/) { return false; }
    // Two-point calibration of a sensor; distanceMode is the link's distance-mode flag. OK means the
    // calibration was applied and the calibration file saved.
    virtual bool Calibrate(CQuarlintDoc& /*doc*/, int /*sensor*/, int /*distanceMode*/,
                           CSensorCalibrationFile& /*calibration*/) {
        return false;
    }
    // Edits the user-defined sensors; OK means the object changed and should be saved.
    virtual bool DefineSensors(CSensorsDefinitionFile& /*userSensors*/) { return false; }
    // The dissolved-oxygen table.
    virtual void ShowDissolvedOxygenTable() {}
    // The timing wizard; on Finish, state holds the choices.
    virtual bool RunTimingWizard(CQuarlintDoc& /*doc*/, TimingWizardState& /*state*/) { return false; }
    // Picks one of the logger's stored experiments. experiment holds their number N on entry and
    // the chosen experiment (1 to N) after OK. With N below 1 or above 99 there is nothing to
    // choose and the answer is false.
    virtual bool SelectExperiment(int& /*experiment*/) { return false; }
    // "Set Averaging": level holds the current level (0 to 15) on entry and the chosen one after OK.
    virtual bool ChooseAveraging(int& /*level*/) { return false; }
};

// Whether the sensor properties of a sensor number offer the "Set Zero" page.
[[nodiscard]] bool HasSetZeroPage(int sensorNumber);
