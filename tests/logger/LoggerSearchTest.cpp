/*
 * Drives the logger search tick by tick on a fake clock and port, and checks what is sent, which
 * output lines change and what the host is told. Each tick of timer 2 moves the clock 100 ms. A
 * search opens the port and sends one identify frame per tick until an answer brings "Logger
 * ready." or the frames run out and "Reset..." leads to a power cycle and a reopening. The
 * parameterised tests run both outcomes for each dialect; the later ones cover failed opens,
 * searches started around a power cycle, waiting requests and the start and status timers.
 */
#include "LoggerReplies.h"
#include "document/ViewTimers.h"
#include "support/CaseName.h"
#include "support/LinkRig.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes InfoBlockReply() {
    return BuildBuiltInReply(0x08, BuildInfoBlock(1, 20, 4095, 2047));
}

struct DialectCase {
    const char* name;
    std::optional<std::string> handheldModel;
    Bytes identifyFrame;
    std::uint32_t baud;
    // The output-line settings from the start of the search to the reopening after the first power
    // cycle: the reopening sets line 8 off each time.
    std::vector<std::string> lineChanges;
    // The power is off and then on again for equal times before the port reopens. The external
    // logger goes off at 1800, on at 5800 and is reopened at 9800, 4 s each; the built-in one uses
    // 1800, 3800 and 5800, 2 s each.
    std::uint64_t reopenedAtMs;
    Bytes answer;
    std::vector<std::string> callsOnAnswer; // as the reply is parsed
    std::vector<std::string> callsOnReady;  // at the next tick, with "Logger ready."
};

// Line 8 off at the opening, the power cycle, line 8 off again at the reopening.
const std::vector<std::string> kExternalLines{"8=0@0", "1=0@1800", "1=1@5800", "8=0@9800"};
const std::vector<std::string> kBuiltInLines{"8=0@0",    "1=0@1800", "8=1@1800", "9=0@1800",
                                             "1=1@3800", "8=0@5800", "8=0@5800"};
const Bytes kExternalIdentify{0xEB, 0x92, 0xF0};

// Model 15 expects the same as no handheld model at all, so having a model does not by itself
// select the built-in dialect. The entries copy the frame and line lists above during start-up, so
// those must stay defined earlier in this file.
const DialectCase kDialects[] = {
    {"external_logger",
     std::nullopt,
     kExternalIdentify,
     19200,
     kExternalLines,
     9800,
     BuildIdentifyEcho(),
     {"OnLoggerStatus(1)"},
     {}},
    {"external_logger_model_15",
     "15",
     kExternalIdentify,
     19200,
     kExternalLines,
     9800,
     BuildIdentifyEcho(),
     {"OnLoggerStatus(1)"},
     {}},
    {"built_in_logger",
     "7",
     {0xBC, 0x9E, 0x04, 0x08, 0x01},
     57600,
     kBuiltInLines,
     5800,
     InfoBlockReply(),
     {},
     {"SendLiveSetup(default)"}},
    {"built_in_logger_model_3",
     "3",
     {0xBC, 0x9E, 0x04, 0x08, 0x02},
     57600,
     kBuiltInLines,
     5800,
     InfoBlockReply(),
     {},
     {"SendLiveSetup(default)"}},
};

class LoggerSearch : public testing::TestWithParam<DialectCase> {
protected:
    // The settings are kept in a file: the answered search writes them.
    LoggerSearch() : rig(GetParam().handheldModel, LinkRig::Settings::InFile) {}
    LinkRig rig;
};

