// The document's logger operations and run notices, as the menus, the timers and the link call
// them; the work is done by its two collaborators.
#include "document/QuarlintDoc.h"
#include "sensors/SensorDialogs.h"

#include "document/LoggerOperations.h"
#include "document/MainFrameBase.h"
#include "document/ManualXValuePrompt.h"
#include "document/QuarlintViewBase.h"
#include "document/RunLifecycle.h"
#include "platform/DebugOutput.h"
#include "platform/SuspendLock.h"
#include "platform/UsbBridgeService.h"
#include "settings/AppSettings.h"

// The number chooses the work: OnSetup passes 12 to have the Setup sheet shown, ApplySetup passes
// 2 to have its set-up sent.
void CQuarlintDoc::StartLoggerOperation(std::int16_t operation) {
    m_operations->StartLoggerOperation(operation);
}
void CQuarlintDoc::OnLoggerTick() {
    m_operations->OnLoggerTick();
}
void CQuarlintDoc::OnRunStop() {
    m_operations->OnRunStop();
}
void CQuarlintDoc::OnStop() {
    m_operations->OnStop();
}
void CQuarlintDoc::OnPreview() {
    m_operations->OnPreview();
}
void CQuarlintDoc::SendPreviewSetup(bool start) {
    m_operations->SendPreviewSetup(start);
}
void CQuarlintDoc::OnDownload() {
    m_operations->OnDownload();
}
void CQuarlintDoc::OnSelectiveDownload() {
    m_operations->OnSelectiveDownload();
}
void CQuarlintDoc::OnTimingWizard() {
    m_operations->OnTimingWizard();
}
void CQuarlintDoc::OnResetLogger() {
    m_operations->OnResetLogger();
}
void CQuarlintDoc::PollLiveValues() {
    m_operations->PollLiveValues();
}
void CQuarlintDoc::UpdateProgressWindow(std::int16_t action, std::int32_t value) {
    m_operations->UpdateProgressWindow(action, value);
}

bool CQuarlintDoc::SelectExperiment(int& experiment) {
    return SensorDialogs().SelectExperiment(experiment);
}

bool CQuarlintDoc::ChooseAveraging(int& level) {
    return SensorDialogs().ChooseAveraging(level);
}
void CQuarlintDoc::UpdateTimeUnitFromLogger() {
    m_operations->UpdateTimeUnitFromLogger();
}
// Goes straight to the frame in the services, past both collaborators; the frame is used
// unchecked, so it must be set before this runs.
void CQuarlintDoc::SetFileNameText(const std::string& text) {
    m_services.frame->SetFileNameText(text);
}

void CQuarlintDoc::OnRunStarted(std::uint8_t kind) {
    m_runs->OnRunStarted(kind);
}
void CQuarlintDoc::RefreshViewsIfDue() {
    m_runs->RefreshViewsIfDue();
}
void CQuarlintDoc::UpdateLiveChannels() {
    m_runs->UpdateLiveChannels();
}
void CQuarlintDoc::AskManualXValue() {
    m_runs->AskManualXValue();
}
void CQuarlintDoc::OnExperimentEnded() {
    m_runs->OnExperimentEnded();
}
void CQuarlintDoc::LockSuspend() {
    m_runs->LockSuspend();
}

void CQuarlintDoc::OnLoggerStatus(int refresh) {
    m_operations->OnLoggerStatus(refresh);
}
void CQuarlintDoc::OnSensorsIdentified() {
    m_operations->OnSensorsIdentified();
}
// A new rate can change the unit the times are in, so this ends in the same call as
// UpdateTimeUnitFromLogger above.
void CQuarlintDoc::OnLoggerRateChanged() {
    m_operations->UpdateTimeUnitFromLogger();
}
void CQuarlintDoc::SendLiveSetup(bool keepSensors) {
    m_operations->SendLiveSetup(keepSensors);
}
void CQuarlintDoc::SendSetupWithoutSensors() {
    m_operations->SendSetupWithoutSensors();
}
void CQuarlintDoc::ShowTimingWizard() {
    m_operations->ShowTimingWizard();
}
void CQuarlintDoc::SaveSetupToSettings() {
    CAppSettings& settings = *m_services.settings;
    // The copy is made before the save, so when writing fails the settings in memory still hold
    // the new set-up; the failure is only printed, and the caller is not told.
    settings.m_savedSetup = m_setup;
    if (const auto saved = settings.SaveSettings(); !saved) {
        DebugPrintf("Can't save the settings: %s\n", saved.error().c_str());
    }
}

void CQuarlintDoc::DrawBusyIcon() {
    if (m_pView != nullptr) {
        m_pView->DrawBusyIcon();
    }
}
void CQuarlintDoc::StartRunChecked() {
    m_operations->StartRunChecked();
}
// Judged by the view's mode, not by the flag the view keeps for its meters pane; false while there
// is no view.
bool CQuarlintDoc::AreMetersShown() const {
    return m_pView != nullptr && m_pView->GetViewMode() == kViewMeters;
}

std::uint64_t CQuarlintDoc::FreeMemory() const {
    return m_services.freeMemory();
}
ISuspendLock& CQuarlintDoc::SuspendLock() const {
    return *m_services.suspendLock;
}
CManualXValuePrompt& CQuarlintDoc::ManualXPrompt() const {
    return *m_services.manualXPrompt;
}
// Null for two reasons a caller need not tell apart: there is no view, or the view has no meters
// pane yet.
IMetersView* CQuarlintDoc::Meters() const {
    return m_pView != nullptr ? m_pView->m_pMeters : nullptr;
}

// The view's warning comes first: its Yes ends in OnStop and its No in SuspendLock().Cancel(),
// both through CloseSuspendWarning. Without a view nobody is asked, and only the check on the run
// below is left.
void CQuarlintDoc::OnSuspendRequested() {
    if (m_pView != nullptr) {
        m_pView->OnWndMsg(CQuarlintViewBase::kSuspendMessage, 1);
    }
    // When the lock cannot cancel the suspend, a No could not save the run, so it is stopped here
    // without waiting for the answer. With m_stopPresses nonzero OnStop is not called again.
    if (m_bRunning != 0 && !SuspendLock().CanCancel() && m_stopPresses == 0) {
        OnStop();
    }
}
