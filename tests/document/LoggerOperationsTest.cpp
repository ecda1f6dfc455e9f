// The document's logger operations on a link with an in-memory port: the pending operation's ticks,
// the dispatch of a run with its checks, the memory guard, Run/Stop, the set-up with control levels,
// the live-values poll, the timing wizard, the reset and the exit sequence.
#include "document/LinkTimerWork.h"
#include "document/LoggerOperation.h"
#include "document/QuarlintDoc.h"
#include "document/ViewTimerWork.h"

#include "LoggerReplies.h"
#include "settings/AppSettings.h"
#include "support/ConnectedDocumentRig.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr const char* kLowMemory = "Memory is getting low!\n Please save and clear your data.";

// A timing wizard that finishes with the choices given.
class FinishingSensorDialogs final : public CSensorDialogs {
public:
    // The incoming state is copied before the answer overwrites it, so a test can check both what
    // the wizard was opened with and what the document did with the result.
    bool RunTimingWizard(CQuarlintDoc& /*doc*/, TimingWizardState& state) override {
        shownWith = state;
        state = answer;
        return finish;
    }
    TimingWizardState answer;
    TimingWizardState shownWith;
    bool finish = true;
};

// Each test starts on a connected logger with sensors on inputs 1 and 3, a gap on input 2, and
// rate code 4. An operation takes three steps here: a document call makes it pending, Answer()
// delivers the status it waits for, and Tick() lets the timer dispatch it into the request queue.
// The tests read the queue, the written frames or the prompts, depending on how far the operation
// got.
class LoggerOperations : public testing::Test {
protected:
    LoggerOperations() { SetSensors({2, 0, 1}, 4); }

    CQuarlintDoc& doc() { return connected.doc(); }
    CLoggerLink& link() { return connected.link(); }
    void SetSensors(std::array<std::uint8_t, 8> sensors, std::int16_t rate) {
        connected.SetSensors(sensors, rate);
    }
    // The frames written since the last call, as hex-free byte lists.
    std::vector<std::vector<std::uint8_t>> Written() {
        std::vector<std::vector<std::uint8_t>> frames;
        for (std::size_t i = m_seen; i < rig.port->written.size(); ++i) {
            frames.push_back(rig.port->written[i].bytes);
        }
        // The mark moves on even if the caller drops the result, so a bare Written() discards the
        // backlog and the next count covers new frames only.
        m_seen = rig.port->written.size();
        return frames;
    }
    static int CountOf(const std::vector<std::vector<std::uint8_t>>& frames, std::uint8_t command) {
        // A frame is recognised by its two lead bytes and the command in the third. The size check
        // comes first, so a shorter frame is passed over and not read beyond its end.
        return static_cast<int>(std::count_if(frames.begin(), frames.end(), [&](const auto& f) {
            return f.size() >= 3 && f[0] == 0xEB && f[1] == 0x92 && f[2] == command;
        }));
    }
    // Copies the codes in queue order and leaves the queue as it is, so a test may look more than
    // once.
    std::vector<RequestCode> Queued() const {
        std::vector<RequestCode> codes;
        for (const LoggerRequest& r : rig.doc->m_session.GetRequestQueue().Requests()) {
            codes.push_back(r.code);
        }
        return codes;
    }
    // The logger's status answer, as the parser reports it.
    void Answer() { doc().OnLoggerStatus(1); }
    void Tick() { RunPendingOperationTimer(doc()); }

    FakePrompts prompts;
    ConnectedDocumentRig connected;
    // These references are bound to parts of the connected rig, so they must be declared after it.
    DocumentRig& rig = connected.rig;
    std::unique_ptr<TestMainView>& view = connected.view;

private:
    std::size_t m_seen = 0;
};

TEST_F(LoggerOperations, ALoggerThatNeverAnswersGetsNineRepeatsANewSearchAndThenNothing) {
    doc().StartLoggerOperation(kOperationRun);
    EXPECT_EQ(CountOf(Written(), 0xF0), 1) << "the status request at the start";
    // With the request sent at the start, a silent logger has been asked ten times when this loop
    // ends.
    for (int tick = 1; tick <= 9; ++tick) {
        Tick();
        EXPECT_EQ(CountOf(Written(), 0xF0), 1) << "tick " << tick;
    }
    const std::size_t openings = rig.port->openedAtBaud.size();
    Tick();
    EXPECT_EQ(rig.port->openedAtBaud.size(), openings + 1) << "the 10th tick starts the search again";
    // The new search may have written frames of its own. They are dropped here so that the count
    // after the loop covers ticks 11 to 20 alone.
    Written();
    for (int tick = 11; tick <= 20; ++tick) {
        Tick();
    }
    EXPECT_EQ(CountOf(Written(), 0xF0), 0);
    EXPECT_NE(doc().m_bOperationPending, 0);
    // The operation is still pending after tick 20; it is this 21st tick that drops it and tells
    // the user.
    Tick();
    EXPECT_EQ(doc().m_bOperationPending, 0) << "dropped after the 20th tick";
    EXPECT_EQ(rig.frame.GetStatusText(0), "Logger not responding.");
    EXPECT_TRUE(Queued().empty());
}

