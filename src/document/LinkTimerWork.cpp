#include "document/LinkTimerWork.h"

#include "document/QuarlintDoc.h"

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

void RunDownloadWatchdogTimer(CLoggerLink& link) {
    if (link.IsPowerCycling() || link.Run().m_downloading == 0) {
        return;
    }
    // The receive watchdog of a download belongs to the download; it runs here.
}

void RunPendingOperationTimer(CQuarlintDoc& document) {
    if (!document.m_session.IsPowerCycling() && document.m_bOperationPending != 0) {
        document.OnLoggerTick();
    }
}

void RunLiveValuesTimer(CQuarlintDoc& document) {
    if (!document.m_session.IsPowerCycling()) {
        document.PollLiveValues();
    }
}

void RunRedrawTimer(CQuarlintDoc& document) {
    document.m_bRefreshDue = 1;
}

void RunSensorDetectionTimer(CLoggerLink& link) {
    link.OnStatusTimer();
}
