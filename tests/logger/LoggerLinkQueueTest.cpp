// BuiltInFrames.h comes first: its command named Status would shadow the global Status type that
// LoggerLink.h brings in.
#include "logger/BuiltInFrames.h"
#include "logger/LoggerLink.h"

#include "logger/ExternalFrames.h"
#include "support/FakeClock.h"
#include "support/FakeLinkHost.h"
#include "support/FakeSerialPort.h"
#include "support/FakeWallClock.h"
#include "support/HandheldModel.h"
#include "support/RecordingParserEvents.h"
#include "support/TestLinkServices.h"
#include "support/TimerLoop.h"

#include "settings/AppSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The set-up frame carries this reading as decimal digits packed in hex: second 30, minute 05,
// hour 14, weekday 0 as 01, day 09, month 03 and year 25.
constexpr LocalClockReading kNow{
    .year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30, .weekday = 0};

// The parser's echo of a set-up, as the link receives it.
void EchoSetup(CLoggerLink& link) {
    // The link compares the pending set-up with the status as it stands at this moment, so a test
    // fills Status() first and calls this afterwards.
    static_cast<IParserEvents&>(link).OnSetupEcho();
}

// The logger answered the request at the head of the queue.
void AnswerCurrentRequest(CLoggerLink& link) {
    // This only marks the answer. The request stays at the head until the next tick drops it, and
    // the request behind it is written one tick later still.
    link.Queue().MarkReplyReceived();
}

// A link on a fake port with timer 3 on a fake clock, for the handheld model given.
class LinkQueueTest : public testing::Test {
protected:
    // MakeLink reads the model's flags, so a derived fixture has to hand its model to this
    // constructor. Setting it later would leave the link with the flags of model 15. MarkConnected
    // is needed because an unconnected link writes no frames.
    explicit LinkQueueTest(const char* handheldModel = "15") : m_model(handheldModel) {
        m_link = MakeLink(m_port);
        m_link->StartDetection(m_host);
        m_link->Search().MarkConnected();
        // A model-7 logger that last reported one sample a second.
        Status().m_loggerModel = 7;
        Status().m_rateCode = 4;
        // The first tick comes at 300 ms, not at 0, so RunFor(300 × n) gives exactly n calls of
        // ProcessRequestQueue.
        m_loop.Add(300, [this] { m_link->ProcessRequestQueue(); });
    }

    // Another link on the same services and a port of its own.
    std::unique_ptr<CLoggerLink> MakeLink(FakeSerialPort*& port) {
        // The raw pointer is taken before the move because the link's services own the port from
        // then on. It may be used only while that link lives.
        auto fake = std::make_unique<FakeSerialPort>(m_clock);
        port = fake.get();
        return std::make_unique<CLoggerLink>(
            TestLinkServices(m_clock, m_gpo, std::move(fake), m_settings, m_model.Flags(), m_wall));
    }

    CLoggerLink& Link() { return *m_link; }
    // Tests write into the decoder's own status to play the part of a report from the logger, with
    // no reply bytes parsed.
    StatusInfo& Status() { return m_link->Decoder().Status(); }
    // The frames written so far.
    std::vector<Bytes> Writes() const {
        std::vector<Bytes> frames;
        for (const FakeSerialPort::Written& w : m_port->written) {
            frames.push_back(w.bytes);
        }
        return frames;
    }
    void RunFor(std::uint64_t ms) { m_loop.RunFor(ms); }
    std::uint64_t Start() const { return m_startMs; }

    ScopedHandheldModel m_model;
    CAppSettings m_settings{std::string{}};
    FakeClock m_clock;
    FakeWallClock m_wall{kNow};
    CGpoStandIn m_gpo;
    FakeLinkHost m_host;
    FakeSerialPort* m_port = nullptr;
    std::unique_ptr<CLoggerLink> m_link;
    TimerLoop m_loop{m_clock};
    std::uint64_t m_startMs = m_clock.NowMs();
};

// Sensors 5 and 9 sit on inputs 1 and 3 with a gap between them, so an input number can't pass for
// a channel number. Samples index 3 stands for 100 samples.
ExperimentSetup SetupOnInputs1And3(std::uint16_t rate = 4) {
    ExperimentSetup a;
    a.inputCount = 8;
    a.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
    a.rateCode = rate;
    a.samplesIndex = 3;
    return a;
}

