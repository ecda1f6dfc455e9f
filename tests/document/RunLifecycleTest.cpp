// The document's side of a run: the run folder and its series at the start, the throttled refresh,
// the meters' live channels, the manual X value and the end of the run.
#include "document/QuarlintDoc.h"

#include "document/LinkTimerWork.h"
#include "document/ViewTimerWork.h"
#include "format/MissingValue.h"
#include "format/Units.h"
#include "support/ConnectedDocumentRig.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The sensor array holds one type per input, with 0 for an empty input. The default setup {2, 0,
// 1} therefore gives two series, not three, and they are numbered I/O-1 and I/O-2 without a gap
// for the empty input. The prompts are declared before the connected rig, so they exist before its
// document does and outlive it.
class RunLifecycle : public testing::Test {
protected:
    RunLifecycle() { SetSensors({2, 0, 1}, 4); }

    CQuarlintDoc& doc() { return connected.doc(); }
    CLoggerLink& link() { return connected.link(); }
    void SetSensors(std::array<std::uint8_t, 8> sensors, std::int16_t rate) {
        connected.SetSensors(sensors, rate);
    }
    // The link opens a run of its selected quantities, as a status that starts one makes it.
    void StartRun(RunKind kind = RunKind::LoggerRun) {
        // A timing run has one plot whatever the inputs hold, so its count can't come from the
        // sensors. With no analog sensor selected there would be nothing to count.
        const int plots = kind == RunKind::TimingRun ? 1 : link().CollectSelectedQuantities();
        link().MakeRunArrays(static_cast<std::int16_t>(plots), kind);
    }
    // Reads the document's slot afresh at each call, because a new run puts other series there.
    // The index isn't checked and the result can be null, so tests assert on it where a series
    // might not have been made.
    CDataSeries* Series(int i) const { return rig.doc->m_runSeries[static_cast<std::size_t>(i)]; }

    FakePrompts prompts;
    ConnectedDocumentRig connected;
    // These two are references into the connected rig, so they must stay declared after it.
    DocumentRig& rig = connected.rig;
    std::unique_ptr<TestMainView>& view = connected.view;
};

TEST_F(RunLifecycle, ARunStartMakesARunFolderWhoseSeriesShareTheLinksArrays) {
    StartRun();
    ASSERT_NE(doc().m_pCurrentRun, nullptr);
    EXPECT_EQ(doc().m_pCurrentRun->m_name, "Exp. 1");
    EXPECT_EQ(doc().m_pCurrentRun->m_nodeKind, kKindRunFolder);
    EXPECT_EQ(doc().m_runSeriesCount, 2);
    EXPECT_EQ(Series(0)->m_name, "Voltage I/O-1");
    EXPECT_EQ(Series(1)->m_name, "Voltage I/O-2");
    // The pointers are compared, not the contents: equal contents would also pass for a copy,
    // which would stop growing as soon as the link appends.
    EXPECT_EQ(Series(0)->GetYArray(), link().Recorder().GetPlotY(0)) << "no copy";
    EXPECT_EQ(Series(1)->GetXArray(), link().Recorder().GetPlotX(1));
    EXPECT_EQ(Series(0)->m_rateCode, 4);
    EXPECT_EQ(Series(0)->m_tag, -1);
    EXPECT_EQ(view->graph.GetPlotCount(), 2);
    EXPECT_EQ(doc().m_tableLayout.GetColumnCount(), 2);
    EXPECT_EQ(doc().m_bRunning, 1);
    EXPECT_TRUE(rig.frame.IsRunButtonRunning());
    EXPECT_FALSE(doc().Globals().closeAllowed);
    EXPECT_EQ(link().GetStoredRateCode(), 4);
    EXPECT_EQ(doc().m_bDataChanged, 1);

    // A sample the link appends is the series' at once.
    const std::array<double, 8> sample{1000, 3000};
    // The call goes through the parser's interface, the way a decoded frame reaches the link. The
    // document isn't told about the sample, yet both series have grown by one because they look at
    // the recorder's own arrays.
    static_cast<IParserEvents&>(link()).AppendFrameValues(sample, 1);
    EXPECT_EQ(Series(0)->GetYCount(), 1);
    EXPECT_EQ(Series(1)->GetXCount(), 1);
}

