/*
 * Carries out the document's logger commands, most of them in two steps. StartLoggerOperation
 * records the operation and asks for the logger's status, OnLoggerStatus marks the answer, and the
 * next OnLoggerTick dispatches the operation as requests on the link's queue. The live set-up and
 * several handheld commands skip the wait and queue their requests directly. The state lives in
 * the document, which has a single slot for the pending operation. While m_bRunRequested is set
 * the live values don't poll, so a start refused for low memory clears it again.
 */
#include "document/LoggerOperations.h"

#include "document/LoggerOperation.h"
#include "document/MainFrameBase.h"
#include "document/QuarlintDoc.h"
#include "document/QuarlintViewBase.h"
#include "files/ProjectFileSaver.h"
#include "format/SamplingRates.h"
#include "graph/GraphViewBase.h"
#include "platform/PlatformHelpers.h"
#include "sensors/SensorDialogs.h"
#include "sensors/SensorTypeTable.h"
#include "settings/AppSettings.h"
#include "views/MetersView.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr const char* kCaption = "Quarlint";
constexpr const char* kRunningText = "The Logger is running. \tYou should stop the Logger first.";
constexpr const char* kNotRespondingText = "Logger not responding.";
// The highest samples index IsSendableSetup accepts; the start of a preview sends it in place of
// the logger's own.
constexpr std::int16_t kContinuousSamplesIndex = 16;
constexpr std::int16_t kLiveSetupRate = 5;
constexpr std::int16_t kLiveSetupSamplesIndex = 5;
constexpr std::int16_t kControlLevelTrigger = 4;
// Timer 6's ticks: the status request is repeated up to the 9th, the search starts again at the 10th,
// and the operation is dropped after the 20th.
constexpr std::int16_t kLastRepeatTick = 9;
constexpr std::int16_t kSearchAgainTick = 10;
constexpr std::int16_t kDropAfterTick = 20;
// Timer 7 asks for live values at its first tick after a reset of the count, then every 7th.
constexpr std::int32_t kLivePollEvery = 7;

} // namespace

CLoggerOperations::CLoggerOperations(CQuarlintDoc& doc, const IClock& clock, CTimedSequence::WakeRequest wake)
    : m_doc(doc), m_clock(clock), m_wake(std::move(wake)) {}

// --- The pending operation ---------------------------------------------------------------------

void CLoggerOperations::StartLoggerOperation(std::int16_t operation) {
    CLoggerLink& link = m_doc.m_session;
    const CRequestQueue& queue = link.GetRequestQueue();
    // A download at the head of the busy queue refuses every new operation. The run mark is
    // cleared because callers set it before they come here, and left set it would keep
    // PollLiveValues silent.
    if (link.Run().m_busy != 0 && queue.IsActive() && queue.CurrentRequest().code == RequestCode::Download) {
        ShowWarning("The logger is busy. Please wait...", kCaption);
        m_doc.m_bRunRequested = 0;
        return;
    }
    if (m_doc.m_bRunning != 0) {
        m_doc.SetStatusText(kRunningText);
        return;
    }
    // There is one slot: an operation started while another still waits replaces it and begins a
    // new tick count.
    m_doc.m_pendingOperation = operation;
    m_doc.m_operationTicks = 0;
    // Forgets any earlier answer, so only a status that arrives from here on dispatches this
    // operation.
    m_doc.m_bStatusAnswered = 0;
    if (link.IsConnected()) {
        m_doc.m_bStatusRequested = 1;
        link.SendStatusRequest();
    } else {
        // With no connection the search runs in place of the request. The clear flag makes
        // OnLoggerTick skip both the repeats and the second search, so an unanswered operation
        // just counts on to its drop.
        m_doc.m_bStatusRequested = 0;
        link.StartDetection(m_doc);
    }
    m_doc.m_bOperationPending = 1;
}

