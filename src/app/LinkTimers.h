#pragma once

#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"

#include <QObject>
#include <QTimer>

#include <cstdint>

// The main view's timers that drive the logger link: timer 2 (100 ms, the reset and the search's
// state machine), timer 3 (300 ms, the request queue), timer 4 (250 ms on the handheld with the built-in
// logger, else 500 ms, starting a search while the document's flag is clear) and timer 5 (20 ms, the receive
// poll). They start when the object is made and run until it goes; each tick calls the Qt-free work of its
// timer. The link, the host and the flag must outlive the object.
class CLinkTimers : public QObject {
    Q_OBJECT
public:
    CLinkTimers(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted,
                QObject* parent = nullptr);

    [[nodiscard]] int ResetTimerInterval() const { return m_resetTimer.interval(); }
    [[nodiscard]] int RequestQueueTimerInterval() const { return m_requestQueueTimer.interval(); }
    [[nodiscard]] int SearchTimerInterval() const { return m_searchTimer.interval(); }
    [[nodiscard]] int ReceiveTimerInterval() const { return m_receiveTimer.interval(); }

private:
    QTimer m_resetTimer;
    QTimer m_requestQueueTimer;
    QTimer m_searchTimer;
    QTimer m_receiveTimer;
};
