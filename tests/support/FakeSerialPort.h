#pragma once

#include "logger/SerialPort.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

// A serial port that opens without a device, keeps every write as one frame and hands out the bytes
// a test puts in its receive queue.
class FakeSerialPort final : public CSerialPort {
public:
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        if (!m_open) {
            return 0;
        }
        writes.emplace_back(bytes.begin(), bytes.end());
        writeTimesMs.push_back(clock != nullptr ? clock->NowMs() : 0);
        return bytes.size();
    }
    std::size_t Read(std::span<std::uint8_t> bytes) override {
        const std::size_t n = std::min(bytes.size(), incoming.size());
        std::copy_n(incoming.begin(), n, bytes.begin());
        incoming.erase(incoming.begin(), incoming.begin() + static_cast<long>(n));
        return n;
    }
    [[nodiscard]] bool IsOpen() const override { return m_open; }
    void Close() override { m_open = false; }
    bool Open(const std::string&, std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t) override {
        m_open = opens;
        return m_open;
    }
    [[nodiscard]] std::uint32_t BytesWaiting() const override {
        return m_open ? static_cast<std::uint32_t>(incoming.size()) : 0;
    }

    bool opens = true;             // whether Open succeeds
    const IClock* clock = nullptr; // when set, writeTimesMs holds the time of each write
    std::vector<std::vector<std::uint8_t>> writes;
    std::vector<std::uint64_t> writeTimesMs;
    std::deque<std::uint8_t> incoming;

protected:
    void ApplyBaudRate(std::uint32_t) override {}

private:
    bool m_open = false;
};
