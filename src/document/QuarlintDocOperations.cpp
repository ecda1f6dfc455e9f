// The document's logger operations: each is recorded, the logger is asked for its status, and the
// operation runs once the status has arrived, so that it starts from the logger's current state and
// a logger that went away is searched for first. The operations that send a set-up and show the
// Setup sheet are dispatched here; the others follow with the runs.
#include "document/QuarlintDoc.h"

#include "logger/LoggerRequest.h"
#include "platform/PlatformHelpers.h"

namespace {

constexpr std::int16_t kOperationSendSetup = 2;
constexpr std::int16_t kOperationShowSetup = 12;
constexpr std::int16_t kOperationWorkbookSetup = 13;
constexpr std::int16_t kTriggerControlLevel = 4;
constexpr std::int16_t kStatusRepeatTicks = 10;
constexpr std::int16_t kGiveUpTicks = 20;

} // namespace

void CQuarlintDoc::StartLoggerOperation(std::int16_t operation) {
    const CRequestQueue& queue = m_session.GetRequestQueue();
    if (m_session.Run().m_busy != 0 && !queue.Requests().empty() &&
        queue.Requests().front().code == RequestCode::Download) {
        ShowWarning("The logger is busy. Please wait...", "Quarlint");
        return;
    }
    if (m_bRunning != 0) {
        SetStatusText("The Logger is running. \tYou should stop the Logger first.");
        return;
    }
    m_pendingOperation = operation;
    m_operationTicks = 0;
    m_bStatusAnswered = 0;
    if (m_session.IsConnected()) {
        m_bStatusRequested = 1;
        m_session.SendStatusRequest();
    } else {
        m_bStatusRequested = 0;
        m_session.StartDetection(*this);
    }
    m_bOperationPending = 1;
}

void CQuarlintDoc::OnLoggerTick() {
    ++m_operationTicks;
    if (m_bStatusAnswered == 0) {
        if (m_operationTicks < kStatusRepeatTicks && m_bStatusRequested != 0) {
            m_session.SendStatusRequest();
        } else if (m_operationTicks == kStatusRepeatTicks && m_bStatusRequested != 0) {
            m_session.StartDetection(*this);
        } else if (m_operationTicks > kGiveUpTicks) {
            m_bStatusRequested = 0;
            m_bOperationPending = 0;
        }
        return;
    }
    // Cleared before the dispatch: a question it asks runs a nested event loop in which this tick
    // comes again.
    m_bStatusAnswered = 0;
    m_bOperationPending = 0;
    switch (m_pendingOperation) {
    case kOperationSendSetup:
    case kOperationWorkbookSetup:
        if (m_bClearMemory != 0) {
            m_session.QueueClearMemory();
        }
        if (m_pendingOperation == kOperationSendSetup && m_setup.triggerType == kTriggerControlLevel) {
            for (std::size_t k = 0; k < m_controlLevels.size(); ++k) {
                if (m_controlLevels[k] >= 0 && m_setup.sensorNumbers[k] != 0) {
                    ExperimentSetup levelled = m_setup;
                    levelled.triggerLevel = static_cast<std::int16_t>(m_controlLevels[k]);
                    m_session.QueueSetup(levelled);
                }
            }
        } else {
            m_session.QueueSetup(m_setup);
        }
        m_session.StartRequestQueue();
        break;
    case kOperationShowSetup:
        ShowSetupSheet();
        break;
    default:
        break;
    }
}

void CQuarlintDoc::OnLoggerStatus(int refresh) {
    m_bStatusAnswered = 1;
    if (refresh == 0 || !m_pSetupSheet) {
        return;
    }
    SetupDialogBase& sheet = *m_pSetupSheet;
    if (sheet.HasWindow() && m_bSetupShown != 0) {
        const StatusInfo& status = m_session.GetStatus();
        sheet.OnLoggerStatus(status.m_rateCode, status.m_samples);
    }
}
