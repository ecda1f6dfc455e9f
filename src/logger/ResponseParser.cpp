// The parser's loop and the external dialect: header, status byte and body, the reply kinds, the
// echo table and what follows a status.
#include "logger/ResponseParser.h"

#include "format/LoggerKind.h"
#include "format/SamplingRates.h"
#include "logger/ExternalFrames.h"
#include "logger/LinkGuard.h"
#include "logger/LinkNotices.h"
#include "logger/LoggerRequest.h"
#include "logger/RequestQueue.h"
#include "logger/RunRecorder.h"
#include "logger/RunState.h"
#include "logger/StatusInfo.h"
#include "platform/PlatformHelpers.h"

#include <algorithm>

namespace {

constexpr int kTextBlockBytes = 700;

// Where the echoed command sits in a short and in a long status body.
constexpr int kShortEchoOffset = 11;
constexpr int kLongEchoOffset = 15;

// Reply kinds: the low nibble of the status byte.
constexpr std::uint8_t kKindSampleData = 0;
constexpr std::uint8_t kKindDownloadBlock = 1;
constexpr std::uint8_t kKindAnswered = 2;
constexpr std::uint8_t kKindRunEnded = 3;
constexpr std::uint8_t kKindRunStoppedDataKept = 4;
constexpr std::uint8_t kKindTextBlock = 5;
constexpr std::uint8_t kKindLiveValues = 6;
constexpr std::uint8_t kKindExperimentCount = 7;
constexpr std::uint8_t kKindTimingOrAutoDetect = 8;
constexpr std::uint8_t kKindTimingResultOrAnswered = 9;
constexpr std::uint8_t kKindAnsweredToo = 10;
constexpr std::uint8_t kKindAveraging = 12;

// Resets the parser's re-entry guard however the parser is left.
class CParsingGuard {
public:
    explicit CParsingGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    ~CParsingGuard() { m_flag = false; }
    CParsingGuard(const CParsingGuard&) = delete;
    CParsingGuard& operator=(const CParsingGuard&) = delete;

private:
    bool& m_flag;
};

} // namespace

CResponseParser::CResponseParser(CReceiveRing& ring, const ParserContext& context, IParserEvents& events)
    : m_ring(ring), m_status(context.status), m_run(context.run), m_queue(context.queue),
      m_notices(context.notices), m_clock(context.clock), m_wallClock(context.wallClock),
      m_model(context.model), m_events(&events) {}

void CResponseParser::Restart(bool builtIn) {
    m_frameLength = 0;
    m_lastFrameSum = 0;
    m_pausedUntilMs = 0;
    SetState(builtIn ? ParserState::BuiltInHeader : ParserState::ExternalHeader, 1);
}

void CResponseParser::SetState(ParserState state, int expectedBytes) {
    m_state = state;
    m_expectedBytes = static_cast<std::int16_t>(expectedBytes);
}

void CResponseParser::ReturnToStart() {
    SetState(IsBuiltInState(m_state) ? ParserState::BuiltInHeader : ParserState::ExternalHeader, 1);
}

void CResponseParser::MarkReply() {
    m_queue.MarkReplyReceived();
}

bool CResponseParser::IsReplyMarked() const {
    return m_queue.ReplyReceived();
}

void CResponseParser::PauseFor(std::uint64_t ms) {
    m_pausedUntilMs = m_clock.NowMs() + ms;
}

bool CResponseParser::IsPauseOver() const {
    return m_pausedUntilMs != 0 && m_clock.NowMs() >= m_pausedUntilMs;
}

void CResponseParser::Dispatch() {
    if (m_parsing) {
        return;
    }
    if (m_pausedUntilMs != 0) {
        if (m_clock.NowMs() < m_pausedUntilMs) {
            return;
        }
        m_pausedUntilMs = 0;
    }
    const std::uint32_t unread = m_ring.Count();
    if (unread < 1 || static_cast<std::int64_t>(unread) < m_expectedBytes) {
        return;
    }
    CParsingGuard guard(m_parsing);
    Parse();
}

HeaderStop CResponseParser::HeaderRule(HeaderStop external) const {
    return IsBuiltInState(m_state) ? HeaderStop::Never : external;
}

