/*
 * Takes one main window through showing, status text and closing, and checks that GetMainWindow
 * follows its life.
 */
#include "core/ui/MainFrame.h"
#include "core/ui/UiHelpers.h"

#include <QApplication>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

TEST(MainFrame, OpensTitledWithAStatusBarAndClosesCleanly) {
    auto* frame = new CMainFrame;
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    QApplication::processEvents();

    EXPECT_EQ(frame->windowTitle(), "Quarlint");
    EXPECT_TRUE(frame->statusBar()->isVisible());
    EXPECT_EQ(GetMainWindow(), frame);
    frame->SetStatusText(0, "Logger ready.");
    EXPECT_EQ(frame->StatusText(0), "Logger ready.");

    EXPECT_TRUE(frame->close());
    // With WA_DeleteOnClose, close() just schedules the deletion. This carries it out, after which
    // frame dangles.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetMainWindow(), nullptr);
}

} // namespace
