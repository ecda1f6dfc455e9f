#pragma once

#include "document/ViewTimers.h"

class CQuarlintDoc;
class IDisplayActivity;

// One tick of one of the main view's timers (ViewTimers.h): the work that the timer's QTimer calls,
// on the UI thread, with the document it serves; tests call it directly.
//
// - DownloadWatchdog, PendingOperation, LiveValues: nothing yet. The download's receive watchdog,
//   the document's pending logger operation and the live-value poll come with the downloads, the
//   logger operations and the meters; their timers already run at their periods.
// - ResetAndSearch, RequestQueue, Receive: the link's work (LinkTimerWork.h).
// - SearchStart: starts the search when the document's m_bSearchStarted is clear, sets it, and
//   restarts the live-value poll's count.
// - Redraw: allows the views one redraw (m_bRefreshDue), so live data is drawn at most once a period.
// - KeepDisplayLit: while an experiment runs the display stays lit; otherwise it may go dark.
// - SensorDetection: the link's status query while the built-in logger detects its sensors.
void RunViewTimer(ViewTimer timer, CQuarlintDoc& doc, IDisplayActivity& display);
