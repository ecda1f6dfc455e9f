#pragma once

#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"

#include <cstdint>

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
