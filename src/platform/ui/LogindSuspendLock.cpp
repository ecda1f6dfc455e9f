/*
 * Holds a logind delay inhibitor as a file descriptor, whose validity is the only record of
 * whether the lock is held. The signal subscription lasts from construction to destruction, and
 * the slot ignores signals that arrive without a lock. Failures are passed to m_absent, which logs
 * them and returns false.
 */
#include "platform/ui/LogindSuspendLock.h"

#include "platform/DebugOutput.h"

#include <QDBusMessage>
#include <QDBusReply>

namespace {
const char* const kService = "org.freedesktop.login1";
const char* const kPath = "/org/freedesktop/login1";
const char* const kInterface = "org.freedesktop.login1.Manager";
const char* const kSignal = "PrepareForSleep";
// Long enough for a busy logind, short enough that a run's start does not visibly wait.
constexpr int kCallTimeoutMs = 1000;
} // namespace

CLogindSuspendLock::CLogindSuspendLock(QDBusConnection bus, QObject* parent) : QObject(parent), m_bus(std::move(bus)) {
    if (m_bus.isConnected()) {
        m_watching = m_bus.connect(kService, kPath, kInterface, kSignal, this, SLOT(OnPrepareForSleep(bool)));
    }
}

// A lock still held is released when m_inhibitor is destroyed, after this body has run.
CLogindSuspendLock::~CLogindSuspendLock() {
    if (m_watching) {
        m_bus.disconnect(kService, kPath, kInterface, kSignal, this, SLOT(OnPrepareForSleep(bool)));
    }
}

bool CLogindSuspendLock::Lock() {
    // Locks are not counted: a repeated Lock keeps the same descriptor, and a single Unlock
    // releases it.
    if (IsHeld()) {
        return true;
    }
    if (!m_bus.isConnected()) {
        return m_absent.Lock();
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, "Inhibit");
    call << QString("sleep") << QString("Quarlint") << QString("An experiment is being recorded")
         << QString("delay");
    // Blocks the calling thread until logind answers or the timeout runs out.
    const QDBusReply<QDBusUnixFileDescriptor> reply = m_bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid() || !reply.value().isValid()) {
        DebugPrintf("logind gave no sleep lock: %s\n", reply.error().message().toUtf8().constData());
        return m_absent.Lock();
    }
    // The descriptor is shared with the reply, so it stays open when the reply goes out of scope.
    m_inhibitor = reply.value();
    return true;
}

bool CLogindSuspendLock::Unlock() {
    if (!IsHeld()) {
        return m_absent.Unlock();
    }
    // The descriptor is logind's lock: closing the last copy lets the sleep go on.
    m_inhibitor = QDBusUnixFileDescriptor();
    return true;
}

bool CLogindSuspendLock::Cancel() {
    return m_absent.Cancel();
}

void CLogindSuspendLock::OnPrepareForSleep(bool goingToSleep) {
    if (goingToSleep && IsHeld() && m_onSuspendRequest) {
        // Copied so that the handler may replace itself through SetSuspendRequestHandler while it
        // runs.
        const std::function<void()> handler = m_onSuspendRequest;
        handler();
    }
}
