// The trigger dialog's logic: its lists, the level steps of the source sensor in that sensor's units,
// and what OK hands back to the Setup sheet.
#include "sensors/TriggerDialogBase.h"

#include "format/NumberFormat.h"
#include "format/Units.h"
#include "support/CaseName.h"
#include "support/FakeSetupHost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr HandheldModelFlags kBuiltIn{true, false};
constexpr std::uint8_t kLight = 5;      // its first quantity in kilolux
constexpr std::uint8_t kTemperature = 15;
constexpr std::uint8_t kDistance = 25; // steps 20 to 63
constexpr std::uint8_t kPressure = 41; // steps 4 to 63

using Sensors = std::array<std::uint8_t, 8>;

// A conversion that the level texts can be checked against: a line through the raw reading.
double Reading(std::int16_t sensor, double raw) {
    // Subtracting the sensor number gives each sensor its own line, so a level text made with the
    // wrong sensor differs. Sensor 5 at raw 160 reads 0.25 * 160 - 5 = 35.
    return 0.25 * raw - static_cast<double>(sensor);
}

// The order matters: the conversion and the stored settings are in place before OnInitDialog,
// which fills the lists from them. The dialog goes on using the host afterwards, so the host must
// outlive it. source is an input counted from 0, not a position in the source list.
struct Dialog {
    explicit Dialog(FakeSetupHost& host, Sensors sensors, int type = 0, int level = 0, int source = 0)
        : dialog(host, sensors) {
        host.convert = Reading;
        dialog.SetTriggerSettings(type, level, source);
        dialog.OnInitDialog();
    }
    CTriggerDialogBase dialog;
};

TEST(TriggerTypes, TheExternalLoggerAddsEventRecordingBeforeControlLevel) {
    FakeSetupHost host;
    Dialog external(host, {kTemperature});
    EXPECT_EQ(external.dialog.m_typeCombo.items,
              (std::vector<std::string>{"None", "Above level", "Below level", "Event recording", "Control level"}));
    host.model = kBuiltIn;
    Dialog builtIn(host, {kTemperature});
    EXPECT_EQ(builtIn.dialog.m_typeCombo.items,
              (std::vector<std::string>{"None", "Above level", "Below level", "Control level"}));
    // A list position is not a type number. Position 3 is Control level here, type 4, while in the
    // external logger's list it is Event recording, type 5.
    builtIn.dialog.OnTypeChanged(3);
    EXPECT_EQ(builtIn.dialog.Type(), 4);
}

TEST(TriggerDefaults, NoneAndTheFirstSourceWithTheLevelListDisabled) {
    FakeSetupHost host;
    Dialog d(host, {0, kTemperature, 0, kDistance});
    EXPECT_EQ(d.dialog.m_sourceCombo.items,
              (std::vector<std::string>{"Temperature -25 - 110°C", "Distance 2m/10m"}));
    EXPECT_EQ(d.dialog.m_typeCombo.selected, 0);
    EXPECT_FALSE(d.dialog.m_levelCombo.enabled);
    EXPECT_TRUE(d.dialog.m_levelCombo.items.empty());
}

// The negative level makes the dialog give up the stored type 1 as well. Source 1 is input 2, the
// first input with a sensor.
TEST(TriggerDefaults, AStoredValueBelowZeroLeavesTheDialogAtItsDefaults) {
    FakeSetupHost host;
    Dialog d(host, {0, kTemperature}, 1, -1, 1);
    EXPECT_EQ(d.dialog.Type(), 0);
    EXPECT_EQ(d.dialog.Source(), 1);
    EXPECT_EQ(d.dialog.m_typeCombo.selected, 0);
}

// The 64 steps span the raw range: 64 * 16 = 1024 for ten bits, 64 * 64 = 4096 for twelve. In the
// cases below the twelve-bit setting counts for logger model 9 but not for 7, and the built-in
// logger has 64 per step even with the setting at 0.
struct RawScaleCase {
    const char* name;
    HandheldModelFlags model;
    std::uint8_t loggerModel;
    int twelveBit;
    double rawPerStep;
};

class TriggerLevelTexts : public testing::TestWithParam<RawScaleCase> {};