TEST_F(RunLifecycle, ADistanceSensorWithIncomingDirectionGetsItsRangeTurnedAround) {
    rig.settings.m_distanceDirection = 1;
    SetSensors({25}, 4);
    // With autoscale off, the visible Y limits are the sensor's range itself, so both pairs below
    // must match. With it on, they would start narrower than the range.
    doc().m_channelLines[0].m_autoscale = 0;
    StartRun();
    ASSERT_NE(Series(0), nullptr);
    // Turning a range around negates both ends and swaps them, so that the minimum stays below the
    // maximum: -0.4 to 10 becomes -10 to 0.4.
    EXPECT_FLOAT_EQ(Series(0)->m_rangeMin, -10.0f);
    EXPECT_FLOAT_EQ(Series(0)->m_rangeMax, 0.4f);
    EXPECT_FLOAT_EQ(Series(0)->m_yMin, -10.0f);
    EXPECT_FLOAT_EQ(Series(0)->m_yMax, 0.4f);
}

TEST_F(RunLifecycle, AnAutoscaledSeriesStartsNarrowAroundTheMiddleOfItsRange) {
    // The display range is replaced by 0 to 100 to make the expected limits easy to work out.
    link().GetSensorTypes().FindType(2)->quantities[0].displayMin = 0.0f;
    link().GetSensorTypes().FindType(2)->quantities[0].displayMax = 100.0f;
    SetSensors({2}, 4);
    doc().m_channelLines[0].m_autoscale = 1;
    StartRun();
    // The middle of 0 to 100 is 50, and the start shows 15 % of the span to each side: 35 to 65.
    // The range itself and the autoscale floor keep the full minimum of 0.
    EXPECT_FLOAT_EQ(Series(0)->m_yMin, 35.0f);
    EXPECT_FLOAT_EQ(Series(0)->m_yMax, 65.0f);
    EXPECT_FLOAT_EQ(Series(0)->m_rangeMin, 0.0f);
    EXPECT_FLOAT_EQ(Series(0)->m_autoscaleFloor, 0.0f);
}

TEST_F(RunLifecycle, TheNextRunGoesOnWithTheColoursOfThePlotsShown) {
    // A different colour per channel line makes the number in the colour tell which line it was
    // taken from.
    for (std::size_t i = 0; i < 8; ++i) {
        doc().m_channelLines[i].m_colour = 0x100 + static_cast<std::uint32_t>(i);
    }
    rig.settings.m_bKeepData = 2; // neither clears nor resets the graph
    StartRun();
    doc().OnExperimentEnded();
    StartRun();
    EXPECT_EQ(doc().m_pCurrentRun->m_name, "Exp. 1") << "the external logger's experiment index names it";
    EXPECT_EQ(Series(0)->m_colour, 0x102u) << "two plots are shown already";
    EXPECT_EQ(Series(1)->m_colour, 0x103u);
}

TEST_F(RunLifecycle, KeepDataZeroClearsTheTreeAtEachRunAndOneKeepsItButShowsTheNewRunAlone) {
    rig.settings.m_bKeepData = 0;
    StartRun();
    doc().OnExperimentEnded();
    StartRun();
    // Two runs have been started, but the second start removed the first run's folder.
    EXPECT_EQ(doc().m_pDataRoot->GetChildCount(), 1);
    doc().OnExperimentEnded();

    rig.settings.m_bKeepData = 1;
    StartRun();
    // The folder left from the previous part stays and the new one joins it. The graph is handled
    // apart from the tree: it would have four plots if the old run's were still drawn.
    EXPECT_EQ(doc().m_pDataRoot->GetChildCount(), 2);
    EXPECT_EQ(view->graph.GetPlotCount(), 2) << "only the new run's plots";
}

