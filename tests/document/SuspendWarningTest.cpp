/*
 * Plays the exchange between the view's suspend warning and the document that holds the suspend
 * lock during a run. A request arrives as a window message or through the document, the answer
 * goes back as a stop or a cancelled suspend, and the end of the run closes a warning still open.
 * The lock's calls are collected in one list, so that their order can be checked too.
 */
#include "document/QuarlintViewBase.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A main view whose warning window is a pair of counters.
class WarningView final : public CQuarlintViewBase {
public:
    int opened = 0;
    int destroyed = 0;

protected:
    // The window is just counted. Whether a warning is open is tracked by the base class, so the
    // logic under test is the real one.
    void OpenSuspendWarningWindow() override { ++opened; }
    void DestroySuspendWarningWindow() override { ++destroyed; }
};

// A document after its reset with a run on (as the run's start leaves it, the lock taken).
class SuspendWarning : public testing::Test {
protected:
    // The reset comes first because it makes the document that the view is tied to. Taking the
    // lock is recorded like any other call, so the list is cleared last and each test sees its own
    // calls alone.
    SuspendWarning() {
        rig.Reset();
        view.SetDocument(rig.doc.get());
        rig.doc->SetView(&view);
        doc().LockSuspend();
        doc().m_bRunning = 1;
        rig.suspendCalls.clear();
    }
    // The view is declared after the rig and is destroyed before it, so the document must let go
    // of it first.
    ~SuspendWarning() override { rig.doc->SetView(nullptr); }
    CQuarlintDoc& doc() { return *rig.doc; }

    FakePrompts prompts;
    DocumentRig rig;
    WarningView view;
};

TEST_F(SuspendWarning, OnlyTheSuspendMessageWithFirstParameterOneOpensItAndASecondOpensNoOther) {
    EXPECT_FALSE(view.OnWndMsg(CQuarlintViewBase::kSuspendMessage, 0));
    EXPECT_FALSE(view.OnWndMsg(CQuarlintViewBase::kSuspendMessage, 2));
    EXPECT_FALSE(view.OnWndMsg(5150, 1));
    EXPECT_FALSE(view.IsSuspendWarningOpen());

    EXPECT_TRUE(view.OnWndMsg(CQuarlintViewBase::kSuspendMessage, 1));
    // The second message counts as handled although it opens nothing.
    EXPECT_TRUE(view.OnWndMsg(CQuarlintViewBase::kSuspendMessage, 1));
    EXPECT_TRUE(view.IsSuspendWarningOpen());
    EXPECT_EQ(view.opened, 1);
}

TEST_F(SuspendWarning, YesStopsTheRunAsTheStopItemDoesAndNoCancelsTheSuspend) {
    view.ShowSuspendWarning();
    view.CloseSuspendWarning(true);
    EXPECT_FALSE(view.IsSuspendWarningOpen());
    EXPECT_EQ(view.destroyed, 1);
    EXPECT_EQ(doc().m_stopPresses, 1) << "a first press queues a stop";
    // Yes leaves the lock alone: the run is still on until its end is confirmed.
    EXPECT_TRUE(rig.suspendCalls.empty());

    view.ShowSuspendWarning();
    view.CloseSuspendWarning(false);
    EXPECT_EQ(rig.suspendCalls, (std::vector<std::string>{"cancel"}));
    // The one press is still that of the Yes above; No adds none.
    EXPECT_EQ(doc().m_stopPresses, 1);
    view.CloseSuspendWarning(false);
    EXPECT_EQ(view.destroyed, 2) << "closing no warning does nothing";
    EXPECT_EQ(rig.suspendCalls.size(), 1u);
}

TEST_F(SuspendWarning, TheEndOfTheRunClosesAnUnansweredWarningAndCancelsTheSuspendAfterTheUnlock) {
    view.ShowSuspendWarning();
    doc().OnExperimentEnded();
    EXPECT_FALSE(view.IsSuspendWarningOpen());
    EXPECT_EQ(view.destroyed, 1);
    // The unlock comes first, and the suspend is cancelled because nobody has agreed to it.
    EXPECT_EQ(rig.suspendCalls, (std::vector<std::string>{"unlock", "cancel"}));
}

TEST_F(SuspendWarning, AMachineThatCannotCancelGetsTheRunStoppedAtOnceAndSleepsWhenItEnds) {
    rig.suspendLock.cancels = false;
    doc().OnSuspendRequested();
    // A repeated request must not count as another press of stop, since a first press is what
    // queues the stop.
    doc().OnSuspendRequested();
    EXPECT_EQ(view.opened, 1);
    EXPECT_EQ(doc().m_stopPresses, 1) << "one stop queued, the run's samples kept";
    EXPECT_EQ(doc().m_bRunning, 1) << "the run ends when the logger confirms";
    EXPECT_TRUE(rig.suspendCalls.empty()) << "the lock holds until then";

    doc().OnExperimentEnded();
    EXPECT_FALSE(view.IsSuspendWarningOpen());
    ASSERT_FALSE(rig.suspendCalls.empty());
    // What may follow the unlock is left open here; the lock just has to be released first.
    EXPECT_EQ(rig.suspendCalls.front(), "unlock");
}

TEST_F(SuspendWarning, AMachineThatCanCancelLeavesTheRunToTheAnswer) {
    doc().OnSuspendRequested();
    EXPECT_TRUE(view.IsSuspendWarningOpen());
    EXPECT_EQ(doc().m_stopPresses, 0);
}

} // namespace
