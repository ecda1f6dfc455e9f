#include "logger/LoggerLink.h"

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

constexpr std::size_t kIdentificationBytes = 47;
constexpr int kFrameHeaderBytes = 4; // 3D B7 LL type
constexpr int kDownloadStartBytes = 2;
constexpr std::uint64_t kRunEndPauseMs = 1000;

} // namespace

CLoggerLink::Step CLoggerLink::BuiltInHeaderByte(std::uint8_t wanted, std::int16_t next) {
    const std::optional<std::uint8_t> byte = ReadByte();
    if (!byte) {
        SetParser(kBuiltInStart, 1);
        return Step::Return;
    }
    if (*byte == wanted) {
        // The length and the type byte are read together; waiting for both keeps a frame whose type
        // byte comes in the next tick.
        SetParser(next, next == 17 ? 2 : 1);
    } else {
        SetParser(kBuiltInStart, 1);
    }
    return Step::Continue;
}

CLoggerLink::Step CLoggerLink::ReadBuiltInTypeByte() {
    SetParser(kBuiltInStart, 1);
    const std::optional<std::uint8_t> length = ReadByte();
    const std::optional<std::uint8_t> type = length ? ReadByte() : std::nullopt;
    if (!length || !type) {
        return Step::Return;
    }
    m_frameLength = *length;
    m_status.m_lastReplyType = *type;
    const int payload = m_frameLength - kFrameHeaderBytes;
    // A length below the header's own four bytes names no payload; the frame is dropped and its
    // bytes searched for the next header.
    const auto waitForPayload = [&](std::int16_t state) {
        if (payload >= 0) {
            SetParser(state, static_cast<std::int16_t>(payload));
        }
    };
    const RequestCode request = CurrentRequestCode();
    switch (*type) {
    case kTypeRunStarted:
        m_status.m_sequence = -1;
        m_status.m_loggerClock = DateTimeNow();
        if (request == RequestCode::Run) {
            m_status.m_builtInRunning = 1;
            MarkReply();
        }
        Host().LockSuspend();
        break;
    case kTypeRunEnded:
        MarkReply();
        EndBuiltInRun();
        // The logger needs its pause after the end of a run before it is listened to again.
        m_parserPausedUntilMs = m_clock.NowMs() + kRunEndPauseMs;
        return Step::Return;
    case kTypeAcknowledged:
        if (request == RequestCode::GetLiveValues || request == RequestCode::ManualSample) {
            MarkReply();
        }
        if (request == RequestCode::GetLiveValues) {
            m_liveAnswer = 1;
        }
        if (payload > 0) {
            SetParser(kBuiltInPayload, static_cast<std::int16_t>(payload));
        }
        break;
    case kTypeIdentification:
    case kTypeIdentificationToo:
        if (request == RequestCode::Setup) {
            MarkReply();
        }
        waitForPayload(19);
        break;
    case kTypeIdentificationDetecting:
        if (request == RequestCode::Setup) {
            MarkReply();
        }
        waitForPayload(23);
        break;
    case kTypeInfo:
        waitForPayload(20);
        break;
    case kTypeData:
        waitForPayload(21);
        break;
    case kTypeAutoDetectAcknowledged:
        if (request == RequestCode::SetBuiltInAutoDetect) {
            MarkReply();
            m_status.m_autoDetect = CurrentRequestFlag();
            if (m_status.m_autoDetect != 0 && Host().IsSetupSheetVisible()) {
                StartStatusTimer();
            }
        }
        break;
    case kTypeTimingResult:
        // Its payload is the length byte's count itself, not the count less the header.
        if (m_frameLength > 0) {
            SetParser(kBuiltInPayload, m_frameLength);
        }
        break;
    case kTypeDownloadStart:
        SetParser(kBuiltInPayload, kDownloadStartBytes);
        break;
    default:
        break;
    }
    return Step::Continue;
}

CLoggerLink::Step CLoggerLink::ReadBuiltInPayload() {
    std::int32_t sum = 0;
    const std::optional<std::span<const std::uint8_t>> payload = ReadFrameBytes(m_expectedBytes, sum);
    SetParser(kBuiltInStart, 1);
    if (!payload) {
        return Step::Return;
    }
    switch (m_status.m_lastReplyType) {
    case kTypeTimingResult:
        HandleBuiltInTimingResult(*payload);
        break;
    case kTypeDownloadStart:
        StartBuiltInDownload(*payload);
        break;
    default:
        break; // an acknowledgement's payload carries nothing
    }
    return Step::Continue;
}

CLoggerLink::Step CLoggerLink::ReadBuiltInBody() {
    const std::int16_t state = m_parserState;
    if (state == 23 && Host().IsRunning()) {
        // While the document records, an identification block is not applied; it is taken out of
        // the ring so that the parser goes on with the next frame.
        SkipReceivedBytes(m_expectedBytes);
        SetParser(kBuiltInStart, 1);
        return Step::Continue;
    }
    std::int32_t sum = 0;
    const std::optional<std::span<const std::uint8_t>> body = ReadFrameBytes(m_expectedBytes, sum);
    if (!body) {
        SetParser(kBuiltInStart, 1);
        if (state == 21) {
            Host().OnExperimentEnded();
            m_liveAnswer = 0;
        }
        return Step::Return;
    }
    m_lastFrameSum = sum;
    SetParser(kBuiltInStart, 1);
    switch (state) {
    case 19:
        if (body->size() >= kIdentificationBytes) {
            ParseBuiltInIdentify(*body);
        }
        break;
    case 20:
        ApplyBuiltInLoggerInfo(*body);
        break;
    case 21:
        HandleBuiltInDataFrame(*body);
        break;
    case 23:
        if (body->size() >= kIdentificationBytes) {
            ParseBuiltInIdentify(*body);
        }
        Host().SendLiveSetup(true);
        break;
    default:
        break;
    }
    return Step::Continue;
}
