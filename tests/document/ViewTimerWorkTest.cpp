/*
 * Calls the work behind the view's timers directly, without waiting for a clock: redraw
 * permission, keeping the display lit and starting the search for a logger. The work reads and
 * sets flags in the document, so the tests set a flag, run a timer once and look at the flag
 * again. Two further tests let the timers run against a simulated logger and pass the link's timer
 * requests on to a view.
 */
#include "document/ViewTimerWork.h"

#include "support/DocumentLoggerRig.h"
#include "support/DocumentRig.h"
#include "support/FakeDisplayActivity.h"

#include <gtest/gtest.h>

namespace {

class ViewTimerWork : public ::testing::Test {
protected:
    // The reset hands back the document, so the rig must be declared before the reference that is
    // bound to it.
    ViewTimerWork() : doc(rig.Reset()) {}
    DocumentRig rig;
    CQuarlintDoc& doc;
    FakeDisplayActivity display;
};

TEST_F(ViewTimerWork, TheRedrawTimerAllowsTheViewsOneRedraw) {
    doc.m_bRefreshDue = 0;
    RunRedrawTimer(doc);
    EXPECT_EQ(doc.m_bRefreshDue, 1);
}

TEST_F(ViewTimerWork, TheDisplayIsKeptLitOnlyWhileARunIsOn) {
    RunKeepDisplayLitTimer(doc, display);
    doc.m_bRunning = 1;
    RunKeepDisplayLitTimer(doc, display);
    RunKeepDisplayLitTimer(doc, display);
    doc.m_bRunning = 0;
    RunKeepDisplayLitTimer(doc, display);
    // There is one entry per call, so the request to stay lit is repeated at each tick and not
    // just when a run begins.
    EXPECT_EQ(display.calls, (std::vector<std::string>{"off", "lit", "lit", "off"}));
}

TEST_F(ViewTimerWork, TheSearchStartsOncePerClearingOfTheFlagAndRestartsTheLivePollCount) {
    // Any count other than 0 would do: it makes the restart visible.
    doc.m_livePollTicks = 5;
    RunSearchStartTimer(doc);
    EXPECT_EQ(doc.m_bSearchStarted, 1);
    EXPECT_TRUE(doc.m_session.IsDetecting());
    EXPECT_EQ(doc.m_livePollTicks, 0);

    doc.m_livePollTicks = 5;
    RunSearchStartTimer(doc);
    EXPECT_EQ(doc.m_livePollTicks, 5) << "a started search is left alone";
}

TEST(ViewTimerWorkWithALogger, TheTimersWorkAloneFindsTheLoggerAndKeepsItsStatusQuiet) {
    DocumentLoggerRig logger;
    ASSERT_TRUE(logger.RunUntil([&] { return logger.Doc().m_session.IsConnected(); }));
    EXPECT_EQ(logger.rig.frame.GetStatusText(0), "Logger ready.");
    // The other timers of the first update have no work yet; a minute of them sends nothing.
    const std::size_t commands = logger.logger.Commands().size();
    // The condition is never met, so this runs for the full 60000 ms.
    logger.RunUntil([] { return false; }, 60000);
    EXPECT_EQ(logger.logger.Commands().size(), commands);
    EXPECT_EQ(logger.display.calls, std::vector<std::string>{"off"});
}

TEST(ViewTimerWorkForwarding, TheLinksStatusQueryTimerIsTheViewsAndNoneWithoutAView) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Reset();
    // The link knows the document through this interface alone, so the calls take the same way
    // here.
    ILinkHost& host = doc;
    EXPECT_FALSE(host.StartStatusTimer()) << "no view, no timer";
    struct TimerView final : CQuarlintViewBase {
        bool StartStatusTimer() override {
            running = true;
            return true;
        }
        void StopStatusTimer() override { running = false; }
        bool running = false;
    } view;
    doc.SetView(&view);
    EXPECT_TRUE(host.StartStatusTimer());
    EXPECT_TRUE(view.running);
    host.StopStatusTimer();
    EXPECT_FALSE(view.running);
    // The view goes out of scope before the rig does, so the document must not keep its pointer.
    doc.SetView(nullptr);
}

} // namespace