void CLoggerOperations::OnLoggerTick() {
    CQuarlintDoc& doc = m_doc;
    ++doc.m_operationTicks;
    if (doc.m_bStatusAnswered == 0) {
        // With a request out and no answer, ticks 1 to 9 send it again, tick 10 starts the search,
        // ticks 11 to 20 only wait and tick 21 drops the operation, roughly ten seconds after it
        // began.
        if (doc.m_operationTicks <= kLastRepeatTick && doc.m_bStatusRequested != 0) {
            doc.m_session.SendStatusRequest();
        } else if (doc.m_operationTicks == kSearchAgainTick && doc.m_bStatusRequested != 0) {
            doc.m_session.StartDetection(doc);
        } else if (doc.m_operationTicks > kDropAfterTick) {
            doc.m_bStatusRequested = 0;
            doc.m_bOperationPending = 0;
            // The user learns that nothing happened, and the live values poll again.
            if (doc.m_bRunning == 0) {
                doc.m_bRunRequested = 0;
            }
            doc.SetStatusText(kNotRespondingText);
        }
        return;
    }
    doc.m_bStatusAnswered = 0;
    // Cleared before the dispatch: a message box it opens lets this timer tick again.
    doc.m_bOperationPending = 0;
    Dispatch(doc.m_pendingOperation);
}

void CLoggerOperations::Dispatch(std::int16_t operation) {
    CLoggerLink& link = m_doc.m_session;
    // The cases that break leave their requests to the shared queue start at the end. Those that
    // return start the queue themselves or hand over to the document, so a new case that queues a
    // request must break.
    switch (operation) {
    case kOperationRun:
        DispatchRun();
        return;
    case kOperationSendSetup:
        DispatchSetup();
        return;
    case kOperationDownload:
        link.QueueDownload();
        break;
    case kOperationSelectiveDownload:
        link.QueueGetExperimentCount();
        break;
    case kOperationClearMemory:
        link.QueueClearMemory();
        break;
    case kOperationRequest2:
        link.QueueRequest2();
        break;
    case kOperationSetupSheet:
        m_doc.ShowSetupSheet();
        return;
    case kOperationWorkbookSetup:
        // The clear request is queued ahead of the set-up. Unlike DispatchSetup, this case sends
        // the set-up once, whatever the control levels are.
        if (m_doc.m_bClearMemory != 0) {
            link.QueueClearMemory();
        }
        link.QueueSetup(m_doc.m_setup);
        break;
    case kOperationTimingParameters:
        link.QueueGetTimingParameters();
        break;
    case kOperationLiveValues:
        link.QueueGetLiveValues();
        break;
    case kOperationAveraging:
        link.QueueGetAveraging();
        break;
    case kOperationDefineSensors:
        m_doc.DefineSensors();
        return;
    default:
        // The other codes dispatch nothing.
        return;
    }
    link.StartRequestQueue();
}

void CLoggerOperations::DispatchRun() {
    CQuarlintDoc& doc = m_doc;
    CLoggerLink& link = doc.m_session;
    if (link.GetChannelCount() < 1) {
        ShowWarning("There are no sensors connected...", kCaption);
        doc.m_bRunRequested = 0;
        return;
    }
    const std::int16_t stored = link.GetStoredRateCode();
    // Data recorded at another rate can't stay beside the new run. Stored code 5 against a current
    // 7 leads to ClearData; a stored 7 or 255 keeps the data.
    if (stored != 255 && stored != link.GetRateCode()) {
        if (doc.m_bDataChanged != 0) {
            // The question comes only when there are unsaved changes. No goes on to the clear
            // without saving.
            const int answer = AskYesNoCancel(
                "Rate has changed. All data will be cleared. Do you want to save the existing data?");
            // A save that fails (or whose file dialog is cancelled) keeps the data, as Cancel does.
            const bool saved = answer == kAnswerYes && doc.ProjectFileSaver() != nullptr &&
                               doc.ProjectFileSaver()->SaveProjectFile(false);
            if (answer == kAnswerCancel || (answer == kAnswerYes && !saved)) {
                doc.m_bRunRequested = 0;
                return;
            }
            // Predict mode ends, with a redraw, before ClearData empties the document.
            if (CGraphViewBase* graph = doc.Graph(); graph != nullptr && graph->m_predictMode != 0) {
                graph->m_predictMode = 0;
                graph->m_predictErase = 0;
                graph->Redraw(RedrawReason::ModeChange);
            }
        }
        doc.ClearData(false);
    }
    doc.DeletePreviewRuns();
    if (CQuarlintViewBase* view = doc.GetView();
        view != nullptr && (view->GetViewMode() == kViewDataTree || view->GetViewMode() == kViewWorkbook)) {
        // A run started from the data tree or the workbook switches to the graph; the other view
        // modes, the meters among them, stay as they are.
        view->SetViewMode(kViewGraph);
    }
    link.QueueRun();
    link.StartRequestQueue();
}

