/*
 * Checks a preferences dialog that shows settings in seven combo boxes and writes them back on OK.
 * Most tests put values into a settings object whose file lies in a temporary folder, build the
 * dialog on it, move boxes by object name and click a button. They then compare the settings in
 * memory and the file on disk. Fields have to be set before the dialog is built, since it takes
 * its selections from them at that point. The last test reaches the same dialog through the main
 * window's menu.
 */
#include "settings/ui/PreferencesDialog.h"
#include "app/MainFrame.h"
#include "settings/AppSettings.h"

#include "support/FakePrompts.h"
#include "support/TempDir.h"
#include "support/ui/WidgetLookup.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A missing box records a failure but does not end the test, so the result can still be null.
QComboBox* Box(const CPreferencesDialog& dialog, const char* name) {
    auto* box = dialog.findChild<QComboBox*>(name);
    EXPECT_NE(box, nullptr) << name;
    return box;
}

// The name is the Qt object name used for the lookup, while label is the text the user sees beside
// the box.
struct BoxCase {
    const char* name;
    const char* label;
    QStringList items;
    bool inGroup;
};

// The order matters: the first test pairs entry i with expected[i]. Item texts are compared
// exactly, so the trailing space in "Absorbance " counts.
const BoxCase kBoxes[] = {
    {"distanceDirection",
     "Distance positive direction",
     {"Distance (Outgoing)", "Distance (Incoming)"},
     false},
    {"forceDirection",
     "Force positive direction",
     {"Force, Push - positive", "Force, Pull - positive"},
     false},
    {"temperatureUnit", "Temperature unit", {"Celsius", "Fahrenheit", "Kelvin"}, false},
    {"spirometerUnit", "Spirometer unit", {"L/min", "L/sec"}, false},
    {"colorimeterMode", "Colorimeter", {"Transmittance", "Absorbance "}, false},
    {"counterSensor",
     "Counter Sensor",
     {"Rain 0 - 800mm", "Drop Counter", "Volume", "Generic Counter"},
     true},
    {"rainUnit", "Unit", {"mm", "Inches"}, true},
};

class PreferencesDialogTest : public testing::Test {
protected:
    // Declared before settings, whose initialiser asks it for a path; members are built in
    // declaration order.
    TempDir dir;
    CAppSettings settings{dir.File("QuarlintSettings")};
};

TEST_F(PreferencesDialogTest, ShowsTheSevenBoxesWithTheirItemsAndTheCurrentChoices) {
    settings.m_distanceDirection = 1;
    settings.m_forceDirection = 0;
    settings.m_temperatureUnit = 2;
    settings.m_spirometerUnit = 1;
    settings.m_colorimeterMode = 1;
    settings.m_counterSensor = 0;
    settings.m_rainUnit = 1;
    // One index per entry of kBoxes, in that order: the third, 2, is temperatureUnit and selects
    // "Kelvin".
    const int expected[] = {1, 0, 2, 1, 1, 0, 1};

    CPreferencesDialog dialog(settings);
    EXPECT_EQ(dialog.windowTitle(), "Preferences");
    EXPECT_NE(Button(dialog, "OK"), nullptr);
    EXPECT_NE(Button(dialog, "Cancel"), nullptr);
    // Catches an added box that kBoxes does not list, which the loop below would miss.
    EXPECT_EQ(dialog.findChildren<QComboBox*>().size(), 7);
    for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
        const BoxCase& c = kBoxes[i];
        QComboBox* box = Box(dialog, c.name);
        ASSERT_NE(box, nullptr);
        QStringList items;
        for (int item = 0; item < box->count(); ++item) {
            items << box->itemText(item);
        }
        EXPECT_EQ(items, c.items) << c.name;
        EXPECT_EQ(LabelOf(dialog, box), c.label) << c.name;
        EXPECT_EQ(box->currentIndex(), expected[i]) << c.name;
        // Only the direct parent is looked at; the cast gives null when it is any other kind of
        // widget.
        EXPECT_EQ(qobject_cast<QGroupBox*>(box->parentWidget()) != nullptr, c.inGroup) << c.name;
    }
}

TEST_F(PreferencesDialogTest, UnitIsEnabledOnlyForTheRainGauge) {
    // Index 2 is "Volume", so the unit box has to start disabled before any change signal arrives.
    settings.m_counterSensor = 2;
    CPreferencesDialog dialog(settings);
    QComboBox* counter = Box(dialog, "counterSensor");
    QComboBox* unit = Box(dialog, "rainUnit");
    EXPECT_FALSE(unit->isEnabled()); // decided when the dialog opens

    counter->setCurrentIndex(0);
    EXPECT_TRUE(unit->isEnabled());
    counter->setCurrentIndex(1);
    EXPECT_FALSE(unit->isEnabled());
    counter->setCurrentIndex(3);
    EXPECT_FALSE(unit->isEnabled());
    counter->setCurrentIndex(-1); // no selection counts as the rain gauge
    EXPECT_TRUE(unit->isEnabled());
}

