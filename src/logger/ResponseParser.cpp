#include "logger/LinkGuard.h"
#include "logger/LoggerLink.h"

#include "format/SamplingRates.h"
#include "platform/PlatformHelpers.h"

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

} // namespace

void CLoggerLink::SetParser(std::int16_t state, std::int16_t expected) {
    m_parserState = state;
    m_expectedBytes = expected;
}

void CLoggerLink::ResetParserToStart() {
    SetParser(IsBuiltInState() ? kBuiltInStart : kExternalStart, 1);
}

void CLoggerLink::ParseResponses() {
    RunLinkOperation("Logger reply", [&] {
        for (;;) {
            const std::uint32_t readBefore = m_ringRead;
            const std::int16_t stateBefore = m_parserState;
            const std::int16_t expectedBefore = m_expectedBytes;
            if (RunParserState() == Step::Return) {
                return;
            }
            if (static_cast<std::int64_t>(GetReceivedCount()) < m_expectedBytes) {
                return;
            }
            // A state that neither took bytes nor moved on would run on the same bytes for ever.
            if (m_ringRead == readBefore && m_parserState == stateBefore &&
                m_expectedBytes == expectedBefore) {
                ResetParserToStart();
                if (GetReceivedCount() == 0) {
                    return;
                }
            }
        }
    });
}

CLoggerLink::Step CLoggerLink::RunParserState() {
    switch (m_parserState) {
    case 1:
        return ExternalHeaderByte(0xEB, 2);
    case 2:
        return ExternalHeaderByte(0x90, 3);
    case 3:
        return ReadStatusByte();
    case 4:
        return ReadStatusBody();
    case 5:
        ReceiveDownloadBlock();
        return Step::Continue;
    case 15:
        return BuiltInHeaderByte(0x3D, 16);
    case 16:
        return BuiltInHeaderByte(0xB7, 17);
    case 17:
        return ReadBuiltInTypeByte();
    case kBuiltInPayload:
        return ReadBuiltInPayload();
    case 19:
    case 20:
    case 21:
    case 23:
        return ReadBuiltInBody();
    case 22:
        ReceiveBuiltInChunk();
        return Step::Continue;
    default:
        if (m_parserState >= 6 && m_parserState <= 14) {
            return ExternalTail();
        }
        ResetParserToStart();
        return Step::Continue;
    }
}

CLoggerLink::Step CLoggerLink::ExternalHeaderByte(std::uint8_t wanted, std::int16_t next) {
    const std::optional<std::uint8_t> byte = ReadByte();
    if (!byte) {
        return Step::Return;
    }
    SetParser(*byte == wanted ? next : kExternalStart, 1);
    return Step::Continue;
}

CLoggerLink::Step CLoggerLink::ReadStatusByte() {
    const std::optional<std::uint8_t> byte = ReadByte();
    if (!byte) {
        SetParser(kExternalStart, 1);
        return Step::Return;
    }
    m_status.m_lastReplyType = *byte;
    const int bodyKind = *byte >> 4;
    if (bodyKind == 0) {
        SetParser(4, kShortStatusBodyBytes);
    } else if (bodyKind <= 3) {
        SetParser(4, kLongStatusBodyBytes);
    } else {
        // No body length is defined for it; taking the next byte as a status body would hand the
        // decoders one byte where they read 39 or 45.
        SetParser(kExternalStart, 1);
    }
    return Step::Continue;
}

CLoggerLink::Step CLoggerLink::ReadStatusBody() {
    const std::optional<std::span<const std::uint8_t>> body = ReadFrameBytes(m_expectedBytes, m_lastFrameSum);
    if (!body) {
        // A new reply header inside the body: the parser goes on with it at once, since it may be
        // the last reply the logger sends for a while.
        SetParser(kExternalStart, 1);
        return Step::Continue;
    }
    const bool shortBody = body->size() == kShortStatusBodyBytes;
    // The length of what follows is the body's last byte. Choosing the byte by the decoded model
    // instead would read past a short body from a newer model and take the clock's minute from a
    // long body of an older one. Taken now, before the host hears of the status.
    const int dataLength = body->back();
    m_status.m_echoedCommand = (*body)[shortBody ? kShortEchoOffset : kLongEchoOffset];
    if (shortBody) {
        DecodeShortStatus(*body);
        m_status.m_twelveBit = 0;
    } else {
        DecodeLongStatus(*body);
    }
    BuildSensorTables();
    Host().OnLoggerStatus(1);
    ActOnReplyKind(m_status.m_lastReplyType & 0x0F, dataLength);

    if (IsHandheldModel3() && !IsOnHandheld() && m_autoDetectOffPending != 0) {
        m_autoDetectOffPending = 0;
        m_autoDetectWanted = 0;
        QueueSetAutoDetect(0);
        StartRequestQueue();
    }
    return Step::Continue;
}