TEST_P(TriggerLevelTexts, AreTheSourceSensorsReadingsAtEachStepInItsUnit) {
    const RawScaleCase& c = GetParam();
    FakeSetupHost host;
    // The model and state are set before the dialog is made, because the level texts are computed
    // while it initialises.
    host.model = c.model;
    host.state.loggerModel = c.loggerModel;
    host.state.twelveBit = c.twelveBit;
    Dialog d(host, {kLight}, 1, 10, 0);
    const float prefix = UnitFactor(0, host.types.GetQuantity(kLight, 0).unitPrefix);
    // With a factor of 1 the test could not tell whether the prefix was applied.
    ASSERT_NE(prefix, 1.0f) << "the fixture's sensor shows its values with a prefix";
    ASSERT_EQ(d.dialog.m_levelCombo.items.size(), 64u);
    for (int step : {0, 1, 10, 63}) {
        EXPECT_EQ(d.dialog.m_levelCombo.items[static_cast<std::size_t>(step)],
                  FormatFixed(Reading(kLight, step * c.rawPerStep) * prefix, 4))
            << step;
        EXPECT_EQ(d.dialog.m_levelSteps[static_cast<std::size_t>(step)], step);
    }
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerLevelTexts,
                         testing::Values(RawScaleCase{"external_ten_bit", kDesktopModelFlags, 7, 1, 16.0},
                                         RawScaleCase{"model_9_ten_bit", kDesktopModelFlags, 9, 0, 16.0},
                                         RawScaleCase{"model_9_twelve_bit", kDesktopModelFlags, 9, 1, 64.0},
                                         RawScaleCase{"built_in", kBuiltIn, 9, 0, 64.0}),
                         CaseName());

// high is exclusive: 20 and 64 mean steps 20 to 63. Sensor 15 has no narrower range and gets all
// steps, 0 to 63.
struct BoundsCase {
    const char* name;
    int sensor;
    int low;
    int high;
};

class TriggerLevelBounds : public testing::TestWithParam<BoundsCase> {};

TEST_P(TriggerLevelBounds, OfferTheStepsOfTheSensorsRange) {
    const BoundsCase& c = GetParam();
    const CTriggerDialogBase::StepBounds bounds = CTriggerDialogBase::LevelBounds(c.sensor);
    EXPECT_EQ(bounds.low, c.low);
    EXPECT_EQ(bounds.high, c.high);
}

INSTANTIATE_TEST_SUITE_P(Cases, TriggerLevelBounds,
                         testing::Values(BoundsCase{"force", 9, 9, 41}, BoundsCase{"ph", 13, 12, 54},
                                         BoundsCase{"pressure_1150", 23, 0, 60},
                                         BoundsCase{"distance", 25, 20, 64}, BoundsCase{"humidity", 26, 0, 40},
                                         BoundsCase{"pressure_700", 41, 4, 64}, BoundsCase{"other", 15, 0, 64}),
                         CaseName());

TEST(TriggerLevels, AStoredStepSelectsItsEntryWithinTheSensorsBounds) {
    FakeSetupHost host;
    Dialog distance(host, {kDistance}, 1, 30, 0);
    // There are 64 - 20 = 44 steps, and step 30 stands at position 30 - 20 = 10.
    EXPECT_EQ(distance.dialog.m_levelCombo.items.size(), 44u);
    EXPECT_EQ(distance.dialog.m_levelCombo.selected, 10);
    EXPECT_EQ(distance.dialog.Level(), 30);

    Dialog pressure(host, {kPressure}, 2, 4, 0);
    EXPECT_EQ(pressure.dialog.m_levelCombo.selected, 0);
    EXPECT_EQ(pressure.dialog.Level(), 4);
}