TEST(LoggerOperationsSearch, ARunWithTheLoggerDisconnectedSearchesAndIsDispatchedOnceTheStatusCame) {
    FakePrompts prompts;
    DocumentRig rig;
    rig.UseFakePort();
    CQuarlintDoc& doc = rig.Reset();
    TestMainView view(doc);
    // No logger is there to report sensors, so the status is filled in by hand. Without a sensor
    // the dispatch would warn and queue nothing.
    StatusInfo& s = doc.m_session.Decoder().Status();
    s.m_inputSensors = {2};
    s.m_channelCount = 1;
    const std::size_t openings = rig.port->openedAtBaud.size();
    doc.StartLoggerOperation(kOperationRun);
    // No status is requested yet, because without a connection the operation begins with the
    // search.
    EXPECT_EQ(doc.m_bStatusRequested, 0);
    EXPECT_EQ(rig.port->openedAtBaud.size(), openings + 1) << "the search opens the port";
    doc.OnLoggerStatus(1); // the search found the logger, whose status came with it
    RunPendingOperationTimer(doc);
    ASSERT_EQ(doc.m_session.GetRequestQueue().Requests().size(), 1u);
    EXPECT_EQ(doc.m_session.GetRequestQueue().Requests()[0].code, RequestCode::Run);
}

TEST_F(LoggerOperations, ARunWithoutSensorsWarnsAndQueuesNothing) {
    // A sensor number of 0 means an empty input, so this leaves the logger without sensors. The
    // warning comes at the dispatch, after the status has arrived, not at the button press.
    SetSensors({}, 4);
    doc().OnRunStop();
    Answer();
    Tick();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "There are no sensors connected...");
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(doc().m_bRunRequested, 0) << "the live values may poll again";
}

// The saves field counts attempts, so a failed save still counts as 1.
struct RateChangeCase {
    const char* name;
    int answer;
    bool saveWorks;
    bool runQueued;
    int saves;
};

class RateChange : public LoggerOperations, public testing::WithParamInterface<RateChangeCase> {};

// The question is asked at the dispatch, since the rate to compare with comes from the logger's
// status. Cancel and a failed save must end alike: no run in the queue, the stored rate code still
// 5, and the run request withdrawn.
TEST_P(RateChange, AsksBeforeChangedDataIsClearedAndKeepsItOnCancelOrAFailedSave) {
    const RateChangeCase& c = GetParam();
    // The fixture's logger is at rate code 4, so a stored code of 5 makes the rates differ. The
    // changed flag on the next line is what gives the user something to save.
    link().SetStoredRateCode(5);
    doc().m_bDataChanged = 1;
    rig.projectFile.succeeds = c.saveWorks;
    prompts.Answer(c.answer);
    doc().OnRunStop();
    Answer();
    Tick();
    ASSERT_FALSE(prompts.shown.empty());
    EXPECT_EQ(prompts.shown[0].text,
              "Rate has changed. All data will be cleared. Do you want to save the existing data?");
    EXPECT_EQ(static_cast<int>(rig.projectFile.saves.size()), c.saves);
    EXPECT_EQ(Queued().empty(), !c.runQueued);
    // 255 is the stored rate code that clearing the data leaves behind, so it shows whether the
    // clear took place.
    EXPECT_EQ(link().GetStoredRateCode(), c.runQueued ? 255 : 5) << "the data is cleared only with the run";
    EXPECT_EQ(doc().m_bRunRequested, c.runQueued ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RateChange,
    testing::Values(RateChangeCase{"cancel_keeps_everything", kAnswerCancel, true, false, 0},
                    RateChangeCase{"no_clears_without_saving", kAnswerNo, true, true, 0},
                    RateChangeCase{"yes_saves_then_clears", kAnswerYes, true, true, 1},
                    RateChangeCase{"yes_with_a_failed_save_keeps_the_data", kAnswerYes, false, false, 1}),
    [](const testing::TestParamInfo<RateChangeCase>& p) { return std::string(p.param.name); });

TEST_F(LoggerOperations, LowMemoryRefusesARunAndKeepsRefusingUntilAClear) {
    // Just below 2,000,000, the figure at which a clear still counts memory as low.
    rig.freeMemory = 1'999'999;
    doc().OnRunStop();
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, kLowMemory);
    EXPECT_EQ(doc().m_bOperationPending, 0);
    EXPECT_EQ(doc().m_bRunRequested, 0) << "a refused run does not hold off the live values";
    EXPECT_TRUE(doc().Globals().lowMemory);

    // Plenty of memory is free again, yet the run is refused, because the low-memory mark set by
    // the first refusal decides and not the new reading.
    rig.freeMemory = 8'000'000'000;
    doc().OnRunStop();
    EXPECT_EQ(prompts.shown.size(), 2u) << "the mark holds until the data is cleared";
    EXPECT_EQ(doc().m_bOperationPending, 0);

    // The clear lifts the mark, so the next press becomes a pending operation and the number of
    // prompts stays at 2.
    EXPECT_TRUE(doc().ClearData(false));
    doc().OnRunStop();
    EXPECT_EQ(prompts.shown.size(), 2u);
    EXPECT_NE(doc().m_bOperationPending, 0);
}