// The logger's status after it took SetupOnInputs1And3.
void ReportSetupOnInputs1And3(StatusInfo& s) {
    // Channels and inputs count from 0 here: channel 0 is input 0 and channel 1 is input 2. A test
    // that wants an unconfirmed echo changes one field after this call.
    s.m_inputSensors = {5, 0, 9, 0, 0, 0, 0, 0};
    s.m_inputsUsed = 2;
    s.m_channelCount = 2;
    s.m_channelInput = {0, 2};
    s.m_rateCode = 4;
    s.m_samples = 100;
    s.m_echoedCommand = 0x0F;
}

// The ticks at 300 to 2100 ms make the seven attempts. The tick at 2400 finds them used up, marks
// the time-out and empties the queue, which gives the eighth status text without a frame. The last
// 3000 ms show that the emptied queue stays idle.
TEST_F(LinkQueueTest, SendsTheSetupSevenTimes300msApartAndDropsItOnTheEighthTick) {
    Link().QueueSetup(SetupOnInputs1And3());
    Link().StartRequestQueue();
    RunFor(2400);

    // EB 92 0F, 2 used, the eight sensors, rate 4, 100 samples (index 3), no trigger, mode 0, 0,
    // and the clock of Sunday 9 March 2025, 14:05:30.
    const Bytes expected{0xEB, 0x92, 0x0F, 0x02, 5,    0,    9,    0,    0,    0,    0,    0,    0x04,
                         0x03, 0,    0,    0,    0x00, 0x00, 0x30, 0x05, 0x14, 0x01, 0x09, 0x03, 0x25};
    ASSERT_EQ(Writes().size(), 7u);
    for (std::size_t i = 0; i < Writes().size(); ++i) {
        EXPECT_EQ(Writes()[i], expected) << "attempt " << i + 1;
        EXPECT_EQ(m_port->written[i].atMs, Start() + 300 * (i + 1)) << "attempt " << i + 1;
    }
    // The text on every attempt, and once more when the queue runs empty.
    EXPECT_EQ(m_host.statusTexts, std::vector<std::string>(8, "Setup Logger"));
    EXPECT_TRUE(Link().GetRequestQueue().TimedOut());
    EXPECT_FALSE(Link().GetRequestQueue().IsActive());

    RunFor(3000);
    EXPECT_EQ(Writes().size(), 7u);
}

// An echo that doesn't match leaves the request at the head, so the tick at 600 ms writes it
// again. After the matching echo the tick at 900 drops it instead, and this is not counted as a
// time-out.
TEST_F(LinkQueueTest, AConfirmingEchoEndsTheSetupAndAnUnconfirmedOneHasItSentAgain) {
    Link().QueueSetup(SetupOnInputs1And3());
    Link().StartRequestQueue();
    RunFor(300);
    ASSERT_EQ(Writes().size(), 1u);

    // The logger reports another sensor on input 3: not confirmed, sent again.
    ReportSetupOnInputs1And3(Status());
    Status().m_inputSensors[2] = 8;
    EchoSetup(Link());
    RunFor(300);
    EXPECT_EQ(Writes().size(), 2u);

    ReportSetupOnInputs1And3(Status());
    EchoSetup(Link());
    RunFor(300);
    EXPECT_EQ(Writes().size(), 2u);
    EXPECT_FALSE(Link().GetRequestQueue().TimedOut());
    EXPECT_FALSE(Link().GetRequestQueue().IsActive());
    RunFor(3000);
    EXPECT_EQ(Writes().size(), 2u);
}

// The preview starts inside the echo itself, with no tick in between. The echo with rate 5 leaves
// the set-up pending, which is why the second echo, with rate 4, can still confirm it.
TEST_F(LinkQueueTest, OnlyAConfirmedSetupStartsThePreviewRun) {
    m_host.preview = true;
    Link().QueueSetup(SetupOnInputs1And3());
    Link().StartRequestQueue();
    RunFor(300);
    ReportSetupOnInputs1And3(Status());
    Status().m_rateCode = 5;
    EchoSetup(Link());
    EXPECT_EQ(m_host.previewStarts, 0);
    Status().m_rateCode = 4;
    EchoSetup(Link());
    EXPECT_EQ(m_host.previewStarts, 1);
}