TEST(TriggerSource, TheLevelsAndTheSourceAreThoseOfTheChosenInputWhenEarlierInputsAreEmpty) {
    FakeSetupHost host;
    // Input 1 has no sensor: the only source is input 2's distance sensor.
    Dialog d(host, {0, kDistance}, 0, 0, 0);
    ASSERT_EQ(d.dialog.m_sourceCombo.items.size(), 1u);
    d.dialog.OnTypeChanged(1);
    EXPECT_EQ(d.dialog.m_levelCombo.items.size(), 44u) << "the distance sensor's steps 20 to 63";
    EXPECT_EQ(d.dialog.m_levelSteps.front(), 20);
    // Position 0 in the source list is turned back into an input counted from 0. Levels are turned
    // back in the same way: position 5 below gives step 20 + 5 = 25.
    EXPECT_EQ(d.dialog.Source(), 1) << "input 2";
    d.dialog.OnLevelChanged(5);
    EXPECT_EQ(d.dialog.Level(), 25);
    EXPECT_EQ(d.dialog.Type(), 1);
}

TEST(TriggerSource, AStoredSourceInputSelectsItsEntry) {
    FakeSetupHost host;
    // The second input is empty, so the third one stands at position 1, and step 40 at position 40
    // - 20 = 20.
    Dialog d(host, {kTemperature, 0, kDistance}, 2, 40, 2);
    EXPECT_EQ(d.dialog.m_sourceCombo.selected, 1);
    EXPECT_EQ(d.dialog.Source(), 2);
    EXPECT_EQ(d.dialog.m_levelSteps.front(), 20);
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 20);
}

TEST(TriggerSource, AnotherSourceShowsTheLevelItHandsOver) {
    FakeSetupHost host;
    Dialog d(host, {kTemperature, kDistance}, 1, 10, 0);
    d.dialog.OnSourceChanged(1);
    EXPECT_EQ(d.dialog.Source(), 1);
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 0) << "step 10 is below the distance sensor's steps";
    // Level() follows the entry shown, so the old step 10, which this sensor does not offer, is
    // not handed back.
    EXPECT_EQ(d.dialog.Level(), 20);
}

TEST(TriggerSource, WithoutSensorsThereIsNoSourceAndTheLevelsStayDisabled) {
    FakeSetupHost host;
    Dialog d(host, {}, 0, 0, 0);
    EXPECT_TRUE(d.dialog.m_sourceCombo.items.empty());
    // Choosing a type does not enable the list when no input has a sensor to take steps from.
    d.dialog.OnTypeChanged(1);
    EXPECT_FALSE(d.dialog.m_levelCombo.enabled);
}

TEST(TriggerControlLevel, IsWrittenIntoTheDocumentPerInputAtOnceAndNoneClearsIt) {
    FakeSetupHost host;
    Dialog d(host, {kTemperature, 0, kDistance}, 0, 0, 0);
    d.dialog.OnTypeChanged(4);
    EXPECT_EQ(d.dialog.Type(), 4);
    // None follows the 64 steps, which puts it at position 64; the document holds -1 for it.
    ASSERT_EQ(d.dialog.m_levelCombo.items.back(), "None");
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 64) << "no control level yet";
    d.dialog.OnLevelChanged(12);
    EXPECT_EQ(host.controlLevels, (std::array<std::int32_t, 4>{12, -1, -1, -1}));

    // Control levels are stored by input, not by source position: the second source is input 3, so
    // step 20 + 3 = 23 goes to index 2 and the 12 at index 0 stays.
    d.dialog.OnSourceChanged(1);
    d.dialog.OnLevelChanged(3);
    EXPECT_EQ(host.controlLevels, (std::array<std::int32_t, 4>{12, -1, 23, -1})) << "input 3's step 23";

    // Going back shows 12 again, the level stored for that input.
    d.dialog.OnSourceChanged(0);
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 12);
    d.dialog.OnLevelChanged(64);
    EXPECT_EQ(host.controlLevels[0], -1);
}

TEST(TriggerControlLevel, AfterAboveLevelItKeepsTheLevelEntriesAndShowsTheInputsControlLevel) {
    FakeSetupHost host;
    // The control level, 7 in the document, and the trigger level, 30 in the dialog, are separate
    // values. Showing one must not overwrite the other.
    host.controlLevels[0] = 7;
    Dialog d(host, {kTemperature}, 1, 30, 0);
    d.dialog.OnTypeChanged(4);
    EXPECT_EQ(d.dialog.Type(), 4);
    ASSERT_EQ(d.dialog.m_levelCombo.items.size(), 65u);
    EXPECT_EQ(d.dialog.m_levelCombo.items[30], FormatFixed(Reading(kTemperature, 30 * 16.0), 4));
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 7);
    EXPECT_EQ(d.dialog.Level(), 30) << "the level of the other types is kept";
}