void CLoggerLink::ActOnReplyKind(std::uint8_t kind, int dataLength) {
    const std::int16_t rate = m_status.m_rateCode;
    const bool model9 = m_status.m_loggerModel == 9;
    switch (kind) {
    case kKindSampleData: {
        if (m_connected == 0) {
            // Data of a run that started before the search found the logger: skipped up to the next
            // reply header.
            SetParser(kExternalStart, 1);
            return;
        }
        m_fastRun = (rate >= 8 && rate <= 10 && model9) ? 1 : 0;
        const bool newRun = (m_status.m_sequence == 1 && m_status.m_prevSequence != 0) ||
                            (m_status.m_samples == GetContinuousSamplesValue() && m_runArraysFresh != 0) ||
                            m_status.m_experimentIndex != m_experimentCount;
        if (newRun) {
            StartRunFromStatus();
            m_experimentCount = m_status.m_experimentIndex;
        }
        m_status.m_prevSequence = m_status.m_sequence;
        const bool fastStream =
            rate == 5 || rate == 6 || rate == 7 || rate == 13 || (rate >= 8 && rate <= 10 && model9);
        if (fastStream) {
            const int frameLength = dataLength != 0 ? dataLength : 2 * m_status.m_inputsUsed;
            // A stream of empty frames would never end.
            SetParser(frameLength > 0 ? 7 : kExternalStart,
                      static_cast<std::int16_t>(frameLength > 0 ? frameLength : 1));
        } else if (rate < 5 || rate == 11 || rate == 12) {
            SetParser(6, static_cast<std::int16_t>(dataLength));
        } else {
            // A rate whose frames this program can't read: the data is skipped up to the next
            // header instead of being taken for further status bodies.
            SetParser(kExternalStart, 1);
        }
        return;
    }
    case kKindDownloadBlock:
        OnDownloadBlockStatus();
        MarkReply();
        SetParser(5, static_cast<std::int16_t>(dataLength));
        return;
    case kKindAnswered:
    case kKindAnsweredToo:
        ActOnEcho();
        SetParser(kExternalStart, 1);
        return;
    case kKindTimingResultOrAnswered:
        if (m_status.m_timingFrames != 0) {
            SetParser(12, 10);
        } else {
            ActOnEcho();
            SetParser(kExternalStart, 1);
        }
        return;
    case kKindRunEnded:
        Host().OnExperimentEnded();
        m_fastRun = 0;
        MarkReply();
        m_statusText.clear();
        Host().CloseIfExitRequested();
        SetParser(kExternalStart, 1);
        return;
    case kKindRunStoppedDataKept:
        if (m_fastRun != 0) {
            Host().OnExperimentEnded();
        }
        QueueDownload();
        StartRequestQueue();
        m_fastRun = 0;
        SetParser(kExternalStart, 1);
        return;
    case kKindTextBlock:
        MarkReply();
        SetParser(8, kTextBlockBytes);
        return;
    case kKindLiveValues:
        SetParser(13, 16);
        return;
    case kKindExperimentCount:
        SetParser(9, 1);
        return;
    case kKindTimingOrAutoDetect:
        if (m_status.m_timingFrames != 0) {
            SetParser(11, 4);
        } else {
            SetParser(10, 1);
        }
        return;
    case kKindAveraging:
        SetParser(14, 1);
        return;
    default:
        // Kinds 11 and 13 to 15 announce nothing this program reads; the next bytes are not
        // another status body.
        SetParser(kExternalStart, 1);
        return;
    }
}

