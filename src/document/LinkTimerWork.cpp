#include "document/LinkTimerWork.h"

#include "platform/PlatformHelpers.h"

void RunResetTimer(CLoggerLink& link) {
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

void RunSearchTimer(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted) {
    if (searchStarted == 0) {
        searchStarted = 1;
        link.StartDetection(document);
    }
}

int SearchTimerPeriodMs() {
    return IsOnHandheld() ? 250 : 500;
}

void RunReceiveTimer(CLoggerLink& link) {
    link.PollPort();
}