// Starting the queue again does not let the run overtake: the third write, at 900 ms, is still the
// set-up (0F). The tick at 1200 drops the answered set-up and the tick at 1500 writes the run.
TEST_F(LinkQueueTest, ARequestQueuedWhileOneIsPendingGoesOutOnceTheFirstIsAnswered) {
    Link().QueueSetup(SetupOnInputs1And3());
    Link().StartRequestQueue();
    RunFor(600);
    Link().QueueRun();
    Link().StartRequestQueue();
    RunFor(300);
    ASSERT_EQ(Writes().size(), 3u);
    EXPECT_EQ(Writes()[2][2], 0x0F);

    ReportSetupOnInputs1And3(Status());
    EchoSetup(Link());
    RunFor(300); // drops the answered set-up
    RunFor(300);
    ASSERT_EQ(Writes().size(), 4u);
    EXPECT_EQ(Writes()[3], (Bytes{0xEB, 0x92, 0xAA}));
    EXPECT_EQ(m_host.statusTexts.back(), "Run");
    EXPECT_TRUE(Link().IsRunPending());
}

TEST_F(LinkQueueTest, AnUnansweredRunIsNoLongerPendingWhenDropped) {
    Link().QueueRun();
    Link().StartRequestQueue();
    // Seven ticks use up the attempts, but the run is still at the head and pending. Only the
    // eighth tick, at 2400 ms, drops it and clears the pending state.
    RunFor(2100);
    EXPECT_EQ(Writes().size(), 7u);
    EXPECT_TRUE(Link().IsRunPending());
    RunFor(300);
    EXPECT_FALSE(Link().IsRunPending());
    EXPECT_TRUE(Link().GetRequestQueue().TimedOut());
}

// Rate code 0 is the manual rate. The run is written at 300 ms and dropped at 600 without waiting
// for an answer. It stays pending, unlike a run that was dropped by a time-out.
TEST_F(LinkQueueTest, ARunAtTheManualRateIsDroppedOnTheNextTickWithoutATimeOut) {
    Status().m_rateCode = 0;
    Link().QueueRun();
    Link().StartRequestQueue();
    RunFor(3000);
    EXPECT_EQ(Writes().size(), 1u);
    EXPECT_FALSE(Link().GetRequestQueue().TimedOut());
    EXPECT_TRUE(Link().IsRunPending());
}

// The frame has the same bytes as a run's. Ten ticks pass, yet it goes out once; the text appears
// twice, for the write and for the queue running empty.
TEST_F(LinkQueueTest, AManualSampleIsWrittenExactlyOnce) {
    Link().QueueManualSample();
    Link().StartRequestQueue();
    RunFor(3000);
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{0xEB, 0x92, 0xAA}}));
    EXPECT_EQ(m_host.statusTexts, (std::vector<std::string>{"Manual", "Manual"}));
}

// No frame can be built for rate code 15, but each tick still counts as an attempt, so the eighth
// ends in a time-out. The manual X axis is kept because no set-up was written.
TEST_F(LinkQueueTest, ASetupTheExternalLoggerCannotTakeSendsNothingAndTimesOut) {
    Link().QueueSetup(SetupOnInputs1And3(/*rate=*/15));
    Link().StartRequestQueue();
    RunFor(2400);
    EXPECT_TRUE(Writes().empty());
    EXPECT_TRUE(Link().GetRequestQueue().TimedOut());
    EXPECT_EQ(m_host.manualXClears, 0);
}

TEST_F(LinkQueueTest, ASentSetupAtARateEndsTheManualXAxis) {
    Link().QueueSetup(SetupOnInputs1And3());
    Link().StartRequestQueue();
    RunFor(300);
    EXPECT_EQ(m_host.manualXClears, 1);
}

