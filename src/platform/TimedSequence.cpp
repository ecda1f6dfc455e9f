/*
 * Runs a list of actions in order, handing control back to the caller at each pause. Start and
 * Poll both go through RunUntilPause, which keeps its place in m_next and the end of the pause in
 * m_dueMs. The list is kept after a run, so Start can run it again from the first step.
 */
#include "platform/TimedSequence.h"

CTimedSequence& CTimedSequence::Then(std::function<void()> step) {
    m_steps.push_back({std::move(step), 0});
    return *this;
}

CTimedSequence& CTimedSequence::Pause(std::uint64_t ms) {
    m_steps.push_back({{}, ms});
    return *this;
}

void CTimedSequence::Start() {
    if (m_running) {
        return;
    }
    m_running = true;
    m_next = 0;
    m_dueMs = m_clock.NowMs();
    RunUntilPause();
}

bool CTimedSequence::Poll() {
    if (m_running && m_clock.NowMs() >= m_dueMs) {
        RunUntilPause();
    }
    return !m_running;
}

void CTimedSequence::Stop() {
    // Clearing the flag also ends a loop in RunUntilPause or Finish when a step calls this.
    m_running = false;
    m_next = m_steps.size();
}

void CTimedSequence::Finish() {
    while (m_running && m_next < m_steps.size()) {
        const Step& step = m_steps[m_next++];
        if (step.action) {
            step.action();
        }
    }
    m_running = false;
}

std::optional<std::uint64_t> CTimedSequence::MsUntilDue() const {
    if (!m_running) {
        return std::nullopt;
    }
    const std::uint64_t now = m_clock.NowMs();
    // The figures are unsigned, so an overdue pause must give 0 rather than a wrapped difference.
    return m_dueMs > now ? m_dueMs - now : 0;
}

void CTimedSequence::RunUntilPause() {
    while (m_running && m_next < m_steps.size()) {
        // The index moves on before the step is handled, so the next Poll resumes after the pause
        // instead of repeating it.
        const Step& step = m_steps[m_next++];
        if (!step.action) {
            // The pause counts from when it is reached, so a late poll does not shorten the next one.
            m_dueMs = m_clock.NowMs() + step.pauseMs;
            if (m_wake) {
                m_wake(step.pauseMs);
            }
            return;
        }
        step.action();
    }
    m_running = false;
}