std::optional<std::span<const std::uint8_t>> CResponseParser::ReadFrame(int n, std::int32_t& sum) {
    const FrameBytes read = m_ring.ReadFrame(n, HeaderRule(HeaderStop::AtAnyHeader));
    sum = read.sum;
    if (read.result == RingRead::AtHeader) {
        SetState(ParserState::ExternalHeader, 1);
    }
    if (read.result != RingRead::Taken) {
        return std::nullopt;
    }
    return read.bytes;
}

bool CResponseParser::ReadBlock(int n, std::span<std::uint8_t> buffer, std::size_t& position,
                                std::int32_t& sum) {
    const RingRead read = m_ring.ReadBlock(n, buffer, position, sum, HeaderRule(HeaderStop::AtWholeHeader));
    if (read == RingRead::AtHeader) {
        SetState(ParserState::ExternalHeader, 1);
    }
    return read == RingRead::Taken;
}

void CResponseParser::Parse() {
    RunLinkOperation("Logger reply", [&] {
        for (;;) {
            const std::uint32_t readBefore = m_ring.ReadIndex();
            const ParserState stateBefore = m_state;
            const std::int16_t expectedBefore = m_expectedBytes;
            if (RunCurrentState() == Step::Return) {
                return;
            }
            if (static_cast<std::int64_t>(m_ring.Count()) < m_expectedBytes) {
                return;
            }
            // A state that neither took bytes nor moved on would run on the same bytes for ever.
            if (m_ring.ReadIndex() == readBefore && m_state == stateBefore &&
                m_expectedBytes == expectedBefore) {
                ReturnToStart();
                if (m_ring.Count() == 0) {
                    return;
                }
            }
        }
    });
}

CResponseParser::Step CResponseParser::RunCurrentState() {
    switch (m_state) {
    case ParserState::ExternalHeader:
        return ExternalHeaderByte(0xEB, ParserState::ExternalHeaderSecondByte);
    case ParserState::ExternalHeaderSecondByte:
        return ExternalHeaderByte(0x90, ParserState::StatusByte);
    case ParserState::StatusByte:
        return ReadStatusByte();
    case ParserState::StatusBody:
        return ReadStatusBody();
    case ParserState::DownloadBlock:
        m_events->ReceiveDownloadBlock();
        return Step::Continue;
    case ParserState::SlowRunFrame:
    case ParserState::FastRunFrame:
    case ParserState::TextBlock:
    case ParserState::ExperimentCount:
    case ParserState::AutoDetectByte:
    case ParserState::TimingParameters:
    case ParserState::TimingResult:
    case ParserState::LiveValues:
    case ParserState::AveragingByte:
        return ExternalTail();
    case ParserState::BuiltInHeader:
        return BuiltInHeaderByte(0x3D, ParserState::BuiltInHeaderSecondByte);
    case ParserState::BuiltInHeaderSecondByte:
        return BuiltInHeaderByte(0xB7, ParserState::BuiltInLengthAndType);
    case ParserState::BuiltInLengthAndType:
        return ReadBuiltInTypeByte();
    case ParserState::BuiltInPayload:
        return ReadBuiltInPayload();
    case ParserState::Identification:
    case ParserState::InfoBlock:
    case ParserState::BuiltInDataFrame:
    case ParserState::DetectingIdentification:
        return ReadBuiltInBody();
    case ParserState::DownloadChunk:
        m_events->ReceiveBuiltInChunk();
        // A pause the chunk asked for holds the parser in its state until it is over.
        return m_pausedUntilMs != 0 ? Step::Return : Step::Continue;
    }
    ReturnToStart();
    return Step::Continue;
}

CResponseParser::Step CResponseParser::ExternalHeaderByte(std::uint8_t wanted, ParserState next) {
    const std::optional<std::uint8_t> byte = m_ring.ReadByte();
    if (!byte) {
        return Step::Return;
    }
    SetState(*byte == wanted ? next : ParserState::ExternalHeader, 1);
    return Step::Continue;
}

