#include "logger/LoggerPower.h"

namespace {

constexpr CLoggerPower::Step kExternalCycle[] = {
    {kGpoLoggerPower, 0, 4000},
    {kGpoLoggerPower, 1, 4000},
};

constexpr CLoggerPower::Step kBuiltInCycle[] = {
    {kGpoLoggerPower, 0, 0},    {kGpoLine8, 1, 0}, {kGpoLine9, 0, 2000},
    {kGpoLoggerPower, 1, 2000}, {kGpoLine8, 0, 0},
};

} // namespace

void CLoggerPower::BeginPowerCycle(bool builtIn) {
    if (builtIn) {
        m_steps = kBuiltInCycle;
    } else {
        m_steps = kExternalCycle;
    }
    m_cycling = true;
    m_readyAtMs = m_clock.NowMs();
    ContinuePowerCycle();
}

bool CLoggerPower::ContinuePowerCycle() {
    if (!m_cycling) {
        return false;
    }
    const std::uint64_t now = m_clock.NowMs();
    while (now >= m_readyAtMs) {
        if (m_steps.empty()) {
            m_cycling = false;
            return false;
        }
        const Step& step = m_steps.front();
        m_gpo.Control(step.code, step.value);
        // Counted from this tick, so that a late tick lengthens a wait and never shortens the next.
        m_readyAtMs = now + step.waitAfterMs;
        m_steps = m_steps.subspan(1);
    }
    return true;
}
