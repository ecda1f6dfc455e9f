// The Setup sheet's logic without widgets: the sheet on a fake host, opened as the document opens
// it, driven through the operations that the pages call.
#include "sensors/SetupDialogBase.h"

#include "support/CaseName.h"
#include "support/FakeSetupHost.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The first flag selects the built-in logger, the second the model 3 row layout. Without
// auto-detection, the first alone shows all eight input rows, both together rows 0, 1, 4 and 5,
// and the second alone rows 0, 1, 6 and 7.
constexpr HandheldModelFlags kBuiltIn{true, false};
constexpr HandheldModelFlags kModel3BuiltIn{true, true};
constexpr HandheldModelFlags kModel3External{false, true};

// Sensor numbers of the fixtures: two temperature sensors, a light sensor and the distance sensor.
constexpr std::uint8_t kTemperature = 15;
constexpr std::uint8_t kLight = 5;
constexpr std::uint8_t kDistance = 25;

// A logger that reports sensors on its first `inputs` inputs, without auto-detection.
void ReportSensors(FakeSetupHost& host, int inputs) {
    // Cleared first, because a test may call this twice on one host and a shorter list would
    // otherwise leave old sensors behind the count.
    host.state.inputSensors = {};
    for (int i = 0; i < inputs; ++i) {
        host.state.inputSensors[static_cast<std::size_t>(i)] = i % 2 == 0 ? kTemperature : kLight;
    }
    host.state.inputCount = static_cast<std::int16_t>(inputs);
    host.state.autoDetect = 0;
}

// Translates a sensor number into its list position, since the sheet's handler takes positions.
// The ASSERT returns from this helper only: if the sensor is not offered, nothing is selected and
// the calling test goes on to its own checks.
void Choose(SetupDialogBase& sheet, int input, int sensor) {
    const int position = sheet.FindOfferedSensor(sensor);
    ASSERT_NE(position, SetupDialogBase::kNotOffered) << sensor;
    sheet.OnInputSelChange(input, position);
}

// Rate and samples are given as list positions, not as logger codes or counts. The number of
// inputs belongs to the case because it changes which entries the lists hold.
struct DurationCase {
    const char* name;
    HandheldModelFlags model;
    int inputs;
    int ratePosition;
    int samplesPosition;
    // Compared in full, so the blank at the end of the timed texts counts; "Manual sampling" and
    // "Continuous" have none.
    const char* label;
};

class SheetDuration : public testing::TestWithParam<DurationCase> {};

TEST_P(SheetDuration, TheSamplesPageTellsHowLongTheChosenRateAndCountRecord) {
    const DurationCase& c = GetParam();
    FakeSetupHost host;
    host.model = c.model;
    ReportSensors(host, c.inputs);
    HeadlessSheet s(host);
    s.Open();

    // The rate is chosen before the Samples page is opened because that page's list depends on it:
    // Continuous is offered at some rates and absent at others, so position 13 has a meaning only
    // once the rate is fixed.
    s.sheet.ActivatePage(SetupDialogBase::kPageRate);
    s.sheet.OnRateChosen(c.ratePosition);
    s.sheet.ActivatePage(SetupDialogBase::kPageSamples);
    s.sheet.OnSamplesChosen(c.samplesPosition);
    EXPECT_EQ(s.sheet.m_durationText, c.label);
}

