// Recorded experiments end to end: the document and its link on a pseudo-terminal, the simulated
// logger on the other end, the main view's timers on a fake clock that also paces the logger's
// samples. After every tick that wrote to the line the simulator takes in what was written before
// the clock moves on. Expected values come from the logger's raw readings and the sensors' formulas.
#include "SimulatedLogger.h"

#include "document/LinkTimerWork.h"
#include "document/QuarlintDoc.h"
#include "document/ViewTimerWork.h"
#include "document/ViewTimers.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"
#include "logger/BigEndian.h"
#include "support/CountingSerialPort.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"
#include "support/HandheldModel.h"
#include "support/RecordingParserEvents.h"
#include "support/ScopedEnv.h"
#include "support/LoggerOnPty.h"
#include "support/TimerLoop.h"
#include "support/VoltageSensorValues.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The raw reading of channel k at sample s that the logger sends in these tests.
std::uint16_t Reading(int channel, int sample) {
    return static_cast<std::uint16_t>(channel == 0 ? 900 + 13 * sample : 3100 - 17 * sample);
}

// The samples of both series are the simulator's readings, converted, at X = 0, 1, 2 ...
void ExpectRecorded(const LoggerOnPty& pty, int samples) {
    ASSERT_EQ(pty.X(0).size(), static_cast<std::size_t>(samples));
    ASSERT_EQ(pty.Y(1).size(), static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(pty.X(0)[at], static_cast<float>(i));
        EXPECT_EQ(pty.X(1)[at], static_cast<float>(i));
        EXPECT_FLOAT_EQ(pty.Y(0)[at], static_cast<float>(Volts0To5(Reading(0, i)))) << "sample " << i;
        EXPECT_FLOAT_EQ(pty.Y(1)[at], static_cast<float>(VoltsPlusMinus25(Reading(1, i)))) << "sample " << i;
    }
}

struct Dialect {
    const char* name;
    std::optional<std::string> handheldModel;
    // Sensor 2 (0 - 5 V) and sensor 1 (±25 V): on inputs 1 and 3 of the external logger; on inputs 1
    // and 2 of the built-in one, whose identification empties every input after an empty one.
    std::array<std::uint8_t, 8> sensors;
    LoggerKind kind;
};

// A logger of either dialect, found by the search.
class RecordedRun : public testing::TestWithParam<Dialect> {
protected:
    RecordedRun() : pty(GetParam().handheldModel) {
        pty.sim.SetReadings(Reading);
        if (GetParam().kind == LoggerKind::BuiltIn) {
            identification = std::make_unique<BuiltInIdentification>(pty);
        }
        pty.sim.Status().inputWords = {0, 0, 2048};
        pty.sim.BuiltIn().zeroReadings = {0, 2048, 0, 0, 0, 0, 0, 0};
        pty.RunFor(2000);
    }
    void SetUp(std::int16_t rate, std::int16_t samplesIndex) {
        ASSERT_TRUE(pty.link().IsConnected());
        pty.ApplySetup(GetParam().sensors, rate, samplesIndex);
        ASSERT_EQ(pty.link().GetChannelCount(), 2);
    }
    // The time of sample i is i times the interval of the series' rate.
    void ExpectInterval(double interval) {
        const CDataSeries& series = *pty.doc().m_runSeries[0];
        EXPECT_DOUBLE_EQ(GetRateDescriptor(series.m_rateCode, series.m_inputCount, GetParam().kind).interval,
                         interval);
    }
    void SetLiveReadings(std::uint16_t first, std::uint16_t second) {
        pty.sim.Held().liveReadings = {first, second};
        pty.sim.BuiltIn().liveReading = first; // the built-in logger reads the same on every input
    }

    LoggerOnPty pty;
    std::unique_ptr<BuiltInIdentification> identification;
};