void CLoggerOperations::QueueSetupWithLevels() {
    const ExperimentSetup& setup = m_doc.m_setup;
    CLoggerLink& link = m_doc.m_session;
    if (setup.triggerType != kControlLevelTrigger) {
        link.QueueSetup(setup);
        return;
    }
    // At the control-level trigger each input with a sensor and a level of 0 or more gets its own
    // copy of the set-up. Levels 10, -1, 0, 20 with sensors 3, 3, 0, 5 queue two set-ups, with
    // levels 10 and 20: the second input has a negative level and the third no sensor. If no input
    // qualifies, no set-up is queued.
    for (std::size_t k = 0; k < m_doc.m_controlLevels.size(); ++k) {
        if (m_doc.m_controlLevels[k] >= 0 && setup.sensorNumbers[k] != 0) {
            ExperimentSetup level = setup;
            level.triggerLevel = static_cast<std::int16_t>(m_doc.m_controlLevels[k]);
            link.QueueSetup(level);
        }
    }
}

void CLoggerOperations::DispatchSetup() {
    CLoggerLink& link = m_doc.m_session;
    // The queue order is the memory clear, then the set-up or set-ups, then the live values, and
    // it is started once when all are in.
    if (m_doc.m_bClearMemory != 0) {
        link.QueueClearMemory();
    }
    QueueSetupWithLevels();
    if (link.HasSetZeroRequest()) {
        link.QueueGetLiveValues();
    }
    link.StartRequestQueue();
}

// --- Run, Stop and the memory guard ---------------------------------------------------------------

bool CLoggerOperations::IsMemoryEnough() {
    DocumentGlobals& globals = m_doc.Globals();
    // The mark is tested first, so after one failure the calls keep refusing, even if memory has
    // been freed, for as long as lowMemory stays set.
    if (globals.lowMemory || m_doc.FreeMemory() < kLowMemoryBytes) {
        ShowWarning(kLowMemoryWarning, kCaption);
        globals.lowMemory = true;
        return false;
    }
    return true;
}

void CLoggerOperations::QueueRunOrSample() {
    CLoggerLink& link = m_doc.m_session;
    if (m_doc.ModelFlags().onHandheld) {
        link.QueueManualSample();
    } else {
        link.QueueRun();
    }
    link.StartRequestQueue();
}

void CLoggerOperations::PressStop() {
    ++m_doc.m_stopPresses;
    // The first press only queues a stop request. A later press, if the run is still on, finishes
    // it from this side. The count must be back at 0 when a new run begins, or its first press
    // would skip the request.
    if (m_doc.m_stopPresses == 1) {
        m_doc.m_session.QueueStop();
        m_doc.m_session.StartRequestQueue();
    } else if (m_doc.m_bRunning != 0) {
        m_doc.m_session.FinishRun();
        m_doc.SetStatusText("Stopping Logger !");
    }
}