// The duration is the count divided by the rate, and its size picks the unit: 500 samples at one
// per second are 500 s, shown as 08:20 MM:SS. Positions 13 and 14 mean different rates on the two
// loggers: 32000 / 20800 gives 1.54s on the external one, 1000 / 20000 gives 50ms on the built-in
// one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetDuration,
    testing::Values(
        DurationCase{"external_every_second_500", kDesktopModelFlags, 1, 6, 5, "You will record 08:20 MM:SS "},
        DurationCase{"external_10_per_second_50", kDesktopModelFlags, 1, 7, 2, "You will record 5s "},
        DurationCase{"external_every_minute_200", kDesktopModelFlags, 2, 4, 4, "You will record 03:20 HH:MM "},
        DurationCase{"external_every_hour_50", kDesktopModelFlags, 1, 1, 2, "You will record 2 Days 2 Hours "},
        DurationCase{"external_30_minutes_10", kDesktopModelFlags, 1, 2, 0, "You will record 5Hours "},
        DurationCase{"external_1000_per_second_2000", kDesktopModelFlags, 1, 12, 7, "You will record 2.00s "},
        DurationCase{"external_11200_per_second", kDesktopModelFlags, 1, 13, 9, "You will record 893ms "},
        DurationCase{"external_20800_per_second", kDesktopModelFlags, 1, 14, 12, "You will record 1.54s "},
        DurationCase{"external_manual", kDesktopModelFlags, 1, 0, 5, "Manual sampling"},
        DurationCase{"external_continuous", kDesktopModelFlags, 1, 6, 13, "Continuous"},
        DurationCase{"built_in_10000_per_second", kBuiltIn, 1, 13, 11, "You will record 2.00s "},
        DurationCase{"built_in_20000_per_second", kBuiltIn, 1, 14, 6, "You will record 50ms "},
        DurationCase{"built_in_two_inputs_10000", kBuiltIn, 2, 13, 8, "You will record 500ms "},
        DurationCase{"built_in_1000_per_second_2000", kBuiltIn, 1, 12, 7, "You will record 2.00s "},
        DurationCase{"built_in_continuous", kBuiltIn, 1, 5, 13, "Continuous"}),
    CaseName());

struct RatePositionCase {
    const char* name;
    HandheldModelFlags model;
    int position;
    // The code is not the position and does not follow the order of the list: code 10 is position
    // 13 on the external logger and position 14 on the built-in one.
    int rateCode;
    // Milliseconds between two samples, 1000 divided by the rate: 20000 per second gives 0.05,
    // 20800 gives 0.0480769.
    float period;
};

class SheetRatePosition : public testing::TestWithParam<RatePositionCase> {};

TEST_P(SheetRatePosition, TheHighestRatesOfOneInputReadAsTheirCodes) {
    const RatePositionCase& c = GetParam();
    FakeSetupHost host;
    host.model = c.model;
    ReportSensors(host, 1);
    HeadlessSheet s(host);
    s.Open();
    ASSERT_EQ(s.sheet.m_rateCombo.items.size(), 15u);
    s.sheet.OnRateChosen(c.position);
    EXPECT_EQ(s.sheet.m_rateCode, c.rateCode);
    EXPECT_EQ(s.sheet.m_durationUnit, "ms");
    EXPECT_FLOAT_EQ(s.sheet.m_period, c.period);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRatePosition,
    testing::Values(RatePositionCase{"built_in_10000", kBuiltIn, 13, 15, 0.1f},
                    RatePositionCase{"built_in_20000", kBuiltIn, 14, 10, 0.05f},
                    RatePositionCase{"external_11200", kDesktopModelFlags, 13, 10, 1000.0f / 11200.0f},
                    RatePositionCase{"external_20800", kDesktopModelFlags, 14, 14, 0.0480769f}),
    CaseName());

// A logger rate that the list cannot offer is moved to the last entry. Two inputs leave 14
// entries, so code 14 ends up at position 13, and m_rateCode becomes that entry's code, 10, which
// keeps list and code in agreement.
TEST(SheetRate, TheLoggersRateIsSelectedWhenTheSheetOpens) {
    FakeSetupHost host;
    ReportSensors(host, 2);
    host.state.rateCode = 14; // 20800 samples per second: none with two inputs
    HeadlessSheet s(host);
    s.Open();
    EXPECT_EQ(s.sheet.m_rateCombo.items.back(), "3701 samples per second");
    EXPECT_EQ(s.sheet.m_rateCombo.selected, 13) << "the last entry";
    EXPECT_EQ(s.sheet.m_rateCode, 10);
}

