/*
 * Starts one repeating timer for each entry of kTimers and connects its tick to a function that
 * works on the logger link. The timers stay reachable by kind through Timer.
 */
#include "app/LinkTimers.h"

#include "document/LinkTimerWork.h"
#include "format/LoggerKind.h"

#include <algorithm>

namespace {

// The place of a timer in CLinkTimers::kTimers, or kTimers.size().
std::size_t IndexOf(ViewTimer which) {
    // A timer missing from the array gives the array's size, which callers must test before
    // indexing.
    return static_cast<std::size_t>(std::ranges::find(CLinkTimers::kTimers, which) -
                                    CLinkTimers::kTimers.begin());
}

} // namespace

CLinkTimers::CLinkTimers(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted, QObject* parent)
    : QObject(parent) {
    // Read once, so the periods stay fixed for the life of the object.
    const LoggerKind kind = LoggerKindOf(link.GetModelFlags());
    const auto start = [this, kind](ViewTimer which, auto work) {
        auto* timer = new QTimer(this);
        // Precise timers: the search's 100 ms spacing and the 20 ms poll are the logger's pace.
        timer->setTimerType(Qt::PreciseTimer);
        timer->setInterval(ViewTimerPeriodMs(which, kind));
        connect(timer, &QTimer::timeout, this, work);
        timer->start();
        // The index is not checked here, so a timer started below must also be listed in kTimers.
        m_timers[IndexOf(which)] = timer;
    };
    start(ViewTimer::ResetAndSearch, [&link] { RunResetAndSearchTimer(link); });
    start(ViewTimer::RequestQueue, [&link] { RunRequestQueueTimer(link); });
    start(ViewTimer::SearchStart,
          [&link, &document, &searchStarted] { RunSearchStartTimer(link, document, searchStarted); });
    start(ViewTimer::Receive, [&link] { RunReceiveTimer(link); });
}

QTimer* CLinkTimers::Timer(ViewTimer which) const {
    const std::size_t index = IndexOf(which);
    return index < m_timers.size() ? m_timers[index] : nullptr;
}
