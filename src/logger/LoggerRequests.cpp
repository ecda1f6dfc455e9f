// The request queue's operations, the dispatch of each attempt to its sender, the senders of both
// dialects and the status query.
#include "logger/LoggerRequests.h"

#include "archive/TextEncoding.h"
#include "format/LoggerKind.h"
#include "logger/BuiltInFrames.h"
#include "logger/ExternalFrames.h"
#include "logger/LinkNotices.h"
#include "logger/LoggerSearch.h"
#include "logger/ResponseParser.h"
#include "logger/RunState.h"
#include "logger/SerialPort.h"
#include "logger/StatusInfo.h"
#include "sensors/SensorTypeTable.h"
#include "sensors/SensorsDefinitionFile.h"

// Takes the context over by move; the other methods reach the queue, status, run state and port
// through it.
CLoggerRequests::CLoggerRequests(RequestsContext context) : m_context(std::move(context)) {}

void CLoggerRequests::QueueRun() {
    m_context.queue.Append(MakeRequest(RequestCode::Run));
}

void CLoggerRequests::QueueRequest2() {
    m_context.queue.Append(MakeRequest(RequestCode::Request2));
}

// The set-up is turned into a request at once, with the sample count looked up for the present
// logger kind. Changing the set-up afterwards doesn't alter what is queued.
void CLoggerRequests::QueueSetup(const ExperimentSetup& setup) {
    m_context.queue.Append(MakeSetupRequest(setup, LoggerKindOf(m_context.model)));
}

void CLoggerRequests::QueueDownload() {
    // Only the full download clears this flag; the selective one queues its request without
    // touching it.
    m_context.run.m_selectiveArmed = 0;
    m_context.queue.Append(MakeRequest(RequestCode::Download));
}

void CLoggerRequests::QueueStop() {
    m_context.queue.Append(MakeRequest(RequestCode::Stop));
}

void CLoggerRequests::QueueClearMemory() {
    m_context.queue.Append(MakeRequest(RequestCode::ClearMemory));
}

void CLoggerRequests::QueueGetExperimentCount() {
    m_context.queue.Append(MakeRequest(RequestCode::GetExperimentCount));
}

void CLoggerRequests::QueueSelectiveDownload(std::uint8_t experimentNumber) {
    m_context.queue.Append(MakeSelectiveDownloadRequest(experimentNumber));
}

// The flag is reduced to the argument byte before queueing: 0 gives 0x80, and both 1 and 5 give
// 0x81.
void CLoggerRequests::QueueSetAutoDetect(int flag) {
    m_context.queue.Append(MakeSetAutoDetectRequest(flag));
}

void CLoggerRequests::QueueGetTimingParameters() {
    m_context.queue.Append(MakeRequest(RequestCode::GetTimingParameters));
}

void CLoggerRequests::QueueSetTimingParameters(const std::array<std::uint8_t, 4>& parameters) {
    m_context.queue.Append(MakeSetTimingParametersRequest(parameters));
}

void CLoggerRequests::QueueTimingRun() {
    // The counter goes to -1 as soon as the request is queued, ahead of its dispatch.
    m_context.run.m_frameCounter = -1;
    m_context.queue.Append(MakeRequest(RequestCode::TimingRun));
}

void CLoggerRequests::QueueGetLiveValues() {
    // Without channels there are no values to ask for, so the call leaves the queue as it was.
    if (m_context.status.m_channelCount != 0) {
        m_context.queue.Append(MakeRequest(RequestCode::GetLiveValues));
    }
}

void CLoggerRequests::QueueGetAveraging() {
    m_context.queue.Append(MakeRequest(RequestCode::GetAveraging));
}

void CLoggerRequests::QueueSetAveraging() {
    m_context.queue.Append(MakeRequest(RequestCode::SetAveraging));
}

void CLoggerRequests::QueueManualSample() {
    m_context.queue.Append(MakeRequest(RequestCode::ManualSample));
}

// Unlike QueueSetAutoDetect, this keeps the flag's low byte as it is: 5 stays 5, while 0x100
// becomes 0.
void CLoggerRequests::QueueSetBuiltInAutoDetect(int flag) {
    m_context.queue.Append(MakeSetBuiltInAutoDetectRequest(flag));
}

