#include "logger/LinkGuard.h"
#include "logger/LoggerLink.h"

#include <algorithm>

namespace {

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

void CLoggerLink::PollPort() {
    RunLinkOperation("Logger receive", [&] {
        if (!m_port->IsOpen()) {
            return;
        }
        const std::uint32_t waiting = m_port->BytesWaiting();
        // One place stays free so that a full ring can't look empty. What doesn't fit stays in the
        // driver for a later tick: overwriting unread bytes would lose them and leave the read index
        // inside the overwritten stretch.
        const std::uint32_t room = kRingSize - 1 - GetReceivedCount();
        std::uint32_t wanted = std::min(waiting, room);
        std::uint32_t received = 0;
        while (wanted > 0) {
            const std::uint32_t untilEnd = std::min(wanted, kRingSize - m_ringWrite);
            const std::size_t n =
                m_port->ReadBytes(std::span<std::uint8_t>(m_ring.data() + m_ringWrite, untilEnd));
            if (n == 0) {
                break;
            }
            m_ringWrite = static_cast<std::uint32_t>((m_ringWrite + n) % kRingSize);
            wanted -= static_cast<std::uint32_t>(n);
            received += static_cast<std::uint32_t>(n);
            if (n < untilEnd) {
                break;
            }
        }
        // Replies that came during the pause after a run's end wait in the ring; they are parsed as
        // soon as it is over, not only when the next bytes come.
        const bool pauseOver = m_parserPausedUntilMs != 0 && m_clock.NowMs() >= m_parserPausedUntilMs;
        if (received > 0 || room == 0 || pauseOver) {
            DispatchReceived();
        }
    });
}

void CLoggerLink::DispatchReceived() {
    if (m_parsing) {
        return;
    }
    if (m_parserPausedUntilMs != 0) {
        if (m_clock.NowMs() < m_parserPausedUntilMs) {
            return;
        }
        m_parserPausedUntilMs = 0;
    }
    const std::uint32_t unread = GetReceivedCount();
    if (unread < 1 || static_cast<std::int64_t>(unread) < m_expectedBytes) {
        return;
    }
    // A message box opened by the parser runs a nested event loop in which this timer keeps firing;
    // those ticks may only fill the ring.
    CParsingGuard guard(m_parsing);
    ParseResponses();
}

std::uint32_t CLoggerLink::GetReceivedCount() const {
    return m_ringWrite >= m_ringRead ? m_ringWrite - m_ringRead : m_ringWrite + kRingSize - m_ringRead;
}

std::uint8_t CLoggerLink::PeekByte(std::uint32_t offset) const {
    return m_ring[(m_ringRead + offset) % kRingSize];
}

std::optional<std::uint8_t> CLoggerLink::ReadByte() {
    if (GetReceivedCount() == 0) {
        return std::nullopt;
    }
    const std::uint8_t byte = m_ring[m_ringRead];
    m_ringRead = (m_ringRead + 1) % kRingSize;
    return byte;
}

// At the read index: EB 90 and a status that a reply could carry (a body kind below 3 in the high
// nibble, and a body whose first bytes are small). Bytes that haven't arrived can't refute it.
bool CLoggerLink::IsGenuineHeaderAhead(int n) const {
    const std::uint32_t unread = GetReceivedCount();
    if (n <= 1 || IsBuiltInState() || unread < 2 || PeekByte(0) != 0xEB || PeekByte(1) != 0x90) {
        return false;
    }
    if (unread > 4) {
        return PeekByte(2) < 0x30 && PeekByte(4) < 9;
    }
    if (unread >= 3) {
        return PeekByte(2) < 0x30;
    }
    return true;
}

std::optional<std::span<const std::uint8_t>> CLoggerLink::ReadFrameBytes(int n, std::int32_t& sum) {
    sum = 0;
    if (n < 0 || GetReceivedCount() < static_cast<std::uint32_t>(n)) {
        return std::nullopt;
    }
    std::vector<std::uint8_t>& bytes = m_frameBytes;
    bytes.clear();
    bytes.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (IsGenuineHeaderAhead(n)) {
            SetParser(kExternalStart, 1);
            return std::nullopt;
        }
        const std::uint8_t byte = m_ring[m_ringRead];
        bytes.push_back(byte);
        sum += byte;
        m_ringRead = (m_ringRead + 1) % kRingSize;
    }
    return std::span<const std::uint8_t>(bytes);
}

bool CLoggerLink::ReadBlockBytes(int n, std::span<std::uint8_t> buffer, std::size_t& position,
                                 std::int32_t& sum) {
    sum = 0;
    if (n < 0 || GetReceivedCount() < static_cast<std::uint32_t>(n) || position > buffer.size() ||
        buffer.size() - position < static_cast<std::size_t>(n)) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        // Only a header judged whole by the bytes already here: the block's own bytes decide, never
        // bytes that haven't come yet.
        if (n > 4 && GetReceivedCount() > 4 && IsGenuineHeaderAhead(n)) {
            SetParser(kExternalStart, 1);
            return false;
        }
        const std::uint8_t byte = m_ring[m_ringRead];
        buffer[position++] = byte;
        sum += byte;
        m_ringRead = (m_ringRead + 1) % kRingSize;
    }
    return true;
}

void CLoggerLink::SkipReceivedBytes(int n) {
    if (n >= 1 && GetReceivedCount() >= static_cast<std::uint32_t>(n)) {
        m_ringRead = static_cast<std::uint32_t>((m_ringRead + static_cast<std::uint32_t>(n)) % kRingSize);
    }
}

std::string CLoggerLink::HexDump(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0F];
        text += ' ';
    }
    return text;
}
