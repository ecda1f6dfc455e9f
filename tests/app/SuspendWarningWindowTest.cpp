/*
 * Checks the warning shown when the machine is about to suspend while an experiment runs, from the
 * dialog alone up to a sleep announced over D-Bus. The view owns at most one warning at a time: No
 * cancels the suspend, Yes stops the run, and the end of the run closes it as No would. The first
 * tests set the run flag by hand and read the recorded calls. The last one runs a fake logind on a
 * private bus and a simulated logger, so that the stop and the release of the sleep lock happen in
 * their real order.
 */
#include "app/SuspendConfirmDlg.h"
#include "document/CommandRules.h"
#include "support/ui/AppRig.h"
#include "support/ui/FakeLogind.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The application with a run on, as its start leaves the document.
struct RunningApp {
    // GoogleTest's ASSERT macros cannot be used in a constructor, so the result of the start is
    // kept in started and each test asserts it first.
    RunningApp() {
        started = rig.Start();
        rig.Doc().m_bRunning = 1;
    }
    CSuspendConfirmDlg* Warning() { return rig.View().SuspendWarning(); }
    AppRig rig;
    bool started = false;
};

TEST(SuspendWarningWindow, ASuspendRequestShowsOneWarningWithYesAndNo) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    ASSERT_TRUE(app.rig.View().OnWndMsg(CQuarlintViewBase::kSuspendMessage, 1));
    CSuspendConfirmDlg* warning = app.Warning();
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->isVisible());
    // Not modal, so the message handler returns while the warning is still open and the run goes
    // on behind it.
    EXPECT_FALSE(warning->isModal());
    EXPECT_EQ(warning->Message()->text(),
              "Placing the Tavik in Suspend mode will stop the experiment you are now running. Are you sure you "
              "want to suspend the Tavik?");
    EXPECT_EQ(warning->OkButton()->text(), "Yes");
    EXPECT_EQ(warning->CancelButton()->text(), "No");

    app.rig.View().OnWndMsg(CQuarlintViewBase::kSuspendMessage, 1);
    EXPECT_EQ(app.Warning(), warning) << "a second request shows no second warning";
    // Counts the dialogs that exist rather than those on screen, so a hidden second one would be
    // found as well.
    EXPECT_EQ(app.rig.View().findChildren<CSuspendConfirmDlg*>().size(), 1u);
}

TEST(SuspendWarningWindow, NoCancelsTheSuspendAndYesStopsTheRun) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    app.rig.View().ShowSuspendWarning();
    Button(*app.Warning(), "No")->click();
    // The view lets go of the warning within the click, but the object itself lives until its
    // deferred deletion, as it is still handling the click.
    EXPECT_EQ(app.Warning(), nullptr);
    EXPECT_EQ(app.rig.suspendCalls, (std::vector<std::string>{"cancel"}));
    // Deferred deletions are not carried out by ordinary event processing at this level, so they
    // are sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.rig.View().findChildren<CSuspendConfirmDlg*>().empty()) << "deleted after its handler";

    app.rig.View().ShowSuspendWarning();
    Button(*app.Warning(), "Yes")->click();
    EXPECT_EQ(app.Warning(), nullptr);
    // Exactly one press in total, so the No above did not stop the run.
    EXPECT_EQ(app.rig.Doc().m_stopPresses, 1);
}

TEST(SuspendWarningWindow, TheEndOfTheRunClosesItAsNo) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    app.rig.View().ShowSuspendWarning();
    app.rig.Doc().OnExperimentEnded();
    EXPECT_EQ(app.Warning(), nullptr);
    EXPECT_EQ(app.rig.suspendCalls.back(), "cancel");
}

TEST(SuspendConfirmDlg, AnEmptyButtonTextHidesTheButtonAndEscapeAnswersNo) {
    CSuspendConfirmDlg dialog;
    int answers = 0;
    // Starts as true so that the false checked at the end can only come from the answer.
    bool lastYes = true;
    dialog.SetOwnerView([&](bool yes) {
        ++answers;
        lastYes = yes;
    });
    dialog.SetTexts("Suspend?", "Yes", "");
    dialog.show();
    EXPECT_TRUE(dialog.CancelButton()->isHidden());
    EXPECT_FALSE(dialog.OkButton()->isHidden());
    dialog.reject(); // what Escape does
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(lastYes);
}

TEST(SuspendOverLogind, ASleepDuringARunShowsTheWarningStopsTheRunAndSleepsOnceItHasEnded) {
    FakeLogind logind;
    PrivateBus bus;
    ASSERT_NO_FATAL_FAILURE(bus.Start(logind, "/org/freedesktop/login1", "org.freedesktop.login1"));
    // A skip inside Start leaves only that helper, so the test must check for it and return
    // itself.
    if (testing::Test::IsSkipped()) {
        return;
    }
    // The bus must be started first, since its address is passed in here. As the rig is declared
    // last it is destroyed first, while the bus and the fake service still exist.
    AppRig rig(std::nullopt, bus.Address());
    OneVoltageSensor(rig.logger);
    ASSERT_TRUE(rig.Start());
    rig.DriveTimers();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_session.IsConnected(); }));
    AnnouncePrepareForSleep(bus, true);
    EXPECT_EQ(rig.View().SuspendWarning(), nullptr) << "no run, no question";
    EXPECT_TRUE(logind.Calls().empty());

    rig.Frame().UpdateCommands();
    rig.Frame().Command(kCmdLoggerRun).front()->trigger();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning != 0 && rig.logger.IsRunning(); }, 5000));
    // The lock is taken when the run starts, not when a sleep is announced. A delay lock only
    // postpones the sleep for a limited time.
    EXPECT_EQ(logind.Calls(), (std::vector<std::string>{"sleep Quarlint: An experiment is being recorded (delay)"}));

    AnnouncePrepareForSleep(bus, true, [&] { return rig.View().SuspendWarning() != nullptr; });
    ASSERT_NE(rig.View().SuspendWarning(), nullptr);
    // No button has been clicked: on a real sleep the run is stopped without waiting for an
    // answer, whereas ShowSuspendWarning alone leaves it running.
    EXPECT_EQ(rig.Doc().m_stopPresses, 1) << "the stop is on its way before the machine sleeps";
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning == 0; }, 5000));
    EXPECT_FALSE(rig.logger.IsRunning());
    EXPECT_EQ(rig.View().SuspendWarning(), nullptr) << "the end of the run closes the warning";
    EXPECT_TRUE(logind.LockReleased()) << "and lets the sleep go on";
    EXPECT_FALSE(rig.Doc().m_runSeries[0] == nullptr) << "the run's series are kept";
}

} // namespace
