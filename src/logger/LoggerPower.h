#pragma once

#include "platform/Clock.h"
#include "platform/GpoDriver.h"
#include "platform/TimedSequence.h"

#include <cstdint>

// The logger's power line, the two further output lines of the built-in logger, and the power cycle
// that restarts a logger that doesn't answer. The cycle's waits hold the hardware, not the window:
// BeginPowerCycle makes the settings due at once and ContinuePowerCycle, called from a periodic
// tick, makes each later one once its wait is over by the clock. UI thread only.
class CLoggerPower {
public:
    CLoggerPower(IGpoDriver& gpo, const IClock& clock);
    // The sequences' steps refer to this object.
    CLoggerPower(const CLoggerPower&) = delete;
    CLoggerPower& operator=(const CLoggerPower&) = delete;

    // Each returns the driver's answer.
    bool SetLoggerPower(std::uint32_t value) { return m_gpo.Control(kGpoLoggerPower, value); }
    bool SetGpoLine8(std::uint32_t value) { return m_gpo.Control(kGpoLine8, value); }
    bool SetGpoLine9(std::uint32_t value) { return m_gpo.Control(kGpoLine9, value); }

    // Starts a power cycle: for the external logger power off, 4 s, power on, 4 s; for the built-in
    // logger power off, line 8 on, line 9 off, 2 s, power on, 2 s, line 8 off. Nothing while a cycle
    // runs.
    void BeginPowerCycle(bool builtIn);
    // Makes the settings whose wait is over; true while the cycle still runs.
    bool ContinuePowerCycle();
    [[nodiscard]] bool IsCycling() const { return m_external.IsRunning() || m_builtIn.IsRunning(); }

private:
    IGpoDriver& m_gpo;
    CTimedSequence m_external;
    CTimedSequence m_builtIn;
};
