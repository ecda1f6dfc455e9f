#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>
#include <gtest/gtest.h>

// A D-Bus daemon of the test's own (session type, standing in for the session or the system bus)
// with one object of a fake service on it, which answers from a thread of its own as another
// program would. The program under test connects through ProgramBus. Start skips the test when
// dbus-daemon is not installed; everything ends with Stop or the destructor.
class PrivateBus {
public:
    PrivateBus() = default;
    ~PrivateBus() { Stop(); }
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    // Call through ASSERT_NO_FATAL_FAILURE, then return when the test IsSkipped().
    void Start(QObject& service, const QString& path, const QString& name) {
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        m_daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
        ASSERT_TRUE(m_daemon.waitForStarted(5000));
        while (!m_daemon.canReadLine()) {
            ASSERT_TRUE(m_daemon.waitForReadyRead(5000)) << "no address from dbus-daemon";
        }
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QDBusConnection bus = ServiceBus();
        ASSERT_TRUE(bus.isConnected());
        service.moveToThread(&m_thread);
        m_thread.start();
        ASSERT_TRUE(bus.registerObject(path, &service, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(bus.registerService(name));
    }
    void Stop() {
        DropService();
        QDBusConnection::disconnectFromBus(kProgram);
        m_thread.quit();
        m_thread.wait();
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    // The service leaves the bus.
    void DropService() { QDBusConnection::disconnectFromBus(kService); }

    [[nodiscard]] const QString& Address() const { return m_address; }
    [[nodiscard]] QDBusConnection ProgramBus() const { return QDBusConnection::connectToBus(m_address, kProgram); }
    // The service's own connection, to send its signals.
    [[nodiscard]] QDBusConnection ServiceBus() const { return QDBusConnection::connectToBus(m_address, kService); }

private:
    static constexpr const char* kService = "fake-service";
    static constexpr const char* kProgram = "program";
    QProcess m_daemon;
    QString m_address;
    QThread m_thread;
};
