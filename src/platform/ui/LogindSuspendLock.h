#pragma once

#include "platform/SuspendLock.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include <functional>

// The suspend lock through systemd-logind: Lock takes a delay inhibitor for sleep
// (org.freedesktop.login1.Manager.Inhibit "sleep", mode "delay") and Unlock gives it back by
// closing its descriptor. While it is held, logind's PrepareForSleep(true) calls the suspend
// request handler, on the UI thread; logind then waits for the lock (up to its InhibitDelayMaxSec)
// before the machine sleeps. A delay cannot refuse the sleep, so Cancel cannot either.
//
// Without a system bus or without logind every call fails as CNoSuspendLock's do, with their debug
// texts. UI thread only.
class CLogindSuspendLock final : public QObject, public ISuspendLock {
    Q_OBJECT
public:
    // bus: the system bus by default; a test passes a bus of its own.
    explicit CLogindSuspendLock(QDBusConnection bus = QDBusConnection::systemBus(), QObject* parent = nullptr);
    ~CLogindSuspendLock() override;
    CLogindSuspendLock(const CLogindSuspendLock&) = delete;
    CLogindSuspendLock& operator=(const CLogindSuspendLock&) = delete;

    bool Lock() override;
    bool Unlock() override;
    bool Cancel() override;
    [[nodiscard]] bool CanCancel() const override { return false; }

    // Called when the machine is about to sleep while the lock is held.
    void SetSuspendRequestHandler(std::function<void()> handler) { m_onSuspendRequest = std::move(handler); }
    [[nodiscard]] bool IsHeld() const { return m_inhibitor.isValid(); }

private slots:
    void OnPrepareForSleep(bool goingToSleep);

private:
    QDBusConnection m_bus;
    QDBusUnixFileDescriptor m_inhibitor;
    std::function<void()> m_onSuspendRequest;
    CNoSuspendLock m_absent;
    bool m_watching = false;
};
