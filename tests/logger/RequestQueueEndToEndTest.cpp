// The request queue between the real link on a pseudo-terminal and the simulated logger, in both
// dialects: the main view's timers 2, 3 and 5 run on a fake clock, and after every tick that wrote
// to the line the simulator takes in what was written before the clock moves on.
#include "SimulatedLogger.h"

#include "document/LinkTimerWork.h"
#include "document/ViewTimers.h"
#include "logger/LoggerLink.h"
#include "support/CaseName.h"
#include "support/CountingSerialPort.h"
#include "support/FakeClock.h"
#include "support/FakeLinkHost.h"
#include "support/FakeWallClock.h"
#include "support/HandheldModel.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"
#include "support/TimerLoop.h"

#include "settings/AppSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// One row describes a logger as the tests see it, so that the same test body can run in both
// dialects. The command bytes are those that CountOf looks for.
struct Dialect {
    const char* name;
    const char* handheldModel;
    // A request the logger answers, to show that the queue goes on after a dropped one.
    void (*queueAnsweredRequest)(CLoggerLink&);
    std::uint8_t answeredCommand; // its command byte
    std::uint8_t setupCommand;    // the set-up's command byte
    // The whole frame on the line. For the external logger it is 3 bytes of prefix and command, 1
    // for the inputs used, 8 sensors, 7 further settings and 7 clock bytes, 26 in all.
    std::size_t setupFrameSize;

    friend void PrintTo(const Dialect& d, std::ostream* os) { *os << d.name; }
};

// These values come back in the external set-up frame as 30, 5, 14, 1, 9, 3, 25: the weekday is
// sent one higher and the year without its century.
constexpr LocalClockReading kNow{
    .year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30, .weekday = 0};

class RequestQueueEndToEnd : public testing::TestWithParam<Dialect> {
protected:
    // The order of the members matters: the simulator must exist before its device path goes into
    // the environment, and the temporary directory before the settings file is placed in it. The
    // link is made in the body, when the members it is given are ready.
    RequestQueueEndToEnd()
        : m_model(GetParam().handheldModel), m_device("QUARLINT_PORT", sim.DevicePath()),
          m_settings(m_home.File("QuarlintSettings")) {
        auto port = std::make_unique<CountingSerialPort>();
        // The link takes over the port, so this pointer is kept for CatchUp and is valid only as
        // long as the link lives.
        m_port = port.get();
        link = std::make_unique<CLoggerLink>(
            TestLinkServices(clock, m_gpo, std::move(port), m_settings, m_model.Flags(), m_wall));
        m_loop.Add(ViewTimer::ResetAndSearch, [this] {
            RunResetAndSearchTimer(*link);
            CatchUp(sim, *m_port);
        });
        m_loop.Add(ViewTimer::RequestQueue, [this] {
            RunRequestQueueTimer(*link);
            CatchUp(sim, *m_port);
        });
        // The simulator is pumped before the link reads, so a reply it writes now can be received
        // in the same tick.
        m_loop.Add(ViewTimer::Receive, [this] {
            sim.Pump();
            RunReceiveTimer(*link);
        });
    }
    // The link is declared before m_gpo and m_wall, which it was given, so by default it would
    // outlive them. Resetting it here ends it while they still exist.
    ~RequestQueueEndToEnd() override { link.reset(); }

    void Connect() {
        link->StartDetection(host);
        m_loop.RunFor(1000);
        ASSERT_TRUE(link->IsConnected());
        // Detection sends commands and may set status texts of its own. Both are put aside here,
        // so the tests count from the moment the logger was found.
        m_commandsBefore = sim.Commands().size();
        host.statusTexts.clear();
    }

    void RunFor(std::uint64_t ms) { m_loop.RunFor(ms); }

    // The commands since the logger was found.
    std::vector<Bytes> Commands() const {
        return {sim.Commands().begin() + static_cast<long>(m_commandsBefore), sim.Commands().end()};
    }
    std::size_t CountOf(std::uint8_t command) const {
        const std::vector<Bytes> all = Commands();
        // The command byte is the third in an EB 92 frame and the fourth in a BC 9E frame, where a
        // length stands before it: EB 92 0F gives 0F, BC 9E 03 02 gives 02.
        return static_cast<std::size_t>(std::ranges::count_if(
            all, [&](const Bytes& c) { return (c[0] == 0xEB ? c[2] : c[3]) == command; }));
    }

