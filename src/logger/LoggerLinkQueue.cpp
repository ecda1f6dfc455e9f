// The request queue of the link: the queueing operations, timer 3's tick, the dispatch of each
// attempt to its sender, the senders of both dialects and the set-up echo.
#include "logger/BuiltInFrames.h"
#include "logger/ExternalFrames.h"
#include "logger/LinkGuard.h"
#include "logger/LoggerLink.h"
#include "logger/SetupEcho.h"

#include "archive/TextEncoding.h"
#include "format/SamplingRates.h"
#include "platform/PlatformHelpers.h"

// Like the other Queue methods without arguments, this appends a bare code; whatever else the
// frame needs is read from the link when the attempt is dispatched.
void CLoggerLink::QueueRun() {
    m_queue.Append(MakeRequest(RequestCode::Run));
}

void CLoggerLink::QueueRequest2() {
    m_queue.Append(MakeRequest(RequestCode::Request2));
}

// The logger kind is read now, not at sending time, so the request keeps the sample count that
// fits the kind current when it was queued.
void CLoggerLink::QueueSetup(const ExperimentSetup& setup) {
    m_queue.Append(MakeSetupRequest(setup, CurrentLoggerKind()));
}

void CLoggerLink::QueueDownload() {
    // Cleared while queueing, before the request is sent; QueueSelectiveDownload leaves this flag
    // alone.
    m_selectiveArmed = 0;
    m_queue.Append(MakeRequest(RequestCode::Download));
}

void CLoggerLink::QueueStop() {
    m_queue.Append(MakeRequest(RequestCode::Stop));
}

void CLoggerLink::QueueClearMemory() {
    m_queue.Append(MakeRequest(RequestCode::ClearMemory));
}

void CLoggerLink::QueueGetExperimentCount() {
    m_queue.Append(MakeRequest(RequestCode::GetExperimentCount));
}

void CLoggerLink::QueueSelectiveDownload(std::uint8_t experimentNumber) {
    m_queue.Append(MakeSelectiveDownloadRequest(experimentNumber));
}

void CLoggerLink::QueueSetAutoDetect(int flag) {
    m_queue.Append(MakeSetAutoDetectRequest(flag));
}

void CLoggerLink::QueueGetTimingParameters() {
    m_queue.Append(MakeRequest(RequestCode::GetTimingParameters));
}

void CLoggerLink::QueueSetTimingParameters(const std::array<std::uint8_t, 4>& parameters) {
    m_queue.Append(MakeSetTimingParametersRequest(parameters));
}

void CLoggerLink::QueueTimingRun() {
    // Reset when the request is queued, not when its frame goes out.
    m_frameCounter = -1;
    m_queue.Append(MakeRequest(RequestCode::TimingRun));
}

// With a channel count of 0 nothing is queued, and the caller gets no sign of it.
void CLoggerLink::QueueGetLiveValues() {
    if (GetChannelCount() != 0) {
        m_queue.Append(MakeRequest(RequestCode::GetLiveValues));
    }
}

void CLoggerLink::QueueGetAveraging() {
    m_queue.Append(MakeRequest(RequestCode::GetAveraging));
}

void CLoggerLink::QueueSetAveraging() {
    m_queue.Append(MakeRequest(RequestCode::SetAveraging));
}

void CLoggerLink::QueueManualSample() {
    m_queue.Append(MakeRequest(RequestCode::ManualSample));
}

void CLoggerLink::QueueSetBuiltInAutoDetect(int flag) {
    m_queue.Append(MakeSetBuiltInAutoDetectRequest(flag));
}

// Queues one request per user sensor. A request carries only the index, and SendUserSensor looks
// the definition up when the attempt is sent, not here.
void CLoggerLink::QueueUserSensorUpdates() {
    if (m_connected == 0) {
        return;
    }
    for (int i = 0; i < m_userSensors.GetCount(); ++i) {
        m_queue.Append(MakeUserSensorRequest(static_cast<std::uint8_t>(i)));
    }
}

void CLoggerLink::StartRequestQueue() {
    m_queue.Start();
}

// Passes this object to the queue's tick as its handler, so that the queue can reach
// DispatchRequest, ShowStatusText and OnRequestTimedOut, and tells it whether the link is busy.
void CLoggerLink::ProcessRequestQueue() {
    RunLinkOperation("Logger request queue", [&] { m_queue.Tick(m_busy != 0, *this); });
}

RequestCode CLoggerLink::CurrentRequestCode() const {
    return m_queue.CurrentRequest().code;
}

int CLoggerLink::CurrentRequestFlag() const {
    return m_queue.CurrentRequest().autoDetectFlag;
}

// Works only when connected to a logger of model 7 or above. The host is handed the experiment
// count, and the number held in the variable once it returns true is queued.
void CLoggerLink::SelectExperimentToDownload() {
    if (m_connected == 0 || GetLoggerModel() <= 6) {
        return;
    }
    int experiment = m_experimentCount;
    if (Host().SelectExperiment(experiment)) {
        QueueSelectiveDownload(static_cast<std::uint8_t>(experiment));
        StartRequestQueue();
    }
}

void CLoggerLink::EditAveraging() {
    if (m_connected == 0 || GetLoggerModel() <= 6) {
        return;
    }
    int level = m_averaging;
    // Choosing 3 when the level is already 3 queues nothing, and neither does a false answer from
    // the host.
    if (Host().ChooseAveraging(level) && level != m_averaging) {
        // Must be set before the request is dispatched: SetAveraging carries no level of its own,
        // and DispatchRequest reads m_averaging for each attempt.
        m_averaging = static_cast<std::uint8_t>(level);
        QueueSetAveraging();
        StartRequestQueue();
    }
}