void CLoggerOperations::OnRunStop() {
    CQuarlintDoc& doc = m_doc;
    CLoggerLink& link = doc.m_session;
    // Rate code 0 is the manual rate. Together with the run flag and the model it decides what the
    // press does: start a run, take a sample or stop.
    const bool manualRate = link.GetStatus().m_rateCode == 0;
    doc.m_bRunRequested = 1;
    if (doc.m_bRunning == 0) {
        if (!IsMemoryEnough()) {
            doc.m_bRunRequested = 0;
            return;
        }
        // Only the handheld at its manual rate goes past this point; every other start waits for
        // the logger's status first.
        if (!doc.ModelFlags().onHandheld || !manualRate) {
            StartLoggerOperation(kOperationRun);
            return;
        }
        // The built-in logger's first manual sample opens the run.
        link.Decoder().Status().m_sequence = -1;
        QueueRunOrSample();
        return;
    }
    if (!manualRate) {
        PressStop();
        return;
    }
    // At the manual rate each press takes one sample; it never stops the run.
    if (IsMemoryEnough()) {
        QueueRunOrSample();
    }
}

void CLoggerOperations::OnStop() {
    // Stops at the manual rate too, where OnRunStop would take another sample.
    PressStop();
}

void CLoggerOperations::StartRunChecked() {
    // Starts through the pending operation on every model and at every rate, without the direct
    // manual sample of OnRunStop.
    m_doc.m_bRunRequested = 1;
    if (!IsMemoryEnough()) {
        m_doc.m_bRunRequested = 0;
        return;
    }
    StartLoggerOperation(kOperationRun);
}

void CLoggerOperations::OnDownload() {
    // A download during a run is ignored without a message, and before the run mark is touched.
    if (m_doc.m_bRunning != 0) {
        return;
    }
    m_doc.m_bRunRequested = 1;
    if (!IsMemoryEnough()) {
        m_doc.m_bRunRequested = 0;
        return;
    }
    StartLoggerOperation(kOperationDownload);
}

void CLoggerOperations::OnSelectiveDownload() {
    m_doc.m_bRunRequested = 1;
    if (!IsMemoryEnough()) {
        m_doc.m_bRunRequested = 0;
        return;
    }
    StartLoggerOperation(kOperationSelectiveDownload);
}

// --- The set-up senders ---------------------------------------------------------------------------

ExperimentSetup CLoggerOperations::SetupFromStatus(std::int16_t samplesIndex) const {
    const StatusInfo& status = m_doc.m_session.GetStatus();
    // Starts from the document's set-up, so fields not assigned below, such as autoDetect, keep
    // the document's value while the rest follows the logger.
    ExperimentSetup setup = m_doc.m_setup;
    setup.inputCount = 8;
    setup.sensorNumbers = status.m_inputSensors;
    setup.rateCode = status.m_rateCode;
    setup.samplesIndex = samplesIndex;
    setup.triggerType = status.m_triggerType;
    setup.triggerLevel = static_cast<std::int16_t>(status.m_triggerLevel);
    setup.triggerSource = status.m_triggerSource;
    setup.powerSaving = status.m_powerSaving;
    return setup;
}

void CLoggerOperations::SendPreviewSetup(bool start) {
    CQuarlintDoc& doc = m_doc;
    const StatusInfo& status = doc.m_session.GetStatus();
    // The start remembers the index of the logger's present sample count before the preview
    // replaces it, and the call with start false sends that index back. The end therefore relies
    // on an earlier start.
    if (start) {
        doc.m_savedSamplesIndex =
            SampleIndexByCount(status.m_samples, status.m_loggerModel, doc.GetLoggerKind());
    }
    // The set-up is stored in the document because DispatchSetup reads it from there when the
    // status has arrived.
    doc.m_setup =
        SetupFromStatus(start ? kContinuousSamplesIndex : static_cast<std::int16_t>(doc.m_savedSamplesIndex));
    StartLoggerOperation(kOperationSendSetup);
}

