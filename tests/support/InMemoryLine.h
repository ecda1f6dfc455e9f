#pragma once

#include "logger/SerialPort.h"
#include "platform/Clock.h"
#include "platform/GpoDriver.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Header-only stand-ins for a link that runs without a device and without output, for the fuzz
// target and the benchmarks (which link no test library).

// A clock the caller moves.
class ManualClock final : public IClock {
public:
    [[nodiscard]] std::uint64_t NowMs() const override { return now; }
    std::uint64_t now = 1000;
};

// Output lines that take every change and show none.
class QuietGpo final : public IGpoDriver {
public:
    bool Control(std::uint32_t, std::uint32_t) override { return true; }
};

// The line, always open: the bytes queued in `incoming` come in; what the link writes goes nowhere.
class InMemoryLine final : public CSerialPort {
public:
    std::size_t Write(std::span<const std::uint8_t> bytes) override { return bytes.size(); }
    std::size_t Read(std::span<std::uint8_t> bytes) override {
        const std::size_t n = std::min(bytes.size(), incoming.size() - m_taken);
        std::copy_n(incoming.begin() + static_cast<std::ptrdiff_t>(m_taken), n, bytes.begin());
        m_taken += n;
        if (m_taken == incoming.size()) {
            incoming.clear();
            m_taken = 0;
        }
        return n;
    }
    [[nodiscard]] bool IsOpen() const override { return true; }
    void Close() override {}
    bool Open(const std::string&, std::uint32_t, std::uint8_t, std::uint8_t, std::uint8_t) override {
        return true;
    }
    [[nodiscard]] std::uint32_t BytesWaiting() const override {
        return static_cast<std::uint32_t>(incoming.size() - m_taken);
    }
    std::vector<std::uint8_t> incoming;

protected:
    void ApplyBaudRate(std::uint32_t) override {}

private:
    std::size_t m_taken = 0;
};