// An echo that doesn't match the current request and the status is ignored and doesn't count as a
// reply. In preview the run is started from here only after the set-up is confirmed.
void CLoggerLink::OnSetupEcho() {
    if (!SetupEchoConfirms(m_queue.CurrentRequest(), m_status)) {
        return;
    }
    MarkReply();
    if (Host().IsPreview()) {
        Host().StartRunChecked();
    }
}

// Carries out one attempt. The context is gathered anew each time, so a repeat follows the
// dialect, model, rate and averaging known by then. PlanRequestAttempt decides and the lines after
// it act: state changes come before the sender, the queue's bookkeeping after it.
void CLoggerLink::DispatchRequest(const LoggerRequest& request, std::uint8_t attempt) {
    const RequestContext context{
        .onHandheld = IsOnHandheld(),
        .builtInDialect = m_status.m_builtInDialect != 0,
        .loggerModel = m_status.m_loggerModel,
        .rateCode = m_status.m_rateCode,
        .averaging = m_averaging,
    };
    const RequestAttemptPlan plan = PlanRequestAttempt(request, attempt, context);
    if (plan.statusText) {
        m_statusText = *plan.statusText;
    }
    if (plan.setRunPending) {
        m_runPending = 1;
    }
    if (plan.prepareDownload) {
        PrepareDownload();
    }
    RunSender(plan, request);
    if (plan.replyAtOnce) {
        MarkReply();
    }
    if (plan.sendOnce) {
        m_queue.DropAfterThisAttempt();
    }
}

// DispatchRequest only stores the text; it reaches the window when this is called.
void CLoggerLink::ShowStatusText() {
    Host().SetStatusText(m_statusText);
}

// Takes back the pending mark that a dispatch may have set, so that it doesn't outlive a Run
// request that got no answer.
void CLoggerLink::OnRequestTimedOut(const LoggerRequest& current) {
    if (current.code == RequestCode::Run) {
        m_runPending = 0;
    }
}

// The senders' results are dropped here, so a frame that couldn't be written isn't reported to the
// queue. Only FixedFrame and ExternalStop use the frame in the plan; the other senders build
// theirs from the request.
void CLoggerLink::RunSender(const RequestAttemptPlan& plan, const LoggerRequest& request) {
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

bool CLoggerLink::SendBytes(std::span<const std::uint8_t> frame) {
    return m_connected != 0 && WriteFrame(frame);
}

void CLoggerLink::SendStatusRequest() {
    SendBytes(m_status.m_builtInDialect != 0 ? BuiltInFrame(BuiltInCommand::Status)
                                             : ExternalFrame(ExternalCommand::Identify));
}

bool CLoggerLink::SendSetup(const LoggerRequest& request) {
    if (m_connected == 0) {
        return false;
    }
    // The local time is taken at each attempt, so a repeated set-up carries a fresh one. An empty
    // result means that no frame could be built, and nothing is sent.
    const auto frame = ExternalSetupFrame(request, m_status.m_loggerModel, m_wallClock->LocalNow());
    if (!frame || !SendBytes(*frame)) {
        return false;
    }
    if (request.rateCode != 0) {
        Host().ClearManualXAxis();
    }
    return true;
}

bool CLoggerLink::SendBuiltInSetup(const LoggerRequest& request) {
    if (m_connected == 0) {
        return false;
    }
    const BuiltInCorrection correction{
        .autoDetect = m_status.m_autoDetect != 0,
        .gain = m_status.m_builtInGain,
        .offset = m_status.m_builtInOffset,
    };
    const BuiltInSetupFrame frame =
        BuildBuiltInSetupFrame(request, m_sensorTypes.Types(), correction, BuiltInRateTable());
    // The rate record, the saved settings and the axis reset don't depend on whether the frame is
    // then written; only the return value tells that.
    if (frame.rateRecord) {
        m_currentRate = BuiltInRateTable()[*frame.rateRecord];
    }
    Host().SaveSetupToSettings();
    const bool sent = SendBytes(frame.bytes);
    if (request.rateCode != 0) {
        Host().ClearManualXAxis();
    }
    return sent;
}

void CLoggerLink::SelectRateRecord(std::uint8_t mode, std::uint16_t count, std::uint16_t reload) {
    m_currentRate = BuiltInRateTable()[MatchRateRecord(BuiltInRateTable(), mode, count, reload)];
}

bool CLoggerLink::SendStop(std::span<const std::uint8_t> stopFrame) {
    if (m_connected == 0) {
        return false;
    }
    bool sent = false;
    for (int i = 0; i < kExternalStopRepeats; ++i) {
        // SendBytes stands first so that every repeat is sent. With the operands swapped, the loop
        // would write nothing more after the first success. The result is true if at least one
        // copy went out.
        sent = SendBytes(stopFrame) || sent;
    }
    m_stopSent = 1;
    // The logger answers the stop with a fresh reply; whatever the parser was in the middle of is
    // over.
    SetParser(kExternalStart, 1);
    return sent;
}

bool CLoggerLink::SendUserSensor(std::uint8_t index) {
    const UserSensorDefinition* sensor = m_userSensors.GetEntry(index);
    if (m_connected == 0 || sensor == nullptr) {
        return false;
    }
    return SendBytes(ExternalUserSensorFrame(index, Utf8ToUtf16(sensor->name), Utf8ToUtf16(sensor->unit),
                                             sensor->coefficients));
}
