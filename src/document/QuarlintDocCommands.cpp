// The Files, Logger and view commands that do more than start one operation, and the state their
// enable rules read.
#include "document/QuarlintDoc.h"

#include "document/LoggerOperation.h"
#include "document/QuarlintViewBase.h"
#include "graph/GraphViewBase.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"
#include "sensors/SensorDialogs.h"
#include "sensors/SensorTypeTable.h"
#include "settings/AppSettings.h"

#include <algorithm>
#include <array>

// Builds a fresh snapshot at each call. Without a view, viewMode and videoShown keep the defaults
// of CommandContext, and without a graph graphHasPlots is false.
CommandContext CQuarlintDoc::GetCommandContext() const {
    CommandContext context;
    context.commandsEnabled = m_bCommandsEnabled != 0;
    context.running = m_bRunning != 0;
    context.dataChanged = m_bDataChanged != 0;
    context.bridgeActive = IsUsbComServiceActive();
    context.builtInLogger = m_services.model.onHandheld;
    const CGraphViewBase* graph = Graph();
    context.graphHasPlots = graph != nullptr && graph->GetPlotCount() > 0;
    if (m_pView != nullptr) {
        context.viewMode = m_pView->GetViewMode();
        context.videoShown = m_pView->IsVideoShown();
    }
    return context;
}

void CQuarlintDoc::OnViewMode(std::int32_t mode) {
    if (m_pView != nullptr) {
        m_pView->SetViewMode(mode);
    }
}

void CQuarlintDoc::OnSplitPanes() {
    if (m_pView != nullptr) {
        // The pane state asked for is the opposite of the current one, so the same command shows
        // and hides the video.
        m_pView->SplitPanes(!m_pView->IsVideoShown());
    }
}

void CQuarlintDoc::OnClearAll() {
    // When the clear is refused, because the Logger runs or the save question was cancelled, the
    // project keeps its name.
    if (ClearData(true)) {
        m_fileName.clear();
    }
}

void CQuarlintDoc::OnPreferencesAccepted() {
    CSensorTypeTable& types = m_session.GetSensorTypes();
    // The table is rebuilt from the preferences first; the resolution texts, the sorted names and
    // the refresh that follow are all based on it.
    types.BuildSensorTypeTable(SensorTablePreferencesFrom(Settings()));
    types.SetResolutionTexts(m_session.GetStatus().m_twelveBit);
    m_session.SortSensorNames();
    OnSensorsIdentified();
}

// Sensor 33 depends on the counter setting: 33 with counterSensor 2 gives true, 33 with 1 gives
// false. Sensor 20 is in the list, so it gives false whatever the counter is.
bool CQuarlintDoc::IsCalibratableSensor(int sensor, std::int16_t counterSensor) {
    constexpr std::array kNeverCalibrated{15, 18, 19, 20, 22, 25, 29, 32, 36};
    constexpr std::int16_t kVolumeCounter = 2;
    if (std::find(kNeverCalibrated.begin(), kNeverCalibrated.end(), sensor) != kNeverCalibrated.end()) {
        return false;
    }
    return sensor != 33 || counterSensor == kVolumeCounter;
}

void CQuarlintDoc::OnCalibrateSensors() {
    int sensor = 0;
    if (!SensorDialogs().ChooseSensor(*this, sensor)) {
        return;
    }
    if (!IsCalibratableSensor(sensor, Settings().m_counterSensor)) {
        ShowWarning("This sensor cannot be calibrated.", "Quarlint");
        return;
    }
    // The link keeps no distance-mode flag yet: the distance sensor is calibrated in its own entry.
    SensorDialogs().Calibrate(*this, sensor, 0, m_session.GetCalibration());
}

void CQuarlintDoc::OnDefineNewSensors() {
    StartLoggerOperation(kOperationDefineSensors);
}

void CQuarlintDoc::DefineSensors() {
    CSensorsDefinitionFile& userSensors = m_session.GetUserSensors();
    if (!SensorDialogs().DefineSensors(userSensors)) {
        return;
    }
    m_session.RefreshSensorTables();
    // On the handheld model no updates are queued; other models get the new definitions through
    // the request queue.
    if (!m_services.model.onHandheld) {
        m_session.QueueUserSensorUpdates();
        m_session.StartRequestQueue();
    }
    m_session.SortSensorNames();
    // Saving comes last and a failure only warns: the new definitions stay in use in the session.
    if (const Status saved = userSensors.SaveUserSensors(); !saved) {
        DebugPrintf("Can't save the defined sensors: %s\n", saved.error().c_str());
        ShowWarning("Cannot save file", "Quarlint");
    }
}

void CQuarlintDoc::OnAveraging() {
    StartLoggerOperation(kOperationAveraging);
}

void CQuarlintDoc::OnDo2CalibrationInfo() {
    SensorDialogs().ShowDissolvedOxygenTable();
}
