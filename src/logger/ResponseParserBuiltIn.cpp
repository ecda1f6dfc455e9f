// The built-in dialect's frames: header, length and type, and the payload of each type.
#include "logger/ResponseParser.h"

#include "logger/LinkNotices.h"
#include "logger/LoggerRequest.h"
#include "logger/RequestQueue.h"
#include "logger/RunRecorder.h"
#include "logger/RunState.h"
#include "logger/StatusInfo.h"

namespace {

constexpr std::uint8_t kTypeRunStarted = 1;
constexpr std::uint8_t kTypeRunEnded = 2;
constexpr std::uint8_t kTypeAcknowledged = 3;
constexpr std::uint8_t kTypeIdentification = 4;
constexpr std::uint8_t kTypeIdentificationDetecting = 5;
constexpr std::uint8_t kTypeInfo = 8;
constexpr std::uint8_t kTypeData = 9;
constexpr std::uint8_t kTypeAutoDetectAcknowledged = 10;
constexpr std::uint8_t kTypeTimingResult = 0x11;
constexpr std::uint8_t kTypeDownloadStart = 0xAA;
constexpr std::uint8_t kTypeIdentificationToo = 0xFA;

// An identification block with fewer bytes than this is still taken out of the ring, but it is not
// parsed.
constexpr std::size_t kIdentificationBytes = 47;
// The length byte counts the whole frame, these four bytes included, so a length of 51 announces a
// payload of 47 bytes.
constexpr int kFrameHeaderBytes = 4; // 3D B7 LL type
constexpr int kDownloadStartBytes = 2;
constexpr std::uint64_t kRunEndPauseMs = 1000;

} // namespace

// Matches one of the two header bytes and moves on to next. A byte that does not match is consumed
// and the search starts over at 3D; an empty ring also falls back to that start, but ends the
// parse until more bytes arrive.
CResponseParser::Step CResponseParser::BuiltInHeaderByte(std::uint8_t wanted, ParserState next) {
    const std::optional<std::uint8_t> byte = m_ring.ReadByte();
    if (!byte) {
        SetState(ParserState::BuiltInHeader, 1);
        return Step::Return;
    }
    if (*byte == wanted) {
        // The length and the type byte are read together; waiting for both keeps a frame whose type
        // byte comes in the next tick.
        SetState(next, next == ParserState::BuiltInLengthAndType ? 2 : 1);
    } else {
        SetState(ParserState::BuiltInHeader, 1);
    }
    return Step::Continue;
}

CResponseParser::Step CResponseParser::ReadBuiltInTypeByte() {
    // The header search is set first, so a frame without a payload, an unknown type or an early
    // return leaves the parser ready for the next frame. The cases below override it only when
    // they have bytes to wait for.
    SetState(ParserState::BuiltInHeader, 1);
    const std::optional<std::uint8_t> length = m_ring.ReadByte();
    const std::optional<std::uint8_t> type = length ? m_ring.ReadByte() : std::nullopt;
    if (!length || !type) {
        return Step::Return;
    }
    m_frameLength = *length;
    m_status.m_lastReplyType = *type;
    const int payload = m_frameLength - kFrameHeaderBytes;
    // A length below the header's own four bytes names no payload; the frame is dropped and its
    // bytes searched for the next header.
    const auto waitForPayload = [&](ParserState state) {
        if (payload >= 0) {
            SetState(state, payload);
        }
    };
    // The request current when the frame arrives decides whether the frame counts as its reply. A
    // frame that does not fit the request is still handled, mostly without setting the reply mark.
    const RequestCode request = m_queue.CurrentRequest().code;
    switch (*type) {
    case kTypeRunStarted: {
        // The sequence, the logger clock and the suspend lock are set for any run start; only the
        // running flag and the reply mark depend on a pending Run request.
        m_status.m_sequence = -1;
        const LocalClockReading now = m_wallClock.LocalNow();
        DateTimeSet(m_status.m_loggerClock, now.year, now.month, now.day, now.hour, now.minute, now.second,
                    now.millisecond);
        if (request == RequestCode::Run) {
            m_status.m_builtInRunning = 1;
            MarkReply();
        }
        m_notices.Host().LockSuspend();
        break;
    }
    case kTypeRunEnded:
        MarkReply();
        m_events->EndBuiltInRun();
        // The logger needs its pause after the end of a run before it is listened to again.
        m_pausedUntilMs = m_clock.NowMs() + kRunEndPauseMs;
        // The pause is counted from after the end-of-run hook has returned: at a clock of 5000 ms
        // it lasts until 6000. Returning here leaves bytes already in the ring unread until then.
        return Step::Return;
    case kTypeAcknowledged:
        if (request == RequestCode::GetLiveValues || request == RequestCode::ManualSample) {
            MarkReply();
        }
        if (request == RequestCode::GetLiveValues) {
            // Tells the next data frame apart from run data, as both arrive with the same type
            // byte. It stays set until ClearLiveAnswer or a failed data frame read clears it.
            m_liveAnswer = 1;
        }
        if (payload > 0) {
            SetState(ParserState::BuiltInPayload, payload);
        }
        break;
    case kTypeIdentification:
    case kTypeIdentificationToo:
        if (request == RequestCode::Setup) {
            MarkReply();
        }
        waitForPayload(ParserState::Identification);
        break;
    case kTypeIdentificationDetecting:
        if (request == RequestCode::Setup) {
            MarkReply();
        }
        waitForPayload(ParserState::DetectingIdentification);
        break;
    case kTypeInfo:
        waitForPayload(ParserState::InfoBlock);
        break;
    case kTypeData:
        waitForPayload(ParserState::BuiltInDataFrame);
        break;
    case kTypeAutoDetectAcknowledged:
        if (request == RequestCode::SetBuiltInAutoDetect) {
            MarkReply();
            // The flag comes from the request, since nothing beyond the type byte is read from
            // this acknowledgement.
            m_status.m_autoDetect = m_queue.CurrentRequest().autoDetectFlag;
            if (m_status.m_autoDetect != 0 && m_notices.Host().IsSetupSheetVisible()) {
                m_events->StartStatusTimer();
            }
        }
        break;
    case kTypeTimingResult:
        // Its payload is the length byte's count itself, not the count less the header.
        if (m_frameLength > 0) {
            // With a length byte of 10 the parser waits for 10 bytes here, where the other types
            // would wait for 6.
            SetState(ParserState::BuiltInPayload, m_frameLength);
        }
        break;
    case kTypeDownloadStart:
        // The wait is two bytes whatever the length byte says.
        SetState(ParserState::BuiltInPayload, kDownloadStartBytes);
        break;
    default:
        break;
    }
    return Step::Continue;
}

