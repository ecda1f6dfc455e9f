#include "app/SuspendConfirmDlg.h"
#include "support/ui/AppRig.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The application with a run on, as its start leaves the document.
struct RunningApp {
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
    EXPECT_FALSE(warning->isModal());
    EXPECT_EQ(warning->Message()->text(),
              "Placing the Tavik in Suspend mode will stop the experiment you are now running. Are you sure you "
              "want to suspend the Tavik?");
    EXPECT_EQ(warning->OkButton()->text(), "Yes");
    EXPECT_EQ(warning->CancelButton()->text(), "No");

    app.rig.View().OnWndMsg(CQuarlintViewBase::kSuspendMessage, 1);
    EXPECT_EQ(app.Warning(), warning) << "a second request shows no second warning";
    EXPECT_EQ(app.rig.View().findChildren<CSuspendConfirmDlg*>().size(), 1u);
}

TEST(SuspendWarningWindow, NoCancelsTheSuspendAndYesStopsTheRun) {
    RunningApp app;
    ASSERT_TRUE(app.started);
    app.rig.View().ShowSuspendWarning();
    Button(*app.Warning(), "No")->click();
    EXPECT_EQ(app.Warning(), nullptr);
    EXPECT_EQ(app.rig.suspendCalls, (std::vector<std::string>{"cancel"}));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(app.rig.View().findChildren<CSuspendConfirmDlg*>().empty()) << "deleted after its handler";

    app.rig.View().ShowSuspendWarning();
    Button(*app.Warning(), "Yes")->click();
    EXPECT_EQ(app.Warning(), nullptr);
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

} // namespace