// All 33 writes happen within one tick. Once the answered stop is dropped, the current request
// still holds a code, StopFinished, although the queue has run empty.
TEST_F(LinkQueueTest, AFinishedStopLeavesTheStopFinishedCodeAndShowsItsTextOnceMore) {
    Link().QueueStop();
    Link().StartRequestQueue();
    RunFor(300);
    // 99 bytes: the stop frame written 33 times, each write a whole frame.
    EXPECT_EQ(Writes(), std::vector<Bytes>(33, Bytes{0xEB, 0x92, 0x44}));
    AnswerCurrentRequest(Link());
    RunFor(300);
    EXPECT_EQ(Link().GetRequestQueue().CurrentRequest().code, RequestCode::StopFinished);
    EXPECT_EQ(m_host.statusTexts, (std::vector<std::string>{"Stopping Logger", "Stopping Logger"}));
}

// Five attempts are made before the transfer. The 20 ticks during it neither write nor count, and
// the attempts start again from zero afterwards: 5 + 7 = 12 writes. The time-out would come one
// tick later.
TEST_F(LinkQueueTest, TheQueueHoldsWhileATransferRuns) {
    Link().QueueSetup(SetupOnInputs1And3());
    Link().StartRequestQueue();
    RunFor(1500);
    Link().Run().m_busy = 1;
    RunFor(6000);
    EXPECT_EQ(Writes().size(), 5u);
    Link().Run().m_busy = 0;
    RunFor(2100); // seven more attempts, not two
    EXPECT_EQ(Writes().size(), 12u);
    EXPECT_FALSE(Link().GetRequestQueue().TimedOut());
}

// Without a channel the request is not even queued. With one, the later ticks write nothing but
// count as attempts, so an unanswered request still times out at 2400 ms.
TEST_F(LinkQueueTest, LiveValuesAreAskedForOnlyWhileAChannelIsActiveAndOnlyOnTheFirstAttempt) {
    Link().QueueGetLiveValues();
    EXPECT_TRUE(Link().GetRequestQueue().Requests().empty());
    Status().m_channelCount = 1;
    Link().QueueGetLiveValues();
    Link().StartRequestQueue();
    RunFor(2400);
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{0xEB, 0x92, 0x77}}));
    EXPECT_TRUE(Link().GetRequestQueue().TimedOut());
}

TEST_F(LinkQueueTest, TheChosenExperimentIsQueuedForDownload) {
    Status().m_loggerModel = 7;
    Status().m_experimentCount = 4;
    m_host.chooserAnswer = true;
    m_host.chosenExperiment = 3;
    // No StartRequestQueue is needed here, since the selection starts the queue itself. The chosen
    // number 3 goes into the frame unchanged.
    Link().SelectExperimentToDownload();
    EXPECT_EQ(m_host.chooserEntries, 4);
    RunFor(300);
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{0xEB, 0x92, 0x5A, 0x03}}));
    EXPECT_EQ(m_host.statusTexts.back(), "Selective download");
}

TEST_F(LinkQueueTest, TheExperimentChooserIsNotShownForAModel6Logger) {
    Status().m_loggerModel = 6;
    // The host would accept a choice, so the empty queue shows that the chooser was skipped and
    // not cancelled. The −1 is the count the fake host holds while no chooser was shown.
    m_host.chooserAnswer = true;
    Link().SelectExperimentToDownload();
    EXPECT_EQ(m_host.chooserEntries, -1);
    EXPECT_TRUE(Link().GetRequestQueue().Requests().empty());
}

// The choice is compared with the averaging in the status, 6. Choosing 6 queues nothing; choosing
// 2 queues the request and starts the queue without a separate call.
TEST_F(LinkQueueTest, AChangedAveragingIsSentAndAnUnchangedOneIsNot) {
    Status().m_loggerModel = 9;
    Status().m_averaging = 6;
    m_host.averagingAnswer = true;
    m_host.chosenAveraging = 6;
    Link().EditAveraging();
    EXPECT_EQ(m_host.averagingShown, 6);
    EXPECT_TRUE(Link().GetRequestQueue().Requests().empty());

    m_host.chosenAveraging = 2;
    Link().EditAveraging();
    RunFor(300);
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{0xEB, 0x92, 0x96, 0x02}}));
}

// The base fixture marks its own link as connected, so these tests make a second link and never
// call MarkConnected on it.
class UnconnectedLinkQueueTest : public LinkQueueTest {};