CResponseParser::Step CResponseParser::ReadStatusByte() {
    const std::optional<std::uint8_t> byte = m_ring.ReadByte();
    if (!byte) {
        SetState(ParserState::ExternalHeader, 1);
        return Step::Return;
    }
    m_status.m_lastReplyType = *byte;
    const int bodyKind = *byte >> 4;
    if (bodyKind == 0) {
        SetState(ParserState::StatusBody, kShortStatusBodyBytes);
    } else if (bodyKind <= 3) {
        SetState(ParserState::StatusBody, kLongStatusBodyBytes);
    } else {
        // No body length is defined for it; taking the next byte as a status body would hand the
        // decoders one byte where they read 39 or 45.
        SetState(ParserState::ExternalHeader, 1);
    }
    return Step::Continue;
}

CResponseParser::Step CResponseParser::ReadStatusBody() {
    const std::optional<std::span<const std::uint8_t>> body = ReadFrame(m_expectedBytes, m_lastFrameSum);
    if (!body) {
        // A new reply header inside the body: the parser goes on with it at once, since it may be
        // the last reply the logger sends for a while.
        SetState(ParserState::ExternalHeader, 1);
        return Step::Continue;
    }
    const bool shortBody = body->size() == kShortStatusBodyBytes;
    // The length of what follows is the body's last byte. Choosing the byte by the decoded model
    // instead would read past a short body from a newer model and take the clock's minute from a
    // long body of an older one. Taken now, before the host hears of the status.
    const int dataLength = body->back();
    m_status.m_echoedCommand = (*body)[shortBody ? kShortEchoOffset : kLongEchoOffset];
    if (shortBody) {
        m_events->DecodeShortStatus(*body);
        m_status.m_twelveBit = 0;
    } else {
        m_events->DecodeLongStatus(*body);
    }
    m_events->BuildSensorTables();
    m_notices.Host().OnLoggerStatus(1);
    ActOnReplyKind(m_status.m_lastReplyType & 0x0F, dataLength);

    if (m_model.model3 && !m_model.onHandheld && m_autoDetectOffPending != 0) {
        m_autoDetectOffPending = 0;
        m_autoDetectWanted = 0;
        m_events->QueueSetAutoDetect(0);
        m_events->StartRequestQueue();
    }
    return Step::Continue;
}

void CResponseParser::TellRunUnreadable() {
    // Once: every frame of such a run comes this way.
    if (m_notices.StatusText() != kRunUnreadableText) {
        m_notices.ShowStatusText(kRunUnreadableText);
    }
}

void CResponseParser::ActOnSampleData(int dataLength) {
    if (!m_events->IsConnected()) {
        // Data of a run that started before the search found the logger: skipped up to the next
        // reply header.
        SetState(ParserState::ExternalHeader, 1);
        return;
    }
    const std::int16_t rate = m_status.m_rateCode;
    const bool fastModel9 = rate >= 8 && rate <= 10 && m_status.m_loggerModel == 9;
    m_run.m_fastRun = fastModel9 ? 1 : 0;
    const bool newRun = (m_status.m_sequence == 1 && m_status.m_prevSequence != 0) ||
                        (m_status.m_samples == GetContinuousSamplesValue(LoggerKindOf(m_model)) &&
                         m_run.m_arraysFresh != 0) ||
                        m_status.m_experimentIndex != m_status.m_experimentCount;
    if (newRun) {
        m_events->StartRunFromStatus();
        m_status.m_experimentCount = m_status.m_experimentIndex;
    }
    m_status.m_prevSequence = m_status.m_sequence;
    const bool fastStream = rate == 5 || rate == 6 || rate == 7 || rate == 13 || fastModel9;
    if (fastStream) {
        const int frameLength = dataLength != 0 ? dataLength : 2 * m_status.m_inputsUsed;
        // A stream of empty frames would never end.
        if (frameLength > 0) {
            SetState(ParserState::FastRunFrame, frameLength);
        } else {
            SetState(ParserState::ExternalHeader, 1);
        }
    } else if (rate < 5 || rate == 11 || rate == 12) {
        SetState(ParserState::SlowRunFrame, dataLength);
    } else {
        // A rate whose frames this program can't read: the data is skipped up to the next header
        // instead of being taken for further status bodies.
        TellRunUnreadable();
        SetState(ParserState::ExternalHeader, 1);
    }
}

void CResponseParser::ReportRunEnded() {
    m_notices.Host().OnExperimentEnded();
    MarkReply();
    m_notices.Host().CloseIfExitRequested();
}

