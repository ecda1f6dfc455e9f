#include "document/ViewTimerWork.h"

#include "document/LinkTimerWork.h"
#include "document/QuarlintDoc.h"
#include "platform/DisplayActivity.h"

void RunViewTimer(ViewTimer timer, CQuarlintDoc& doc, IDisplayActivity& display) {
    CLoggerLink& link = doc.m_session;
    switch (timer) {
    case ViewTimer::ResetAndSearch:
        RunResetAndSearchTimer(link);
        return;
    case ViewTimer::RequestQueue:
        RunRequestQueueTimer(link);
        return;
    case ViewTimer::SearchStart:
        if (doc.m_bSearchStarted == 0) {
            RunSearchStartTimer(link, doc, doc.m_bSearchStarted);
            doc.m_livePollTicks = 0;
        }
        return;
    case ViewTimer::Receive:
        RunReceiveTimer(link);
        return;
    case ViewTimer::Redraw:
        doc.m_bRefreshDue = 1;
        return;
    case ViewTimer::KeepDisplayLit:
        if (doc.m_bRunning != 0) {
            display.KeepDisplayLit();
        } else {
            display.AllowDisplayOff();
        }
        return;
    case ViewTimer::SensorDetection:
        link.OnStatusTimer();
        return;
    case ViewTimer::DownloadWatchdog:
    case ViewTimer::PendingOperation:
    case ViewTimer::LiveValues:
        return;
    }
}
