/*
 * Operates the dialogs for a manual X value and a manual column, both as widgets and through the
 * prompts that run them. A prompt blocks while its dialog is open, so the answer has to be
 * scheduled beforehand and is given from within the dialog's own event loop. The checks cover the
 * labels, the refusal of bad input and what the caller gets after OK, Skip or Cancel.
 */
#include "document/ui/ManualColumnDlg.h"
#include "document/ui/ManualXValueDlg.h"
#include "document/ui/QtManualPrompts.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(ManualXValueDialog, ShowsItsPromptTheUnitAndASkipButton) {
    CManualXValueDlg dialog;
    dialog.SetUnit("cm");
    EXPECT_EQ(dialog.windowTitle(), "Manual X value");
    EXPECT_EQ(LabelOf(dialog, dialog.ValueBox()), "Enter X axis value for this sample:");
    EXPECT_FALSE(dialog.ValueBox()->accessibleName().isEmpty());
    EXPECT_EQ(dialog.SkipButton()->text(), "Skip Value");
    EXPECT_EQ(dialog.OkButton()->text(), "OK");
    bool unitShown = false;
    // The dialog has no accessor for the unit's label, so all its labels are searched.
    for (const QLabel* label : dialog.findChildren<QLabel*>()) {
        unitShown = unitShown || label->text() == "cm";
    }
    EXPECT_TRUE(unitShown);
}

TEST(ManualXValueDialog, ABadOrEmptyValueKeepsItOpenWithTheReasonAndAGoodOneEndsIt) {
    CManualXValueDlg dialog;
    dialog.show();
    // A decimal comma is refused and not read as 12. The last value fits a double but not a float,
    // whose largest value is about 3.4e38, and the samples are stored as floats.
    for (const char* bad : {"", "abc", "12,5", "1e39"}) {
        dialog.ValueBox()->setText(bad);
        dialog.OkButton()->click();
        EXPECT_TRUE(dialog.isVisible()) << bad;
        EXPECT_NE(dialog.result(), QDialog::Accepted) << bad;
        EXPECT_FALSE(dialog.Refusal()->isHidden()) << bad;
        EXPECT_FALSE(dialog.Refusal()->text().isEmpty()) << bad;
    }
    // Blanks around a number do no harm.
    dialog.ValueBox()->setText(" -2.5 ");
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dialog.Value(), -2.5);
}

// Answers the next modal dialog of type D once it runs.
template <class D, class F>
void WhenOpen(F answer) {
    // A zero timer fires once an event loop runs, which here is the modal dialog's own, so this
    // must be called before the prompt. The answer is captured by copy because this function has
    // returned by then.
    QTimer::singleShot(0, [answer] {
        // The cast gives null if no modal dialog is up or if it is one of another type.
        auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

TEST(ManualXValueDialog, ThePromptGivesTheValueOrNoneForSkip) {
    QWidget owner;
    CQtManualXValuePrompt prompt(&owner);
    WhenOpen<CManualXValueDlg>([](CManualXValueDlg& d) {
        d.ValueBox()->setText("7.25");
        d.OkButton()->click();
    });
    EXPECT_EQ(prompt.AskValue("s"), std::optional<double>(7.25));

    WhenOpen<CManualXValueDlg>([](CManualXValueDlg& d) {
        d.ValueBox()->setText("oops");
        d.OkButton()->click(); // refused: the dialog is still up
        d.SkipButton()->click();
    });
    // The refused text leaves nothing behind: skipping gives no value at all.
    EXPECT_EQ(prompt.AskValue("s"), std::nullopt);
}

TEST(ManualColumnDialog, ShowsItsLabelsAndHandsBackWhatWasTyped) {
    QWidget owner;
    CQtManualColumnPrompt prompt(&owner);
    // The texts go in as presets and come back as typed, in the same object.
    ManualColumnTexts texts{"Height", "m"};
    WhenOpen<CManualColumnDlg>([](CManualColumnDlg& d) {
        EXPECT_EQ(d.windowTitle(), "Insert manual column");
        EXPECT_EQ(LabelOf(d, d.TitleBox()), "Column title:");
        EXPECT_EQ(LabelOf(d, d.UnitBox()), "Column unit:");
        EXPECT_EQ(d.TitleBox()->text(), "Height");
        EXPECT_EQ(d.UnitBox()->text(), "m");
        d.TitleBox()->setText("Mass");
        d.UnitBox()->setText("kg");
        Button(d, "OK")->click();
    });
    ASSERT_TRUE(prompt.AskTexts(texts));
    EXPECT_EQ(texts.title, "Mass");
    EXPECT_EQ(texts.unit, "kg");
}

TEST(ManualColumnDialog, CancelLeavesThePresetTexts) {
    QWidget owner;
    CQtManualColumnPrompt prompt(&owner);
    ManualColumnTexts texts{"Height", "m"};
    WhenOpen<CManualColumnDlg>([](CManualColumnDlg& d) {
        // The box is changed before the cancel to show that typing alone doesn't reach the
        // caller's texts.
        d.TitleBox()->setText("Something else");
        Button(d, "Cancel")->click();
    });
    EXPECT_FALSE(prompt.AskTexts(texts));
    EXPECT_EQ(texts.title, "Height");
    EXPECT_EQ(texts.unit, "m");
}

} // namespace
