#pragma once

#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"

#include <cstdint>

// The logger-link work of the main view's timers, one function per timer, called by its QTimer.

// Timer 2, every 100 ms: a pending logger reset, then the connection state machine while the
// search runs.
void RunResetTimer(CLoggerLink& link);

// Timer 3, every 300 ms: the request queue sends, repeats or drops its head request; nothing while
// the logger's power cycle runs.
void RunRequestQueueTimer(CLoggerLink& link);

// Timer 4: starts the search for the logger when searchStarted (the document's flag) is clear, and
// sets it. The flag is cleared again to ask for a new search.
void RunSearchTimer(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted);
// Timer 4's period: 250 ms on the handheld with the built-in logger, else 500 ms.
[[nodiscard]] int SearchTimerPeriodMs();

// Timer 5, every 20 ms: the receive poll.
void RunReceiveTimer(CLoggerLink& link);

inline constexpr int kResetTimerPeriodMs = 100;
inline constexpr int kRequestQueueTimerPeriodMs = 300;
inline constexpr int kReceiveTimerPeriodMs = 20;