TEST_P(LoggerSearch, SendsFifteenIdentifyFramesThenResetsPowerCyclesAndSearchesAgainForever) {
    const DialectCase& c = GetParam();
    rig.link->StartDetection(rig.host);
    ASSERT_EQ(rig.port->openedAtBaud, std::vector<std::uint32_t>{c.baud});

    for (int tick = 1; tick <= 16; ++tick) {
        rig.Timer2();
    }
    ASSERT_EQ(rig.port->written.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(rig.port->written[i].atMs, 100u * (i + 1));
        EXPECT_EQ(rig.port->written[i].bytes, c.identifyFrame);
    }
    EXPECT_FALSE(rig.port->open) << "the 16th tick closes the port";
    EXPECT_TRUE(rig.host.statusTexts.empty());

    rig.Timer2(); // the 17th tick reports the failure
    EXPECT_EQ(rig.host.statusTexts, std::vector<std::string>{"Reset..."});
    // The reset text goes to the host alone; the link's own status text stays empty, unlike
    // "Logger ready.", which appears in both.
    EXPECT_EQ(rig.link->GetStatusText(), "");

    // Stops one tick short of the reopening. For the external logger the checks run from 1800 to
    // 9700 ms, and the single tick after the loop lands on 9800, where the cycle ends, the port
    // opens and a frame goes out.
    while (rig.clock.NowMs() + 100 < c.reopenedAtMs) {
        rig.Timer2();
        EXPECT_TRUE(rig.link->IsPowerCycling());
        EXPECT_FALSE(rig.port->open);
    }
    EXPECT_EQ(rig.port->written.size(), 15u) << "nothing goes out during the power cycle";
    rig.Timer2();
    EXPECT_FALSE(rig.link->IsPowerCycling());
    EXPECT_EQ(rig.gpo.changes, c.lineChanges);
    EXPECT_EQ(rig.host.calls, (std::vector<std::string>{"BeginWaitCursor", "EndWaitCursor"}))
        << "the wait cursor shows for the power cycle";
    EXPECT_TRUE(rig.port->open);
    EXPECT_EQ(rig.port->openedAtBaud, (std::vector<std::uint32_t>{c.baud, c.baud}));
    ASSERT_EQ(rig.port->written.size(), 16u);
    EXPECT_EQ(rig.port->written.back().atMs, c.reopenedAtMs) << "the reopening tick sends the next frame";

    // A logger that never answers keeps the loop going.
    for (int tick = 0; tick < 200; ++tick) {
        rig.Timer2();
    }
    // The external logger sets the bound: one round takes 9700 ms, so its reports fall at 1700,
    // 11400 and 21100 ms, and the 200 ticks end at 29800. Fewer ticks could miss the third.
    EXPECT_GE(rig.host.statusTexts.size(), 3u);
    for (const std::string& text : rig.host.statusTexts) {
        EXPECT_EQ(text, "Reset...");
    }
    EXPECT_FALSE(rig.link->IsConnected());
}

TEST_P(LoggerSearch, ALoggerThatAnswersTheThirdFrameIsReadyAndHearsNoMore) {
    const DialectCase& c = GetParam();
    rig.link->StartDetection(rig.host);
    for (int tick = 0; tick < 3; ++tick) {
        rig.Timer2();
    }
    rig.Receive(c.answer);
    EXPECT_EQ(rig.host.calls, c.callsOnAnswer);
    EXPECT_TRUE(rig.host.statusTexts.empty()) << "the search reports at its next tick";
    rig.Timer2();
    // The host keeps one running list, so the calls made while parsing must still be there,
    // followed by those of the ready tick.
    std::vector<std::string> calls = c.callsOnAnswer;
    calls.insert(calls.end(), c.callsOnReady.begin(), c.callsOnReady.end());
    EXPECT_EQ(rig.host.calls, calls);

    EXPECT_EQ(rig.host.statusTexts, std::vector<std::string>{"Logger ready."});
    EXPECT_EQ(rig.link->GetStatusText(), "Logger ready.");
    EXPECT_TRUE(rig.link->IsConnected());
    EXPECT_FALSE(rig.link->IsDetecting());
    for (int tick = 0; tick < 50; ++tick) {
        rig.Timer2();
    }
    EXPECT_EQ(rig.port->written.size(), 3u);
    EXPECT_TRUE(rig.port->open);
    EXPECT_EQ(rig.host.statusTexts.size(), 1u);

    // The settings note the logger and are saved.
    EXPECT_EQ(rig.settings.m_bLoggerFound, 1);
    // A second settings object reads the file back, which shows that the flag was written out and
    // not just set in memory.
    CAppSettings saved(rig.SettingsFile());
    ASSERT_TRUE(saved.LoadSettings());
    EXPECT_EQ(saved.m_bLoggerFound, 1);
}

INSTANTIATE_TEST_SUITE_P(, LoggerSearch, testing::ValuesIn(kDialects), CaseName());

