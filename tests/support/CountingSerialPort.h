#pragma once

#include "SimulatedLogger.h"
#include "logger/SerialPort.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <span>

// The real port, counting the frames the link writes (one write is one frame).
class CountingSerialPort final : public CSerialPort {
public:
    std::size_t Write(std::span<const std::uint8_t> bytes) override {
        ++frames;
        return CSerialPort::Write(bytes);
    }
    std::size_t frames = 0;
};

// Lets the simulator take in, and answer, every frame the link has written to the port so far. A
// written frame reaches the other end of the pseudo-terminal a moment later; the second allowed for
// each one only bounds a failure.
inline void CatchUp(CSimulatedLogger& sim, const CountingSerialPort& port) {
    while (sim.Commands().size() < port.frames) {
        if (sim.Pump(1000) == 0) {
            ADD_FAILURE() << "the simulator did not receive a frame the link wrote";
            return;
        }
    }
}