TEST_F(PreferencesDialogTest, OkStoresTheChoicesAndSavesTheFile) {
    CPreferencesDialog dialog(settings);
    Box(dialog, "temperatureUnit")->setCurrentIndex(1);
    Box(dialog, "forceDirection")->setCurrentIndex(1);
    Box(dialog, "counterSensor")->setCurrentIndex(3);
    Box(dialog, "colorimeterMode")->setCurrentIndex(1);
    Button(dialog, "OK")->click();

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(settings.m_temperatureUnit, 1);
    EXPECT_EQ(settings.m_forceDirection, 1);
    EXPECT_EQ(settings.m_counterSensor, 3);
    EXPECT_EQ(settings.m_colorimeterMode, 1);
    // This box was not touched, so OK must leave its setting at 0.
    EXPECT_EQ(settings.m_distanceDirection, 0);

    // A second object loaded from the same path shows that the choices reached the disk, not just
    // memory.
    CAppSettings onDisk(settings.m_settingsPath);
    ASSERT_TRUE(onDisk.LoadSettings().ok());
    EXPECT_TRUE(onDisk == settings);
}

TEST_F(PreferencesDialogTest, CancelChangesNothing) {
    // Copied before the dialog exists, so a change made while building it would show up too.
    const CAppSettings before = settings;
    CPreferencesDialog dialog(settings);
    Box(dialog, "temperatureUnit")->setCurrentIndex(2);
    Button(dialog, "Cancel")->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(settings == before);
    EXPECT_FALSE(std::filesystem::exists(settings.m_settingsPath));
}

TEST_F(PreferencesDialogTest, AValueWithoutAnItemShowsNoSelectionAndOkStoresTheFirstItem) {
    // The box has items 0 to 2, so 7 matches none of them and the selection becomes -1; OK then
    // stores 0.
    settings.m_temperatureUnit = 7;
    settings.m_counterSensor = -1;
    CPreferencesDialog dialog(settings);
    EXPECT_EQ(Box(dialog, "temperatureUnit")->currentIndex(), -1);
    EXPECT_TRUE(Box(dialog, "rainUnit")->isEnabled());
    Button(dialog, "OK")->click();
    EXPECT_EQ(settings.m_temperatureUnit, 0);
    EXPECT_EQ(settings.m_counterSensor, 0);
}

TEST_F(PreferencesDialogTest, AFailedSaveIsReportedAndKeepsTheChoices) {
    // The test does not create the folder "missing", so the save has nowhere to write.
    CAppSettings unsaveable(dir.File("missing/QuarlintSettings"));
    FakePrompts prompts;
    CPreferencesDialog dialog(unsaveable);
    Box(dialog, "spirometerUnit")->setCurrentIndex(1);
    Button(dialog, "OK")->click();
    // The choice stays in memory although writing the file failed.
    EXPECT_EQ(unsaveable.m_spirometerUnit, 1);
    // Stops here on a wrong count, because the next lines index the first entry.
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "warning");
    EXPECT_EQ(prompts.shown[0].text, "Cannot save file");
    EXPECT_EQ(prompts.shown[0].caption, "Quarlint");
}

TEST(PreferencesCommand, TheLoggerMenuOpensTheDialogOnTheSettingsTheWindowWasGiven) {
    TempDir dir;
    CAppSettings settings(dir.File("QuarlintSettings"));
    CMainFrame frame(settings);
    QAction* preferences = nullptr;
    for (QAction* menu : frame.menuBar()->actions()) {
        if (menu->text() == "Logger" && menu->menu() != nullptr) {
            for (QAction* item : menu->menu()->actions()) {
                if (item->text() == "Preferences") {
                    preferences = item;
                }
            }
        }
    }
    ASSERT_NE(preferences, nullptr);

    bool opened = false;
    // Queued before the trigger because the modal dialog holds up trigger() until it closes. The
    // zero timer fires in the dialog's own event loop, where it picks "Kelvin" and clicks OK.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CPreferencesDialog*>(QApplication::activeModalWidget());
        opened = dialog != nullptr;
        if (dialog != nullptr) {
            Box(*dialog, "temperatureUnit")->setCurrentIndex(2);
            Button(*dialog, "OK")->click();
        }
    });
    preferences->trigger();
    EXPECT_TRUE(opened);
    // The test's own object has changed, so the window passed it on to the dialog rather than a
    // copy.
    EXPECT_EQ(settings.m_temperatureUnit, 2);
    EXPECT_TRUE(std::filesystem::exists(settings.m_settingsPath));
}

} // namespace
