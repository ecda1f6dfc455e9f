/*
 * Checks the suspend lock against a fake logind on a private bus. SetUp starts the bus with the
 * fake on it, the lock gets the program's connection to that bus, and the tests compare what the
 * lock reports with what the fake saw. Sleep announcements are sent from the bus side to see when
 * the program is asked. The last test needs no bus: it uses a connection that cannot be opened.
 */
#include "platform/ui/LogindSuspendLock.h"

#include "support/ui/FakeLogind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A bus of the test's own (a session-type daemon standing in for the system bus) with the fake
// logind on it.
class LogindOnABus : public testing::Test {
protected:
    // A fatal failure in Start is passed on as one of SetUp, and GoogleTest then skips the test
    // body instead of running it without a bus.
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(m_bus.Start(m_logind, "/org/freedesktop/login1", "org.freedesktop.login1")); }
    void TearDown() override { m_bus.Stop(); }
    [[nodiscard]] QDBusConnection ProgramBus() const { return m_bus.ProgramBus(); }
    void PrepareForSleep(bool goingToSleep, const std::function<bool()>& heard = {}) {
        AnnouncePrepareForSleep(m_bus, goingToSleep, heard);
    }

    // Declared before the bus so that it is destroyed after it.
    FakeLogind m_logind;
    PrivateBus m_bus;
};

TEST_F(LogindOnABus, ARunTakesADelayLockForSleepAndTheEndOfTheRunLetsItGo) {
    CLogindSuspendLock lock(ProgramBus());
    EXPECT_TRUE(lock.Lock());
    // A second Lock succeeds without another request; the single entry in Calls shows it.
    EXPECT_TRUE(lock.Lock()) << "held once";
    EXPECT_TRUE(lock.IsHeld());
    EXPECT_EQ(m_logind.Calls(), (std::vector<std::string>{"sleep Quarlint: An experiment is being recorded (delay)"}));
    // A delay inhibitor can postpone the sleep for a limited time but cannot forbid it, so there
    // is nothing to cancel.
    EXPECT_FALSE(lock.CanCancel());
    EXPECT_FALSE(lock.Cancel()) << "a delay cannot refuse the sleep";

    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsHeld());
    // A logind inhibitor lasts as long as its file descriptor is open, so the release is confirmed
    // on the fake's side and not just by IsHeld.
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
    // The condition names the reaction this announcement should cause; the two before it expect
    // none and pass no condition.
    PrepareForSleep(true, [&requests] { return requests == 1; });
    EXPECT_EQ(requests, 1);
    // The handler stays set after the unlock, so the unchanged count below comes from the lock
    // being gone.
    lock.Unlock();
    PrepareForSleep(true, [&requests] { return requests == 1; });
    EXPECT_EQ(requests, 1);
}

TEST_F(LogindOnABus, ABusWithoutLogindLocksNothing) {
    // Dropped before the lock is made, so the bus works but nobody answers for logind. Unlock then
    // fails too, as nothing was ever held.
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
    // Qt keeps named connections in a global list, so the name is taken out again after use.
    QDBusConnection::disconnectFromBus("no-bus");
}

} // namespace

