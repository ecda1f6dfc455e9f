/*
 * Steps the head request through its attempts: a tick either sends it again or drops it, and the
 * queue goes idle once the last request has gone.
 */
#include "logger/RequestQueue.h"

void CRequestQueue::Start() {
    if (m_active) {
        return;
    }
    m_replyReceived = false;
    m_attempts = 0;
    m_timedOut = false;
    m_active = true;
}

void CRequestQueue::Tick(bool busy, IRequestDispatch& dispatch) {
    // A transfer owns the line; the head's attempts start again once it is over.
    if (busy) {
        m_attempts = 0;
        return;
    }
    ++m_attempts;
    if (m_attempts < kDropAttempt && !m_replyReceived) {
        if (m_requests.empty()) {
            return;
        }
        m_current = m_requests.front();
        dispatch.DispatchRequest(m_current, m_attempts);
        dispatch.ShowStatusText();
        return;
    }
    if (!m_requests.empty()) {
        if (!m_replyReceived) {
            m_timedOut = true;
            dispatch.OnRequestTimedOut(m_current);
        }
        m_requests.pop_front();
        if (!m_requests.empty()) {
            // The next request starts from zero here but is first sent on the following tick.
            m_attempts = 0;
            m_replyReceived = false;
            return;
        }
    }
    if (m_active) {
        // The parser takes an echo for the stop's answer while the current code is Stop; the
        // change ends that.
        if (m_current.code == RequestCode::Stop) {
            m_current.code = RequestCode::StopFinished;
        }
        dispatch.ShowStatusText();
        m_active = false;
    }
}
