// The Setup sheet's widgets over its logic, offscreen: the pages, their controls and texts, and a
// choice made with the widgets reaching the logic and coming back.
#include "sensors/ui/SetupDialog.h"
#include "sensors/ui/TriggerDialog.h"

#include "sensors/TriggerDialogBase.h"
#include "support/FakeSetupHost.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Sensor numbers as the logger state holds them. They are not list positions: FindOfferedSensor
// turns a number into the position that Pick takes.
constexpr std::uint8_t kTemperature = 15;
constexpr std::uint8_t kDistance = 25;

// Searches all descendants, so a widget on any tab is found from the window. A missing name is
// recorded as a failure and null is still returned, because ASSERT cannot be used in a function
// that returns a value.
template <class T>
T* Child(const QWidget& parent, const QString& name) {
    T* child = parent.findChild<T*>(name);
    EXPECT_NE(child, nullptr) << name.toStdString();
    return child;
}

QStringList Items(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) {
        items << combo.itemText(i);
    }
    return items;
}

// What the user does to a list box: picks an entry.
void Pick(QComboBox& combo, int position) {
    // setCurrentIndex does not emit activated, which Qt keeps for the user's own choice, so the
    // signal is emitted by hand. The index is set first so that a slot reading the combo box sees
    // the new entry.
    combo.setCurrentIndex(position);
    emit combo.activated(position);
}

