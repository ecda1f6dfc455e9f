/*
 * Maps each tick of a view timer to its work on the document or the link. RunViewTimer is the
 * single entry, and the functions it calls test the document's and the link's state themselves, so
 * timers can keep ticking while there is nothing to do.
 */
#include "document/ViewTimerWork.h"

#include "document/LinkTimerWork.h"
#include "document/QuarlintDoc.h"
#include "platform/DisplayActivity.h"

void RunDownloadWatchdogTimer(CQuarlintDoc& doc) {
    if (doc.m_session.IsDownloading()) {
        doc.m_session.ReceiveWatchdog();
    }
}

void RunSearchStartTimer(CQuarlintDoc& doc) {
    if (doc.m_bSearchStarted == 0) {
        // Calls the three-argument overload for the link, not itself; the flag is handed over
        // along with the document.
        RunSearchStartTimer(doc.m_session, doc, doc.m_bSearchStarted);
        doc.m_livePollTicks = 0;
    }
}

// The pending operation and the live-values poll must not reach the logger during its power cycle.
void RunPendingOperationTimer(CQuarlintDoc& doc) {
    if (!doc.m_session.IsPowerCycling() && doc.m_bOperationPending != 0) {
        doc.OnLoggerTick();
    }
}

void RunLiveValuesTimer(CQuarlintDoc& doc) {
    if (!doc.m_session.IsPowerCycling()) {
        doc.PollLiveValues();
    }
}

void RunRedrawTimer(CQuarlintDoc& doc) {
    // Only marks the refresh as due; CRunLifecycle::RefreshViewsIfDue does the drawing and clears
    // the flag.
    doc.m_bRefreshDue = 1;
}

void RunKeepDisplayLitTimer(CQuarlintDoc& doc, IDisplayActivity& display) {
    // Decided afresh at each tick, so with the 60000 ms period the display may stay lit for up to
    // a minute after a run.
    if (doc.m_bRunning != 0) {
        display.KeepDisplayLit();
    } else {
        display.AllowDisplayOff();
    }
}

void RunSensorDetectionTimer(CQuarlintDoc& doc) {
    doc.m_session.OnStatusTimer();
}

void RunViewTimer(ViewTimer timer, CQuarlintDoc& doc, IDisplayActivity& display) {
    // There is no default case, so a compiler can warn when a new timer is not handled.
    switch (timer) {
    case ViewTimer::DownloadWatchdog:
        RunDownloadWatchdogTimer(doc);
        return;
    case ViewTimer::ResetAndSearch:
        RunResetAndSearchTimer(doc.m_session);
        return;
    case ViewTimer::RequestQueue:
        RunRequestQueueTimer(doc.m_session);
        return;
    case ViewTimer::SearchStart:
        RunSearchStartTimer(doc);
        return;
    case ViewTimer::Receive:
        RunReceiveTimer(doc.m_session);
        return;
    case ViewTimer::PendingOperation:
        RunPendingOperationTimer(doc);
        return;
    case ViewTimer::LiveValues:
        RunLiveValuesTimer(doc);
        return;
    case ViewTimer::Redraw:
        RunRedrawTimer(doc);
        return;
    case ViewTimer::KeepDisplayLit:
        RunKeepDisplayLitTimer(doc, display);
        return;
    case ViewTimer::SensorDetection:
        RunSensorDetectionTimer(doc);
        return;
    }
}
