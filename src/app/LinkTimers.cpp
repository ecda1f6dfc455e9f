#include "app/LinkTimers.h"

#include "document/LinkTimerWork.h"

CLinkTimers::CLinkTimers(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted, QObject* parent)
    : QObject(parent) {
    // Precise timers: the search's 100 ms spacing and the 20 ms poll are the logger's pace.
    const auto start = [this](QTimer& timer, int periodMs, auto work) {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(periodMs);
        connect(&timer, &QTimer::timeout, this, work);
        timer.start();
    };
    start(m_resetTimer, kResetTimerPeriodMs, [&link] { RunResetTimer(link); });
    start(m_requestQueueTimer, kRequestQueueTimerPeriodMs, [&link] { RunRequestQueueTimer(link); });
    start(m_searchTimer, SearchTimerPeriodMs(),
          [&link, &document, &searchStarted] { RunSearchTimer(link, document, searchStarted); });
    start(m_receiveTimer, kReceiveTimerPeriodMs, [&link] { RunReceiveTimer(link); });
}
