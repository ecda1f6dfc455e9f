/*
 * Carries bytes from the port to the parser through a circular buffer: they are written at m_write
 * and leave at m_read, both wrapping at kSize, and equal indexes mean empty. Multi-byte reads
 * first check that the whole count has arrived, then share one copy loop, which can look for a
 * reply header before each byte. A read cut short there has still consumed the bytes in front of
 * the header.
 */
#include "logger/ReceiveRing.h"

#include "logger/SerialPort.h"

#include <algorithm>

std::uint32_t CReceiveRing::FillFrom(CSerialPort& port) {
    std::uint32_t wanted = std::min(port.BytesWaiting(), Room());
    std::uint32_t received = 0;
    while (wanted > 0) {
        // One port read can't cross the buffer's end, so a wrapping fill takes two passes: with
        // m_write at 131,990 and 30 bytes wanted, 10 go up to the end and 20 to index 0.
        const std::uint32_t untilEnd = std::min(wanted, kSize - m_write);
        const std::size_t n = port.Read(std::span<std::uint8_t>(m_bytes.data() + m_write, untilEnd));
        if (n == 0) {
            break;
        }
        m_write = static_cast<std::uint32_t>((m_write + n) % kSize);
        wanted -= static_cast<std::uint32_t>(n);
        received += static_cast<std::uint32_t>(n);
        if (n < untilEnd) {
            break;
        }
    }
    return received;
}

std::size_t CReceiveRing::Append(std::span<const std::uint8_t> bytes) {
    const std::size_t n = std::min<std::size_t>(bytes.size(), Room());
    for (std::size_t i = 0; i < n; ++i) {
        m_bytes[m_write] = bytes[i];
        m_write = (m_write + 1) % kSize;
    }
    return n;
}

void CReceiveRing::Clear() {
    m_read = 0;
    m_write = 0;
}

std::uint32_t CReceiveRing::Count() const {
    // Adding kSize before subtracting keeps the unsigned result from going below zero after a
    // wrap: write 5 and read 131,990 give 15.
    return m_write >= m_read ? m_write - m_read : m_write + kSize - m_read;
}

std::optional<std::uint8_t> CReceiveRing::ReadByte() {
    if (Count() == 0) {
        return std::nullopt;
    }
    const std::uint8_t byte = m_bytes[m_read];
    m_read = (m_read + 1) % kSize;
    return byte;
}

void CReceiveRing::Skip(int n) {
    if (n >= 1 && Count() >= static_cast<std::uint32_t>(n)) {
        m_read = static_cast<std::uint32_t>((m_read + static_cast<std::uint32_t>(n)) % kSize);
    }
}

bool CReceiveRing::IsGenuineHeaderAhead(int n) const {
    const std::uint32_t unread = Count();
    if (n <= 1 || unread < 2 || Peek(0) != 0xEB || Peek(1) != 0x90) {
        return false;
    }
    // Each test needs its byte to have arrived, as Peek's offset must stay below Count(); with 3
    // or 4 unread bytes the status alone decides.
    if (unread > 4) {
        return Peek(2) < 0x30 && Peek(4) < 9;
    }
    if (unread >= 3) {
        return Peek(2) < 0x30;
    }
    return true;
}

bool CReceiveRing::StopsHere(int n, HeaderStop stop) const {
    switch (stop) {
    case HeaderStop::Never:
        return false;
    case HeaderStop::AtAnyHeader:
        return IsGenuineHeaderAhead(n);
    case HeaderStop::AtWholeHeader:
        // Only a header judged whole by the bytes already here: a block's own bytes decide, never
        // bytes that haven't come yet.
        return n > 4 && Count() > 4 && IsGenuineHeaderAhead(n);
    }
    return false;
}

RingRead CReceiveRing::Take(int n, std::uint8_t* out, std::size_t& index, std::int32_t& sum,
                            HeaderStop stop) {
    for (int i = 0; i < n; ++i) {
        // n stays the full request size, so a header is still recognised when only the last byte
        // is left to copy.
        if (StopsHere(n, stop)) {
            return RingRead::AtHeader;
        }
        const std::uint8_t byte = m_bytes[m_read];
        out[index++] = byte;
        sum += byte;
        m_read = (m_read + 1) % kSize;
    }
    return RingRead::Taken;
}

FrameBytes CReceiveRing::ReadFrame(int n, HeaderStop stop) {
    FrameBytes read;
    if (n < 0 || Count() < static_cast<std::uint32_t>(n)) {
        return read;
    }
    m_frame.resize(static_cast<std::size_t>(n));
    std::size_t taken = 0;
    read.result = Take(n, m_frame.data(), taken, read.sum, stop);
    if (read.result == RingRead::Taken) {
        read.bytes = std::span<const std::uint8_t>(m_frame);
    }
    return read;
}

RingRead CReceiveRing::ReadBlock(int n, std::span<std::uint8_t> buffer, std::size_t& position,
                                 std::int32_t& sum, HeaderStop stop) {
    sum = 0;
    // position is compared before the subtraction, which would otherwise wrap to a huge room.
    if (n < 0 || Count() < static_cast<std::uint32_t>(n) || position > buffer.size() ||
        buffer.size() - position < static_cast<std::size_t>(n)) {
        return RingRead::TooFew;
    }
    return Take(n, buffer.data(), position, sum, stop);
}