    // Two sensors with a gap between them, on inputs 1 and 3, so that a set-up which closes the
    // gap would be noticed. Samples index 3 stands for the 100 samples that the tests expect back.
    void QueueSetup() {
        ExperimentSetup a;
        a.inputCount = 8;
        a.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
        a.rateCode = 4;
        a.samplesIndex = 3;
        a.triggerType = 1;
        a.triggerLevel = 20;
        a.triggerSource = 2;
        link->QueueSetup(a);
        link->StartRequestQueue();
    }

private:
    ScopedHandheldModel m_model;

protected:
    CSimulatedLogger sim;

private:
    ScopedEnv m_device;
    TempDir m_home;
    CAppSettings m_settings;

protected:
    FakeClock clock{0};
    FakeLinkHost host;
    std::unique_ptr<CLoggerLink> link;

private:
    RecordingGpo m_gpo{clock};
    FakeWallClock m_wall{kNow};
    CountingSerialPort* m_port = nullptr;
    TimerLoop m_loop{clock, LoggerKindOf(m_model.Flags())};
    std::size_t m_commandsBefore = 0;
};

TEST_P(RequestQueueEndToEnd, ASetupIsSentEchoedAndConfirmedOnce) {
    Connect();
    QueueSetup();
    RunFor(3000);

    const std::vector<Bytes> commands = Commands();
    // Stops the test before commands[0] is read, should nothing have been sent.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].size(), GetParam().setupFrameSize);
    EXPECT_EQ(CountOf(GetParam().setupCommand), 1u);
    EXPECT_FALSE(link->GetRequestQueue().TimedOut());
    EXPECT_FALSE(link->GetRequestQueue().IsActive());
    EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"Setup Logger", "Setup Logger"}));
}

TEST_P(RequestQueueEndToEnd, ASilentLoggerLetsTheSetupDropAfterSevenSendsAndTheQueueGoesOn) {
    Connect();
    sim.IgnoreCommand(GetParam().setupCommand);
    QueueSetup();
    GetParam().queueAnsweredRequest(*link);
    link->StartRequestQueue();
    // Long enough for all seven sends but not for the next request, which must wait until the
    // set-up is dropped.
    RunFor(2400);
    EXPECT_EQ(CountOf(GetParam().setupCommand), 7u);
    EXPECT_EQ(CountOf(GetParam().answeredCommand), 0u);

    RunFor(3000);
    EXPECT_EQ(CountOf(GetParam().setupCommand), 7u);
    EXPECT_EQ(CountOf(GetParam().answeredCommand), 1u) << "answered at once, so sent once";
    // Seven set-ups and one answered request; a total above 8 would mean that something else was
    // sent as well.
    EXPECT_EQ(Commands().size(), 8u);
    EXPECT_FALSE(link->GetRequestQueue().IsActive());
    EXPECT_TRUE(link->GetRequestQueue().Requests().empty());
}

// A plain function, because the row holds a function pointer that takes the link.
void QueueClearMemory(CLoggerLink& link) {
    link.QueueClearMemory();
}
void QueueBuiltInAutoDetectOff(CLoggerLink& link) {
    link.QueueSetBuiltInAutoDetect(0);
}

INSTANTIATE_TEST_SUITE_P(Dialects, RequestQueueEndToEnd,
                         testing::Values(Dialect{"external_logger", "15", QueueClearMemory, 0xCC, 0x0F, 26},
                                         Dialect{"built_in_logger", "7", QueueBuiltInAutoDetectOff, 0x0A,
                                                 0xFA, 35}),
                         CaseName());

// A suite of its own, since a parameterised test runs for every row its suite is given, and these
// tests expect the bytes of one dialect.
class ExternalQueueEndToEnd : public RequestQueueEndToEnd {};

