#pragma once

#include "support/ui/PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QObject>
#include <QThread>

#include <functional>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

// logind's Manager as a test plays it: each Inhibit is recorded and answered with the write end of
// a pipe, whose read end the fake keeps, so that the fake sees when the program lets the lock go.
class FakeLogind final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public:
    ~FakeLogind() override {
        if (m_readEnd >= 0) {
            ::close(m_readEnd);
        }
    }
    [[nodiscard]] std::vector<std::string> Calls() {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    // Whether every copy of the last lock handed out is closed, waiting up to a second for it.
    [[nodiscard]] bool LockReleased() {
        int readEnd = -1;
        {
            const QMutexLocker lock(&m_mutex);
            readEnd = m_readEnd;
        }
        if (readEnd < 0) {
            return false;
        }
        pollfd watch{readEnd, POLLIN, 0};
        char byte = 0;
        return ::poll(&watch, 1, 1000) == 1 && ::read(readEnd, &byte, 1) == 0;
    }

public slots:
    QDBusUnixFileDescriptor Inhibit(const QString& what, const QString& who, const QString& why, const QString& mode) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            return {};
        }
        const QMutexLocker lock(&m_mutex);
        m_calls.push_back((what + " " + who + ": " + why + " (" + mode + ")").toStdString());
        if (m_readEnd >= 0) {
            ::close(m_readEnd);
        }
        m_readEnd = ends[0];
        QDBusUnixFileDescriptor handed(ends[1]); // a copy goes to the caller
        ::close(ends[1]);
        return handed;
    }

private:
    QMutex m_mutex;
    std::vector<std::string> m_calls;
    int m_readEnd = -1;
};

// logind announces a sleep (true) or the wake-up after it (false) on the bus. The program hears it
// in its event loop, which runs here until heard() holds, for at most two seconds; without heard,
// for a fifth of a second, long enough for a signal that nobody should act on.
inline void AnnouncePrepareForSleep(const PrivateBus& bus, bool goingToSleep, const std::function<bool()>& heard = {}) {
    QDBusMessage signal =
        QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
    signal << goingToSleep;
    bus.ServiceBus().send(signal);
    const int rounds = heard ? 1000 : 100;
    for (int i = 0; i < rounds && !(heard && heard()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
}
