/*
 * Frames go out into `written` and queued bytes come in from `incoming`, both only while the port
 * is open; bytes queued on a closed port stay for a later read.
 */
#include "support/FakeSerialPort.h"

#include <algorithm>

std::size_t FakeSerialPort::Write(std::span<const std::uint8_t> bytes) {
    if (!open) {
        return 0;
    }
    const std::size_t n = std::min(bytes.size(), writeLimit);
    // With a writeLimit of 3, a 5-byte frame is kept as its first 3 bytes and 3 is returned; a
    // limit of 0 still records an empty frame.
    written.push_back({m_clock.NowMs(), {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}});
    return n;
}

std::size_t FakeSerialPort::Read(std::span<std::uint8_t> bytes) {
    if (!open) {
        return 0;
    }
    const std::size_t n = std::min(bytes.size(), incoming.size());
    std::copy_n(incoming.begin(), n, bytes.begin());
    incoming.erase(incoming.begin(), incoming.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

void FakeSerialPort::Close() {
    if (open) {
        open = false;
        ++closes;
    }
}

bool FakeSerialPort::Open(const std::string& name, std::uint32_t baudRate, std::uint8_t, std::uint8_t,
                          std::uint8_t) {
    // Counts a close only if the port was open, and leaves it closed when the opening then fails.
    Close();
    device = name;
    if (failOpen) {
        SetOpenFailure(false, failReason);
        return false;
    }
    SetOpenFailure(false, {});
    open = true;
    openedAtBaud.push_back(baudRate);
    return true;
}