void CLoggerOperations::OnPreview() {
    m_doc.m_bPreview = 1;
    // The handheld previews with a single live-values request and keeps its set-up, so there is no
    // samples index to remember.
    if (m_doc.ModelFlags().onHandheld) {
        m_doc.m_session.QueueGetLiveValues();
        m_doc.m_session.StartRequestQueue();
        return;
    }
    SendPreviewSetup(true);
}

void CLoggerOperations::SendSetupWithoutSensors() {
    ExperimentSetup setup = SetupFromStatus(kLiveSetupSamplesIndex);
    // Zero means no sensor, so all eight inputs are sent as empty while the rate and trigger stay
    // the logger's.
    setup.sensorNumbers = {};
    m_doc.m_setup = setup;
    StartLoggerOperation(kOperationSendSetup);
}

void CLoggerOperations::SendLiveSetup(bool keepSensors) {
    CQuarlintDoc& doc = m_doc;
    // The user's set-up that waits for the logger's status stays the one its dispatch sends; the
    // live set-up goes out on its own before it.
    ExperimentSetup pendingSetup;
    const bool setupPending = doc.m_bOperationPending != 0 && doc.m_pendingOperation == kOperationSendSetup;
    // With no set-up waiting, the reference is the document's own set-up, and the assignments
    // below overwrite it.
    ExperimentSetup& setup = setupPending ? pendingSetup : doc.m_setup;
    if (setupPending) {
        pendingSetup.powerSaving = doc.m_setup.powerSaving;
    }
    setup.inputCount = 8;
    setup.sensorNumbers =
        keepSensors ? doc.m_session.GetStatus().m_inputSensors : std::array<std::uint8_t, 8>{};
    setup.rateCode = kLiveSetupRate;
    setup.samplesIndex = kLiveSetupSamplesIndex;
    setup.triggerType = 0;
    setup.triggerLevel = 0;
    setup.triggerSource = 0;
    setup.autoDetect = 1;
    // The logger gets power saving off, but only in this copy; the stored set-up keeps its own
    // value.
    ExperimentSetup sent = setup;
    sent.powerSaving = 0;
    // Goes straight to the queue and leaves the pending slot alone, so an operation waiting for
    // its status isn't lost.
    doc.m_session.QueueSetup(sent);
    doc.m_session.StartRequestQueue();
}

// --- What the link reports ------------------------------------------------------------------------

void CLoggerOperations::OnLoggerStatus(int refresh) {
    CQuarlintDoc& doc = m_doc;
    // Marked for every status, even one that asks for no refresh, because OnLoggerTick waits for
    // this flag alone.
    doc.m_bStatusAnswered = 1;
    if (refresh == 0) {
        return;
    }
    const StatusInfo& status = doc.m_session.GetStatus();
    DocumentGlobals& globals = doc.Globals();
    if (status.m_loggerModel != globals.lastLoggerModel) {
        // The link has rebuilt its tables for the new model with this status.
        globals.lastLoggerModel = status.m_loggerModel;
        UpdateTimeUnitFromLogger();
    }
    if (SetupDialogBase* sheet = doc.m_pSetupSheet.get();
        sheet != nullptr && sheet->HasWindow() && doc.m_bSetupShown != 0) {
        sheet->OnLoggerStatus(status.m_rateCode, status.m_samples);
    }
}