// Codes 10 and 14 both lie beyond the 13 entries offered without inputs, but they are treated
// differently. Code 10 leaves the list unselected at -1 and stays as it was, while code 14 falls
// back to the last entry, position 12, and is replaced by code 9.
TEST(SheetRate, WithoutActiveInputsAHighestRateSelectsNothingAndIsKept) {
    FakeSetupHost host;
    ReportSensors(host, 0);
    host.state.rateCode = 10;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_EQ(s.sheet.m_rateCombo.items.size(), 13u);
    EXPECT_EQ(s.sheet.m_rateCombo.selected, -1);
    EXPECT_EQ(s.sheet.m_rateCode, 10);

    host.state.rateCode = 14;
    HeadlessSheet again(host);
    again.Open();
    EXPECT_EQ(again.sheet.m_rateCombo.selected, 12);
    EXPECT_EQ(again.sheet.m_rateCode, 9) << "the last entry, 1000 samples per second";
}

// The host reports 4 in rateCode and 7 in builtInRateByte. With the built-in model the sheet must
// take 7, so reading the common field would fail here.
TEST(SheetRate, TheBuiltInLoggerIsOpenedOnItsOwnRateEntry) {
    FakeSetupHost host;
    host.model = kBuiltIn;
    ReportSensors(host, 1);
    host.state.rateCode = 4;
    host.state.builtInRateByte = 7;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_EQ(s.sheet.m_rateCode, 7);
    EXPECT_EQ(s.sheet.m_rateCombo.items[static_cast<std::size_t>(s.sheet.m_rateCombo.selected)],
              "100 samples per second");
}

TEST(SheetPowerSaving, OnlyTheSlowRatesAllowItAndAnyOtherRateClearsIt) {
    FakeSetupHost host;
    ReportSensors(host, 1);
    host.state.powerSaving = 1;
    host.state.rateCode = 2;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_TRUE(s.sheet.m_powerSavingCheck.shown);
    EXPECT_TRUE(s.sheet.m_powerSavingCheck.enabled);
    EXPECT_TRUE(s.sheet.m_powerSavingCheck.checked);

    const std::vector<int> slowPositions{1, 2, 3, 4}; // every hour, 30 and 10 minutes, every minute
    for (int position = 0; position < 15; ++position) {
        // Set again on every pass because a rate that is not slow clears it: position 0, manual
        // sampling, already does, and position 1 would then find 0 where 1 is expected.
        s.sheet.m_powerSaving = 1;
        s.sheet.OnRateChosen(position);
        const bool slow = std::find(slowPositions.begin(), slowPositions.end(), position) != slowPositions.end();
        EXPECT_EQ(s.sheet.m_powerSavingCheck.enabled, slow) << position;
        EXPECT_EQ(s.sheet.m_powerSaving, slow ? 1 : 0) << position;
    }

    s.sheet.OnRateChosen(4);
    s.sheet.OnPowerSavingClicked(false);
    EXPECT_EQ(s.sheet.m_powerSaving, 0) << "the click is what the set-up carries";
}

TEST(SheetPowerSaving, TheBuiltInLoggerHasNoPowerSavingCheck) {
    FakeSetupHost host;
    host.model = kBuiltIn;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_FALSE(s.sheet.m_powerSavingCheck.shown);
}

// List position and handed-over index are the same at position 12, 32000 samples, and part at
// Continuous, where SetupSamplesIndex gives 16 while m_samplesIndex stays 13.
TEST(SheetSamples, ContinuousIsHandedOverAsRecordingUntilStoppedNotAsItsListPosition) {
    FakeSetupHost host;
    ReportSensors(host, 1);
    host.state.rateCode = 4;
    HeadlessSheet s(host);
    s.Open();
    ASSERT_EQ(s.sheet.m_samplesCombo.items.back(), "Continuous");
    s.sheet.OnSamplesChosen(13);
    EXPECT_EQ(s.sheet.m_samplesIndex, 13);
    EXPECT_EQ(s.sheet.m_continuous, 1);
    EXPECT_EQ(s.sheet.SetupSamplesIndex(), 16) << "position 13 would read as 40000 samples";

    s.sheet.OnSamplesChosen(12);
    EXPECT_EQ(s.sheet.SetupSamplesIndex(), 12);
    EXPECT_EQ(s.sheet.m_samples, 32000);
}

