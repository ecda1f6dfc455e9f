/*
 * Checks the message boxes behind AskYesNo, AskYesNoCancel and ShowWarning. These are free
 * functions that take no handler, so a CQtPromptHandler has to exist while they are called. They
 * block until the box closes; the tests therefore queue a zero timer first, which finds the open
 * box, notes its text, default button or parent, and presses a button or sends a key. The returned
 * number is then compared with the expected code.
 */
#include "platform/PlatformHelpers.h"
#include "platform/ui/QtPromptHandler.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Presses the button of the given role in the next message box that opens.
void PressWhenShown(QMessageBox::StandardButton button, QString* seenText, QString* seenTitle) {
    // Runs in the box's event loop after this function has returned. The copies are of the
    // pointers, so the strings they point to must live until the box closes.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        *seenText = box->text();
        *seenTitle = box->windowTitle();
        // The click closes the box and lets the blocked question return.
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
    // Yes gives 6 and No gives 7 in both kinds of question; Cancel gives 2 and is pressed only
    // where the box offers it.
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
    // A warning offers no choice, so its result is 0 and not a button code.
    EXPECT_EQ(ShowWarning("Download failed", "Quarlint"), 0);
    EXPECT_EQ(text, "Download failed");
}

// How the next message box that opens is answered with a key, and which button is its default.
struct KeyCase {
    const char* name;
    std::function<int()> ask;
    int key;
    // Checked apart from the answer, because with Escape the answer does not reveal it: a
    // yes-or-no question gives 7 whichever button is the default.
    QMessageBox::StandardButton defaultButton;
    int expected;
};

TEST(QtPromptHandler, ReturnPressesTheDefaultButtonAndEscapeAnswersNoOrCancel) {
    CQtPromptHandler handler;
    // Return follows the default button: 6 normally, 7 when the caller asks for DefaultAnswer::No.
    // Escape ignores the default and takes the way out that the box has, No (7) with two buttons
    // and Cancel (2) with three.
    const KeyCase cases[] = {
        {"question", [] { return AskYesNo("End Predict mode?"); }, Qt::Key_Return, QMessageBox::Yes, 6},
        {"question_escaped", [] { return AskYesNo("End Predict mode?"); }, Qt::Key_Escape, QMessageBox::Yes, 7},
        {"destructive_question", [] { return AskYesNo("Are you sure?", DefaultAnswer::No); }, Qt::Key_Return,
         QMessageBox::No, 7},
        {"destructive_question_by_enter", [] { return AskYesNo("Are you sure?", DefaultAnswer::No); },
         Qt::Key_Enter, QMessageBox::No, 7},
        {"destructive_question_escaped", [] { return AskYesNo("Are you sure?", DefaultAnswer::No); },
         Qt::Key_Escape, QMessageBox::No, 7},
        {"three_way_question", [] { return AskYesNoCancel("Save the changes?"); }, Qt::Key_Return,
         QMessageBox::Yes, 6},
        {"three_way_question_escaped", [] { return AskYesNoCancel("Save the changes?"); }, Qt::Key_Escape,
         QMessageBox::Yes, 2},
    };
    for (const KeyCase& c : cases) {
        QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
        // Capturing by reference works because c.ask() below runs the event loop in the same pass
        // of the loop, while these variables still exist.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownDefault = box->standardButton(box->defaultButton());
            QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
            // The key goes to the box itself and not to a button, so the box's own handling of
            // Return and Escape is what gets tested.
            QApplication::sendEvent(box, &press);
        });
        EXPECT_EQ(c.ask(), c.expected) << c.name;
        EXPECT_EQ(shownDefault, c.defaultButton) << c.name;
    }
}

// The window that owns the next message box that opens (its parent), and closes the box.
QWidget* OwnerOfNextWarning() {
    QWidget* owner = nullptr;
    // The reference to the local is good because ShowWarning does not return until this callback
    // has closed the box.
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
        // The handler now outlives its window. It must notice this and open the box without a
        // parent, not pass on a pointer to a destroyed widget.
        window.reset();
        EXPECT_EQ(OwnerOfNextWarning(), nullptr);
    }
    // Made after the block has ended the first handler, so the two never exist together.
    CQtPromptHandler withoutWindow;
    EXPECT_EQ(OwnerOfNextWarning(), nullptr);
}

} // namespace