TEST_F(UnconnectedLinkQueueTest, WritesNothingBeforeTheLoggerAnsweredButStillCountsTheAttempts) {
    FakeSerialPort* raw = nullptr;
    const std::unique_ptr<CLoggerLink> other = MakeLink(raw);
    CLoggerLink& link = *other;
    link.StartDetection(m_host);
    link.QueueSetup(SetupOnInputs1And3());
    link.StartRequestQueue();
    // The timer loop drives only the fixture's link, so the ticks of this one are made by hand:
    // seven attempts and the eighth that drops the request.
    for (int tick = 0; tick < 8; ++tick) {
        link.ProcessRequestQueue();
    }
    EXPECT_TRUE(raw->written.empty());
    EXPECT_TRUE(link.GetRequestQueue().TimedOut());
    EXPECT_EQ(m_host.manualXClears, 0);
}

class HandheldLinkQueueTest : public LinkQueueTest {
protected:
    HandheldLinkQueueTest() : LinkQueueTest("7") {}
};

// Numbers go high byte first: 18420 is 47 F4 and 2000 is 07 D0. The rate record becomes current
// and the set-up is saved as soon as the frame is written, with no echo needed.
TEST_F(HandheldLinkQueueTest, SendsTheBuiltInSetupAndMakesItsRateRecordCurrent) {
    ASSERT_TRUE(Link().GetModelFlags().onHandheld);
    ExperimentSetup a;
    a.inputCount = 8;
    a.sensorNumbers = {2, 2};
    a.rateCode = 9;
    a.samplesIndex = 7; // 2000
    Link().QueueSetup(a);
    Link().StartRequestQueue();
    RunFor(300);

    ASSERT_EQ(Writes().size(), 1u);
    const Bytes frame = Writes()[0];
    ASSERT_EQ(frame.size(), 35u);
    EXPECT_EQ(Bytes(frame.begin(), frame.begin() + 5), (Bytes{0xBC, 0x9E, 0x22, 0xFA, 0x10}));
    // Record 9: mode 0, count 0, reload 18420, extra 0; then 2000 samples and rate 9.
    EXPECT_EQ(Bytes(frame.begin() + 21, frame.begin() + 30),
              (Bytes{0x00, 0x00, 0x00, 0x47, 0xF4, 0x00, 0x07, 0xD0, 0x09}));
    EXPECT_EQ(Link().GetCurrentRate(), BuiltInRateTable()[9]);
    EXPECT_EQ(m_host.setupSaves, 1);
    EXPECT_EQ(m_host.statusTexts, (std::vector<std::string>{"Setup Logger"}));
}

// All three timer values must match a record. One count off, 98 for 99, is enough to fall back to
// rate code 8.
TEST_F(HandheldLinkQueueTest, TheTimerValuesTheLoggerReportsMakeTheirRateRecordCurrent) {
    Link().SelectRateRecord(5, 99, 57599);
    EXPECT_EQ(Link().GetCurrentRate(), (RateRecord{5, 99, 57599, 0, 3}));
    // Values no record holds: the record of rate code 8.
    Link().SelectRateRecord(5, 98, 57599);
    EXPECT_EQ(Link().GetCurrentRate(), (RateRecord{0, 0, 36840, 0, 8}));
}

// The run goes out at 300 ms, is dropped at 600 once answered, and the stop follows at 900. This
// stop frame is written once in its tick, not 33 times like the external one.
TEST_F(HandheldLinkQueueTest, PicksTheBuiltInFramesOnTheHandheld) {
    Status().m_builtInDialect = 1;
    Link().QueueRun();
    Link().QueueStop();
    Link().StartRequestQueue();
    RunFor(300);
    AnswerCurrentRequest(Link());
    RunFor(600);
    EXPECT_EQ(Writes(), (std::vector<Bytes>{{0xBC, 0x9E, 0x03, 0x01}, {0xBC, 0x9E, 0x03, 0x02}}));
}

} // namespace

