/*
 * Turns logind's sleep signal into calls of one stored resume handler. Start subscribes on the
 * system bus once, and Stop undoes that. A failed Start leaves m_connected false, so a later call
 * tries again.
 */
#include "platform/ui/LogindResumeListener.h"

#include "platform/DebugOutput.h"

#include <QDBusConnection>

namespace {
const char* const kService = "org.freedesktop.login1";
const char* const kPath = "/org/freedesktop/login1";
const char* const kInterface = "org.freedesktop.login1.Manager";
const char* const kSignal = "PrepareForSleep";
} // namespace

CLogindResumeListener::CLogindResumeListener(QObject* parent) : QObject(parent) {}

CLogindResumeListener::~CLogindResumeListener() {
    Stop();
}

bool CLogindResumeListener::Start(std::function<void()> onResume) {
    // Stored before the connection test, so that a second Start replaces the handler while keeping
    // the existing subscription.
    m_onResume = std::move(onResume);
    if (m_connected) {
        return true;
    }
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        DebugOutput("No system bus: resume notifications are not available.\n");
        return false;
    }
    // Qt finds the slot by this text at run time, so a change to its name or argument type must be
    // made here and in Stop too.
    m_connected = bus.connect(kService, kPath, kInterface, kSignal, this, SLOT(OnPrepareForSleep(bool)));
    if (!m_connected) {
        DebugOutput("Cannot watch logind: resume notifications are not available.\n");
    }
    return m_connected;
}

void CLogindResumeListener::Stop() {
    // Cleared first: a signal handled after this finds no handler and does nothing.
    m_onResume = nullptr;
    if (m_connected) {
        QDBusConnection::systemBus().disconnect(kService, kPath, kInterface, kSignal, this,
                                                SLOT(OnPrepareForSleep(bool)));
        m_connected = false;
    }
}

void CLogindResumeListener::HandlePrepareForSleep(bool goingToSleep) {
    if (!goingToSleep && m_onResume) {
        // Copied so that a handler which stops the listener does not destroy itself while running.
        const std::function<void()> handler = m_onResume;
        handler();
    }
}

void CLogindResumeListener::OnPrepareForSleep(bool goingToSleep) {
    HandlePrepareForSleep(goingToSleep);
}