TEST_P(RecordedRun, ASlowRunRecordsItsWholeCountAndEndsThere) {
    SetUp(4, 0); // every second, 10 samples
    pty.doc().OnRunStop();
    pty.RunUntilEnded(15000);
    EXPECT_EQ(pty.doc().m_bRunning, 0);
    EXPECT_FALSE(pty.sim.IsRunning());
    EXPECT_EQ(pty.doc().m_runSeriesCount, 2);
    EXPECT_EQ(pty.doc().m_runSeries[0]->m_name, "Voltage I/O-1");
    ExpectRecorded(pty, 10);
    ExpectInterval(1.0);
    EXPECT_EQ(pty.rig.suspendCalls, (std::vector<std::string>{"lock", "unlock"}));
    EXPECT_TRUE(pty.prompts.shown.empty());
}

TEST_P(RecordedRun, AFastRunRecordsItsWholeCountAndEndsThere) {
    SetUp(7, 3); // 100 samples per second, 100 samples
    pty.doc().OnRunStop();
    pty.RunUntilEnded(5000);
    EXPECT_EQ(pty.doc().m_bRunning, 0);
    ExpectRecorded(pty, 100);
    ExpectInterval(0.01);
    // What the logger sends at the end is read: the line is ready for the next run.
    pty.RunFor(1500);
    EXPECT_TRUE(pty.link().GetParserState() == ParserState::ExternalHeader ||
                pty.link().GetParserState() == ParserState::BuiltInHeader);
    EXPECT_EQ(pty.link().GetReceivedCount(), 0u);
}

TEST_P(RecordedRun, ARunUntilStoppedEndsOnStopKeepingEverySampleSent) {
    SetUp(4, 16);
    pty.doc().OnRunStop();
    pty.RunFor(6500);
    ASSERT_EQ(pty.doc().m_bRunning, 1);
    pty.doc().OnRunStop();
    pty.RunUntilEnded(3000);
    EXPECT_EQ(pty.doc().m_bRunning, 0);
    EXPECT_FALSE(pty.sim.IsRunning());
    EXPECT_GE(pty.sim.SamplesSent(), 6);
    ExpectRecorded(pty, pty.sim.SamplesSent());
}