void CResponseParser::ActOnReplyKind(std::uint8_t kind, int dataLength) {
    switch (kind) {
    case kKindSampleData:
        ActOnSampleData(dataLength);
        return;
    case kKindDownloadBlock:
        m_events->OnDownloadBlockStatus();
        MarkReply();
        SetState(ParserState::DownloadBlock, dataLength);
        return;
    case kKindAnswered:
    case kKindAnsweredToo:
        ActOnEcho();
        SetState(ParserState::ExternalHeader, 1);
        return;
    case kKindTimingResultOrAnswered:
        if (m_status.m_timingFrames != 0) {
            SetState(ParserState::TimingResult, 10);
        } else {
            ActOnEcho();
            SetState(ParserState::ExternalHeader, 1);
        }
        return;
    case kKindRunEnded:
        m_notices.Host().OnExperimentEnded();
        m_run.m_fastRun = 0;
        MarkReply();
        m_notices.SetStatusText({});
        m_notices.Host().CloseIfExitRequested();
        SetState(ParserState::ExternalHeader, 1);
        return;
    case kKindRunStoppedDataKept:
        if (m_run.m_fastRun != 0) {
            m_notices.Host().OnExperimentEnded();
        }
        m_events->QueueDownload();
        m_events->StartRequestQueue();
        m_run.m_fastRun = 0;
        SetState(ParserState::ExternalHeader, 1);
        return;
    case kKindTextBlock:
        MarkReply();
        SetState(ParserState::TextBlock, kTextBlockBytes);
        return;
    case kKindLiveValues:
        SetState(ParserState::LiveValues, 16);
        return;
    case kKindExperimentCount:
        SetState(ParserState::ExperimentCount, 1);
        return;
    case kKindTimingOrAutoDetect:
        if (m_status.m_timingFrames != 0) {
            SetState(ParserState::TimingParameters, 4);
        } else {
            SetState(ParserState::AutoDetectByte, 1);
        }
        return;
    case kKindAveraging:
        SetState(ParserState::AveragingByte, 1);
        return;
    default:
        // Kinds 11 and 13 to 15 announce nothing this program reads; the next bytes are not
        // another status body.
        SetState(ParserState::ExternalHeader, 1);
        return;
    }
}

void CResponseParser::ActOnEcho() {
    m_run.m_fastRun = 0;
    // The current request is asked for where it matters: a question the document asks runs a nested
    // event loop in which the queue's timer may move on.
    const bool stopAnswered = m_queue.CurrentRequest().code == RequestCode::Stop;
    if (stopAnswered) {
        ReportRunEnded();
    }
    switch (static_cast<ExternalCommand>(m_status.m_echoedCommand)) {
    case ExternalCommand::Setup:
        m_events->OnSetupEcho();
        return;
    case ExternalCommand::Stop:
        // The answer to the stop request has been reported just above; a second notice would end
        // the run twice.
        if (!stopAnswered) {
            ReportRunEnded();
        }
        return;
    case ExternalCommand::Download:
        m_events->ResetDownloadCounters();
        m_notices.Host().LockSuspend();
        return;
    case ExternalCommand::SetTimingParameters:
    case ExternalCommand::TimingRun:
    case ExternalCommand::GetLiveValues:
    case ExternalCommand::Request9:
    case ExternalCommand::GetAveraging:
    case ExternalCommand::SetAveraging:
    case ExternalCommand::Request2:
    case ExternalCommand::Request11:
    case ExternalCommand::UserSensor:
    case ExternalCommand::ClearMemory:
        MarkReply();
        return;
    case ExternalCommand::SetAutoDetect:
        MarkReply();
        if (m_model.model3 && !m_model.onHandheld && m_bareSetupPending != 0) {
            m_bareSetupPending = 0;
            m_notices.Host().SendSetupWithoutSensors();
        }
        return;
    case ExternalCommand::Run:
        if (m_status.m_triggerType != 0) {
            m_notices.ShowStatusText("Trigger Run...");
        }
        if (m_status.m_rateCode >= 8 && m_status.m_rateCode <= 10) {
            m_notices.Host().DrawBusyIcon();
        }
        m_notices.Host().LockSuspend();
        MarkReply();
        return;
    case ExternalCommand::MemoryFull:
        // A garbled reply can carry this echo too: Return must not clear the logger's memory.
        if (AskYesNo("Memory Full!\nDo you want to clear the Logger's memory?", DefaultAnswer::No) ==
            kAnswerYes) {
            m_events->QueueClearMemory();
            MarkReply();
            if (m_queue.CurrentRequest().code == RequestCode::Run) {
                m_events->QueueRun();
            }
            m_events->StartRequestQueue();
        }
        return;
    case ExternalCommand::Identify:
        m_events->OnExternalLoggerAnswered();
        // The search's identify frames go outside the queue, whose current request stays code 0
        // until the queue sends one.
        if (m_queue.CurrentRequest().code == RequestCode::None) {
            MarkReply();
        }
        return;
    default:
        return;
    }
}