// Each of the three ways in must meet the guard by itself: three calls give three warnings, and
// none leaves an operation pending.
TEST_F(LoggerOperations, LowMemoryRefusesDownloadsAndAPreviewStartToo) {
    rig.freeMemory = 100;
    doc().OnDownload();
    doc().OnSelectiveDownload();
    doc().StartRunChecked();
    EXPECT_EQ(prompts.shown.size(), 3u);
    EXPECT_EQ(doc().m_bOperationPending, 0);
}

TEST_F(LoggerOperations, TheFirstStopQueuesTheStopAndTheSecondEndsTheExperimentAtOnce) {
    doc().m_bRunning = 1;
    // The first press only asks. The run flag stays 1 because the logger has not yet confirmed the
    // stop, and OnStop then ends the experiment without waiting for it.
    doc().OnRunStop();
    EXPECT_EQ(Queued(), std::vector<RequestCode>{RequestCode::Stop});
    EXPECT_EQ(doc().m_bRunning, 1);
    doc().OnStop();
    EXPECT_EQ(doc().m_bRunning, 0);
    EXPECT_EQ(rig.frame.GetStatusText(0), "Stopping Logger !");
    EXPECT_EQ(doc().m_stopPresses, 0) << "the end of the experiment counts the presses afresh";
}

// At rate code 0 the same button means something else during a run: it queues a Run request for
// one more sample instead of a Stop, so three presses give three Run requests and the run goes on.
TEST_F(LoggerOperations, AtTheManualRateEachPressDuringARunTakesOneSample) {
    SetSensors({2}, 0);
    doc().m_bRunning = 1;
    for (int press = 0; press < 3; ++press) {
        doc().OnRunStop();
    }
    EXPECT_EQ(Queued(), (std::vector<RequestCode>{RequestCode::Run, RequestCode::Run, RequestCode::Run}));
    EXPECT_EQ(doc().m_bRunning, 1);
}

// The refusal comes before the operation is marked pending, so no later tick can dispatch it once
// the run has ended.
TEST_F(LoggerOperations, AnyOperationDuringARunIsRefusedInTheStatusBar) {
    doc().m_bRunning = 1;
    doc().StartLoggerOperation(kOperationSendSetup);
    EXPECT_EQ(doc().m_bOperationPending, 0);
    EXPECT_EQ(rig.frame.GetStatusText(0), "The Logger is running. \tYou should stop the Logger first.");
}

// A set-up goes out for an input that has both a sensor and a level. Input 1 sends 20 and input 3
// sends 40; input 2 has level 30 but sensor 0, and input 4 has sensor 5 but level -1, which stands
// for no level.
TEST_F(LoggerOperations, ASetupWithControlLevelsSendsOneSetupPerLevel) {
    doc().m_setup.inputCount = 8;
    doc().m_setup.sensorNumbers = {2, 0, 1, 5};
    doc().m_setup.triggerType = 4;
    doc().m_controlLevels = {20, 30, 40, -1};
    doc().StartLoggerOperation(kOperationSendSetup);
    Answer();
    Tick();
    const auto& requests = link().GetRequestQueue().Requests();
    ASSERT_EQ(requests.size(), 2u) << "input 2 has no sensor, input 4 no level";
    EXPECT_EQ(requests[0].triggerLevel, 20);
    EXPECT_EQ(requests[1].triggerLevel, 40);
}