TEST_P(ExternalQueueEndToEnd, TheSetupFrameCarriesTheSetupAndTheLoggerReportsItBack) {
    Connect();
    QueueSetup();
    RunFor(600);
    ASSERT_EQ(Commands().size(), 1u);
    // EB 92 0F, 2 used, sensors 5 and 9 on inputs 1 and 3, rate 4, samples index 3, trigger type 1,
    // level 20, source 2, mode 0 (model 9, no power saving), 0, and the clock in binary for model 9.
    EXPECT_EQ(Commands()[0], (Bytes{0xEB, 0x92, 0x0F, 0x02, 5,    0,    9,  0, 0,  0, 0, 0, 4,
                                    3,    1,    20,   2,    0x00, 0x00, 30, 5, 14, 1, 9, 3, 25}));
    // Filled from what the logger reports back and not from the set-up that was queued, so it
    // shows that the frame was understood: sensor 9 is still on input 3, and index 3 has become
    // 100.
    const StatusInfo& status = link->GetStatus();
    EXPECT_EQ(status.m_inputSensors, (std::array<std::uint8_t, 8>{5, 0, 9, 0, 0, 0, 0, 0}));
    EXPECT_EQ(status.m_samples, 100);
    EXPECT_EQ(status.m_triggerLevel, 20);
}

TEST_P(ExternalQueueEndToEnd, ALateEchoStillConfirmsTheSetupAfterItWasSentAgain) {
    Connect();
    sim.SetReplyDelay(20); // 400 ms of receive ticks
    QueueSetup();
    RunFor(3000);
    // The first echo is still on its way when the second set-up goes out. It then ends the
    // request, so the count stays at 2 instead of going on to 7.
    EXPECT_EQ(CountOf(0x0F), 2u);
    EXPECT_FALSE(link->GetRequestQueue().TimedOut());
    EXPECT_FALSE(link->GetRequestQueue().IsActive());
}

TEST_P(ExternalQueueEndToEnd, AnEchoThatReportsAnotherSensorLeavesTheSetupUnconfirmed) {
    Connect();
    // Input 3 comes back as sensor 8 where 9 was sent. An echo that arrives is not enough: its
    // contents must match, so the set-up is repeated until its seven attempts are used up.
    sim.SetSetupEchoChange([](SimStatus& s) { s.sensors[2] = 8; });
    QueueSetup();
    RunFor(3000);
    EXPECT_EQ(CountOf(0x0F), 7u);
    EXPECT_TRUE(link->GetRequestQueue().TimedOut());
}

TEST_P(ExternalQueueEndToEnd, ASetupOf104000SamplesIsConfirmedByTheCountTheStatusCarries) {
    Connect();
    ExperimentSetup a;
    a.inputCount = 8;
    // The remaining seven places become 0, so just input 1 has a sensor.
    a.sensorNumbers = {5};
    a.rateCode = 4;
    a.samplesIndex = 15;
    link->QueueSetup(a);
    link->StartRequestQueue();
    RunFor(3000);
    // If the comparison of the sample count failed for so large a set-up, the logger's answer
    // would not confirm it and the frame would go out again.
    EXPECT_EQ(CountOf(0x0F), 1u);
    EXPECT_FALSE(link->GetRequestQueue().TimedOut());
}

