#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

// A D-Bus daemon of the test's own (session type), standing in for the session or the system bus.
// Start skips the test when dbus-daemon is not installed and fails it when the daemon gives no
// address; the daemon ends with the object.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus() {
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Call through ASSERT_NO_FATAL_FAILURE and test IsSkipped() after it.
    void Start() {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        while (!m_daemon.canReadLine()) {
            ASSERT_TRUE(m_daemon.waitForReadyRead(5000)) << "no address from dbus-daemon";
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    [[nodiscard]] const QString& Address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