CResponseParser::Step CResponseParser::ExternalTail() {
    const ParserState state = m_state;
    std::int32_t sum = 0;
    const std::optional<std::span<const std::uint8_t>> bytes = ReadFrame(m_expectedBytes, sum);
    if (!bytes) {
        // Only a header inside the read gets here (the loop runs a state once its bytes are in):
        // the parser is at the new reply already.
        if (state == ParserState::SlowRunFrame) {
            const bool recording = m_run.m_arraysFresh == 0;
            m_notices.Host().OnExperimentEnded();
            // The samples before the cut are kept; the user learns why the run stopped.
            if (recording) {
                m_notices.ShowStatusText(kRunCutOffText);
            }
        }
        return Step::Continue;
    }
    m_lastFrameSum = sum;
    // The run frames come in any length; the other states read fixed fields.
    const auto tooShort = [&](std::size_t fieldBytes) {
        if (bytes->size() < fieldBytes) {
            SetState(ParserState::ExternalHeader, 1);
            return true;
        }
        return false;
    };
    switch (state) {
    case ParserState::SlowRunFrame:
        m_events->HandleSlowRunFrame(*bytes);
        SetState(ParserState::ExternalHeader, 1);
        break;
    case ParserState::FastRunFrame:
        // 10-bit frames have no decoding; they are taken and dropped so the stream moves on.
        if (m_status.m_twelveBit != 0) {
            m_events->HandleFastRunFrame(*bytes);
        } else {
            TellRunUnreadable();
        }
        break;
    case ParserState::TextBlock: {
        if (tooShort(kTextBlockBytes)) {
            break;
        }
        std::string text(bytes->begin(), bytes->end());
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                c = ' ';
            }
        }
        m_loggerText = std::move(text);
        SetState(ParserState::ExternalHeader, 1);
        break;
    }
    case ParserState::ExperimentCount:
        if (tooShort(1)) {
            break;
        }
        m_status.m_experimentCount = (*bytes)[0];
        m_run.m_selectiveArmed = 1;
        SetState(ParserState::ExternalHeader, 1);
        if (!IsReplyMarked()) {
            MarkReply();
            m_events->SelectExperimentToDownload();
        }
        break;
    case ParserState::AutoDetectByte:
        if (tooShort(1)) {
            break;
        }
        m_autoDetectAnswer = (*bytes)[0];
        SetState(ParserState::ExternalHeader, 1);
        if (!IsReplyMarked()) {
            m_events->QueueSetAutoDetect(m_autoDetectWanted);
            MarkReply();
        }
        break;
    case ParserState::TimingParameters:
        if (tooShort(4)) {
            break;
        }
        std::copy(bytes->begin(), bytes->begin() + 4, m_status.m_timingParams.begin());
        MarkReply();
        SetState(ParserState::ExternalHeader, 1);
        m_notices.Host().ShowTimingWizard();
        break;
    case ParserState::TimingResult:
        if (tooShort(10)) {
            break;
        }
        m_events->HandleTimingResult(*bytes);
        SetState(ParserState::ExternalHeader, 1);
        break;
    case ParserState::LiveValues:
        if (tooShort(16)) {
            break;
        }
        m_events->UpdateLiveValues(*bytes);
        MarkReply();
        SetState(ParserState::ExternalHeader, 1);
        break;
    case ParserState::AveragingByte:
        if (tooShort(1)) {
            break;
        }
        m_status.m_averaging = (*bytes)[0];
        SetState(ParserState::ExternalHeader, 1);
        if (!IsReplyMarked()) {
            MarkReply();
            m_events->EditAveraging();
        }
        break;
    default:
        break;
    }
    return Step::Continue;
}