TEST_P(ExternalQueueEndToEnd, EveryCommandTheLoggerAnswersEndsItsRequest) {
    Connect();
    QueueSetup();
    RunFor(600); // the status of the set-up reports two active channels
    ASSERT_EQ(link->GetChannelCount(), 2);
    link->QueueGetExperimentCount();
    link->QueueGetLiveValues();
    link->QueueClearMemory();
    link->QueueRequest2();
    link->QueueSetAutoDetect(1);
    link->QueueGetTimingParameters();
    link->QueueSetTimingParameters({12, 1, 30, 10});
    link->QueueTimingRun();
    link->QueueGetAveraging();
    link->QueueSetAveraging();
    link->QueueStop();
    link->StartRequestQueue();
    // 600 ms for each of the eleven requests queued above and 300 to spare; a request added to the
    // list needs the time raised with it.
    RunFor(11 * 600 + 300);
    EXPECT_FALSE(link->GetRequestQueue().TimedOut());
    EXPECT_FALSE(link->GetRequestQueue().IsActive());
    for (const std::uint8_t command : {0x85, 0x77, 0xCC, 0x98, 0x65, 0x61, 0x62, 0x63, 0x95, 0x96}) {
        // The cast to int makes the message show a number, since a uint8_t would be printed as a
        // character.
        EXPECT_EQ(CountOf(command), 1u) << std::hex << int{command};
    }
    EXPECT_EQ(CountOf(0x44), 33u) << "one stop request, its frame written 33 times";
    // The 12 that was queued arrives as 1, as in the frame; the other three values are unchanged.
    EXPECT_EQ(sim.Held().timingParams, (std::array<std::uint8_t, 4>{1, 1, 30, 10}));
    // The stop leaves StopFinished as the current request, although the queue is no longer active.
    EXPECT_EQ(link->GetRequestQueue().CurrentRequest().code, RequestCode::StopFinished);
}

class BuiltInQueueEndToEnd : public RequestQueueEndToEnd {};

// Unlike the external stop with its 33 frames, the stop in this dialect is written once, so it can
// be counted with the others.
TEST_P(BuiltInQueueEndToEnd, EveryCommandTheLoggerAnswersEndsItsRequest) {
    Connect();
    QueueSetup();
    link->QueueSetBuiltInAutoDetect(1);
    link->QueueStop();
    link->StartRequestQueue();
    RunFor(3 * 600 + 300);
    EXPECT_FALSE(link->GetRequestQueue().TimedOut());
    EXPECT_FALSE(link->GetRequestQueue().IsActive());
    for (const std::uint8_t command : {0xFA, 0x0A, 0x02}) {
        EXPECT_EQ(CountOf(command), 1u) << std::hex << int{command};
    }
    EXPECT_EQ(sim.BuiltIn().flags & 0x01, 0x01) << "auto-detection on";
}

TEST_P(BuiltInQueueEndToEnd, TheSetupFrameReachesTheLoggerWithItsInputCodesAndRateRecord) {
    Connect();
    QueueSetup();
    RunFor(600);
    const SimBuiltInState& held = sim.BuiltIn();
    // Sensor 5 ("Light 0 - 130Klx", 336 to 372) and sensor 9 ("Force -6 - 20", 559) by their range
    // midpoints with the 12-bit format; rate 4 takes record 15: mode 5, count 9, reload 57599.
    EXPECT_EQ(held.inputCodes[0], 0x1000 | 354);
    EXPECT_EQ(held.inputCodes[1], 0x0FFF);
    EXPECT_EQ(held.inputCodes[2], 0x1000 | 559);
    EXPECT_EQ(held.rateMode, 5);
    EXPECT_EQ(held.rateCount, 9);
    EXPECT_EQ(held.rateReload, 57599);
    EXPECT_EQ(held.samples, 100);
    EXPECT_EQ(held.rateCode, 4);
    // Trigger level 20 on input 3's 12-bit sensor: 20 × 64; source 2 and type 1.
    EXPECT_EQ(held.triggerLevel, (std::array<std::uint8_t, 4>{0x00, 0x00, 0x05, 0x00}));
    // The type is in the upper four bits and the source in the lower four: 1 and 2 make 0x12.
    EXPECT_EQ(held.sourceAndType, 0x12);
}

// The base suite's rows do not reach a derived suite, so the row is given again here and has to be
// kept the same as the one above.
INSTANTIATE_TEST_SUITE_P(Dialects, BuiltInQueueEndToEnd,
                         testing::Values(Dialect{"built_in_logger", "7", QueueBuiltInAutoDetectOff, 0x0A,
                                                 0xFA, 35}),
                         CaseName());

INSTANTIATE_TEST_SUITE_P(Dialects, ExternalQueueEndToEnd,
                         testing::Values(Dialect{"external_logger", "15", QueueClearMemory, 0xCC, 0x0F, 26}),
                         CaseName());

} // namespace