// Trigger type 4 is the control-level trigger and means nothing without a level. ApplySetup
// therefore stores type 0 in the document's set-up, and the queued request must carry the same 0.
TEST_F(LoggerOperations, TheSetupSheetsOkWithoutAnyControlLevelSendsNoTrigger) {
    doc().m_pSetupSheet->m_triggerType = 4;
    doc().m_pSetupSheet->m_inputSensors = {2};
    doc().ApplySetup();
    EXPECT_EQ(doc().m_setup.triggerType, 0);
    Answer();
    Tick();
    ASSERT_FALSE(link().GetRequestQueue().Requests().empty());
    EXPECT_EQ(link().GetRequestQueue().Requests().back().triggerType, 0);
}

// The live set-up must not use up the pending operation or overwrite the user's values. Both
// requests end up in the queue, told apart by rate codes 5 and 4. The user's goes last, so it is
// the one that remains in force on the logger.
TEST_F(LoggerOperations, ALiveSetupWhileTheUsersSetupWaitsLeavesTheUsersSetupToBeSent) {
    doc().m_setup.inputCount = 8;
    doc().m_setup.sensorNumbers = {2, 1};
    doc().m_setup.rateCode = 4;
    doc().StartLoggerOperation(kOperationSendSetup);
    doc().SendLiveSetup(true); // the built-in logger reported its sensors while detecting them
    Answer();
    Tick();
    const auto& requests = link().GetRequestQueue().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].rateCode, 5) << "the live set-up first";
    EXPECT_EQ(requests[1].rateCode, 4);
    EXPECT_EQ(requests[1].sensors[1], 1);
}

TEST_F(LoggerOperations, ASetupThatReachesTheBuiltInLoggerIsKeptInTheSettingsFile) {
    doc().m_setup.sensorNumbers = {2, 1};
    doc().m_setup.rateCode = 7;
    doc().SaveSetupToSettings();
    // A second settings object reads the file from disk, so the check covers what was written and
    // not the values still held in memory.
    CAppSettings reread(rig.settings.m_settingsPath);
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.m_savedSetup.rateCode, 7);
    EXPECT_EQ(reread.m_savedSetup.sensorNumbers[1], 1);
}

TEST_F(LoggerOperations, ASetupAtARateOtherThanManualEndsTheManualXAxis) {
    doc().m_bManualXAxis = 1;
    doc().m_setup.rateCode = 4;
    doc().StartLoggerOperation(kOperationSendSetup);
    Answer();
    Tick();
    // Here the request itself has to be processed; queueing the set-up is not the point at which
    // the flag is checked.
    link().ProcessRequestQueue();
    EXPECT_EQ(doc().m_bManualXAxis, 0);
}

// The order matters: the live values are asked for behind the Setup request, so the logger handles
// the new set-up first.
TEST_F(LoggerOperations, APendingSetZeroAsksForLiveValuesAfterTheSetup) {
    link().RequestSetZero(0);
    doc().StartLoggerOperation(kOperationSendSetup);
    Answer();
    Tick();
    EXPECT_EQ(Queued(), (std::vector<RequestCode>{RequestCode::Setup, RequestCode::GetLiveValues}));
}

// Ticks 1, 8 and 15 are seven apart, with the first poll made without any wait.
TEST_F(LoggerOperations, LiveValuesArePolledAtOnceAndThenEverySeventhTickInMetersModeOnly) {
    view->m_viewMode = kViewMeters;
    std::vector<int> asked;
    for (int tick = 1; tick <= 15; ++tick) {
        // Cleared before each tick, so that the poll is seen as it runs when no answer has come
        // in.
        doc().m_bStatusAnswered = 0;
        RunLiveValuesTimer(doc());
        if (CountOf(Written(), 0xF0) > 0) {
            asked.push_back(tick);
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{1, 8, 15}));

    // The counter goes back to 0 so that the wait between polls cannot be what keeps the next
    // three ticks quiet.
    doc().m_livePollTicks = 0;
    doc().m_bRunning = 1;
    RunLiveValuesTimer(doc());
    doc().m_bRunning = 0;
    doc().m_bRunRequested = 1;
    RunLiveValuesTimer(doc());
    doc().m_bRunRequested = 0;
    view->m_viewMode = kViewGraph;
    RunLiveValuesTimer(doc());
    // Written() was last called at tick 15, so this one count covers all three ticks above.
    EXPECT_EQ(CountOf(Written(), 0xF0), 0) << "none during a run, a start, or outside the meters";
}

