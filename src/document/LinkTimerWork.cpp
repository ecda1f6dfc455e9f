#include "document/LinkTimerWork.h"

void RunResetAndSearchTimer(CLoggerLink& link) {
    link.ResetTick();
    if (link.IsDetecting()) {
        link.ConnectionTick();
    }
}

void RunRequestQueueTimer(CLoggerLink& link) {
    // The logger gets no request during its power cycle, and the waiting ones don't age: they are
    // neither sent nor dropped until the port is open again.
    if (!link.IsPowerCycling()) {
        link.ProcessRequestQueue();
    }
}

void RunSearchStartTimer(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted) {
    if (searchStarted == 0) {
        searchStarted = 1;
        link.StartDetection(document);
    }
}

void RunReceiveTimer(CLoggerLink& link) {
    link.PollPort();
}
