// The simulated logger's answers to every command but the identify frames: what the logger holds
// after each command, and the reply the link waits for.
#include "SimulatedLogger.h"

#include <algorithm>
#include <utility>

namespace {

// Status bytes: reply kind in the low nibble, body kind (1 long, 3 long with timing frames) high.
constexpr std::uint8_t kAnswered = 0x12;
constexpr std::uint8_t kLiveValues = 0x16;
constexpr std::uint8_t kExperimentCount = 0x17;
constexpr std::uint8_t kTimingParameters = 0x38;
constexpr std::uint8_t kAveraging = 0x1C;

// Built-in reply types.
constexpr std::uint8_t kRunStarted = 0x01;
constexpr std::uint8_t kRunEnded = 0x02;
constexpr std::uint8_t kAcknowledged = 0x03;
constexpr std::uint8_t kIdentification = 0x04;
constexpr std::uint8_t kIdentificationWhileDetecting = 0x05;
constexpr std::uint8_t kDataFrame = 0x09;
constexpr std::uint8_t kAutoDetectAcknowledged = 0x0A;
constexpr std::uint8_t kSetupIdentification = 0xFA;

// The samples each index of the set-up frame stands for; index 16 records until stopped and
// reads 89. The status carries 16 bits, so larger counts read as 65535.
std::uint16_t ReportedSamples(std::uint8_t index) {
    constexpr std::uint32_t kCounts[] = {10,   20,    50,    100,   200,   500,   1000,  2000,
                                         5000, 10000, 15000, 20000, 32000, 40000, 52000, 104000};
    if (index == 16) {
        return 89;
    }
    if (index > 16) {
        return 0;
    }
    return static_cast<std::uint16_t>(std::min<std::uint32_t>(kCounts[index], 0xFFFF));
}

std::uint8_t FromBcd(std::uint8_t byte) {
    return static_cast<std::uint8_t>((byte >> 4) * 10 + (byte & 0x0F));
}

} // namespace

void CSimulatedLogger::AnswerFurtherCommand(const Bytes& command) {
    const bool external = command[0] == 0xEB;
    const std::uint8_t code = external ? command[2] : command[3];
    const std::uint8_t previous = m_lastCommand;
    if (external) {
        m_lastCommand = code;
    }
    if (m_behaviour == Behaviour::Silent || m_ignored.contains(code)) {
        return;
    }
    // The stop frame comes 33 times in a row; the logger answers the burst once.
    if (external && code == 0x44 && previous == 0x44) {
        return;
    }
    SendNoise(m_noiseBefore);
    if (external) {
        AnswerExternal(command);
    } else {
        AnswerBuiltIn(command);
    }
}

void CSimulatedLogger::ReplyExternal(std::uint8_t statusByte, const SimStatus& status, std::uint8_t echo,
                                     const Bytes& tail) {
    Reply(BuildExternalReply(statusByte, BuildLongStatusBody(status, echo, 0), tail));
}

void CSimulatedLogger::TakeExternalSetup(const Bytes& command) {
    // EB 92 0F, used inputs, eight sensors, rate, samples index, trigger type, level, source, mode,
    // 0, and the clock: seconds, minutes, hours, weekday, day, month, year.
    SimStatus& s = m_status;
    // The logger counts the inputs that carry a sensor, whatever count the program sends.
    s.inputsUsed = static_cast<std::uint8_t>(std::count_if(command.begin() + 4, command.begin() + 12,
                                                           [](std::uint8_t sensor) { return sensor != 0; }));
    std::copy_n(command.begin() + 4, 8, s.sensors.begin());
    s.rateCode = command[12];
    s.samples = ReportedSamples(command[13]);
    s.triggerType = command[14];
    s.triggerLevel = command[15];
    s.triggerSource = command[16];
    s.powerSaving = s.model == 6 ? command[17] == 0 : command[17] == 1;
    const bool binary = s.model == 9;
    auto clock = [&](std::size_t at) { return binary ? command[at] : FromBcd(command[at]); };
    s.second = clock(19);
    s.minute = clock(20);
    s.hour = clock(21);
    s.day = clock(23);
    s.month = clock(24);
    s.yearSince2000 = clock(25);
}