namespace {

// Each sensor takes two ticks, one to write its frame and one to drop it after the echo. The name
// field is 11 bytes: "Sound" is padded with spaces, while "Charge ±0.25" has 12 characters and
// loses its final 5. The unit is filled up to four bytes with zeros.
TEST_F(LinkQueueTest, EachUserDefinedSensorIsSentInTurnWithItsIndexInTheStatusText) {
    Link().GetUserSensors().SetDefaultUserSensors();
    Link().QueueUserSensorUpdates();
    Link().StartRequestQueue();
    ASSERT_EQ(Link().GetRequestQueue().Requests().size(), 10u);
    for (int i = 0; i < 10; ++i) {
        RunFor(300);
        AnswerCurrentRequest(Link()); // the logger's echo CB
        RunFor(300);
    }
    const std::vector<Bytes> frames = Writes();
    ASSERT_EQ(frames.size(), 10u);
    // "Sound", dB, coefficients 83, 17, 1 and zero term 0.
    EXPECT_EQ(frames[0], (Bytes{0xEB, 0x92, 0xCB, 0x00, 'S',  'o', 'u', 'n', 'd', ' ', ' ',  ' ',
                                ' ',  ' ',  ' ',  0x00, 0x00, 83,  17,  1,   'd', 'B', 0x00, 0x00}));
    // "Charge ±0.25" in uC: the ± goes as its low byte, the zero term 2048 as 08 00.
    EXPECT_EQ(frames[2], (Bytes{0xEB, 0x92, 0xCB, 0x02, 'C',  'h', 'a', 'r', 'g', 'e', ' ',  0xB1,
                                '0',  '.',  '2',  0x08, 0x00, 104, 213, 100, 'u', 'C', 0x00, 0x00}));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(frames[static_cast<std::size_t>(i)][3], i);
    }
    EXPECT_EQ(m_host.statusTexts.front(), "Updating user defined sensors (0)");
    EXPECT_EQ(m_host.statusTexts.back(), "Updating user defined sensors (9)");
    EXPECT_FALSE(Link().GetRequestQueue().TimedOut());
}

// A set-up is queued even without a connection, but these updates are refused at the queueing
// call, so no tick is needed to see it.
TEST_F(UnconnectedLinkQueueTest, QueuesNoUserDefinedSensorsBeforeTheLoggerAnswered) {
    FakeSerialPort* raw = nullptr;
    const std::unique_ptr<CLoggerLink> other = MakeLink(raw);
    CLoggerLink& link = *other;
    link.GetUserSensors().SetDefaultUserSensors();
    link.QueueUserSensorUpdates();
    EXPECT_TRUE(link.GetRequestQueue().Requests().empty());
}

} // namespace

namespace {

// EB 90, status byte 12 (long body, command answered), a 45-byte body echoing the command.
Bytes EchoReply(std::uint8_t command) {
    // Three bytes precede the body, so body[15] is byte 18 of the 48-byte reply. The rest of the
    // body is zero.
    Bytes reply{0xEB, 0x90, 0x12};
    Bytes body(45, 0x00);
    body[15] = command;
    reply.insert(reply.end(), body.begin(), body.end());
    return reply;
}

TEST_F(LinkQueueTest, TheEchoOfRequest2AnswersIt) {
    FakeSerialPort* raw = nullptr;
    const std::unique_ptr<CLoggerLink> other = MakeLink(raw);
    CLoggerLink& link = *other;
    // No more of the status is decoded than the command byte it echoes, so that the parser's echo
    // table can be driven with raw replies.
    const RecordingParserEvents events(link, nullptr, RecordingParserEvents::Decoding::None);
    link.StartDetection(m_host);
    link.Search().MarkConnected();
    link.Decoder().Status().m_loggerModel = 7;
    link.QueueRequest2();
    link.StartRequestQueue();
    link.ProcessRequestQueue();
    ASSERT_EQ(raw->written.size(), 1u);
    EXPECT_EQ(raw->written[0].bytes, (Bytes{0xEB, 0x92, 0x98}));

    // PollPort parses the bytes and marks the request answered. The next ProcessRequestQueue call
    // removes it, and the queue ends without a time-out.
    raw->Receive(EchoReply(0x98));
    link.PollPort();
    EXPECT_TRUE(link.IsReplyReceived());
    link.ProcessRequestQueue();
    EXPECT_FALSE(link.GetRequestQueue().TimedOut());
    EXPECT_TRUE(link.GetRequestQueue().Requests().empty());
}

} // namespace
