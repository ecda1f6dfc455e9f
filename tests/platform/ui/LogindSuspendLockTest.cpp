#include "platform/ui/LogindSuspendLock.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

#include "support/ui/PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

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

// A bus of the test's own (a session-type daemon standing in for the system bus) with the fake
// logind on it.
class LogindOnABus : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_bus.Start(m_logind, "/org/freedesktop/login1", "org.freedesktop.login1")); }
    void TearDown() override { m_bus.Stop(); }
    [[nodiscard]] QDBusConnection ProgramBus() const { return m_bus.ProgramBus(); }
    // logind announces a sleep (true) or the wake-up after it (false); the program hears it in its
    // event loop.
    void PrepareForSleep(bool goingToSleep) {
        QDBusMessage signal =
            QDBusMessage::createSignal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
        signal << goingToSleep;
        m_bus.ServiceBus().send(signal);
        for (int i = 0; i < 50; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
    }

    FakeLogind m_logind;
    PrivateBus m_bus;
};

TEST_F(LogindOnABus, ARunTakesADelayLockForSleepAndTheEndOfTheRunLetsItGo) {
    CLogindSuspendLock lock(ProgramBus());
    EXPECT_TRUE(lock.Lock());
    EXPECT_TRUE(lock.Lock()) << "held once";
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(m_logind.Calls(), (std::vector<std::string>{"sleep Quarlint: An experiment is being recorded (delay)"}));
    EXPECT_FALSE(lock.CanCancel());
    EXPECT_FALSE(lock.Cancel()) << "a delay cannot refuse the sleep";

    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_TRUE(m_logind.LockReleased());
}

TEST_F(LogindOnABus, OnlyASleepAnnouncedWhileTheLockIsHeldAsksTheProgram) {
    CLogindSuspendLock lock(ProgramBus());
    int requests = 0;
    lock.SetSuspendRequestHandler([&requests] { ++requests; });
    PrepareForSleep(true);
    EXPECT_EQ(requests, 0) << "no run, no lock: nothing to ask";

    ASSERT_TRUE(lock.Lock());
    PrepareForSleep(false);
    EXPECT_EQ(requests, 0) << "a wake-up is no request";
    PrepareForSleep(true);
    EXPECT_EQ(requests, 1);
    lock.Unlock();
    PrepareForSleep(true);
    EXPECT_EQ(requests, 1);
}

TEST_F(LogindOnABus, ABusWithoutLogindLocksNothing) {
    m_bus.DropService();
    CLogindSuspendLock lock(ProgramBus());
    EXPECT_FALSE(lock.Lock());
    EXPECT_FALSE(lock.IsHeld());
    EXPECT_FALSE(lock.Unlock());
}

TEST(LogindSuspendLock, WithoutASystemBusEveryCallFailsAndSaysSo) {
    CLogindSuspendLock lock(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-bus"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(lock.Lock());
    EXPECT_FALSE(lock.Unlock());
    EXPECT_FALSE(lock.Cancel());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said,
              "SystemSuspendLock() is not implemented.\n\rSystemSuspendUnlock() is not implemented.\n\r"
              "SystemSuspendCancel() is not implemented.\n\r");
    QDBusConnection::disconnectFromBus("no-bus");
}

} // namespace

#include "LogindSuspendLockTest.moc"
