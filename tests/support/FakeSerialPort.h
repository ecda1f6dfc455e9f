#pragma once

#include "logger/SerialPort.h"
#include "platform/Clock.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

// A serial port in memory: it records every opening and every frame written (with the clock's
// time), and hands the link the bytes a test queued with Receive.
class FakeSerialPort final : public CSerialPort {
public:
    struct Written {
        std::uint64_t atMs;
        std::vector<std::uint8_t> bytes;
    };

    explicit FakeSerialPort(const IClock& clock) : m_clock(clock) {}

    std::size_t Write(std::span<const std::uint8_t> bytes) override;
    std::size_t Read(std::span<std::uint8_t> bytes) override;
    [[nodiscard]] bool IsOpen() const override { return open; }
    void Close() override;
    bool Open(const std::string& device, std::uint32_t baudRate, std::uint8_t byteSize, std::uint8_t parity,
              std::uint8_t stopBits) override;
    [[nodiscard]] std::uint32_t BytesWaiting() const override { return static_cast<std::uint32_t>(incoming.size()); }

    // Queues bytes as if the logger had sent them.
    void Receive(std::span<const std::uint8_t> bytes) { incoming.insert(incoming.end(), bytes.begin(), bytes.end()); }

    bool open = false;
    bool failOpen = false;
    std::string failReason = "Permission denied"; // what a failed opening reports
    std::size_t writeLimit = SIZE_MAX; // bytes a write takes at most
    std::vector<Written> written;
    std::vector<std::uint32_t> openedAtBaud; // one entry per successful opening
    std::string device;
    int closes = 0;
    std::deque<std::uint8_t> incoming;
    std::vector<std::uint32_t> speedChanges; // speed changes of the open port

protected:
    void ApplyBaudRate(std::uint32_t baudRate) override { speedChanges.push_back(baudRate); }

private:
    const IClock& m_clock;
};
