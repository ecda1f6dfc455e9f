#pragma once

#include "SimulatedLogger.h"

#include <cstddef>

// The stop requests the simulated logger received: the external stop frame goes out as a burst of
// 33 copies, which count as one.
inline std::size_t StopRequests(const CSimulatedLogger& logger) {
    std::size_t bursts = 0;
    bool inBurst = false;
    for (const Bytes& command : logger.Commands()) {
        const bool stop = command.size() > 2 && command[2] == 0x44;
        bursts += stop && !inBurst ? 1 : 0;
        inBurst = stop;
    }
    return bursts;
}
