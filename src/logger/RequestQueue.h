#pragma once

#include "logger/LoggerRequest.h"

#include <cstdint>
#include <deque>

// What the queue asks of its owner (the logger link) on a tick.
class IRequestDispatch {
public:
    virtual ~IRequestDispatch() = default;
    // Sends the head request's frame for attempt 1 to 7 (and sets the status text on attempt 1);
    // the request is also the queue's current request.
    virtual void DispatchRequest(const LoggerRequest& request, std::uint8_t attempt) = 0;
    // Shows the link's status text in the status bar.
    virtual void ShowStatusText() = 0;
    // The head is being dropped without an answer; current is the queue's current request.
    virtual void OnRequestTimedOut(const LoggerRequest& current) = 0;
};

// The queue of logger requests that timer 3 works through every 300 ms: the head is sent on
// attempts 1 to 7 until the logger answers (MarkReplyReceived), and dropped on the 8th tick. The
// queue holds while the link is busy with a transfer. UI thread only.
class CRequestQueue {
public:
    // How many ticks a request stays at the head without an answer: sent on the first 7, dropped on
    // the 8th.
    static constexpr std::uint8_t kDropAttempt = 8;

    // Appends a request; it is sent once the queue runs (callers start it afterwards).
    void Append(const LoggerRequest& request) { m_requests.push_back(request); }

    // Makes an idle queue active, with the attempt count, the reply flag and the time-out flag
    // cleared. An active queue is left as it is.
    void Start();

    // One tick of timer 3.
    void Tick(bool busy, IRequestDispatch& dispatch);

    // The logger answered the head request (the parser, or the end of a run): the next tick drops it
    // as answered.
    void MarkReplyReceived() { m_replyReceived = true; }
    void ClearReplyReceived() { m_replyReceived = false; }
    // Makes the next tick drop the head: a request that must go out only once.
    void DropAfterThisAttempt() { m_attempts = kDropAfterOneAttempt; }

    [[nodiscard]] const LoggerRequest& CurrentRequest() const { return m_current; }
    [[nodiscard]] const std::deque<LoggerRequest>& Requests() const { return m_requests; }
    [[nodiscard]] bool IsActive() const { return m_active; }
    [[nodiscard]] bool ReplyReceived() const { return m_replyReceived; }
    // The last request was dropped unanswered; cleared when the queue is started again.
    [[nodiscard]] bool TimedOut() const { return m_timedOut; }
    [[nodiscard]] std::uint8_t Attempts() const { return m_attempts; }

private:
    static constexpr std::uint8_t kDropAfterOneAttempt = 200;

    std::deque<LoggerRequest> m_requests;
    LoggerRequest m_current;
    std::uint8_t m_attempts = 0; // wraps like the 8-bit count it is
    bool m_active = false;
    bool m_replyReceived = false;
    bool m_timedOut = false;
};
