// The link's run recording, fed with the external and built-in logger's reply bytes: a run's start
// and arrays, slow and fast frames, smoothing, the run end by count, timing results, live values
// with set-zero, and the receive watchdog.
#include "logger/LoggerLink.h"

#include "LoggerReplies.h"
#include "format/MissingValue.h"
#include "support/LinkRig.h"
#include "support/VoltageSensorValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

int Count(const Strings& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// A null array pointer comes back as an empty vector, so a test can compare a plot before any run
// has filled it. The values are copied, so a later frame cannot change what a test already holds.
std::vector<float> Floats(const FloatArrayPtr& array) {
    return array ? *array : std::vector<float>{};
}

class RunRecorderTest : public testing::Test {
protected:
    // Each test starts on an open port, with the link already marked connected and the host acting
    // as its document. The host's end callback closes the run's arrays, so a frame that comes
    // after the run's end finds no open run.
    RunRecorderTest() {
        rig.port->open = true;
        link.SetDocument(rig.host);
        // As the document does at the end of an experiment.
        rig.host.onExperimentEnded = [this] { link.CloseRunArrays(); };
        link.Search().MarkConnected();
        // Sensor 2 on input 1 and sensor 1 on input 3: channel 1 is input 3.
        status.sensors = {2, 0, 1};
        // This has to match the number of nonzero entries in the sensor list, and each packed
        // frame the tests build carries that many readings.
        status.inputsUsed = 2;
        status.inputWords = {0, 0, 2048};
        // Rate code 4 samples once a second, which RunWatchdog relies on for its five-second
        // limit.
        status.rateCode = 4;
        // The run ends by itself at the tenth recorded sample unless a test sets another count.
        status.samples = 10;
    }

    // One sample of a slow run: its status (sequence numbers from 1) and its packed frame.
    Bytes SlowSample(int sequence, const std::vector<std::uint16_t>& readings) {
        // Working on a copy leaves the fixture's status as the test set it, so only the reply
        // being built carries the sequence number.
        SimStatus s = status;
        s.sequence = static_cast<std::uint8_t>(sequence);
        const Bytes frame = BuildPackedFrame(readings, false);
        // The status states the byte length of the frame behind it. Two readings, for example,
        // pack into 3 bytes.
        return BuildExternalReply(0x10, BuildLongStatusBody(s, 0, static_cast<std::uint8_t>(frame.size())),
                                  frame);
    }
    // The status that opens a fast stream with its first frame's length, then the frames.
    Bytes FastStream(const std::vector<Bytes>& frames) {
        // Only the first frame's length is announced, and the later frames follow with no header
        // at all, so the parser has to work out where each one ends. The list must hold at least
        // one frame, because the first is read for its length.
        SimStatus s = status;
        s.sequence = 1;
        Bytes bytes =
            BuildExternalReply(0x10, BuildLongStatusBody(s, 0, static_cast<std::uint8_t>(frames[0].size())));
        for (const Bytes& frame : frames) {
            bytes.insert(bytes.end(), frame.begin(), frame.end());
        }
        return bytes;
    }
    // X values are sample indexes counted from 0, while the sequence numbers in the statuses count
    // from 1.
    std::vector<float> X(int plot) const { return Floats(link.Recorder().GetPlotX(plot)); }
    std::vector<float> Y(int plot) const { return Floats(link.Recorder().GetPlotY(plot)); }
    // Through the parser's event interface a test can hand over decoded readings directly, without
    // building reply bytes.
    IParserEvents& Events() { return link; }

    LinkRig rig;
    // This refers to an object owned by the rig, so it must stay declared after it: members are
    // initialised in the order of declaration.
    CLoggerLink& link = *rig.link;
    SimStatus status;
};

// The two channels run in opposite directions and through different conversions, so swapped
// channels or repeated samples would show up in the values.
TEST_F(RunRecorderTest, ASlowRunRecordsEverySampleAndEndsAfterItsCount) {
    std::vector<double> expected0, expected1;
    for (int i = 0; i < 10; ++i) {
        const std::uint16_t a = static_cast<std::uint16_t>(1000 + 7 * i);
        const std::uint16_t b = static_cast<std::uint16_t>(3000 - 11 * i);
        rig.Receive(SlowSample(i + 1, {a, b}));
        expected0.push_back(Volts0To5(a));
        expected1.push_back(VoltsPlusMinus25(b));
        // Checking after every frame catches a run that ends too early as well as one that never
        // ends: nine samples must leave it open, and the tenth must close it once.
        EXPECT_EQ(Count(rig.host.calls, "OnExperimentEnded"), i == 9 ? 1 : 0) << "after sample " << i + 1;
    }
    // Ten statuses arrive, but only the first may open a run.
    EXPECT_EQ(Count(rig.host.calls, "OnRunStarted(1)"), 1);
    EXPECT_EQ(link.GetRunPlotCount(), 2);
    const std::vector<float> samples{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_EQ(X(0), samples);
    EXPECT_EQ(X(1), samples);
    // The sizes are asserted, not just expected, because the loop below indexes up to element 9.
    ASSERT_EQ(Y(0).size(), 10u);
    ASSERT_EQ(Y(1).size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_FLOAT_EQ(Y(0)[i], static_cast<float>(expected0[i]));
        EXPECT_FLOAT_EQ(Y(1)[i], static_cast<float>(expected1[i]));
    }
    EXPECT_EQ(rig.host.refreshes, 10) << "the views may refresh after each frame";
}

TEST_F(RunRecorderTest, AContinuousSlowRunNeverEndsByItsCount) {
    // A count of 89 stands for a run that goes on until it is stopped. FastStreams and RunWatchdog
    // use the same value in this sense.
    status.samples = 89;
    for (int i = 0; i < 12; ++i) {
        rig.Receive(SlowSample(i + 1, {100, 2048}));
    }
    EXPECT_EQ(Count(rig.host.calls, "OnExperimentEnded"), 0);
    EXPECT_EQ(X(0).size(), 12u);
}

// Closing the arrays ends recording but keeps what was recorded: the first sample can still be
// read, and the frame with sequence number 2 neither joins the old run nor opens another.
TEST_F(RunRecorderTest, FramesThatComeWithoutAnOpenRunAreNotRecorded) {
    rig.Receive(SlowSample(1, {100, 2048}));
    link.CloseRunArrays();
    rig.Receive(SlowSample(2, {100, 2048}));
    EXPECT_EQ(X(0).size(), 1u);
    EXPECT_FALSE(link.IsRunOpen());
}

TEST_F(RunRecorderTest, ASkippedStatusNumberIsALostSampleRecordedAsAGap) {
    rig.Receive(SlowSample(1, {100, 2048}));
    rig.Receive(SlowSample(2, {101, 2048}));
    rig.Receive(SlowSample(5, {104, 2048})); // samples 3 and 4 never came
    rig.Receive(SlowSample(6, {105, 2048}));
    // The number jumps from 2 to 5, so 5 - 2 - 1 = 2 samples are filled in at indexes 2 and 3. The
    // sample numbered 5 then lands at index 4, the place it would have had without the loss.
    EXPECT_EQ(X(0), (std::vector<float>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(X(1), X(0));
    // A lost sample is a gap in every channel, so both plots keep the same length and stay aligned
    // with their X values.
    EXPECT_EQ(Y(0)[2], MissingValue);
    EXPECT_EQ(Y(1)[3], MissingValue);
    EXPECT_FLOAT_EQ(Y(0)[4], static_cast<float>(Volts0To5(104))) << "the samples after keep their times";
    EXPECT_EQ(rig.host.statusTexts.back(), kSamplesLostText);
    // A number that repeats is no loss.
    rig.Receive(SlowSample(6, {106, 2048}));
    EXPECT_EQ(X(0).size(), 7u);
}

TEST_F(RunRecorderTest, OnlyARecordedManualSampleAsksForItsXValue) {
    rig.host.manualXAxis = true;
    // Rate code 0 is manual sampling, where the user triggers each sample and may supply its X
    // value.
    status.rateCode = 0;
    rig.Receive(SlowSample(1, {100, 2048}));
    link.CloseRunArrays();
    rig.Receive(SlowSample(2, {101, 2048}));
    // The second frame comes after the arrays were closed and is not recorded, so asking for its X
    // value would leave an answer with no sample to belong to.
    EXPECT_EQ(Count(rig.host.calls, "AskManualXValue"), 1);
}

struct FastCase {
    const char* name;
    std::array<std::uint8_t, 8> sensors;
    std::uint16_t samples;
    // With an odd number of inputs a counted run alternates a short and a long frame, such as 2
    // and 3 bytes for one input. With two inputs both forms take 3 bytes.
    std::vector<std::size_t> lengths; // of the frames the logger sends, in order
};

class FastStreams : public RunRecorderTest, public testing::WithParamInterface<FastCase> {};

TEST_P(FastStreams, TakeEachFrameAtTheLengthItsRunSends) {
    const FastCase& c = GetParam();
    status.sensors = c.sensors;
    // The count is derived from the sensor list, so a new case cannot state a number of readings
    // that disagrees with its sensors.
    status.inputsUsed = static_cast<std::uint8_t>(
        std::count_if(c.sensors.begin(), c.sensors.end(), [](auto s) { return s != 0; }));
    status.inputWords = {};
    status.rateCode = 5;
    status.samples = c.samples;
    std::vector<Bytes> frames;
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
        // Every input of frame i reads 200 + i. A frame split at the wrong byte would shift the
        // bits of those after it and give other values.
        std::vector<std::uint16_t> readings(status.inputsUsed, static_cast<std::uint16_t>(200 + i));
        // The long form is chosen only where its length differs from the short one. For two inputs
        // both are 3 bytes, so the short form is built.
        const bool longForm = c.lengths[i] == PackedFrameLength(readings.size(), true) &&
                              c.lengths[i] != PackedFrameLength(readings.size(), false);
        frames.push_back(BuildPackedFrame(readings, longForm));
        // This stops the test if the builder and the case table disagree, before a wrong stream
        // could be blamed on the parser.
        ASSERT_EQ(frames.back().size(), c.lengths[i]);
    }
    // All frames arrive in one block, so their boundaries cannot be taken from how the bytes were
    // delivered.
    rig.Receive(FastStream(frames));
    ASSERT_EQ(X(0).size(), c.lengths.size());
    for (std::size_t i = 0; i < c.lengths.size(); ++i) {
        EXPECT_FLOAT_EQ(Y(0)[i], static_cast<float>(Volts0To5(static_cast<int>(200 + i)))) << "frame " << i;
    }
    const bool counted = c.samples != 89;
    // A counted case sends exactly as many frames as its sample count, so its last frame must end
    // the run. The case with 89 must stay open after its five.
    EXPECT_EQ(Count(rig.host.calls, "OnExperimentEnded"), counted ? 1 : 0);
    if (counted) {
        // The logger's end-of-run status right after the last frame is read, not lost.
        rig.Receive(BuildExternalReply(0x13, BuildLongStatusBody(status, 0, 0)));
        // The host is told a second time, which shows that the status was decoded. Had the parser
        // still expected a fast frame, these bytes would have been taken as readings.
        EXPECT_EQ(Count(rig.host.calls, "OnExperimentEnded"), 2);
        EXPECT_EQ(link.GetParserState(), ParserState::ExternalHeader);
    }
}

// The last argument turns each case's name into the test's name. Google Test accepts only letters,
// digits and underscores there, and the names must be unique within the suite.
INSTANTIATE_TEST_SUITE_P(
    Lengths, FastStreams,
    testing::Values(FastCase{"one_input_alternates_2_and_3_bytes", {2}, 4, {2, 3, 2, 3}},
                    FastCase{"three_inputs_alternate_5_and_6_bytes", {2, 2, 2}, 4, {5, 6, 5, 6}},
                    FastCase{"three_inputs_until_stopped_keep_5_bytes", {2, 2, 2}, 89, {5, 5, 5, 5, 5}},
                    FastCase{"two_inputs_keep_3_bytes", {2, 2}, 3, {3, 3, 3}}),
    [](const testing::TestParamInfo<FastCase>& p) { return std::string(p.param.name); });

TEST_F(RunRecorderTest, WordFramesOfAFlaggedFastRunEachGiveOneSample) {
    status.rateCode = 8;
    const Bytes frame1 = BuildWordFrame({1000, 3000});
    const Bytes frame2 = BuildWordFrame({1001, 3001});
    rig.Receive(FastStream({frame1, frame2}));
    EXPECT_EQ(X(0), (std::vector<float>{0, 1}));
    EXPECT_FLOAT_EQ(Y(1)[1], static_cast<float>(VoltsPlusMinus25(3001)));
    // Two samples of the ten asked for have arrived, so the parser must go on expecting frames and
    // not a header.
    EXPECT_EQ(link.GetParserState(), ParserState::FastRunFrame);
}

TEST_F(RunRecorderTest, ACutSlowFrameEndsTheRunAndKeepsTheSamplesBeforeIt) {
    rig.Receive(SlowSample(1, {100, 2048}));
    rig.Receive(SlowSample(2, {101, 2048}));
    Bytes cut = SlowSample(3, {102, 2048});
    // The reply to sample 3 loses its last two bytes, and sample 4 follows in the same block, so
    // the parser meets the next reply's bytes where the rest of this one should be.
    cut.resize(cut.size() - 2);
    const Bytes next = SlowSample(4, {103, 2048});
    cut.insert(cut.end(), next.begin(), next.end());
    rig.Receive(cut);
    EXPECT_EQ(Count(rig.host.calls, "OnExperimentEnded"), 1);
    // Sample 4 is complete but comes after the break, so it is left out along with the damaged
    // one.
    EXPECT_EQ(X(0), (std::vector<float>{0, 1}));
    ASSERT_FALSE(rig.host.statusTexts.empty());
    EXPECT_EQ(rig.host.statusTexts.back(), kRunCutOffText);
}

// A fixture sensor type that smooths over five readings.
TEST_F(RunRecorderTest, ASmoothedChannelLagsItsWindowsHalfAndCatchesUpAtTheEnd) {
    // A half width of 2 gives a window of 2 × 2 + 1 = 5 readings. Near either end of the run the
    // window is cut to the readings that exist.
    link.GetSensorTypes().FindType(2)->smoothingHalfWidth = 2;
    status.sensors = {2};
    status.inputsUsed = 1;
    // The first reading comes as a full reply because that is what opens the run. The rest go
    // straight to the recorder's event.
    rig.Receive(SlowSample(1, {1000}));
    const std::array<double, 8> values{1010, 0, 0, 0, 0, 0, 0, 0};
    // Frames 1 and 2 give no value yet; frame 3 gives raw index 0, frame 4 raw index 1.
    EXPECT_EQ(Events().AppendFrameValues(values, 1), 1);
    EXPECT_TRUE(X(0).empty());
    const std::array<double, 8> third{1020, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(Events().AppendFrameValues(third, 1), 1);
    EXPECT_EQ(X(0), (std::vector<float>{0}));
    EXPECT_FLOAT_EQ(Y(0)[0], static_cast<float>(Volts0To5(1010) + 0.0)) << "the mean of 1000, 1010, 1020";
    const std::array<double, 8> fourth{1030, 0, 0, 0, 0, 0, 0, 0};
    Events().AppendFrameValues(fourth, 1);
    EXPECT_EQ(X(0), (std::vector<float>{0, 1}));
    // (1000 + 1010 + 1020 + 1030) / 4 for raw index 1.
    EXPECT_FLOAT_EQ(Y(0)[1], static_cast<float>(Volts0To5(1015)));
    link.CloseRunArrays();
    EXPECT_EQ(X(0), (std::vector<float>{0, 1, 2, 3})) << "the held-back readings are converted at the end";
    // Index 3 is the last reading, so its window holds only indexes 1 to 3: (1010 + 1020 + 1030) /
    // 3 = 1020.
    EXPECT_FLOAT_EQ(Y(0)[3], static_cast<float>(Volts0To5(1020)));
}

struct ZeroOffsetCase {
    const char* name;
    std::uint8_t model; // the version nibble of the status
    bool offsetTaken;
};

class RunZeroOffsets : public RunRecorderTest, public testing::WithParamInterface<ZeroOffsetCase> {};

TEST_P(RunZeroOffsets, ComeFromTheSettingsOnlyAboveVersion6) {
    // Offsets are stored by channel first and sensor type second: channel 0 carries sensor 2,
    // channel 1 carries sensor 1.
    rig.settings.m_zeroOffsets[0][2] = 0.25f;
    rig.settings.m_zeroOffsets[1][1] = -1.5f;
    status.model = GetParam().model;
    // A short status leaves 10-bit data; the frame itself does not matter here.
    rig.Receive(SlowSample(1, {100, 2048}));
    const bool taken = GetParam().offsetTaken;
    // Both offsets are exact in binary, so widening them from float to double loses nothing and
    // the comparison can be strict.
    EXPECT_DOUBLE_EQ(link.Run().m_zeroOffsets[0], taken ? 0.25 : 0.0);
    EXPECT_DOUBLE_EQ(link.Run().m_zeroOffsets[1], taken ? -1.5 : 0.0);
}

INSTANTIATE_TEST_SUITE_P(Versions, RunZeroOffsets,
                         testing::Values(ZeroOffsetCase{"version_9_5", 9, true},
                                         ZeroOffsetCase{"version_6", 6, false},
                                         ZeroOffsetCase{"version_5", 5, false}),
                         [](const testing::TestParamInfo<ZeroOffsetCase>& p) {
                             return std::string(p.param.name);
                         });

TEST_F(RunRecorderTest, PlotDescriptionsNameEverySelectedQuantityOfTheKnownSensors) {
    // With its second quantity selected, sensor 5 yields two plots from one channel. Sensor 70
    // adds none and sensor 2 adds one, which makes the expected 3.
    link.GetSensorTypes().FindType(5)->quantities[1].selected = 1;
    StatusInfo& s = link.Decoder().Status();
    s.m_inputSensors = {5, 70, 2};
    s.m_channelInput = {0, 1, 2};
    s.m_channelCount = 3;
    std::array<PlotDescription, 8> descriptions;
    ASSERT_EQ(link.GetPlotDescriptions(descriptions), 3) << "sensor 70 is no sensor type";
    const SensorQuantity& lux = link.GetSensorTypes().GetQuantity(5, 0);
    EXPECT_EQ(descriptions[0], (PlotDescription{0, lux.name, lux.unit, lux.unitPrefix, 0}));
    EXPECT_EQ(descriptions[1].channel, 0);
    EXPECT_EQ(descriptions[1].unit, link.GetSensorTypes().GetQuantity(5, 1).unit);
    // The skipped channel leaves a hole: the third description still names channel 2, so plot
    // numbers and channel numbers must not be mixed up.
    EXPECT_EQ(descriptions[2].channel, 2);
    // The result is the number of descriptions written, capped by the span's size, and not the
    // number that exist.
    EXPECT_EQ(link.GetPlotDescriptions(std::span(descriptions).first(2)), 2)
        << "no more than there is room for";
}

TEST_F(RunRecorderTest, ARunStartWithAnotherCheckValueDoesNotReachTheDocument) {
    // The check value is compared before anything is passed on. One that is off by 1 is dropped
    // without a call to the host.
    link.NotifyRunStarted(CRunRecorder::kRunStartCheck + 1, RunKind::LoggerRun);
    EXPECT_EQ(Count(rig.host.calls, "OnRunStarted(1)"), 0);
    link.NotifyRunStarted(CRunRecorder::kRunStartCheck, RunKind::TimingRun);
    EXPECT_EQ(Count(rig.host.calls, "OnRunStarted(3)"), 1);
}

TEST_F(RunRecorderTest, TheSecondStopEndsTheRunAtOnceAndAnsweredTheStop) {
    rig.Receive(SlowSample(1, {100, 2048}));
    // Clearing the log leaves only the calls made by finishing the run, so the next check can
    // compare the whole list, including its order: the experiment ends before a pending exit is
    // considered.
    rig.host.calls.clear();
    link.FinishRun();
    EXPECT_EQ(rig.host.calls, (Strings{"OnExperimentEnded", "CloseIfExitRequested"}));
    EXPECT_TRUE(link.IsReplyReceived());
    EXPECT_EQ(link.GetParserState(), ParserState::ExternalHeader);
}

TEST_F(RunRecorderTest, ExternalTimingResultsOpenATimingRunOfTheChosenMethod) {
    rig.settings.m_timerWizardChoice = 1; // speed at one gate
    const Bytes body = BuildLongStatusBody(status, 0, 10);
    // Width 30 mm; t1 = 0x01F4 × 0.1 ms = 0.05 s, then 0.06 s.
    rig.Receive(BuildExternalReply(0x39, body, BuildTimingResult({0, 1, 30, 10}, 0x01F4, 0, 0)));
    rig.Receive(BuildExternalReply(0x39, body, BuildTimingResult({0, 1, 30, 10}, 600, 0, 0)));
    // The second result joins the run that the first one opened.
    EXPECT_EQ(Count(rig.host.calls, "OnRunStarted(3)"), 1);
    EXPECT_EQ(X(0), (std::vector<float>{0, 1}));
    // Speed is width over time: 0.03 m / 0.05 s = 0.6 m/s, and for the second result 0.03 m / 0.06
    // s = 0.5 m/s.
    EXPECT_FLOAT_EQ(Y(0)[0], 0.6f);
    EXPECT_FLOAT_EQ(Y(0)[1], 0.5f);
    EXPECT_EQ(link.GetStatus().m_timingParams, (std::array<std::uint8_t, 4>{0, 1, 30, 10}));
}

TEST_F(RunRecorderTest, BuiltInTimingResultsCountTheClockAcrossItsWrap) {
    rig.settings.m_timerWizardChoice = 12;
    link.Parser().Restart(true);
    // The payload built below holds only clock counts, so the gate width of 20 mm has to be in the
    // status beforehand.
    link.Decoder().Status().m_timingParams = {12, 2, 20, 10};
    // t1 = 0.1 s across the wrap of the 32-bit count, t2 = 0.5 s, t3 = 0.05 s.
    const std::uint32_t p0 = 0xFFFFFFFFu - 1000u;
    // The sum passes 2^32 and wraps to 1842199, yet the unsigned difference p1 - p0 is still
    // 1843200. At 18432000 counts a second that is 0.1 s.
    const std::uint32_t p1 = p0 + 1843200u;
    const std::uint32_t p2 = p0 + 9216000u;
    const std::uint32_t p3 = p2 + 921600u;
    rig.Receive(BuildBuiltInReply(0x11, BuildBuiltInTimingPayload({p0, p1, p2, p3})));
    ASSERT_EQ(Y(0).size(), 1u);
    // Off the handheld the width is in millimetres: speeds 0.2 and 0.4 m/s over 0.475 s.
    EXPECT_FLOAT_EQ(Y(0)[0], static_cast<float>(0.4210526315789473));
}

TEST_F(RunRecorderTest, LiveValuesConvertEachChannelWithItsOwnInputsSensor) {
    // Sensors on inputs 2 and 5: channel 0 is input 2 (0 - 5 V), channel 1 input 5 (±25 V).
    SimStatus s = status;
    s.sensors = {0, 2, 0, 0, 1};
    s.inputWords = {0, 0, 0, 0, 2048};
    // This status carries the sensor layout, so the link knows which input each channel stands for
    // before any live values arrive.
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(s, 0, 0)));
    rig.host.metersShown = true;
    link.RequestSetZero(1);
    Bytes values(16, 0);
    // The words are in channel order, not input order: channel 1 is at byte 2 although its sensor
    // sits on input 5.
    PutWord(values, 0, 1000);
    PutWord(values, 2, 3000);
    rig.Receive(BuildExternalReply(0x16, BuildLongStatusBody(s, 0x77, 0), values));
    EXPECT_DOUBLE_EQ(link.GetLiveValue(0), Volts0To5(1000));
    EXPECT_DOUBLE_EQ(link.GetLiveValue(1), VoltsPlusMinus25(3000));
    EXPECT_EQ(Count(rig.host.calls, "UpdateLiveChannels"), 1);
    EXPECT_EQ(rig.host.livePollRestarts, 1);
    // The set-zero of channel 1 is kept for its sensor (1) and served once.
    EXPECT_FLOAT_EQ(rig.settings.m_zeroOffsets[1][1], static_cast<float>(VoltsPlusMinus25(3000)));
    EXPECT_FALSE(link.HasSetZeroRequest());
}

TEST_F(RunRecorderTest, LiveValuesOfA10BitLoggerReadTenBitsForTheMetersAndTheSetZero) {
    // A short status: 10-bit readings.
    SimStatus s = status;
    s.sensors = {2};
    s.inputsUsed = 1;
    rig.Receive(BuildExternalReply(0x02, BuildShortStatusBody(s, 0, 0)));
    rig.host.metersShown = true;
    link.RequestSetZero(0);
    Bytes values(16, 0);
    // The two bytes form 0x0F20 with the high byte first. Keeping the lower ten bits gives 0x320,
    // or 800, which both the meters and the set-zero must use.
    values[0] = 0x0F; // bits above the ten a 10-bit logger has
    values[1] = 0x20;
    rig.Receive(BuildExternalReply(0x06, BuildShortStatusBody(s, 0x77, 0), values));
    std::int16_t shift = 0;
    const double tenBit = link.ConvertSensorValue(2, 0x320);
    EXPECT_DOUBLE_EQ(link.GetLiveValue(0), tenBit);
    EXPECT_DOUBLE_EQ(link.Recorder().GetZeroReading(0),
                     link.ConvertChannelValue(0, 0x320, 0, shift, 0, 0, 1));
}

TEST_F(RunRecorderTest, WithoutTheMetersALiveAnswerOnlyServesTheSetZero) {
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
    // The meters are left hidden here, but the request must still be answered from the same reply.
    link.RequestSetZero(0);
    Bytes values(16, 0);
    PutWord(values, 0, 1000);
    rig.Receive(BuildExternalReply(0x16, BuildLongStatusBody(status, 0x77, 0), values));
    EXPECT_EQ(Count(rig.host.calls, "UpdateLiveChannels"), 0);
    // The live value keeps its initial 0 although the reading of 1000 was decoded, because only
    // the zero offset takes it.
    EXPECT_DOUBLE_EQ(link.GetLiveValue(0), 0.0);
    EXPECT_FLOAT_EQ(rig.settings.m_zeroOffsets[0][2], static_cast<float>(Volts0To5(1000)));
}

struct WatchdogCase {
    const char* name;
    std::uint8_t rateCode;
    std::uint8_t triggerType;
    // The silence is simulated on the rig's clock in steps of 20 ms, so a case of 60000 takes no
    // real minute.
    std::uint64_t silentMs;
    bool ends;
};

class RunWatchdog : public RunRecorderTest, public testing::WithParamInterface<WatchdogCase> {};

TEST_P(RunWatchdog, EndsARunWhoseLineFellSilentKeepingItsSamples) {
    const WatchdogCase& c = GetParam();
    status.rateCode = c.rateCode;
    status.triggerType = c.triggerType;
    // An uncounted run leaves the watchdog as the only thing in this test that can end it.
    status.samples = 89;
    rig.host.running = true;
    rig.Receive(SlowSample(1, {100, 2048}));
    rig.Receive(SlowSample(2, {101, 2048}));
    // The port is polled after each step because the silence is noticed during polling. Moving the
    // clock alone would end nothing.
    for (std::uint64_t t = 0; t < c.silentMs; t += 20) {
        rig.clock.Advance(20);
        link.PollPort();
    }
    EXPECT_EQ(Count(rig.host.calls, "OnExperimentEnded"), c.ends ? 1 : 0);
    // A silent line also sends the host back to searching for the logger, which must happen once
    // and not at every later poll.
    EXPECT_EQ(Count(rig.host.calls, "SearchAgain"), c.ends ? 1 : 0);
    EXPECT_EQ(X(0).size(), 2u) << "every sample received is kept";
    if (c.ends) {
        EXPECT_EQ(rig.host.statusTexts.back(), kRunSilentText);
        EXPECT_FALSE(link.IsRunOpen());
    }
}

// At one sample a second the limit lies between 4.9 and 5.1 s. At one every 10 seconds, 22 s of
// silence is still allowed, so the limit grows with the interval. Manual and triggered runs may
// rightly stay quiet for any length of time and have no limit.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunWatchdog,
    testing::Values(WatchdogCase{"every_second_after_five_seconds", 4, 0, 5100, true},
                    WatchdogCase{"every_second_not_before", 4, 0, 4900, false},
                    WatchdogCase{"every_10_seconds_waits_two_intervals", 3, 0, 22000, false},
                    WatchdogCase{"manual_sampling_never", 0, 0, 60000, false},
                    WatchdogCase{"a_triggered_run_never", 4, 1, 60000, false}),
    [](const testing::TestParamInfo<WatchdogCase>& p) { return std::string(p.param.name); });

} // namespace
