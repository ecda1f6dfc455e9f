#pragma once

#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"

#include <cstdint>

class CQuarlintDoc;

// The logger-link work of the main view's timers (see ViewTimers.h for their numbers and periods),
// one function per timer, called by its QTimer.

// ViewTimer::ResetAndSearch: a pending logger reset, then the connection state machine while the
// search runs.
void RunResetAndSearchTimer(CLoggerLink& link);

// ViewTimer::RequestQueue: the request queue sends, repeats or drops its head request; nothing while
// the logger's power cycle runs.
void RunRequestQueueTimer(CLoggerLink& link);

// ViewTimer::SearchStart: starts the search for the logger when searchStarted (the document's flag)
// is clear, and sets it. The flag is cleared again to ask for a new search.
void RunSearchStartTimer(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted);

// ViewTimer::Receive: the receive poll.
void RunReceiveTimer(CLoggerLink& link);

// ViewTimer::DownloadWatchdog: while a download runs, the receive watchdog; nothing during the
// logger's power cycle.
void RunDownloadWatchdogTimer(CLoggerLink& link);

// ViewTimer::PendingOperation: the document's logger operation waiting for the logger's status (its
// tick runs only while one is pending); nothing during the logger's power cycle.
void RunPendingOperationTimer(CQuarlintDoc& document);

// ViewTimer::LiveValues: the live-values poll of the meters; nothing during the logger's power
// cycle.
void RunLiveValuesTimer(CQuarlintDoc& document);

// ViewTimer::Redraw: allows the views one refresh of new samples.
void RunRedrawTimer(CQuarlintDoc& document);

// ViewTimer::SensorDetection: the status query while the built-in logger detects its sensors; the
// link starts and stops this timer through the document (CQuarlintViewBase::StartStatusTimer).
void RunSensorDetectionTimer(CLoggerLink& link);
