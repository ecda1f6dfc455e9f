/*
 * Runs the power cycle from two step lists built once in the constructor. BeginPowerCycle starts
 * the list for the logger kind, and ContinuePowerCycle must be polled to carry it on.
 */
#include "logger/LoggerPower.h"

CLoggerPower::CLoggerPower(IGpoDriver& gpo, const IClock& clock)
    : m_gpo(gpo), m_external(clock), m_builtIn(clock) {
    m_external.Then([this] { SetLoggerPower(0); })
        .Pause(4000)
        .Then([this] { SetLoggerPower(1); })
        .Pause(4000);
    m_builtIn.Then([this] { SetLoggerPower(0); })
        .Then([this] { SetGpoLine8(1); })
        .Then([this] { SetGpoLine9(0); })
        .Pause(2000)
        .Then([this] { SetLoggerPower(1); })
        .Pause(2000)
        .Then([this] { SetGpoLine8(0); });
}

void CLoggerPower::BeginPowerCycle(bool builtIn) {
    // Both lists switch the same power line, so they must not overlap.
    if (!IsCycling()) {
        (builtIn ? m_builtIn : m_external).Start();
    }
}

bool CLoggerPower::ContinuePowerCycle() {
    m_external.Poll();
    m_builtIn.Poll();
    return IsCycling();
}