// The array has four places, for inputs 1 to 4. Input 5 would be index 4, so a choice must write
// nothing or it would land outside the array.
TEST(TriggerControlLevel, InputsBeyondTheFourthHaveNone) {
    FakeSetupHost host;
    Dialog d(host, {0, 0, 0, 0, kTemperature}, 4, 0, 4);
    EXPECT_EQ(d.dialog.m_levelCombo.selected, -1);
    d.dialog.OnLevelChanged(3);
    EXPECT_EQ(host.controlLevels, (std::array<std::int32_t, 4>{-1, -1, -1, -1}));
}

// For type 5 the level is the position in the list of durations itself, with no first step of a
// sensor added.
TEST(TriggerDuration, AStoredType5ShowsTheDurationsAndAChoiceIsItsPosition) {
    FakeSetupHost host;
    Dialog d(host, {kTemperature}, 5, 2, 0);
    ASSERT_EQ(d.dialog.m_levelCombo.items.size(), 17u);
    EXPECT_EQ(d.dialog.m_levelCombo.items.front(), "00:00:01");
    EXPECT_EQ(d.dialog.m_levelCombo.items.back(), "72:00:00");
    EXPECT_EQ(d.dialog.m_levelCombo.selected, 2);
    EXPECT_EQ(d.dialog.m_typeCombo.selected, 3);
    d.dialog.OnLevelChanged(4);
    EXPECT_EQ(d.dialog.m_levelCombo.items[4], "00:10:00");
    EXPECT_EQ(d.dialog.Level(), 4);
    EXPECT_EQ(d.dialog.Type(), 5);
}

TEST(TriggerNone, EmptiesAndDisablesTheLevels) {
    FakeSetupHost host;
    Dialog d(host, {kTemperature}, 1, 30, 0);
    d.dialog.OnTypeChanged(0);
    EXPECT_EQ(d.dialog.Type(), 0);
    EXPECT_TRUE(d.dialog.m_levelCombo.items.empty());
    EXPECT_FALSE(d.dialog.m_levelCombo.enabled);
}

// A sheet whose trigger dialog is answered by the test.
class ScriptedSheet final : public SetupDialogBase {
public:
    ScriptedSheet() : SetupDialogBase("Setup", 0) {}
    std::function<bool(CTriggerDialogBase&)> answer;

protected:
    // answer must be set before OpenTriggerDialog, as calling an empty std::function throws. Its
    // result stands for OK or Cancel.
    bool RunTriggerDialog(CTriggerDialogBase& dialog) override {
        return answer(dialog);
    }
};

TEST(TriggerOnTheSheet, OKWritesTypeLevelAndSourceIntoTheSheetAndCancelNothing) {
    FakeSetupHost host;
    host.convert = Reading;
    ScriptedSheet sheet;
    // The sheet gets a plain pointer, so host is declared first and outlives it.
    sheet.m_pHost = &host;
    sheet.m_inputSensors = {0, kDistance};
    // "Below level" at the fourth step, then OK or Cancel.
    const auto belowStep23 = [](bool ok) {
        return [ok](CTriggerDialogBase& d) {
            d.OnTypeChanged(2);
            d.OnLevelChanged(3);
            return ok;
        };
    };
    // Cancel comes first, while the sheet still has its zeros, so a value that slipped through
    // would show.
    sheet.answer = belowStep23(false);
    sheet.OpenTriggerDialog();
    EXPECT_EQ(sheet.m_triggerType, 0);
    EXPECT_EQ(sheet.m_triggerLevel, 0);

    sheet.answer = belowStep23(true);
    sheet.OpenTriggerDialog();
    EXPECT_EQ(sheet.m_triggerType, 2);
    // Position 3 plus the distance sensor's first step, 20, gives 23. The source is input 2,
    // counted from 0, although the answer never chose a source.
    EXPECT_EQ(sheet.m_triggerLevel, 23);
    EXPECT_EQ(sheet.m_triggerSource, 1);
}

} // namespace