TEST(LoggerSearchFailures, APortThatCannotBeOpenedGoesStraightToTheResetAndSaysWhichAndWhy) {
    LinkRig rig;
    rig.port->failOpen = true;
    rig.link->StartDetection(rig.host);
    // A failed open is known at once, without any frames being tried, but the host hears of it at
    // the first tick and the power cycle starts at the second.
    EXPECT_EQ(rig.link->GetConnectionState(), ConnectionState::SearchFailed);
    rig.Timer2();
    const std::string notice = "Logger port " + rig.port->device + " did not open: Permission denied";
    EXPECT_EQ(rig.host.statusTexts, (std::vector<std::string>{"Reset...", notice}));
    EXPECT_EQ(rig.link->GetStatusText(), "") << "the link's own text stays";
    EXPECT_TRUE(rig.port->written.empty());
    rig.Timer2();
    EXPECT_TRUE(rig.link->IsPowerCycling());

    // Once per search: the reopening after the power cycle fails again and says so again; one that
    // opens, then goes unanswered, has no port to speak of.
    while (rig.host.statusTexts.size() < 4 && rig.clock.NowMs() < 20000) {
        rig.Timer2();
    }
    EXPECT_EQ(rig.host.statusTexts, (std::vector<std::string>{"Reset...", notice, "Reset...", notice}));
    // This takes effect at the next reopening. That search then runs its full 15 frames and adds a
    // bare "Reset...", since the port did open.
    rig.port->failOpen = false;
    while (rig.host.statusTexts.size() < 5 && rig.clock.NowMs() < 40000) {
        rig.Timer2();
    }
    EXPECT_EQ(rig.host.statusTexts, (std::vector<std::string>{"Reset...", notice, "Reset...", notice, "Reset..."}));
    EXPECT_EQ(rig.port->written.size(), 15u);
}

TEST(LoggerSearchFailures, AFrameThatDoesNotGoOutWholeIsReported) {
    LinkRig rig;
    rig.link->StartDetection(rig.host);
    // Two of the frame's three bytes get through, so a partial write has to count as a failure
    // just as a closed port does.
    rig.port->writeLimit = 2;
    const Bytes frame{0xEB, 0x92, 0xF0};
    EXPECT_FALSE(rig.link->WriteFrame(frame));
    rig.port->writeLimit = SIZE_MAX;
    EXPECT_TRUE(rig.link->WriteFrame(frame));
    rig.port->Close();
    EXPECT_FALSE(rig.link->WriteFrame(frame));
}

TEST(LoggerSearchFailures, ANewSearchDuringAPowerCycleWaitsForItsEndBeforeOpening) {
    LinkRig rig;
    rig.port->failOpen = true;
    rig.link->StartDetection(rig.host);
    rig.Timer2(); // "Reset..."
    rig.Timer2(); // the cycle starts: power off
    rig.port->failOpen = false;
    rig.link->StartDetection(rig.host);
    EXPECT_FALSE(rig.port->open);
    while (rig.link->IsPowerCycling()) {
        rig.Timer2();
        // The tick that ends the cycle also opens the port, so the state is asked again after the
        // tick before the port is expected to be closed.
        if (rig.link->IsPowerCycling()) {
            EXPECT_FALSE(rig.port->open) << "at " << rig.clock.NowMs();
        }
    }
    EXPECT_TRUE(rig.port->open);
    EXPECT_TRUE(rig.link->IsDetecting());
}

// Covers the one-tick gap between the "Reset..." report and power off. IsPowerCycling is not yet
// true there, yet a new search must already hold back from opening the port.
TEST(LoggerSearchFailures, ANewSearchAfterTheResetIsReportedWaitsForThePowerCycleItAnnounced) {
    LinkRig rig;
    rig.port->failOpen = true;
    rig.link->StartDetection(rig.host);
    rig.Timer2(); // "Reset...": the cycle starts at the next tick
    rig.port->failOpen = false;
    rig.link->StartDetection(rig.host);
    EXPECT_FALSE(rig.port->open) << "the logger is about to lose its power";
    rig.Timer2();
    ASSERT_TRUE(rig.link->IsPowerCycling());
    while (rig.link->IsPowerCycling()) {
        EXPECT_FALSE(rig.port->open) << "at " << rig.clock.NowMs();
        EXPECT_TRUE(rig.port->written.empty()) << "at " << rig.clock.NowMs();
        rig.Timer2();
    }
    EXPECT_TRUE(rig.port->open);
    EXPECT_EQ(rig.port->written.size(), 1u) << "the reopened search's first identify frame";
    // The new search adds no text of its own: it waited instead of trying the port, so the list
    // still holds the first failure alone.
    EXPECT_EQ(rig.host.statusTexts, (std::vector<std::string>{
                                        "Reset...", "Logger port " + rig.port->device + " did not open: Permission denied"}));
}

