/*
 * Cuts the bytes arriving on the terminal's master end into command frames and answers them. Pump
 * first releases late replies, then gathers input in m_input, where an incomplete frame waits for
 * its remaining bytes. HandleInput takes whole frames from there and passes them to Answer, which
 * deals with identify frames itself and hands the others to AnswerFurtherCommand. While an
 * external download is on, m_transfer changes the reading: each byte then goes to TakeAck instead.
 * Samples a run has due are sent after the commands.
 */
#include "SimulatedLogger.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

namespace {

constexpr std::uint8_t kExternalHead0 = 0xEB;
constexpr std::uint8_t kExternalHead1 = 0x92;
constexpr std::uint8_t kBuiltInHead0 = 0xBC;
constexpr std::uint8_t kBuiltInHead1 = 0x9E;
constexpr std::uint8_t kExternalIdentify = 0xF0;
constexpr std::uint8_t kBuiltInIdentify = 0x08;

// Parameter bytes after EB 92 and the command byte. The set-up frame carries its used-input count,
// eight sensor numbers and fourteen further bytes.
int ExternalParameterCount(std::uint8_t command) {
    switch (command) {
    case 0x5A:
    case 0x65:
    case 0x96:
        return 1;
    case 0x62:
        return 4;
    case 0x0F:
        return 23;
    case 0xCB:
        return 21;
    // Any other command is taken as a bare three-byte frame.
    default:
        return 0;
    }
}

std::string Hex(const Bytes& bytes) {
    std::string text;
    // Two digits, a space and the terminating zero.
    char digits[4];
    for (const std::uint8_t byte : bytes) {
        std::snprintf(digits, sizeof digits, "%02X ", byte);
        text += digits;
    }
    if (!text.empty()) {
        text.pop_back();
    }
    return text;
}

} // namespace

CSimulatedLogger::CSimulatedLogger() = default;

void CSimulatedLogger::Log(const char* what, const Bytes& bytes) const {
    if (m_log) {
        m_log(std::string(what) + " " + Hex(bytes));
    }
}

int CSimulatedLogger::Pump(int waitMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    int handled = 0;
    // Has to precede the release: a reply put off by 2 during call 5 is due at 7 and goes out at
    // the start of that call.
    ++m_pumps;
    ReleaseDelayedReplies();
    for (;;) {
        std::uint8_t buffer[4096];
        ssize_t n;
        // Reads until nothing is left, which relies on the master end not blocking.
        while (!m_hungUp && (n = ::read(m_pty.MasterFd(), buffer, sizeof buffer)) > 0) {
            m_input.insert(m_input.end(), buffer, buffer + n);
        }
        handled += HandleInput();
        SendDueSamples();
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (handled > 0 || left.count() <= 0) {
            return handled;
        }
        if (m_hungUp) {
            return handled;
        }
        // Arriving bytes end the wait early, but the deadline stays fixed, so an incomplete frame
        // can't prolong it. Samples that fall due meanwhile go out on the next pass.
        pollfd pfd{m_pty.MasterFd(), POLLIN, 0};
        ::poll(&pfd, 1, static_cast<int>(left.count()));
    }
}

int CSimulatedLogger::HandleInput() {
    int handled = 0;
    std::size_t pos = 0;
    // During an external download the program writes nothing but single acknowledgement bytes.
    while (m_transfer.on && !m_transfer.builtIn && pos < m_input.size()) {
        const std::uint8_t ack = m_input[pos++];
        m_commands.push_back({ack});
        ++handled;
        TakeAck(ack);
    }
    // A head needs two bytes, so a single last byte is kept for the next call.
    while (pos + 1 < m_input.size()) {
        const std::uint8_t head0 = m_input[pos];
        const std::uint8_t head1 = m_input[pos + 1];
        std::size_t length = 0;
        if (head0 == kExternalHead0 && head1 == kExternalHead1) {
            if (pos + 2 >= m_input.size()) {
                break;
            }
            length = 3 + static_cast<std::size_t>(ExternalParameterCount(m_input[pos + 2]));
        } else if (head0 == kBuiltInHead0 && head1 == kBuiltInHead1) {
            if (pos + 2 >= m_input.size()) {
                break;
            }
            // The length byte counts the frame less one; a frame shorter than its head is garbage.
            length = static_cast<std::size_t>(m_input[pos + 2]) + 1;
            // Answer needs the type byte at index 3, hence the minimum of 4. BC 9E 04 08 01 has
            // length byte 4 and is 5 bytes long.
            if (length < 4) {
                pos += 2;
                continue;
            }
        } else {
            ++pos;
            continue;
        }
        if (pos + length > m_input.size()) {
            break;
        }
        const Bytes command(m_input.begin() + static_cast<std::ptrdiff_t>(pos),
                            m_input.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pos += length;
        // Recorded before it is answered, so commands that get no reply are listed too.
        m_commands.push_back(command);
        ++handled;
        Answer(command);
    }
    m_input.erase(m_input.begin(), m_input.begin() + static_cast<std::ptrdiff_t>(pos));
    return handled;
}

void CSimulatedLogger::Answer(const Bytes& command) {
    const bool external = command[0] == kExternalHead0;
    const bool identify =
        external ? command[2] == kExternalIdentify : command.size() >= 4 && command[3] == kBuiltInIdentify;
    Log("received", command);
    if (!identify) {
        AnswerFurtherCommand(command);
        return;
    }
    ++m_identifyCount;
    switch (m_behaviour) {
    case Behaviour::Silent:
        return;
    case Behaviour::Noise:
        SendNoise(16);
        return;
    case Behaviour::Answer:
        break;
    }
    // Noise goes out at once, even when the reply after it is delayed.
    SendNoise(m_noiseBefore);
    if (external) {
        Reply(BuildIdentifyEcho(m_status));
    } else {
        Reply(BuildBuiltInReply(kBuiltInInfoType, BuildStateInfoBlock(m_builtIn)));
    }
}

void CSimulatedLogger::Reply(const Bytes& reply) {
    if (m_replyDelayPumps > 0) {
        // ReleaseDelayedReplies sets the delay to 0 while it calls back here, or the reply would
        // be queued again.
        m_delayed.emplace_back(m_pumps + m_replyDelayPumps, reply);
        return;
    }
    Log("answered", reply);
    m_pty.WriteToSlave(reply.data(), reply.size());
}

void CSimulatedLogger::SendNoise(std::size_t count) {
    if (count == 0) {
        return;
    }
    Bytes noise;
    // Counts the bytes kept, so skipped values don't shorten the noise.
    while (noise.size() < count) {
        // The seed starts from a fixed value, so a test sees the same noise each time. The byte
        // comes from bits 16 to 23, as the low bits of such a generator repeat quickly.
        m_noiseSeed = m_noiseSeed * 1103515245u + 12345u;
        const auto byte = static_cast<std::uint8_t>(m_noiseSeed >> 16);
        // A header's first byte could start a frame that isn't one.
        if (byte != 0xEB && byte != 0x3D) {
            noise.push_back(byte);
        }
    }
    Log("noise", noise);
    m_pty.WriteToSlave(noise.data(), noise.size());
}