// The stored choice holds the method in its tens and the measurement in its units: 11 opens the
// wizard with 1 and 1, and the answer 1 and 2 is stored as 12. The width shown, 30, comes from the
// third of the logger's timing parameters. On the way back each value has to fit a byte, so a
// width of 300 is held at 255 and a distance of 49.6 is rounded to 50.
TEST(LoggerOperationsTiming, TheTimingWizardQueuesItsParametersInOneByteEachAndTheTimingRun) {
    FinishingSensorDialogs dialogs;
    DocumentRig rig;
    rig.sensorDialogs = &dialogs;
    rig.UseFakePort();
    CQuarlintDoc& doc = rig.Reset();
    // The link is marked as connected by hand, without a detection. The wizard then fills the
    // queue directly, with no status answer or pending tick in between.
    rig.port->open = true;
    doc.m_session.Search().MarkConnected();
    doc.m_session.Decoder().Status().m_timingParams = {0, 1, 30, 10};
    rig.settings.m_timerWizardChoice = 11;
    dialogs.answer.method = 1;
    dialogs.answer.measurement = 2;
    dialogs.answer.width = 300.0; // beyond a byte
    dialogs.answer.distance = 49.6;
    doc.ShowTimingWizard();
    EXPECT_EQ(dialogs.shownWith.method, 1);
    EXPECT_EQ(dialogs.shownWith.measurement, 1);
    EXPECT_EQ(dialogs.shownWith.width, 30.0);
    EXPECT_EQ(rig.settings.m_timerWizardChoice, 12);
    const auto& requests = doc.m_session.GetRequestQueue().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, RequestCode::SetTimingParameters);
    // The parameters must stand in the queue before the timing run that uses them.
    EXPECT_EQ(requests[0].timingParams, (std::array<std::uint8_t, 4>{1, 1, 255, 50}));
    EXPECT_EQ(requests[1].code, RequestCode::TimingRun);
}

// Exit during a run takes two stages. The document first queues a Stop and keeps the window open;
// the close is posted when the logger's reply ends the run.
TEST_F(LoggerOperations, ExitDuringARunStopsTheLoggerAndClosesWhenItConfirmsTheEnd) {
    doc().m_bRunning = 1;
    doc().Globals().closeAllowed = false;
    doc().OnExit();
    EXPECT_EQ(Queued(), std::vector<RequestCode>{RequestCode::Stop});
    // Time passes without a reply, which shows that the close does not depend on a delay.
    rig.RunFor(200);
    EXPECT_EQ(rig.frame.ClosesPosted(), 0) << "nothing closes before the logger confirms";
    // The stop goes out, and the logger echoes it.
    link().ProcessRequestQueue();
    rig.port->Receive(BuildExternalReply(0x12, BuildLongStatusBody({}, 0x44, 0)));
    // Reading the reply ends the run, and the end of the run posts exactly one close.
    link().PollPort();
    EXPECT_EQ(doc().m_bRunning, 0);
    EXPECT_EQ(rig.frame.ClosesPosted(), 1);
}

// The wish to exit is still recorded in the globals although no Stop is queued, so it is not lost
// while the progress window is open.
TEST_F(LoggerOperations, ExitDuringARunWithTheProgressWindowOpenQueuesNothing) {
    doc().m_bRunning = 1;
    doc().Globals().closeAllowed = false;
    doc().m_bProgressOpen = 1;
    doc().ExitSequence();
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(doc().Globals().exitRequested);
}

TEST_F(LoggerOperations, ResetLoggerEndsARunAndPowerCyclesTheLogger) {
    doc().m_bRunning = 1;
    doc().OnResetLogger();
    EXPECT_EQ(doc().m_bRunning, 0);
    EXPECT_EQ(rig.frame.GetStatusText(0), "Reset...");
    // The command itself ends the run and sets the status text; the power cycle is started by this
    // timer's work.
    RunResetAndSearchTimer(link());
    EXPECT_TRUE(link().IsPowerCycling());
    // Timers 6 and 7 wait while the power cycle runs.
    doc().m_bOperationPending = 1;
    const std::int16_t ticks = doc().m_operationTicks;
    RunPendingOperationTimer(doc());
    // An unchanged count shows that the tick returned before counting, so time spent in a power
    // cycle does not use up the operation's 20 ticks.
    EXPECT_EQ(doc().m_operationTicks, ticks);
}

} // namespace