TEST_P(RecordedRun, LiveValuesWithoutARunFollowTheLoggersReadings) {
    SetUp(4, 0);
    pty.view->m_viewMode = kViewMeters;
    SetLiveReadings(3000, 2048);
    pty.RunFor(2000);
    ASSERT_EQ(pty.doc().m_channelSets[0]->GetYCount(), 1);
    EXPECT_FLOAT_EQ(pty.doc().m_channelSets[0]->YValues()[0], static_cast<float>(Volts0To5(3000)));
    SetLiveReadings(1000, 2048);
    pty.RunFor(2000);
    EXPECT_FLOAT_EQ(pty.doc().m_channelSets[0]->YValues()[0], static_cast<float>(Volts0To5(1000)));
    EXPECT_EQ(pty.doc().m_bRunning, 0) << "live values open no run";
    EXPECT_EQ(pty.doc().m_pCurrentRun, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Dialects, RecordedRun,
                         testing::Values(Dialect{"external", std::nullopt, {2, 0, 1}, LoggerKind::External},
                                         Dialect{"built_in", std::string("7"), {2, 1}, LoggerKind::BuiltIn}),
                         [](const testing::TestParamInfo<Dialect>& p) { return std::string(p.param.name); });

// The external logger, found by the search, with sensor 2 on input 1 and sensor 1 on input 3.
class ExternalRun : public testing::Test {
protected:
    ExternalRun() : pty(std::nullopt) {
        pty.sim.SetReadings(Reading);
        pty.sim.Status().inputWords = {0, 0, 2048};
        pty.RunFor(1500);
    }
    void SetUpInputs1And3(std::int16_t rate, std::int16_t samplesIndex) {
        ASSERT_TRUE(pty.link().IsConnected());
        pty.ApplySetup({2, 0, 1}, rate, samplesIndex);
        ASSERT_EQ(pty.link().GetChannelCount(), 2);
    }
    void ExpectRecorded(int samples) const { ::ExpectRecorded(pty, samples); }

    LoggerOnPty pty;
};

TEST_F(ExternalRun, AtTheManualRateEachPressTakesOneSampleUntilStop) {
    SetUpInputs1And3(0, 0);
    for (int press = 0; press < 3; ++press) {
        pty.doc().OnRunStop();
        pty.RunFor(1500);
    }
    EXPECT_EQ(pty.doc().m_bRunning, 1) << "a press at the manual rate never stops the run";
    ExpectRecorded(3);
    pty.doc().OnStop();
    pty.RunUntilEnded(3000);
    EXPECT_EQ(pty.doc().m_bRunning, 0);
    ASSERT_EQ(pty.prompts.shown.size(), 1u);
    EXPECT_EQ(pty.prompts.shown[0].text, "Experiment Ended.");
    ExpectRecorded(3);
}

TEST_F(ExternalRun, ExitDuringARunStopsTheLoggerAndClosesTheWindowWhenItConfirms) {
    SetUpInputs1And3(4, 16);
    pty.doc().OnRunStop();
    pty.RunFor(3500);
    ASSERT_EQ(pty.doc().m_bRunning, 1);
    pty.doc().OnExit();
    EXPECT_EQ(pty.rig.frame.ClosesPosted(), 0);
    pty.RunUntilEnded(3000);
    EXPECT_EQ(pty.rig.frame.ClosesPosted(), 1);
    EXPECT_TRUE(pty.doc().Globals().closeAllowed);
    ExpectRecorded(pty.sim.SamplesSent());
}

TEST_F(ExternalRun, ALiveValuesAnswerServesASetZeroForTheChannelsSensor) {
    SetUpInputs1And3(4, 0);
    pty.view->m_viewMode = kViewMeters;
    pty.sim.Held().liveReadings = {2000, 2500};
    pty.link().RequestSetZero(1);
    pty.RunFor(2000);
    EXPECT_FLOAT_EQ(pty.doc().m_channelSets[1]->YValues()[0], static_cast<float>(VoltsPlusMinus25(2500)));
    EXPECT_FLOAT_EQ(pty.rig.settings.m_zeroOffsets[1][1], static_cast<float>(VoltsPlusMinus25(2500)))
        << "the set-zero of channel 2 is kept for its sensor";
    EXPECT_FALSE(pty.link().HasSetZeroRequest());
}

TEST_F(ExternalRun, ATimingRunGivesTheSpeedsOfItsPassages) {
    SetUpInputs1And3(4, 0);
    pty.sim.SetPassages({{500, 5000, 400, {}}, {250, 3000, 200, {}}, {1000, 0, 0, {}}});
    pty.dialogs.wizardAnswer.method = 0;
    pty.dialogs.wizardAnswer.measurement = 1; // speed at one gate
    pty.dialogs.wizardAnswer.width = 25;      // mm
    pty.doc().OnTimingWizard();
    pty.RunFor(4000);
    ASSERT_NE(pty.doc().m_runSeries[0], nullptr);
    EXPECT_EQ(pty.doc().m_runSeries[0]->m_name, "Speed");
    EXPECT_EQ(pty.doc().m_runSeries[0]->m_nodeKind, kKindTimingResult);
    EXPECT_EQ(pty.X(0), (std::vector<float>{0, 1, 2}));
    const double width = 25 * 0.001;
    EXPECT_FLOAT_EQ(pty.Y(0)[0], static_cast<float>(width / 0.05));
    EXPECT_FLOAT_EQ(pty.Y(0)[1], static_cast<float>(width / 0.025));
    EXPECT_FLOAT_EQ(pty.Y(0)[2], static_cast<float>(width / 0.1));
}

TEST_F(ExternalRun, ATimingRunGivesTheAccelerationBetweenTheGates) {
    SetUpInputs1And3(4, 0);
    // t1 0.1 s, t2 0.5 s, t3 0.05 s: 0.2 and 0.4 m/s, 0.475 s apart.
    pty.sim.SetPassages({{1000, 5000, 500, {}}});
    pty.dialogs.wizardAnswer.method = 1;
    pty.dialogs.wizardAnswer.measurement = 2;
    pty.dialogs.wizardAnswer.width = 20;
    pty.doc().OnTimingWizard();
    pty.RunFor(4000);
    ASSERT_EQ(pty.Y(0).size(), 1u);
    EXPECT_EQ(pty.doc().m_runSeries[0]->m_name, "Acceleration");
    EXPECT_FLOAT_EQ(pty.Y(0)[0], static_cast<float>(0.4210526315789473));
}

struct FaultCase {
    const char* name;
    int SimRunFaults::*fault;
    int at;
    int samplesKept;        // points of each series
    int gapAt;              // the sample recorded as a gap, -1 none
    const char* statusText; // pane 0 right after the run ended; nullptr: any
    bool searchesAgain;
};

class RunFaults : public ExternalRun, public testing::WithParamInterface<FaultCase> {};

TEST_P(RunFaults, KeepEverySampleReceivedAndEndTheRunWithAClearText) {
    const FaultCase& c = GetParam();
    SetUpInputs1And3(4, 0);
    pty.sim.Faults().*c.fault = c.at;
    pty.doc().OnRunStop();
    pty.RunUntilEnded(20000);
    ASSERT_EQ(pty.doc().m_bRunning, 0) << "the run ended";
    if (c.statusText != nullptr) {
        EXPECT_EQ(pty.rig.frame.GetStatusText(0), c.statusText);
    }
    ASSERT_EQ(pty.X(0).size(), static_cast<std::size_t>(c.samplesKept));
    for (int i = 0; i < c.samplesKept; ++i) {
        const auto at = static_cast<std::size_t>(i);
        EXPECT_EQ(pty.X(0)[at], static_cast<float>(i));
        if (i == c.gapAt) {
            EXPECT_EQ(pty.Y(0)[at], MissingValue);
            EXPECT_EQ(pty.Y(1)[at], MissingValue);
        } else {
            EXPECT_FLOAT_EQ(pty.Y(0)[at], static_cast<float>(Volts0To5(Reading(0, i)))) << "sample " << i;
        }
    }
    EXPECT_EQ(pty.Y(1).size(), pty.X(0).size());
    // The program stays responsive: the timers go on, and after a lost line the search starts again.
    const int identifiesBefore = pty.sim.IdentifyCount();
    pty.RunFor(3000);
    if (c.searchesAgain) {
        EXPECT_TRUE(pty.link().IsDetecting() || pty.link().IsPowerCycling() ||
                    pty.sim.IdentifyCount() > identifiesBefore || pty.sim.IsHungUp());
        EXPECT_EQ(pty.doc().m_bSearchStarted, 1);
    }
    EXPECT_EQ(pty.doc().m_bRunning, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, RunFaults,
    testing::Values(
        FaultCase{"noise_before_a_sample_is_skipped", &SimRunFaults::noiseBefore, 3, 10, -1, nullptr, false},
        FaultCase{"a_cut_frame_ends_the_run", &SimRunFaults::cutFrame, 4, 4, -1, kRunCutOffText, false},
        FaultCase{"a_lost_sample_is_a_gap", &SimRunFaults::dropSample, 4, 10, 4, kSamplesLostText, false},
        FaultCase{"a_silent_logger_ends_the_run", &SimRunFaults::silentFrom, 5, 5, -1, kRunSilentText, true},
        FaultCase{"a_hang_up_ends_the_run", &SimRunFaults::hangUpAt, 5, 5, -1, kRunSilentText, true}),
    [](const testing::TestParamInfo<FaultCase>& p) { return std::string(p.param.name); });

} // namespace