TEST(SheetSamples, ContinuousStaysAcrossPagesUntilARateForbidsItThenTheLargestCountIsChosen) {
    FakeSetupHost host;
    ReportSensors(host, 1);
    host.state.rateCode = 4;
    HeadlessSheet s(host);
    s.Open();
    s.sheet.OnSamplesChosen(13);
    s.sheet.ActivatePage(SetupDialogBase::kPageRate);
    s.sheet.ActivatePage(SetupDialogBase::kPageSamples);
    EXPECT_EQ(s.sheet.m_samplesCombo.selected, 13);
    EXPECT_EQ(s.sheet.m_durationText, "Continuous");

    s.sheet.ActivatePage(SetupDialogBase::kPageRate);
    s.sheet.OnRateChosen(11); // 500 samples per second
    // At 500 samples per second the list stops at 32000, so position 13 no longer exists. The
    // sheet then takes position 12 and clears m_continuous; 32000 / 500 is 64 s, shown as 01:04.
    s.sheet.ActivatePage(SetupDialogBase::kPageSamples);
    EXPECT_EQ(s.sheet.m_samplesCombo.items.back(), "32000");
    EXPECT_EQ(s.sheet.m_samplesCombo.selected, 12);
    EXPECT_EQ(s.sheet.m_samples, 32000);
    EXPECT_EQ(s.sheet.m_continuous, 0);
    EXPECT_EQ(s.sheet.m_durationText, "You will record 01:04 MM:SS ");
}

TEST(SheetSamples, TheLoggersCountIsSelectedOrTheFirstEntryWhenTheListHasNoRoomForIt) {
    FakeSetupHost host;
    ReportSensors(host, 1);
    host.state.rateCode = 4;
    // The sheet reads a count of 89 from the logger as Continuous, not as 89 samples.
    host.state.samples = 89;
    HeadlessSheet continuous(host);
    continuous.Open();
    EXPECT_EQ(continuous.sheet.m_samplesCombo.selected, 13);

    ReportSensors(host, 5);
    // Five inputs shorten the list to 5000 at most, so 20000 has no entry. Opening then goes to
    // position 0, 10 samples, unlike the rate change in the test above, which moves to the largest
    // count.
    host.state.samples = 20000;
    HeadlessSheet five(host);
    five.Open();
    EXPECT_EQ(five.sheet.m_samplesCombo.items.back(), "5000") << "five inputs: no continuous";
    EXPECT_EQ(five.sheet.m_samplesCombo.selected, 0);
    EXPECT_EQ(five.sheet.m_samples, 10);
}

TEST(SheetSamples, AnotherEntryChangesOnlyTheDurationAndTheChosenCount) {
    FakeSetupHost host;
    ReportSensors(host, 1);
    host.state.rateCode = 4;
    HeadlessSheet s(host);
    s.Open();
    // A copy, not a reference, so that the comparison below sets the list before the choice
    // against the list after it.
    const std::vector<std::string> rateItems = s.sheet.m_rateCombo.items;
    const int rate = s.sheet.m_rateCode;
    // Position 3 is 100 samples; at one per second that is 100 s, or 01:40.
    s.sheet.OnSamplesChosen(3);
    EXPECT_EQ(s.sheet.m_samples, 100);
    EXPECT_EQ(s.sheet.m_samplesIndex, 3);
    EXPECT_EQ(s.sheet.m_durationText, "You will record 01:40 MM:SS ");
    EXPECT_EQ(s.sheet.m_rateCombo.items, rateItems);
    EXPECT_EQ(s.sheet.m_rateCode, rate);
}

