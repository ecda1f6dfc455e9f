#include "app/MainFrame.h"
#include "platform/ui/UiHelpers.h"

#include <QApplication>
#include <QCursor>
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
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(GetMainWindow(), nullptr);
}

} // namespace

namespace {

TEST(MainFrame, TheDocumentsWaitCursorNestsAndTheStatusTextsReachThePanes) {
    CMainFrame frame;
    CMainFrameBase& face = frame;
    face.BeginWaitCursor();
    face.BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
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