void CLoggerRequests::QueueUserSensorUpdates() {
    if (!IsConnected()) {
        return;
    }
    // The index is narrowed to a byte and is all that the request holds; name, unit and
    // coefficients are fetched by SendUserSensor at sending time.
    for (int i = 0; i < m_context.userSensors.GetCount(); ++i) {
        m_context.queue.Append(MakeUserSensorRequest(static_cast<std::uint8_t>(i)));
    }
}

// The Queue methods only append. The methods here that ask the host for a choice call this
// straight after queueing.
void CLoggerRequests::StartRequestQueue() {
    m_context.queue.Start();
}

void CLoggerRequests::ProcessRequestQueue() {
    m_context.queue.Tick(m_context.run.m_busy != 0, *this);
}

// Asked of the search each time instead of being kept here, so each sender checks the connection
// as it is at that moment.
bool CLoggerRequests::IsConnected() const {
    return m_context.search.IsConnected();
}

void CLoggerRequests::SelectExperimentToDownload() {
    if (!IsConnected() || m_context.status.m_loggerModel <= 6) {
        return;
    }
    // The host receives the count as the starting value. If it returns true with 3 in the
    // variable, experiment 3 is queued and the queue started.
    int experiment = m_context.status.m_experimentCount;
    if (m_context.notices.Host().SelectExperiment(experiment)) {
        QueueSelectiveDownload(static_cast<std::uint8_t>(experiment));
        StartRequestQueue();
    }
}

void CLoggerRequests::EditAveraging() {
    StatusInfo& status = m_context.status;
    if (!IsConnected() || status.m_loggerModel <= 6) {
        return;
    }
    int level = status.m_averaging;
    if (m_context.notices.Host().ChooseAveraging(level) && level != status.m_averaging) {
        // The new level travels through the status: the queued request holds only its code, and
        // DispatchRequest puts status.m_averaging into the context of each attempt.
        status.m_averaging = static_cast<std::uint8_t>(level);
        QueueSetAveraging();
        StartRequestQueue();
    }
}

// The flag is set only when the host reports success, so a failed start can be tried again and a
// second call while the timer is active does nothing.
void CLoggerRequests::StartStatusTimer() {
    if (m_statusTimerActive == 0 && m_context.notices.Host().StartStatusTimer()) {
        m_statusTimerActive = 1;
    }
}

// The host is asked to stop only a timer that was started through StartStatusTimer; repeated calls
// have no effect.
void CLoggerRequests::StopStatusTimer() {
    if (m_statusTimerActive != 0) {
        m_context.notices.Host().StopStatusTimer();
        m_statusTimerActive = 0;
    }
}

// Plans and performs one attempt at a request. The pending mark and the download preparation must
// be in place before RunSender, since the logger may answer once the frame is out. The queue is
// told afterwards whether to count the attempt as answered and whether to drop the request.
void CLoggerRequests::DispatchRequest(const LoggerRequest& request, std::uint8_t attempt) {
    const StatusInfo& status = m_context.status;
    const RequestContext context{
        .onHandheld = m_context.model.onHandheld,
        .builtInDialect = status.m_builtInDialect != 0,
        .loggerModel = status.m_loggerModel,
        .rateCode = status.m_rateCode,
        .averaging = status.m_averaging,
    };
    const RequestAttemptPlan plan = PlanRequestAttempt(request, attempt, context);
    if (plan.statusText) {
        m_context.notices.SetStatusText(*plan.statusText);
    }
    if (plan.setRunPending) {
        m_context.run.m_runPending = 1;
    }
    if (plan.prepareDownload) {
        m_context.prepareDownload();
    }
    RunSender(plan, request);
    // No frame from the logger is awaited in this case; the mark is set even if the sender failed,
    // because RunSender returns nothing.
    if (plan.replyAtOnce) {
        m_context.queue.MarkReplyReceived();
    }
    if (plan.sendOnce) {
        m_context.queue.DropAfterThisAttempt();
    }
}

void CLoggerRequests::ShowStatusText() {
    m_context.notices.ShowKeptStatusText();
}

// Only Run needs undoing: its pending mark would otherwise remain after the queue has given up on
// it.
void CLoggerRequests::OnRequestTimedOut(const LoggerRequest& current) {
    if (current.code == RequestCode::Run) {
        m_context.run.m_runPending = 0;
    }
}

