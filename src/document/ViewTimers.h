#pragma once

#include "format/LoggerKind.h"

#include <array>

// The main view's periodic timers, each with the number the view knows it by, and their periods: the
// one place that says how often each kind of periodic work runs. Every tick calls the Qt-free work of
// its timer (ViewTimerWork.h).
enum class ViewTimer {
    DownloadWatchdog = 1, // while a download runs: ends it after 2000 ms without a byte
    ResetAndSearch = 2,   // a pending logger reset (power cycle, reopen), then the search's next step
    RequestQueue = 3,     // sends, repeats or drops the head request of the logger queue
    SearchStart = 4,      // starts the search for the logger whenever the document asks for one
    Receive = 5,          // reads the port into the ring and parses what has come
    PendingOperation = 6, // the document's operation that waits for the logger's status
    LiveValues = 7,       // asks for live values for the meters while the logger is idle
    Redraw = 8,           // allows one redraw of the views
    KeepDisplayLit = 10,  // while an experiment runs: keeps the display lit
    SensorDetection = 11, // status queries while the built-in logger detects its sensors
};

struct ViewTimerPeriod {
    ViewTimer timer;
    int externalMs; // with the external logger on the desktop
    int builtInMs;  // on the handheld with the built-in logger
};

inline constexpr std::array<ViewTimerPeriod, 10> kViewTimerPeriods{{
    {ViewTimer::DownloadWatchdog, 500, 500},
    {ViewTimer::ResetAndSearch, 100, 100},
    {ViewTimer::RequestQueue, 300, 300},
    {ViewTimer::SearchStart, 500, 250},
    {ViewTimer::Receive, 20, 20},
    {ViewTimer::PendingOperation, 500, 500},
    {ViewTimer::LiveValues, 200, 200},
    {ViewTimer::Redraw, 100, 100},
    {ViewTimer::KeepDisplayLit, 60000, 60000},
    {ViewTimer::SensorDetection, 1000, 1000},
}};

// The period of a timer in milliseconds with the given kind of logger.
[[nodiscard]] constexpr int ViewTimerPeriodMs(ViewTimer timer, LoggerKind kind) {
    for (const ViewTimerPeriod& entry : kViewTimerPeriods) {
        if (entry.timer == timer) {
            return kind == LoggerKind::BuiltIn ? entry.builtInMs : entry.externalMs;
        }
    }
    return 0;
}

// The timers the main view starts at its first update, in this order; they run until the program
// ends. SensorDetection is not among them: the link starts and stops it.
inline constexpr std::array<ViewTimer, 9> kTimersStartedAtFirstUpdate{
    ViewTimer::DownloadWatchdog, ViewTimer::ResetAndSearch,   ViewTimer::RequestQueue,
    ViewTimer::SearchStart,      ViewTimer::Receive,          ViewTimer::PendingOperation,
    ViewTimer::LiveValues,       ViewTimer::Redraw,           ViewTimer::KeepDisplayLit,
};