CResponseParser::Step CResponseParser::ReadBuiltInPayload() {
    std::int32_t sum = 0;
    const std::optional<std::span<const std::uint8_t>> payload = ReadFrame(m_expectedBytes, sum);
    SetState(ParserState::BuiltInHeader, 1);
    if (!payload) {
        return Step::Return;
    }
    // Three frame types share the payload state, so the type byte kept in the status picks the
    // handler. The header state is already set by now, so a state that a hook chooses is not
    // overwritten.
    switch (m_status.m_lastReplyType) {
    case kTypeTimingResult:
        m_events->HandleBuiltInTimingResult(*payload);
        break;
    case kTypeDownloadStart:
        m_events->StartBuiltInDownload(*payload);
        break;
    default:
        break; // an acknowledgement's payload carries nothing
    }
    return Step::Continue;
}

CResponseParser::Step CResponseParser::ReadBuiltInBody() {
    // Kept in a local because SetState replaces m_state before the switch below needs it.
    const ParserState state = m_state;
    if (state == ParserState::DetectingIdentification && m_notices.Host().IsRunning()) {
        // While the document records, an identification block is not applied; it is taken out of
        // the ring so that the parser goes on with the next frame.
        m_ring.Skip(m_expectedBytes);
        SetState(ParserState::BuiltInHeader, 1);
        return Step::Continue;
    }
    std::int32_t sum = 0;
    const std::optional<std::span<const std::uint8_t>> body = ReadFrame(m_expectedBytes, sum);
    if (!body) {
        SetState(ParserState::BuiltInHeader, 1);
        if (state == ParserState::BuiltInDataFrame) {
            // Worked out before the host is told and the live flag is cleared, as either could
            // change the answer. With m_liveAnswer at 1 a lost live answer shows no cut-off text.
            const bool recording = m_run.m_arraysFresh == 0 && m_liveAnswer == 0;
            m_notices.Host().OnExperimentEnded();
            m_liveAnswer = 0;
            if (recording) {
                m_notices.ShowStatusText(kRunCutOffText);
            }
        }
        return Step::Return;
    }
    // Stored before the hooks run, so LastFrameSum gives them the sum of the body they are handed.
    // A failed read keeps the previous sum.
    m_lastFrameSum = sum;
    SetState(ParserState::BuiltInHeader, 1);
    switch (state) {
    case ParserState::Identification:
        if (body->size() >= kIdentificationBytes) {
            m_events->ParseBuiltInIdentify(*body);
        }
        break;
    case ParserState::InfoBlock:
        m_events->ApplyBuiltInLoggerInfo(*body);
        break;
    case ParserState::BuiltInDataFrame:
        m_events->HandleBuiltInDataFrame(*body);
        break;
    case ParserState::DetectingIdentification:
        if (body->size() >= kIdentificationBytes) {
            m_events->ParseBuiltInIdentify(*body);
        }
        // The live set-up follows the parsing, and it goes out even when the block was too short
        // to be parsed.
        m_notices.Host().SendLiveSetup(true);
        break;
    default:
        break;
    }
    return Step::Continue;
}