TEST_F(RunLifecycle, ARunAtAnotherRateThanTheStoredDataClearsItWithoutAsking) {
    StartRun();
    doc().OnExperimentEnded();
    // Rate code 5 differs from the 4 that the first run stored with its data, and this difference
    // alone makes the next start clear the tree.
    SetSensors({2, 0, 1}, 5);
    StartRun();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(doc().m_pDataRoot->GetChildCount(), 1);
    EXPECT_EQ(link().GetStoredRateCode(), 5);
}

TEST_F(RunLifecycle, ATimingRunGivesATimingSeriesWithoutRateAndTheTimingAxis) {
    rig.settings.m_timerWizardChoice = 11;
    // Empty braces set all eight inputs to 0, so the series below can't stem from an analog
    // channel. The rate of 4 is there to show that a timing run doesn't take it over.
    SetSensors({}, 4);
    StartRun(RunKind::TimingRun);
    ASSERT_NE(Series(0), nullptr) << "a timing run records without analog sensors";
    EXPECT_EQ(Series(0)->m_name, "Speed");
    EXPECT_EQ(Series(0)->m_unit, "m/s");
    EXPECT_EQ(Series(0)->m_nodeKind, kKindTimingResult);
    EXPECT_EQ(Series(0)->m_rateCode, 0);
    EXPECT_EQ(doc().m_pCurrentRun->m_rateCode, 0);
    EXPECT_FLOAT_EQ(Series(0)->m_yMin, 0.0f);
    EXPECT_FLOAT_EQ(Series(0)->m_yMax, 3.0f);
    EXPECT_EQ(view->graph.m_xAxisMode, XAxisMode::Timing);
    EXPECT_EQ(doc().m_lastRunKind, 3);
}

TEST_F(RunLifecycle, TheViewsRefreshOnlyOncePerMarkOfTheRedrawTimer) {
    StartRun();
    // Starting the run may already have updated the table, so the checks compare with the count
    // from here on.
    const int before = view->table.rowCountUpdates;
    doc().RefreshViewsIfDue();
    EXPECT_EQ(view->table.rowCountUpdates, before) << "no mark yet";
    // The timer sets a flag and draws nothing itself. The first refresh after it uses the flag up,
    // and the second finds it cleared, which is why two calls add one update.
    RunRedrawTimer(doc());
    doc().RefreshViewsIfDue();
    doc().RefreshViewsIfDue();
    EXPECT_EQ(view->table.rowCountUpdates, before + 1);
    EXPECT_EQ(view->meters.refreshes, 1);
}

TEST_F(RunLifecycle, TheEndOfARunReleasesTheLockBeforeAnyMessageAndShowsExperimentEndedAtTheManualRate) {
    SetSensors({2}, 0);
    // The decoded status gets the manual rate code 0 as well, so that it agrees with the rate set
    // up for the run.
    link().Decoder().Status().m_rateCode = 0;
    // The lock is taken by hand here, because StartRun goes straight to the link's arrays. It is
    // the one "lock" in the list checked below, and the end of the run adds the "unlock".
    doc().LockSuspend();
    StartRun();
    EXPECT_FALSE(rig.frame.IsRunButtonRunning()) << "a manual run keeps the run images";
    // Low memory gives the end of the run a second message, which comes ahead of the one that
    // belongs to the manual rate.
    doc().Globals().lowMemory = true;
    doc().OnExperimentEnded();
    EXPECT_EQ(rig.suspendCalls, (std::vector<std::string>{"lock", "unlock"}));
    EXPECT_EQ(view->suspendWarningCloses, 1);
    ASSERT_EQ(prompts.shown.size(), 2u);
    EXPECT_EQ(prompts.shown[0].text, "Memory is getting low!\n Please save and clear your data.");
    EXPECT_EQ(prompts.shown[1].text, "Experiment Ended.");
    EXPECT_EQ(doc().m_bRunning, 0);
    EXPECT_TRUE(doc().Globals().closeAllowed);
    EXPECT_FALSE(link().IsRunOpen());
}

TEST_F(RunLifecycle, ASecondNoticeOfTheSameEndShowsNothingAgain) {
    StartRun();
    doc().OnExperimentEnded();
    // Taken after the first end, which may scroll the table itself. The second notice must leave
    // the count where it is.
    const int scrolls = view->table.scrollsToLastRow;
    doc().OnExperimentEnded();
    EXPECT_TRUE(prompts.shown.empty()) << "not at the manual rate";
    EXPECT_EQ(view->table.scrollsToLastRow, scrolls);
    EXPECT_FALSE(rig.frame.IsRunButtonRunning());
}

