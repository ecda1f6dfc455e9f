#pragma once

#include "document/ViewTimers.h"

class CQuarlintDoc;
class IDisplayActivity;

// The work of the main view's timers (ViewTimers.h) that the document serves, one function per
// timer, called by the timer's QTimer on the UI thread; tests call them directly. The link's own
// timers are in LinkTimerWork.h.

// DownloadWatchdog: while a download runs, the link's receive watchdog ends a silent transfer.
void RunDownloadWatchdogTimer(CQuarlintDoc& doc);
// SearchStart: starts the search when the document's m_bSearchStarted is clear, sets it, and
// restarts the live-value poll's count.
void RunSearchStartTimer(CQuarlintDoc& doc);
// PendingOperation: the document's tick of a logger operation that waits for the logger's status,
// while one is pending; nothing during the logger's power cycle.
void RunPendingOperationTimer(CQuarlintDoc& doc);
// LiveValues: the live-values poll of the meters; nothing during the logger's power cycle.
void RunLiveValuesTimer(CQuarlintDoc& doc);
// Redraw: allows the views one redraw (m_bRefreshDue), so that live data is drawn at most once a
// period.
void RunRedrawTimer(CQuarlintDoc& doc);
// KeepDisplayLit: while an experiment runs the display stays lit; otherwise it may go dark.
void RunKeepDisplayLitTimer(CQuarlintDoc& doc, IDisplayActivity& display);
// SensorDetection: the link's status query while the built-in logger detects its sensors.
void RunSensorDetectionTimer(CQuarlintDoc& doc);

// One tick of any of the main view's timers: the function of that timer above, or the link's.
void RunViewTimer(ViewTimer timer, CQuarlintDoc& doc, IDisplayActivity& display);