void CSimulatedLogger::AnswerExternal(const Bytes& command) {
    const std::uint8_t code = command[2];
    switch (code) {
    case 0x0F: {
        TakeExternalSetup(command);
        SimStatus echoed = m_status;
        if (m_setupEchoChange) {
            m_setupEchoChange(echoed);
        }
        ReplyExternal(kAnswered, echoed, code);
        return;
    }
    case 0x62:
        std::copy_n(command.begin() + 3, 4, m_held.timingParams.begin());
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0x65:
        m_held.autoDetectArgument = command[3];
        m_status.autoDetectOff = (command[3] & 0x01) == 0;
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0x96:
        m_held.averaging = command[3];
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0xCB:
        if (command[3] < m_held.userSensors.size()) {
            m_held.userSensors[command[3]] = Bytes(command.begin() + 4, command.end());
        }
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0xCC:
        m_held.experimentCount = 0;
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0x44:
        StopRun();
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0xAA:
        ReplyExternal(kAnswered, m_status, code);
        if (m_status.rateCode == 0) {
            SendExternalManualSample();
        } else {
            StartExternalRun();
            SendDueSamples();
        }
        return;
    case 0x63:
        ReplyExternal(kAnswered, m_status, code);
        SendTimingResults(false);
        return;
    case 0x55:
        ReplyExternal(kAnswered, m_status, code);
        if (!m_stored.empty()) {
            StartExternalDownload(m_stored.size() - 1);
        }
        return;
    case 0x98:
        ReplyExternal(kAnswered, m_status, code);
        return;
    case 0x85: {
        const auto count = m_stored.empty() ? m_held.experimentCount : static_cast<std::uint8_t>(m_stored.size());
        ReplyExternal(kExperimentCount, m_status, code, {count});
        return;
    }
    case 0x5A:
        // The selective download answers with the experiment's blocks, not with an echo.
        if (command[3] >= 1) {
            StartExternalDownload(command[3] - 1u);
        }
        return;
    case 0x77: {
        Bytes values(16, 0);
        for (std::size_t k = 0; k < 8; ++k) {
            values[2 * k] = static_cast<std::uint8_t>(m_held.liveReadings[k] >> 8 & 0x0F);
            values[2 * k + 1] = static_cast<std::uint8_t>(m_held.liveReadings[k]);
        }
        ReplyExternal(kLiveValues, m_status, code, values);
        return;
    }
    case 0x61:
        ReplyExternal(kTimingParameters, m_status, code,
                      Bytes(m_held.timingParams.begin(), m_held.timingParams.end()));
        return;
    case 0x95:
        ReplyExternal(kAveraging, m_status, code, {m_held.averaging});
        return;
    default:
        return;
    }
}

void CSimulatedLogger::AnswerBuiltIn(const Bytes& command) {
    const std::uint8_t code = command[3];
    switch (code) {
    case 0xFA:
        if (command.size() == 35) {
            TakeBuiltInSetup(m_builtIn, command);
        }
        Reply(BuildBuiltInReply(kSetupIdentification, BuildIdentificationBlock(m_builtIn)));
        return;
    case 0x04: {
        const bool detecting = (m_builtIn.flags & 0x01) != 0;
        Reply(BuildBuiltInReply(detecting ? kIdentificationWhileDetecting : kIdentification,
                                BuildIdentificationBlock(m_builtIn)));
        return;
    }
    case 0x01:
        Reply(BuildBuiltInReply(kRunStarted, {}));
        StartBuiltInRun();
        SendDueSamples();
        return;
    case 0x02:
        StopRun();
        Reply(BuildBuiltInReply(kRunEnded, {}));
        return;
    case 0x03:
        Reply(BuildBuiltInReply(kAcknowledged, {}));
        // At the manual rate the command takes a sample of the run; otherwise it asks for live values.
        if (m_builtIn.rateCode == 0) {
            SendBuiltInManualSample();
        } else {
            Reply(BuildBuiltInReply(kDataFrame, BuildLiveSample(m_builtIn)));
        }
        return;
    case 0x0C:
        if (command.size() >= 5) {
            m_held.timingParams[1] = command[4];
        }
        SendTimingResults(true);
        return;
    case 0x0A:
        if (command.size() >= 5) {
            m_builtIn.flags =
                static_cast<std::uint8_t>((m_builtIn.flags & ~0x01) | (command[4] != 0 ? 0x01 : 0x00));
        }
        Reply(BuildBuiltInReply(kAutoDetectAcknowledged, {}));
        return;
    case 0xAA:
        StartBuiltInDownload();
        return;
    case 0x0B:
    case 0xBB:
        // Both codes are taken as the request for the next chunk.
        SendChunk();
        return;
    default:
        return;
    }
}

void CSimulatedLogger::ReleaseDelayedReplies() {
    while (!m_delayed.empty() && m_delayed.front().first <= m_pumps) {
        const Bytes reply = std::move(m_delayed.front().second);
        m_delayed.pop_front();
        const int delay = std::exchange(m_replyDelayPumps, 0);
        Reply(reply);
        m_replyDelayPumps = delay;
    }
}