TEST(LoggerSearchFailures, RequestsWaitUnsentAndUnagedWhileTheLoggerIsPowerCycled) {
    LinkRig rig;
    rig.link->StartDetection(rig.host);
    rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(SimStatus{}, 0xF0, 0)));
    rig.Timer2(); // "Logger ready."
    ASSERT_TRUE(rig.link->IsConnected());

    // A later search that fails: the logger is power-cycled while a request waits.
    std::int32_t searchStarted = 0;
    // The flag is 0, so this starts a fresh search although the logger is connected. No answer
    // follows, which leads to the power cycle.
    RunSearchStartTimer(*rig.link, rig.host, searchStarted);
    rig.link->QueueGetAveraging();
    rig.link->StartRequestQueue();
    while (!rig.link->IsPowerCycling()) {
        rig.Timer2();
    }
    const std::size_t written = rig.port->written.size();
    // Timer 2 runs before each check, so the queue timer fires while the cycle is still on and not
    // after the tick that reopens the port. The one new frame is therefore the search's, and zero
    // attempts shows that the waiting used up no retries.
    for (rig.Timer2(); rig.link->IsPowerCycling(); rig.Timer2()) {
        RunRequestQueueTimer(*rig.link);
    }
    EXPECT_EQ(rig.port->written.size(), written + 1) << "only the reopened search's identify frame";
    EXPECT_EQ(rig.link->GetRequestQueue().Attempts(), 0);
    EXPECT_EQ(rig.link->GetRequestQueue().Requests().size(), 1u);
    RunRequestQueueTimer(*rig.link);
    EXPECT_EQ(rig.port->written.size(), written + 2) << "the request goes out once the port is open";
}

TEST(SearchTimer, StartsOneSearchPerClearingOfTheFlag) {
    LinkRig rig;
    std::int32_t searchStarted = 0;
    EXPECT_EQ(ViewTimerPeriodMs(ViewTimer::SearchStart, LoggerKind::External), 500);
    RunSearchStartTimer(*rig.link, rig.host, searchStarted);
    // The first call set the flag to 1, so this one does nothing. Clearing it below starts another
    // search, which opens the port again even though the first search is still under way.
    RunSearchStartTimer(*rig.link, rig.host, searchStarted);
    EXPECT_EQ(searchStarted, 1);
    EXPECT_EQ(rig.port->openedAtBaud.size(), 1u);
    searchStarted = 0;
    RunSearchStartTimer(*rig.link, rig.host, searchStarted);
    EXPECT_EQ(rig.port->openedAtBaud.size(), 2u);
}

TEST(SearchTimer, RunsFourTimesASecondOnTheHandheld) {
    LinkRig rig("7");
    EXPECT_EQ(ViewTimerPeriodMs(ViewTimer::SearchStart, LoggerKind::BuiltIn), 250);
}

TEST(StatusTimer, StartsOnceWhenTheHostRunsItAndStopsOnlyARunningOne) {
    LinkRig rig;
    rig.link->StartDetection(rig.host);
    rig.link->StopStatusTimer();
    EXPECT_TRUE(rig.host.calls.empty());

    rig.host.statusTimerStarts = false;
    rig.link->StartStatusTimer();
    // The host was asked but did not start the timer, so the link must not count it as running and
    // this stop must not reach the host.
    rig.link->StopStatusTimer();
    EXPECT_EQ(rig.host.calls, std::vector<std::string>{"StartStatusTimer"});

    rig.host.statusTimerStarts = true;
    rig.link->StartStatusTimer();
    rig.link->StartStatusTimer();
    rig.link->StopStatusTimer();
    rig.link->StopStatusTimer();
    // The first start is the refused one. Of the two starts and two stops that followed, one of
    // each gets through.
    EXPECT_EQ(rig.host.calls,
              (std::vector<std::string>{"StartStatusTimer", "StartStatusTimer", "StopStatusTimer"}));
}

} // namespace
