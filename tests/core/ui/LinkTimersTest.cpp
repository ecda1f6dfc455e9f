/*
 * Runs the main window's link timers in real time against a simulated logger until the status bar
 * reports it. The link, the timers and the simulator share one thread and advance just while
 * events are processed. Status texts travel from the link through the host into pane 0, where the
 * test reads them.
 */
#include "core/ui/LinkTimers.h"
#include "SimulatedLogger.h"
#include "core/ui/MainFrame.h"
#include "platform/Clock.h"
#include "platform/GpoDriver.h"
#include "support/ScopedAppSettings.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows the link's status texts in pane 0, as the document does.
class PaneHost final : public ILinkHost {
public:
    explicit PaneHost(CMainFrame& frame) : m_frame(frame) {}
    void SetStatusText(const std::string& text) override { m_frame.SetStatusText(0, text); }

private:
    // Borrowed, so the frame must outlive the host.
    CMainFrame& m_frame;
};

TEST(LinkTimers, TheWindowsTimersFindTheSimulatedLoggerAndShowLoggerReady) {
    CSimulatedLogger logger;
    // Set before the link is created, and put in place for this scope.
    ScopedEnv port("QUARLINT_PORT", logger.DevicePath());
    TempDir home;
    ScopedAppSettings settings(home.File("QuarlintSettings"));
    CGpoStandIn gpo;
    CLoggerLink link(SystemClock(), gpo, std::make_unique<CSerialPort>());
    CMainFrame frame;
    PaneHost host(frame);
    std::int32_t searchStarted = 0;

    QTimer peer;
    QObject::connect(&peer, &QTimer::timeout, [&logger] { logger.Pump(); });
    peer.start(5);
    frame.StartLinkTimers(link, host, searchStarted);
    ASSERT_NE(frame.GetLinkTimers(), nullptr);
    EXPECT_EQ(frame.GetLinkTimers()->ResetTimerInterval(), 100);
    EXPECT_EQ(frame.GetLinkTimers()->RequestQueueTimerInterval(), 300);
    EXPECT_EQ(frame.GetLinkTimers()->SearchTimerInterval(), 500);
    EXPECT_EQ(frame.GetLinkTimers()->ReceiveTimerInterval(), 20);

    QElapsedTimer deadline;
    deadline.start();
    // The limit of five seconds keeps a failed search from hanging the test.
    while (frame.StatusText(0) != "Logger ready." && deadline.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(frame.StatusText(0), "Logger ready.");
    EXPECT_EQ(searchStarted, 1);
    EXPECT_EQ(logger.IdentifyCount(), 1);
    // The timers were given references to locals, and host is destroyed before frame, so they are
    // stopped first.
    frame.StopLinkTimers();
}

} // namespace