// Maps the plan's sender to the method that builds or writes the frame. Each sender checks the
// connection itself, so a lost link makes the attempt send nothing.
void CLoggerRequests::RunSender(const RequestAttemptPlan& plan, const LoggerRequest& request) {
    switch (plan.sender) {
    case RequestSender::None:
        return;
    case RequestSender::FixedFrame:
        SendBytes(plan.frame);
        return;
    case RequestSender::ExternalSetup:
        SendSetup(request);
        return;
    case RequestSender::BuiltInSetup:
        SendBuiltInSetup(request);
        return;
    case RequestSender::ExternalStop:
        SendStop(plan.frame);
        return;
    case RequestSender::UserSensor:
        SendUserSensor(request.userSensorIndex);
        return;
    }
}

// When not connected, the port isn't touched and the result is false.
bool CLoggerRequests::SendBytes(std::span<const std::uint8_t> frame) {
    return IsConnected() && m_context.port.WriteFrame(frame);
}

// Written directly to the port, not through the queue, so it has no repeats or reply tracking of
// its own. The dialect in the status picks the frame.
void CLoggerRequests::SendStatusRequest() {
    SendBytes(m_context.status.m_builtInDialect != 0 ? BuiltInFrame(BuiltInCommand::Status)
                                                     : ExternalFrame(ExternalCommand::Identify));
}

bool CLoggerRequests::SendSetup(const LoggerRequest& request) {
    if (!IsConnected()) {
        return false;
    }
    const auto frame =
        ExternalSetupFrame(request, m_context.status.m_loggerModel, m_context.wallClock.LocalNow());
    // The manual x axis is cleared only after the frame has been written, and only for a non-zero
    // rate code.
    if (!frame || !SendBytes(*frame)) {
        return false;
    }
    if (request.rateCode != 0) {
        m_context.notices.Host().ClearManualXAxis();
    }
    return true;
}

bool CLoggerRequests::SendBuiltInSetup(const LoggerRequest& request) {
    if (!IsConnected()) {
        return false;
    }
    const StatusInfo& status = m_context.status;
    const BuiltInCorrection correction{
        .autoDetect = status.m_autoDetect != 0,
        .gain = status.m_builtInGain,
        .offset = status.m_builtInOffset,
    };
    const BuiltInSetupFrame frame =
        BuildBuiltInSetupFrame(request, m_context.sensorTypes.Types(), correction, BuiltInRateTable());
    // The table entry is copied only if the frame builder names a record; otherwise the earlier
    // rate stays current.
    if (frame.rateRecord) {
        m_currentRate = BuiltInRateTable()[*frame.rateRecord];
    }
    m_context.notices.Host().SaveSetupToSettings();
    const bool sent = SendBytes(frame.bytes);
    if (request.rateCode != 0) {
        m_context.notices.Host().ClearManualXAxis();
    }
    return sent;
}

// Goes the opposite way to SendBuiltInSetup: from the mode, count and reload values back to a
// table record. Both leave their result in m_currentRate. The matched index is used without a
// range check.
void CLoggerRequests::SelectRateRecord(std::uint8_t mode, std::uint16_t count, std::uint16_t reload) {
    m_currentRate = BuiltInRateTable()[MatchRateRecord(BuiltInRateTable(), mode, count, reload)];
}

bool CLoggerRequests::SendStop(std::span<const std::uint8_t> stopFrame) {
    if (!IsConnected()) {
        return false;
    }
    bool sent = false;
    for (int i = 0; i < kExternalStopRepeats; ++i) {
        // The send must come before the || so that it runs on each pass; a success followed by a
        // failure still leaves the result true.
        sent = SendBytes(stopFrame) || sent;
    }
    // Set even if no copy could be written, as long as the link was connected on entry.
    m_context.run.m_stopSent = 1;
    // The logger answers the stop with a fresh reply; whatever the parser was in the middle of is
    // over.
    m_context.parser.SetState(ParserState::ExternalHeader, 1);
    return sent;
}

// An index without an entry gives a null pointer and sends nothing. The texts are converted from
// UTF-8 to UTF-16 for the frame.
bool CLoggerRequests::SendUserSensor(std::uint8_t index) {
    const UserSensorDefinition* sensor = m_context.userSensors.GetEntry(index);
    if (!IsConnected() || sensor == nullptr) {
        return false;
    }
    return SendBytes(ExternalUserSensorFrame(index, Utf8ToUtf16(sensor->name), Utf8ToUtf16(sensor->unit),
                                             sensor->coefficients));
}
