#pragma once

#include "document/ViewTimers.h"
#include "logger/LinkHost.h"
#include "logger/LoggerLink.h"

#include <QObject>
#include <QTimer>

#include <array>
#include <cstdint>

// The main view's timers that drive the logger link (see ViewTimers.h): the reset and the search's
// steps, the request queue, the start of a search while the document's flag is clear, and the
// receive poll, each at its period for this machine's logger. They start when the object is made
// and run until it goes; each tick calls the Qt-free work of its timer. The link, the host and the
// flag must outlive the object.
class CLinkTimers : public QObject {
    Q_OBJECT
public:
    // The timers, in the order they are started.
    static constexpr std::array<ViewTimer, 4> kTimers{ViewTimer::ResetAndSearch, ViewTimer::RequestQueue,
                                                      ViewTimer::SearchStart, ViewTimer::Receive};

    CLinkTimers(CLoggerLink& link, ILinkHost& document, std::int32_t& searchStarted,
                QObject* parent = nullptr);

    // The QTimer of one of kTimers; nullptr for any other timer.
    [[nodiscard]] QTimer* Timer(ViewTimer which) const;

private:
    std::array<QTimer*, kTimers.size()> m_timers{}; // children of this object, in the order of kTimers
};