void CLoggerOperations::OnSensorsIdentified() {
    CQuarlintDoc& doc = m_doc;
    const CLoggerLink& link = doc.m_session;
    const StatusInfo& status = link.GetStatus();
    const int inputs = status.InputsInUse();
    // Each input in use takes the unit prefix of its sensor's first quantity; the lines of the
    // inputs beyond keep the prefix they had.
    for (int i = 0; i < inputs; ++i) {
        doc.m_channelLines[static_cast<std::size_t>(i)].m_displayPrefix =
            link.GetSensorTypes()
                .GetQuantity(status.m_inputSensors[static_cast<std::size_t>(i)], 0)
                .unitPrefix;
    }
    CQuarlintViewBase* view = doc.GetView();
    // Idle meters are rebuilt for the new sensors and their old data sets dropped. In the other
    // cases the meter list is emptied instead.
    if (view != nullptr && view->GetViewMode() == kViewMeters && doc.m_bRunning == 0) {
        doc.FillPlotLists(true);
        // Zero makes the next PollLiveValues ask at once instead of finishing its count.
        doc.m_livePollTicks = 0;
        if (IMetersView* meters = doc.Meters()) {
            meters->ClearDataSets();
        }
    } else if (view != nullptr) {
        view->m_meterPlotList.Clear();
    }
    UpdateTimeUnitFromLogger();
}

void CLoggerOperations::UpdateTimeUnitFromLogger() {
    const StatusInfo& status = m_doc.m_session.GetStatus();
    // The time unit follows from the rate code, the inputs used and the logger kind together, so a
    // change in one of them calls for this method again.
    m_doc.m_xLine.m_displayPrefix = static_cast<std::int16_t>(
        GetRateDescriptor(status.m_rateCode, status.m_inputsUsed, m_doc.GetLoggerKind()).timeUnit);
    if (CGraphViewBase* graph = m_doc.Graph()) {
        graph->UpdateXAxisTitle();
    }
}

void CLoggerOperations::UpdateProgressWindow(std::int16_t action, std::int32_t value) {
    CQuarlintDoc& doc = m_doc;
    DocumentGlobals& globals = doc.Globals();
    // Action 5 opens the window with value as its total, 3 moves the progress to value and 1
    // closes it. Each checks whether the window exists: a second 5 keeps the first total, and 3 or
    // 1 without a window does nothing.
    switch (action) {
    case 5:
        if (!globals.progressDialog) {
            globals.progressDialog = doc.SensorDialogs().MakeProgressWindow();
            globals.progressDialog->SetCancelFlag(doc.m_session.DownloadCancelFlag());
            globals.progressDialog->SetTotal(value);
            // The menu bar and the commands stay off while the window is open; action 1 turns them
            // on again, so an open must be followed by a close.
            doc.EnableMenuBar(false);
            doc.m_bCommandsEnabled = 0;
            doc.m_bProgressOpen = 1;
        }
        return;
    case 3:
        if (globals.progressDialog) {
            globals.progressDialog->SetProgress(value);
        }
        return;
    case 1:
        if (globals.progressDialog) {
            globals.progressDialog.reset();
            doc.EnableMenuBar(true);
            doc.m_bCommandsEnabled = 1;
            doc.m_bProgressOpen = 0;
        }
        return;
    default:
        return;
    }
}

// --- Live values, the timing wizard ---------------------------------------------------------------

void CLoggerOperations::PollLiveValues() {
    CQuarlintDoc& doc = m_doc;
    const CQuarlintViewBase* view = doc.GetView();
    // Polls only for connected, idle meters. The return leaves the tick count as it was, so the
    // count resumes from there.
    if (doc.m_bRunRequested != 0 || doc.m_bRunning != 0 || view == nullptr ||
        view->GetViewMode() != kViewMeters || !doc.m_session.IsConnected() || doc.IsUsbComServiceActive()) {
        return;
    }
    // From 0 the first tick asks and sets the count to 1, the next six raise it to 7, and the tick
    // after those asks again.
    if (doc.m_livePollTicks >= 1 && doc.m_livePollTicks < kLivePollEvery) {
        ++doc.m_livePollTicks;
        return;
    }
    doc.m_livePollTicks = 1;
    if (doc.ModelFlags().onHandheld) {
        doc.m_session.QueueGetLiveValues();
        doc.m_session.StartRequestQueue();
    } else {
        StartLoggerOperation(kOperationLiveValues);
    }
}