// A logger with the temperature sensor on input 1, every second, 500 samples.
class SetupSheetWidgets : public testing::Test {
protected:
    SetupSheetWidgets() : sheet("Setup", 0, nullptr) {
        host.state.inputSensors = {kTemperature, 0, 0, 0, 0, 0, 0, 0};
        host.state.inputCount = 1;
        host.state.rateCode = 4;
        host.state.samples = 500;
        sheet.m_pHost = &host;
    }
    // A deletion posted with deleteLater waits for an event loop, and none runs between tests.
    // Delivering it here removes such widgets before the sheet and the host are destroyed.
    ~SetupSheetWidgets() override {
        sheet.DestroyWindow();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // An ASSERT that fails here returns from Open only, not from the test that called it.
    void Open() {
        ASSERT_TRUE(sheet.OpenFromLoggerState());
        ASSERT_NE(sheet.Window(), nullptr);
    }
    // Usable only while the sheet has a window. After OK or Cancel the pointer is null, so the
    // tests then check sheet.Window() instead.
    QWidget& Window() { return *sheet.Window(); }
    QTabWidget& Tabs() { return *Window().findChild<QTabWidget*>(); }

    // Declared before the sheet and so destroyed after it, which keeps the sheet's m_pHost valid
    // for its whole life.
    FakeSetupHost host;
    SetupDialog sheet;
};

TEST_F(SetupSheetWidgets, ThePagesCarryTheirControlsAndTexts) {
    Open();
    EXPECT_EQ(Window().windowTitle(), "Setup");
    EXPECT_TRUE(Window().isVisible());
    EXPECT_FALSE(Window().isModal());
    ASSERT_EQ(Tabs().count(), 3);
    EXPECT_EQ(Tabs().tabText(0), "Sensors");
    EXPECT_EQ(Tabs().tabText(1), "Rate");
    EXPECT_EQ(Tabs().tabText(2), "Samples");
    EXPECT_EQ(Tabs().currentIndex(), 0);
    EXPECT_NE(Button(Window(), "OK"), nullptr);
    EXPECT_NE(Button(Window(), "Cancel"), nullptr);

    EXPECT_EQ(Child<QCheckBox>(Window(), "autoDetect")->text(), "Auto Detect Sensors");
    for (int i = 1; i <= 8; ++i) {
        const QString n = QString::number(i);
        auto* combo = Child<QComboBox>(Window(), "inputCombo" + n);
        EXPECT_EQ(Child<QLabel>(Window(), "inputLabel" + n)->text(), "Input " + n + " :");
        EXPECT_EQ(combo->itemText(0), "Empty");
        // isVisibleTo follows the hidden flags from the widget up to the window, so a row hidden
        // by the logic is told apart from one that is merely covered.
        EXPECT_TRUE(combo->isVisibleTo(&Window()));
        auto* properties = Child<QToolButton>(Window(), "propertyButton" + n);
        EXPECT_TRUE(properties->isVisibleTo(&Window()));
        EXPECT_FALSE(properties->isEnabled()) << "the sensor properties come later";
    }
    auto* input1 = Child<QComboBox>(Window(), "inputCombo1");
    EXPECT_EQ(input1->currentText(), "Temperature -25 - 110°C");
    EXPECT_GE(input1->width(), input1->sizeHint().width()) << "the window is as wide as its lists ask";
    EXPECT_FALSE(Child<QPushButton>(Window(), "xAxisButton")->isVisibleTo(&Window()));

    auto* rate = Child<QComboBox>(Window(), "rateCombo");
    EXPECT_EQ(LabelOf(Window(), rate), "Rate:");
    // This count holds for one input in use; with a second input the list loses an entry, as the
    // next test checks.
    EXPECT_EQ(rate->count(), 15);
    EXPECT_EQ(rate->itemText(0), "Manual");
    EXPECT_EQ(rate->itemText(12), "1000 samples per second");
    EXPECT_EQ(rate->itemText(14), "20800 samples per second");
    EXPECT_EQ(rate->currentText(), "Every second");
    EXPECT_EQ(Child<QCheckBox>(Window(), "powerSaving")->text(), "Power saving mode");

    auto* samples = Child<QComboBox>(Window(), "samplesCombo");
    EXPECT_EQ(LabelOf(Window(), samples), "Samples:");
    EXPECT_EQ(samples->currentText(), "500");
    EXPECT_EQ(samples->itemText(samples->count() - 1), "Continuous");
    EXPECT_EQ(Child<QPushButton>(Window(), "triggering")->text(), "Triggering");
    EXPECT_EQ(Child<QCheckBox>(Window(), "clearMemory")->text(), "Clear memory");
    // 500 samples at one per second last 500 seconds, which is 8 minutes and 20 seconds.
    EXPECT_EQ(Child<QLabel>(Window(), "duration")->text(), "You will record 08:20 MM:SS ");
}

TEST_F(SetupSheetWidgets, ChoicesMadeWithTheWidgetsReachTheLogicAndComeBack) {
    Open();
    auto* input2 = Child<QComboBox>(Window(), "inputCombo2");
    auto* input3 = Child<QComboBox>(Window(), "inputCombo3");
    // Checked before the pick, so that input 3 opening afterwards is known to come from it.
    EXPECT_TRUE(input2->isEnabled());
    EXPECT_FALSE(input3->isEnabled());
    Pick(*input2, sheet.FindOfferedSensor(kDistance));
    // The rows count from 0, so row 1 belongs to input 2.
    EXPECT_EQ(sheet.m_rows[1].combo.selected, sheet.FindOfferedSensor(kDistance));
    EXPECT_TRUE(input3->isEnabled()) << "the next input opens";

    Tabs().setCurrentIndex(1);
    EXPECT_EQ(sheet.ActivePage(), 1);
    auto* rate = Child<QComboBox>(Window(), "rateCombo");
    EXPECT_EQ(rate->count(), 14) << "two inputs: one highest rate";
    Pick(*rate, 7);
    // The list position is not the rate code: entry 7 is stored as code 5.
    EXPECT_EQ(sheet.m_rateCode, 5);

    Tabs().setCurrentIndex(2);
    auto* samples = Child<QComboBox>(Window(), "samplesCombo");
    Pick(*samples, 2);
    EXPECT_EQ(sheet.m_samples, 50);
    // 50 samples in 5 seconds: rate code 5 takes ten samples per second. The text has to follow
    // both the rate picked on the other page and the count picked here.
    EXPECT_EQ(Child<QLabel>(Window(), "duration")->text(), "You will record 5s ");

    Child<QCheckBox>(Window(), "clearMemory")->click();
    EXPECT_EQ(sheet.m_clearMemory, 1);

    // Entry 0 is Empty. Emptying input 1 also drops the distance sensor picked for input 2, so no
    // sensor is left behind on a closed input.
    Pick(*Child<QComboBox>(Window(), "inputCombo1"), 0);
    EXPECT_FALSE(input2->isEnabled()) << "Empty on input 1 closes the later inputs";
    EXPECT_EQ(input2->currentIndex(), 0);
}

TEST_F(SetupSheetWidgets, TheAutoDetectCheckHidesTheLastRowsAndAsksTheLogger) {
    Open();
    // click() sends the clicked signal as a user's click would; setChecked() would only send the
    // change of state.
    Child<QCheckBox>(Window(), "autoDetect")->click();
    // One request with the value 1: the click must ask the logger once, not once for each row it
    // changes.
    EXPECT_EQ(host.autoDetectRequests, std::vector<int>{1});
    for (int i = 5; i <= 8; ++i) {
        EXPECT_FALSE(Child<QComboBox>(Window(), "inputCombo" + QString::number(i))->isVisibleTo(&Window()));
    }
    EXPECT_FALSE(Child<QComboBox>(Window(), "inputCombo1")->isEnabled());
}

TEST_F(SetupSheetWidgets, ALoggerStatusWhileDetectingSensorsShowsInTheWidgets) {
    // Set before Open, so the sheet starts with detection already on.
    host.state.autoDetect = 1;
    Open();
    // The host's state has to change before OnLoggerStatus, which passes only the rate code and
    // the sample count; the detected sensors come from the state.
    host.state.inputSensors = {kTemperature, kDistance, 0, 0, 0, 0, 0, 0};
    host.state.inputCount = 2;
    // Rate code 2 shows as "Every minute" below, and the 200 samples as the entry "200".
    sheet.OnLoggerStatus(2, 200);
    EXPECT_EQ(Child<QComboBox>(Window(), "inputCombo2")->currentText(), "Distance 2m/10m");
    EXPECT_EQ(Child<QComboBox>(Window(), "rateCombo")->currentText(), "Every minute");
    EXPECT_EQ(Child<QComboBox>(Window(), "samplesCombo")->currentText(), "200");
}

TEST_F(SetupSheetWidgets, OKHandsTheSetUpOverAndTheWindowGoes) {
    Open();
    Button(Window(), "OK")->click();
    EXPECT_EQ(host.applied.size(), 1u);
    EXPECT_EQ(sheet.Window(), nullptr);
    EXPECT_FALSE(sheet.HasWindow());
    // OK hands over the set-up without the host's close notice, which Cancel and the close box do
    // give.
    EXPECT_EQ(host.closes, 0);
}

TEST_F(SetupSheetWidgets, ARefusedSetUpLeavesTheWindowOpen) {
    Open();
    // The refusal must keep the window, so that the user's choices are not lost and can be
    // changed.
    host.acceptSetup = false;
    Button(Window(), "OK")->click();
    EXPECT_NE(sheet.Window(), nullptr);
    EXPECT_TRUE(Window().isVisible());
}

TEST_F(SetupSheetWidgets, CancelAndTheCloseBoxCloseTheSheet) {
    Open();
    Button(Window(), "Cancel")->click();
    EXPECT_EQ(host.closes, 1);
    EXPECT_EQ(sheet.Window(), nullptr);

    // The same sheet object opens again after a cancel, so closing must leave it fit for reuse.
    // The host's count runs on from 1 to 2.
    Open();
    // close() sends the close event that the window's close box also causes.
    Window().close();
    EXPECT_EQ(host.closes, 2);
    EXPECT_EQ(sheet.Window(), nullptr);
    EXPECT_TRUE(host.applied.empty());
}

TEST_F(SetupSheetWidgets, TheBuiltInLoggerShowsNoPowerSavingCheck) {
    host.model = {true, false};
    Open();
    EXPECT_FALSE(Child<QCheckBox>(Window(), "powerSaving")->isVisibleTo(&Window()));
}

// Runs `act` on the trigger dialog once it is up, inside its own event loop.
void WhenTriggerDialogOpens(std::function<void(CTriggerDialog&)> act) {
    // A zero timer fires when an event loop next runs. The click that opens the dialog blocks in
    // the dialog's loop, so this must be queued before that click, and act must close the dialog
    // or the click never returns.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto* dialog = qobject_cast<CTriggerDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

TEST_F(SetupSheetWidgets, TheTriggeringButtonOpensTheTriggerDialogWhoseOKSetsTheSheetsTrigger) {
    // Input 2 is left empty on purpose, so that a position in the source list and an input index
    // differ.
    host.state.inputSensors = {kTemperature, 0, kDistance, 0, 0, 0, 0, 0};
    host.state.inputCount = 3;
    Open();
    Tabs().setCurrentIndex(2);
    WhenTriggerDialogOpens([](CTriggerDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Triggering");
        Pick(*Child<QComboBox>(dialog, "typeCombo"), 1);
        auto* source = Child<QComboBox>(dialog, "sourceCombo");
        EXPECT_EQ(Items(*source), (QStringList{"Temperature -25 - 110°C", "Distance 2m/10m"}));
        Pick(*source, 1);
        auto* level = Child<QComboBox>(dialog, "levelCombo");
        EXPECT_TRUE(level->isEnabled());
        EXPECT_EQ(level->count(), 44) << "the distance sensor's steps";
        Pick(*level, 10);
        Button(dialog, "OK")->click();
    });
    // Returns only when the dialog has closed, so the trigger fields can be checked straight away.
    Child<QPushButton>(Window(), "triggering")->click();
    EXPECT_EQ(sheet.m_triggerType, 1);
    // The source list leaves out the empty input 2. Its entry 1 is the distance sensor on input 3,
    // stored as the input's index from 0, which is 2.
    EXPECT_EQ(sheet.m_triggerSource, 2);
    // The level is stored as the sensor's step, not as the list position: entry 10 is step 30.
    // Opening the dialog again must lead from 30 back to entry 10.
    EXPECT_EQ(sheet.m_triggerLevel, 30);

    WhenTriggerDialogOpens([](CTriggerDialog& dialog) {
        EXPECT_EQ(Child<QComboBox>(dialog, "typeCombo")->currentText(), "Above level");
        EXPECT_EQ(Child<QComboBox>(dialog, "sourceCombo")->currentIndex(), 1);
        EXPECT_EQ(Child<QComboBox>(dialog, "levelCombo")->currentIndex(), 10);
        // A real change is made before Cancel; without it the check after the click would prove
        // nothing.
        Pick(*Child<QComboBox>(dialog, "typeCombo"), 0);
        Button(dialog, "Cancel")->click();
    });
    Child<QPushButton>(Window(), "triggering")->click();
    EXPECT_EQ(sheet.m_triggerType, 1) << "Cancel changes nothing";
}

TEST(TriggerDialogWidget, CarriesItsLabelsAndMirrorsTheLogic) {
    FakeSetupHost host;
    CTriggerDialogBase logic(host, {kTemperature});
    // The settings go in before OnInitDialog, and the widget is built last, over logic that is
    // already set up.
    logic.SetTriggerSettings(0, 0, 0);
    logic.OnInitDialog();
    CTriggerDialog dialog(logic, nullptr);
    auto* type = Child<QComboBox>(dialog, "typeCombo");
    auto* level = Child<QComboBox>(dialog, "levelCombo");
    auto* source = Child<QComboBox>(dialog, "sourceCombo");
    EXPECT_EQ(LabelOf(dialog, type), "Type:");
    EXPECT_EQ(LabelOf(dialog, level), "Level:");
    EXPECT_EQ(LabelOf(dialog, source), "Based on sensor:");
    EXPECT_EQ(Items(*type),
              (QStringList{"None", "Above level", "Below level", "Event recording", "Control level"}));
    EXPECT_FALSE(level->isEnabled());
    EXPECT_NE(Button(dialog, "OK"), nullptr);
    EXPECT_NE(Button(dialog, "Cancel"), nullptr);

    // Entry 4 is "Control level", for which the level list opens and ends in a "None" entry that
    // starts out selected.
    Pick(*type, 4);
    EXPECT_TRUE(level->isEnabled());
    EXPECT_EQ(level->itemText(level->count() - 1), "None");
    EXPECT_EQ(level->currentText(), "None");
    Pick(*level, 5);
    // No OK was clicked: a control level reaches the host as soon as it is picked, under index 0
    // for the only sensor.
    EXPECT_EQ(host.controlLevels[0], 5);
}

} // namespace
