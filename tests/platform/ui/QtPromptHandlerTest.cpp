#include "platform/PlatformHelpers.h"
#include "platform/ui/QtPromptHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Presses the button of the given role in the next message box that opens.
void PressWhenShown(QMessageBox::StandardButton button, QString* seenText, QString* seenTitle) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *seenText = box->text();
        *seenTitle = box->windowTitle();
        box->button(button)->click();
    });
}

struct BoxCase {
    QMessageBox::StandardButton press;
    bool withCancel;
    int expected;
};

TEST(QtPromptHandler, MessageBoxesAnswerWithThePlatformCodes) {
    CQtPromptHandler handler;
    const BoxCase cases[] = {
        {QMessageBox::Yes, false, 6},
        {QMessageBox::No, false, 7},
        {QMessageBox::Yes, true, 6},
        {QMessageBox::No, true, 7},
        {QMessageBox::Cancel, true, 2},
    };
    for (const BoxCase& c : cases) {
        QString text, title;
        PressWhenShown(c.press, &text, &title);
        const int answer = c.withCancel ? AskYesNoCancel("Save the changes?") : AskYesNo("Save the changes?");
        EXPECT_EQ(answer, c.expected);
        EXPECT_EQ(text, "Save the changes?");
        EXPECT_EQ(title, "Quarlint");
    }

    QString text, title;
    PressWhenShown(QMessageBox::Ok, &text, &title);
    EXPECT_EQ(ShowWarning("Download failed", "Quarlint"), 0);
    EXPECT_EQ(text, "Download failed");
}

// The window that owns the next message box that opens (its parent), and closes the box.
QWidget* OwnerOfNextWarning() {
    QWidget* owner = nullptr;
    QTimer::singleShot(0, [&owner] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        owner = box->parentWidget();
        box->button(QMessageBox::Ok)->click();
    });
    (void)ShowWarning("Download failed", "Quarlint");
    return owner;
}

TEST(QtPromptHandler, TheBoxesBelongToTheWindowItWasGivenWhileThatWindowLives) {
    auto window = std::make_unique<QWidget>();
    {
        CQtPromptHandler handler(window.get());
        EXPECT_EQ(OwnerOfNextWarning(), window.get());
        window.reset();
        EXPECT_EQ(OwnerOfNextWarning(), nullptr);
    }
    CQtPromptHandler withoutWindow;
    EXPECT_EQ(OwnerOfNextWarning(), nullptr);
}

} // namespace