TEST_F(RunLifecycle, LiveChannelsShowEachChannelsValueInItsQuantitysPrefixAndName) {
    view->m_viewMode = kViewMeters;
    // Sensor 5 (light, kilolux shown) on input 1, sensor 1 on input 3.
    SetSensors({5, 0, 1}, 4);
    // Each value takes two bytes, high byte first: 0x03, 0xE8 is 3 × 256 + 232 = 1000. The values
    // follow the sensors in use and not the inputs, so the second pair belongs to the sensor on
    // input 3.
    std::vector<std::uint8_t> values(16, 0);
    values[0] = 0x03;
    values[1] = 0xE8; // 1000
    values[2] = 0x08;
    values[3] = 0x00; // 2048: 0 V
    StatusInfo& s = link().Decoder().Status();
    // At twelve bits a reading runs from 0 to 4095, which puts 2048 in the middle of a voltage
    // range that reaches equally far to both sides of zero.
    s.m_twelveBit = 1;
    static_cast<IParserEvents&>(link()).UpdateLiveValues(values);
    const CDataSet& light = *doc().m_channelSets[0];
    const SensorQuantity& lux = link().GetSensorTypes().GetQuantity(5, 0);
    ASSERT_EQ(light.GetYCount(), 1);
    // The link keeps the live value in the base unit and the channel's set holds it in the prefix
    // shown, so 1000 lux would stand here as 1 kilolux.
    EXPECT_FLOAT_EQ(light.YValues()[0],
                    static_cast<float>(link().GetLiveValue(0) * UnitFactor(0, lux.unitPrefix)));
    EXPECT_EQ(light.m_name, lux.name + " I/O-1 ");
    // The second set belongs to the sensor on input 3, yet it is called I/O-2 and takes display
    // colour 1: both follow the position among the sensors in use.
    EXPECT_EQ(doc().m_channelSets[1]->m_name, "Voltage I/O-2 ");
    EXPECT_FLOAT_EQ(doc().m_channelSets[1]->YValues()[0], 0.0f);
    EXPECT_EQ(doc().m_channelPlots[1].m_info.m_colour, rig.settings.m_inputDisplays[1].colour);
    EXPECT_GE(view->meters.refreshes, 1);
    EXPECT_EQ(doc().m_livePollTicks, 0);
}

TEST_F(RunLifecycle, AManualXValueIsAskedForEachSampleAndASkippedOneIsAGap) {
    SetSensors({2}, 0);
    // The flag, name and unit must be set before the run starts, because the start creates the
    // manual X set from them.
    doc().m_bManualXAxis = 1;
    doc().m_manualXName = "Height";
    doc().m_manualXUnit = "cm";
    StartRun();
    ASSERT_NE(doc().m_pManualXSet, nullptr);
    EXPECT_EQ(doc().m_pManualXSet->m_name, "Height");
    EXPECT_EQ(view->graph.GetXDataSet(), doc().m_pManualXSet);
    // An empty answer stands for a skipped value.
    rig.manualX.answers = {12.5, std::nullopt};
    doc().AskManualXValue();
    doc().AskManualXValue();
    EXPECT_EQ(rig.manualX.units, (std::vector<std::string>{"cm", "cm"}));
    const std::vector<float> x(doc().m_pManualXSet->XValues().begin(), doc().m_pManualXSet->XValues().end());
    const std::vector<float> y(doc().m_pManualXSet->YValues().begin(), doc().m_pManualXSet->YValues().end());
    // The set's X is the sample number and its Y the value typed in. A skipped sample keeps its
    // number 2 and gets the missing value, so later answers still line up with their samples.
    EXPECT_EQ(x, (std::vector<float>{1, 2}));
    EXPECT_EQ(y, (std::vector<float>{12.5f, MissingValue}));
    EXPECT_EQ(doc().m_bAskingManualX, 0);
}

} // namespace