void CLoggerOperations::OnTimingWizard() {
    // The wizard takes its width and distance from the status. The handheld opens it with what the
    // status holds; other models ask the logger for its timing parameters first.
    if (m_doc.ModelFlags().onHandheld) {
        ShowTimingWizard();
    } else {
        StartLoggerOperation(kOperationTimingParameters);
    }
}

void CLoggerOperations::ShowTimingWizard() {
    CQuarlintDoc& doc = m_doc;
    CLoggerLink& link = doc.m_session;
    CAppSettings& settings = doc.Settings();
    const StatusInfo& status = link.GetStatus();
    TimingWizardState state;
    state.loggerMode = 1;
    // The setting packs both choices into one number, the method in the tens and the measurement
    // in the units: 23 is method 2, measurement 3.
    state.method = settings.m_timerWizardChoice / 10;
    state.measurement = settings.m_timerWizardChoice % 10;
    state.width = status.m_timingParams[2];
    state.distance = status.m_timingParams[3];
    if (!doc.SensorDialogs().RunTimingWizard(doc, state)) {
        return;
    }
    // The logger keeps each parameter in one byte.
    const auto byte = [](double value) {
        // Rounds, then limits to 0 to 255: 12.6 becomes 13, 300 becomes 255, and an infinite or
        // NaN value becomes 0, since lround has no defined result for those.
        return static_cast<std::uint8_t>(
            std::clamp(std::isfinite(value) ? std::lround(value) : 0L, 0L, 255L));
    };
    // One digit each keeps the packed number at 99 or less, so it fits its byte and splits back
    // into the same two choices.
    const int method = std::clamp(state.method, 0, 9);
    const int measurement = std::clamp(state.measurement, 0, 9);
    settings.m_timerWizardChoice = static_cast<std::uint8_t>(method * 10 + measurement);
    const bool onHandheld = doc.ModelFlags().onHandheld;
    // Width and distance take positions 2 and 3, where they were read above. The handheld's method
    // is sent one higher: method 2 with measurement 3 begins 23, 3 there and 23, 2 elsewhere.
    const std::array<std::uint8_t, 4> record{settings.m_timerWizardChoice,
                                             static_cast<std::uint8_t>(method + (onHandheld ? 1 : 0)),
                                             byte(state.width), byte(state.distance)};
    if (onHandheld) {
        // The handheld's wizard opens from this status without asking the logger, so the new
        // values are stored here for the next opening.
        link.Decoder().Status().m_timingParams = record;
    }
    link.QueueSetTimingParameters(record);
    if (!onHandheld) {
        // Queued behind the parameters, so the timing run starts after they have been sent.
        link.QueueTimingRun();
    }
    link.StartRequestQueue();
}

// --- Reset and exit -------------------------------------------------------------------------------

void CLoggerOperations::OnResetLogger() {
    CQuarlintDoc& doc = m_doc;
    // A run is closed on the document's side first, progress window included, so the menu and
    // commands are enabled again before the reset.
    if (doc.m_bRunning != 0) {
        UpdateProgressWindow(1, 0);
        doc.OnExperimentEnded();
    }
    doc.Globals().closeAllowed = true;
    doc.SetStatusText("Reset...");
    // This only asks for the reset; the link works on it in the ResetTick calls of its timer.
    doc.m_session.RequestReset();
}

bool CLoggerOperations::IsSendableSetup(const ExperimentSetup& setup) {
    // Both bounds count as inside: samples index 16 passes and 17 is refused. All eight sensor
    // numbers are tested, also those past inputCount.
    const auto within = [](int value, int low, int high) { return value >= low && value <= high; };
    return within(setup.inputCount, 0, 8) &&
           std::ranges::all_of(setup.sensorNumbers,
                               [](std::uint8_t sensor) { return sensor < CSensorTypeTable::kTypeCount; }) &&
           within(setup.rateCode, 0, 15) && within(setup.samplesIndex, 0, kContinuousSamplesIndex) &&
           within(setup.triggerType, 0, kControlLevelTrigger) && within(setup.triggerSource, 0, 7);
}
