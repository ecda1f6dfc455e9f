/*
 * Opens the main window on its own, without the rest of the application, and checks its title,
 * status panes, closing and wait cursor. The second test calls through CMainFrameBase and reads
 * the effect back from the window and from QApplication, which holds the override cursor for the
 * whole process.
 */
#include "app/MainFrame.h"
#include "settings/AppSettings.h"

#include <QApplication>
#include <QCursor>
#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

TEST(MainFrame, OpensTitledWithAStatusBarAndClosesCleanly) {
    CAppSettings settings("/nonexistent/QuarlintSettings");
    // On the heap, because WA_DeleteOnClose makes the window delete itself.
    auto* frame = new CMainFrame(settings);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->show();
    QApplication::processEvents();

    EXPECT_EQ(frame->windowTitle(), "Quarlint");
    EXPECT_TRUE(frame->statusBar()->isVisible());
    frame->SetStatusText(0, "Logger ready.");
    EXPECT_EQ(frame->StatusText(0), "Logger ready.");

    EXPECT_TRUE(frame->close());
    // Closing only posts the deletion, and processEvents would not carry it out here, so it is
    // sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

namespace {

TEST(MainFrame, TheDocumentsWaitCursorNestsAndTheStatusTextsReachThePanes) {
    CAppSettings settings("/nonexistent/QuarlintSettings");
    CMainFrame frame(settings);
    CMainFrameBase& face = frame;
    face.BeginWaitCursor();
    face.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // Two begins need two ends, so the cursor must still be there after the first.
    face.EndWaitCursor();
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    face.EndWaitCursor();
    face.EndWaitCursor(); // one end too many changes nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    face.SetFileNameText("Lesson 3.wqd");
    EXPECT_EQ(frame.StatusText(1), "Lesson 3.wqd");
    EXPECT_EQ(face.GetStatusText(1), "Lesson 3.wqd");
}

} // namespace
