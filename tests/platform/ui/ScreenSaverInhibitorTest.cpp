#include "platform/ui/ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>

#include "support/ui/PrivateBus.h"

#include <string>
#include <vector>

namespace {

// The session's screen saver as a test plays it: each Inhibit gets the next cookie, and every call
// is recorded. It answers from a thread of its own, as another program would.
class FakeScreenSaver final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    [[nodiscard]] std::vector<std::string> Calls() {
        const QMutexLocker lock(&m_mutex);
        return m_calls;
    }

public slots:
    uint Inhibit(const QString& application, const QString& reason) {
        const QMutexLocker lock(&m_mutex);
        ++m_cookie;
        m_calls.push_back("Inhibit " + application.toStdString() + ": " + reason.toStdString() + " -> " +
                          std::to_string(m_cookie));
        return m_cookie;
    }
    void UnInhibit(uint cookie) {
        const QMutexLocker lock(&m_mutex);
        m_calls.push_back("UnInhibit " + std::to_string(cookie));
    }

private:
    QMutex m_mutex;
    std::vector<std::string> m_calls;
    uint m_cookie = 40;
};

// A session bus of the test's own, with the fake screen saver on it.
class ScreenSaverOnASessionBus : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_bus.Start(m_saver, "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver")); }
    void TearDown() override { m_bus.Stop(); }
    [[nodiscard]] QDBusConnection ProgramBus() const { return m_bus.ProgramBus(); }

    FakeScreenSaver m_saver;
    PrivateBus m_bus;
};

TEST_F(ScreenSaverOnASessionBus, TheDisplayIsHeldOnceAndLetGoWithTheCookieItGot) {
    {
        CScreenSaverInhibitor display(ProgramBus());
        display.KeepDisplayLit();
        display.KeepDisplayLit();
        EXPECT_TRUE(display.IsHeld());
        display.AllowDisplayOff();
        display.AllowDisplayOff();
        EXPECT_FALSE(display.IsHeld());
        display.KeepDisplayLit();
    }
    // The second hold is given back when the program ends, without a reply to wait for.
    for (int i = 0; i < 100 && m_saver.Calls().size() < 4; ++i) {
        QThread::msleep(10);
    }
    EXPECT_EQ(m_saver.Calls(), (std::vector<std::string>{"Inhibit Quarlint: An experiment is running -> 41",
                                                         "UnInhibit 41",
                                                         "Inhibit Quarlint: An experiment is running -> 42",
                                                         "UnInhibit 42"}));
}

TEST_F(ScreenSaverOnASessionBus, WithoutAScreenSaverNothingIsHeld) {
    m_bus.DropService();
    CScreenSaverInhibitor display(ProgramBus());
    display.KeepDisplayLit();
    EXPECT_FALSE(display.IsHeld());
    display.AllowDisplayOff();
}

TEST(ScreenSaverInhibitor, WithoutASessionBusNothingHappens) {
    CScreenSaverInhibitor display(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "no-bus"));
    display.KeepDisplayLit();
    EXPECT_FALSE(display.IsHeld());
    display.AllowDisplayOff();
    QDBusConnection::disconnectFromBus("no-bus");
}

} // namespace

#include "ScreenSaverInhibitorTest.moc"