// Both vectors have one entry for each of the eight rows, hidden rows included: a hidden row keeps
// a label, and that label is compared too.
struct RowsCase {
    const char* name;
    HandheldModelFlags model;
    int autoDetect;
    std::vector<bool> shown;
    std::vector<std::string> labels;
};

class SheetRows : public testing::TestWithParam<RowsCase> {};

TEST_P(SheetRows, TheMachineAndTheAutoDetectionDecideWhichInputRowsAreShown) {
    const RowsCase& c = GetParam();
    FakeSetupHost host;
    host.model = c.model;
    host.state.autoDetect = c.autoDetect;
    HeadlessSheet s(host);
    s.Open();
    std::vector<bool> shown;
    std::vector<std::string> labels;
    for (const SetupInputRow& row : s.sheet.m_rows) {
        shown.push_back(row.shown);
        labels.push_back(row.label);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(labels, c.labels);
}

const std::vector<std::string> kPlainLabels{"Input 1 :", "Input 2 :", "Input 3 :", "Input 4 :",
                                            "Input 5 :", "Input 6 :", "Input 7 :", "Input 8 :"};

// On model 3 the second connector's rows take the labels of inputs 3 and 4: rows 4 and 5 with the
// built-in logger, rows 6 and 7 with the external one. Rows 2 and 3 carry the same labels but are
// hidden, so each number is seen once. Auto-detection leaves rows 0 to 3 on the desktop, and only
// rows 0 and 1 on model 3 with the built-in logger.
INSTANTIATE_TEST_SUITE_P(
    Cases, SheetRows,
    testing::Values(
        RowsCase{"desktop", kDesktopModelFlags, 0, {1, 1, 1, 1, 1, 1, 1, 1}, kPlainLabels},
        RowsCase{"desktop_auto_detect", kDesktopModelFlags, 1, {1, 1, 1, 1, 0, 0, 0, 0}, kPlainLabels},
        RowsCase{"built_in", kBuiltIn, 0, {1, 1, 1, 1, 1, 1, 1, 1}, kPlainLabels},
        RowsCase{"model_3_built_in",
                 kModel3BuiltIn,
                 0,
                 {1, 1, 0, 0, 1, 1, 0, 0},
                 {"Input 1 :", "Input 2 :", "Input 3 :", "Input 4 :", "Input 3 :", "Input 4 :", "Input 7 :",
                  "Input 8 :"}},
        RowsCase{"model_3_built_in_auto_detect", kModel3BuiltIn, 1, {1, 1, 0, 0, 0, 0, 0, 0},
                 {"Input 1 :", "Input 2 :", "Input 3 :", "Input 4 :", "Input 3 :", "Input 4 :", "Input 7 :",
                  "Input 8 :"}},
        RowsCase{"model_3_external",
                 kModel3External,
                 0,
                 {1, 1, 0, 0, 0, 0, 1, 1},
                 {"Input 1 :", "Input 2 :", "Input 3 :", "Input 4 :", "Input 5 :", "Input 6 :", "Input 3 :",
                  "Input 4 :"}}),
    CaseName());

// With the detection on, the rows show the logger's sensors but cannot be changed. Each click goes
// to the host as a request and also updates the rows: switching off shows all eight and enables
// them up to one past the last sensor.
TEST(SheetAutoDetect, WhileOnTheLoggerDecidesTheSensorsAndSwitchingItOffAsksTheLogger) {
    FakeSetupHost host;
    ReportSensors(host, 2);
    host.state.autoDetect = 1;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_TRUE(s.sheet.m_autoDetectCheck.shown);
    EXPECT_TRUE(s.sheet.m_autoDetectCheck.checked);
    for (const SetupInputRow& row : s.sheet.m_rows) {
        EXPECT_FALSE(row.combo.enabled) << row.label;
    }
    EXPECT_EQ(s.sheet.m_rows[0].combo.selected, s.sheet.FindOfferedSensor(kTemperature));
    EXPECT_EQ(s.sheet.m_rows[1].combo.selected, s.sheet.FindOfferedSensor(kLight));

    s.sheet.OnAutoDetectClicked(false);
    EXPECT_EQ(host.autoDetectRequests, std::vector<int>{0});
    EXPECT_EQ(s.sheet.m_autoDetect, 0);
    for (const SetupInputRow& row : s.sheet.m_rows) {
        EXPECT_TRUE(row.shown) << row.label;
    }
    EXPECT_TRUE(s.sheet.m_rows[0].combo.enabled);
    EXPECT_TRUE(s.sheet.m_rows[1].combo.enabled);
    EXPECT_TRUE(s.sheet.m_rows[2].combo.enabled) << "the input after the last sensor may take one";
    EXPECT_FALSE(s.sheet.m_rows[3].combo.enabled);

    s.sheet.OnAutoDetectClicked(true);
    EXPECT_EQ(host.autoDetectRequests, (std::vector<int>{0, 1}));
    EXPECT_FALSE(s.sheet.m_rows[4].shown);
    EXPECT_FALSE(s.sheet.m_rows[0].combo.enabled);
}

TEST(SheetAutoDetect, TheCheckIsAbsentOnModel3WithTheExternalLogger) {
    FakeSetupHost host;
    host.model = kModel3External;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_FALSE(s.sheet.m_autoDetectCheck.shown);
}

// Input 2 is empty between two used ones. inputCount is 3 because it reaches to the last used
// input, while m_activeInputs counts the sensors and is 2. The rate list ends at 3701, as it does
// with two adjacent inputs.
TEST(SheetInputs, TheLoggersSensorsOnInputs1And3AreShownAndCollected) {
    FakeSetupHost host;
    host.state.inputSensors = {kTemperature, 0, kDistance, 0, 0, 0, 0, 0};
    host.state.inputCount = 3;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_EQ(s.sheet.m_rows[0].combo.selected, s.sheet.FindOfferedSensor(kTemperature));
    EXPECT_EQ(s.sheet.m_rows[1].combo.selected, 0);
    EXPECT_EQ(s.sheet.m_rows[2].combo.selected, s.sheet.FindOfferedSensor(kDistance));
    EXPECT_EQ(s.sheet.m_inputSensors, (std::array<std::uint8_t, 8>{kTemperature, 0, kDistance, 0, 0, 0, 0, 0}));
    EXPECT_EQ(s.sheet.m_activeInputs, 2);
    EXPECT_EQ(s.sheet.m_rateCombo.items.back(), "3701 samples per second");
}

TEST(SheetInputs, TheListsOfferEmptyFirstThenTheSensorTypesInUseByName) {
    FakeSetupHost host;
    // With 20 types the list has 20 entries: position 0 is Empty, number 0, and 19 sensors follow.
    // Number 25 lies beyond these types, so kDistance has no position.
    host.typeCount = 20;
    HeadlessSheet s(host);
    s.Open();
    ASSERT_EQ(s.sheet.m_offered.size(), 20u);
    EXPECT_EQ(s.sheet.m_offered.front(), 0);
    EXPECT_EQ(s.sheet.m_rows[3].combo.items.front(), "Empty");
    EXPECT_EQ(s.sheet.m_rows[3].combo.items[1], "Acceleration ±5g");
    EXPECT_EQ(s.sheet.FindOfferedSensor(kDistance), SetupDialogBase::kNotOffered);
}

TEST(SheetInputs, ChoosingASensorRecordsItsFirstQuantityAndOpensTheNextInput) {
    FakeSetupHost host;
    HeadlessSheet s(host);
    s.Open();
    EXPECT_TRUE(s.sheet.m_rows[0].combo.enabled);
    EXPECT_FALSE(s.sheet.m_rows[1].combo.enabled);

    Choose(s.sheet, 0, kTemperature);
    EXPECT_TRUE(s.sheet.m_rows[0].buttonEnabled);
    EXPECT_TRUE(s.sheet.m_rows[1].combo.enabled);
    ASSERT_EQ(s.sheet.m_records.Count(0), 1);
    const SetupDisplayRecord& first = s.sheet.m_records.Record(0, 0);
    const SensorQuantity& quantity = host.types.GetQuantity(kTemperature, 0);
    EXPECT_EQ(first.m_input, 0);
    EXPECT_EQ(first.m_quantity, 0);
    EXPECT_EQ(first.m_sensorNumber, kTemperature);
    EXPECT_EQ(first.m_displayMin, quantity.displayMin);
    EXPECT_EQ(first.m_displayMax, quantity.displayMax);
    EXPECT_EQ(first.m_colour, host.channelLines[0].m_colour);
    EXPECT_EQ(first.m_autoscale, host.channelLines[0].m_autoscale);

    Choose(s.sheet, 1, kLight);
    ASSERT_EQ(s.sheet.m_records.Count(0), 2);
    EXPECT_EQ(s.sheet.m_records.Record(0, 1).m_input, 1);
    EXPECT_EQ(s.sheet.m_records.Record(0, 1).m_colour, host.channelLines[1].m_colour);
    EXPECT_EQ(s.sheet.m_records.Record(0, 1).m_displayMax, host.types.GetQuantity(kLight, 0).displayMax);

    Choose(s.sheet, 1, kDistance);
    ASSERT_EQ(s.sheet.m_records.Count(0), 2) << "the input's record is replaced, not added";
    EXPECT_EQ(s.sheet.m_records.Record(0, 1).m_sensorNumber, kDistance);
}

// Inputs open one after another as sensors are chosen, so emptying the first has to close the
// whole chain behind it. The records go too: three before, none after.
TEST(SheetInputs, EmptyOnInput1ClearsAndDisablesEveryLaterInputAndItsRecord) {
    FakeSetupHost host;
    HeadlessSheet s(host);
    s.Open();
    Choose(s.sheet, 0, kTemperature);
    Choose(s.sheet, 1, kLight);
    Choose(s.sheet, 2, kDistance);
    ASSERT_EQ(s.sheet.m_records.Count(0), 3);

    s.sheet.OnInputSelChange(0, 0);
    for (int i = 1; i < 8; ++i) {
        EXPECT_EQ(s.sheet.m_rows[static_cast<std::size_t>(i)].combo.selected, 0) << i;
        EXPECT_FALSE(s.sheet.m_rows[static_cast<std::size_t>(i)].combo.enabled) << i;
        EXPECT_FALSE(s.sheet.m_rows[static_cast<std::size_t>(i)].buttonEnabled) << i;
    }
    EXPECT_FALSE(s.sheet.m_rows[0].buttonEnabled);
    EXPECT_EQ(s.sheet.m_records.Count(0), 0);
    s.sheet.CollectSelectedSensors();
    EXPECT_EQ(s.sheet.m_activeInputs, 0);
}

TEST(SheetInputs, OnModel3TheSecondConnectorFollowsInput2AndFillsItsHiddenInputs) {
    FakeSetupHost host;
    host.model = kModel3BuiltIn;
    HeadlessSheet s(host);
    s.Open();
    Choose(s.sheet, 0, kTemperature);
    Choose(s.sheet, 1, kLight);
    EXPECT_TRUE(s.sheet.m_rows[4].combo.enabled) << "the row labelled as input 3";
    EXPECT_FALSE(s.sheet.m_rows[2].combo.enabled);

    Choose(s.sheet, 4, kDistance);
    s.sheet.CollectSelectedSensors();
    // Hidden rows 2, 3, 6 and 7 are filled with sensor number 1, while row 5, visible and empty,
    // stays 0. The filled ones count as active: 3 chosen sensors and 4 hidden inputs make 7.
    EXPECT_EQ(s.sheet.m_inputSensors,
              (std::array<std::uint8_t, 8>{kTemperature, kLight, 1, 1, kDistance, 0, 1, 1}));
    EXPECT_EQ(s.sheet.m_activeInputs, 7);
}

TEST(SheetStatus, ALoggerStatusMovesTheSheetOnlyWhileTheLoggerDetectsTheSensors) {
    FakeSetupHost host;
    ReportSensors(host, 1);
    host.state.rateCode = 4;
    HeadlessSheet s(host);
    s.Open();
    s.sheet.OnRateChosen(7);
    // The status carries rate code 4 and 100 samples. Without auto-detection it must not touch
    // what the user has just chosen, so code 5 at position 7 stays.
    s.sheet.OnLoggerStatus(4, 100);
    EXPECT_EQ(s.sheet.m_rateCode, 5) << "the rate that the Rate page shows";
    EXPECT_EQ(s.sheet.m_rateCombo.selected, 7);

    s.sheet.m_autoDetect = 1;
    // The sensors are not among the arguments of the status call; the sheet takes them from the
    // host's state, which therefore has to change before the call.
    host.state.inputSensors = {kLight, kLight, 0, 0, 0, 0, 0, 0};
    host.state.inputCount = 2;
    s.sheet.OnLoggerStatus(4, 100);
    EXPECT_EQ(s.sheet.m_rateCode, 4);
    EXPECT_EQ(s.sheet.m_rateCombo.selected, 6);
    EXPECT_EQ(s.sheet.m_samples, 100);
    EXPECT_EQ(s.sheet.m_rows[1].combo.selected, s.sheet.FindOfferedSensor(kLight));
}

TEST(SheetButtons, OKHandsTheSetUpOverAndCloseGivesTheCommandsBack) {
    FakeSetupHost host;
    HeadlessSheet s(host);
    s.Open();
    host.acceptSetup = false;
    EXPECT_FALSE(s.sheet.OnOK());
    EXPECT_TRUE(s.sheet.IsShown()) << "a refused set-up leaves the sheet open";
    host.acceptSetup = true;
    EXPECT_TRUE(s.sheet.OnOK());
    // The refused hand-over is counted as well as the accepted one, which makes two. closes stays
    // 0 because OK ends the sheet without the notice that OnClose gives the host.
    EXPECT_EQ(host.applied.size(), 2u);
    EXPECT_FALSE(s.sheet.HasWindow());
    EXPECT_EQ(host.closes, 0);

    s.Open();
    s.sheet.OnClose();
    EXPECT_EQ(host.closes, 1);
    EXPECT_FALSE(s.sheet.HasWindow());
    EXPECT_EQ(host.applied.size(), 2u);
}

TEST(SheetButtons, TheWorkbookSheetNeverHandsItsSetUpToTheDocument) {
    FakeSetupHost host;
    HeadlessSheet s(host);
    // The mode is set before the window is created, and Create is called directly instead of Open,
    // the document's way in. OnOK then succeeds although nothing reaches the host.
    s.sheet.m_workbookMode = 1;
    s.sheet.Create();
    EXPECT_TRUE(s.sheet.OnOK());
    EXPECT_TRUE(host.applied.empty());
}

// The choice holds for one opening only. The same sheet is opened twice, and both the field and
// the check have to go back, or the first choice would carry over into the next set-up.
TEST(SheetButtons, ClearMemoryIsTheChecksStateAndStartsClearedAtEveryOpening) {
    FakeSetupHost host;
    HeadlessSheet s(host);
    s.Open();
    s.sheet.OnClearMemoryClicked(true);
    EXPECT_EQ(s.sheet.m_clearMemory, 1);
    s.sheet.OnClose();
    s.Open();
    EXPECT_EQ(s.sheet.m_clearMemory, 0);
    EXPECT_FALSE(s.sheet.m_clearMemoryCheck.checked);
}

} // namespace