void CLoggerLink::ActOnEcho() {
    m_fastRun = 0;
    bool endReported = false;
    if (CurrentRequestCode() == RequestCode::Stop) {
        Host().OnExperimentEnded();
        MarkReply();
        Host().CloseIfExitRequested();
        endReported = true;
    }
    switch (m_status.m_echoedCommand) {
    case 0x0F:
        OnSetupEcho();
        break;
    case 0x44:
        // The answer to the stop request has been reported just above; a second notice would end
        // the run twice.
        if (!endReported) {
            Host().OnExperimentEnded();
            MarkReply();
            Host().CloseIfExitRequested();
        }
        break;
    case 0x55:
        ResetDownloadCounters();
        Host().LockSuspend();
        break;
    case 0x62:
    case 0x63:
    case 0x77:
    case 0x88:
    case 0x95:
    case 0x96:
    // Request 2's own command byte: the logger echoes it like any other command it answers.
    case 0x98:
    case 0xA5:
    case 0xCB:
    case 0xCC:
        MarkReply();
        break;
    case 0x65:
        MarkReply();
        if (IsHandheldModel3() && !IsOnHandheld() && m_bareSetupPending != 0) {
            m_bareSetupPending = 0;
            Host().SendSetupWithoutSensors();
        }
        break;
    case 0xAA: {
        const std::int16_t rate = m_status.m_rateCode;
        if (m_status.m_triggerType != 0) {
            m_statusText = "Trigger Run...";
            Host().SetStatusText(m_statusText);
        }
        if (rate >= 8 && rate <= 10) {
            Host().DrawBusyIcon();
        }
        Host().LockSuspend();
        MarkReply();
        break;
    }
    case 0xCF:
        if (AskYesNo("Memory Full!\nDo you want to clear the Logger's memory?") == kAnswerYes) {
            QueueClearMemory();
            MarkReply();
            if (CurrentRequestCode() == RequestCode::Run) {
                QueueRun();
            }
            StartRequestQueue();
        }
        break;
    case 0xF0:
        m_connectionState = kExternalAnswered;
        // The search's identify frames go outside the queue, whose current request stays code 0
        // until the queue sends one.
        if (CurrentRequestCode() == RequestCode::None) {
            MarkReply();
        }
        break;
    default:
        break;
    }
}

CLoggerLink::Step CLoggerLink::ExternalTail() {
    const std::int16_t state = m_parserState;
    std::int32_t sum = 0;
    const std::optional<std::span<const std::uint8_t>> bytes = ReadFrameBytes(m_expectedBytes, sum);
    if (!bytes) {
        // Only a header inside the read gets here (the loop runs a state once its bytes are in):
        // the parser is at the new reply already.
        if (state == 6) {
            Host().OnExperimentEnded();
        }
        return Step::Continue;
    }
    m_lastFrameSum = sum;
    // The states below 8 take frames of any length; the others read fixed fields.
    static constexpr std::size_t kFieldBytes[] = {0, 0, 0, 0,  0,  0, 0, 0, kTextBlockBytes,
                                                  1, 1, 4, 10, 16, 1};
    if (bytes->size() < kFieldBytes[state]) {
        SetParser(kExternalStart, 1);
        return Step::Continue;
    }
    switch (state) {
    case 6:
        HandleSlowRunFrame(*bytes);
        SetParser(kExternalStart, 1);
        break;
    case 7:
        // 10-bit frames have no decoding; they are taken and dropped so the stream moves on.
        if (m_status.m_twelveBit != 0) {
            HandleFastRunFrame(*bytes);
        }
        break;
    case 8: {
        std::string text(bytes->begin(), bytes->end());
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20) {
                c = ' ';
            }
        }
        m_loggerText = std::move(text);
        SetParser(kExternalStart, 1);
        break;
    }
    case 9:
        m_experimentCount = (*bytes)[0];
        m_selectiveArmed = 1;
        SetParser(kExternalStart, 1);
        if (!IsReplyReceived()) {
            MarkReply();
            SelectExperimentToDownload();
        }
        break;
    case 10:
        m_autoDetectAnswer = (*bytes)[0];
        SetParser(kExternalStart, 1);
        if (!IsReplyReceived()) {
            QueueSetAutoDetect(m_autoDetectWanted);
            MarkReply();
        }
        break;
    case 11:
        std::copy(bytes->begin(), bytes->begin() + 4, m_status.m_timingParams.begin());
        MarkReply();
        SetParser(kExternalStart, 1);
        Host().ShowTimingWizard();
        break;
    case 12:
        HandleTimingResult(*bytes);
        SetParser(kExternalStart, 1);
        break;
    case 13:
        UpdateLiveValues(*bytes);
        MarkReply();
        SetParser(kExternalStart, 1);
        break;
    case 14:
        m_averaging = (*bytes)[0];
        SetParser(kExternalStart, 1);
        if (!IsReplyReceived()) {
            MarkReply();
            EditAveraging();
        }
        break;
    default:
        break;
    }
    return Step::Continue;
}
