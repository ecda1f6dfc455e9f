/*
 * Follows a document through its life on a simulated clock: power-up, reset, resume after a power
 * pause, and teardown. OnNewDocument switches the logger's lines and returns at once; the tree and
 * the settings only come when the timed steps have run, which the rig drives by moving its clock.
 * Make gives a document that has not started, while Reset gives one that is ready. Teardown can be
 * begun with Close, which also works in timed steps, or left to the destructor.
 */
#include "document/QuarlintDoc.h"

#include "platform/HandheldModelQuery.h"
#include "settings/AppSettings.h"
#include "support/CaseName.h"
#include "support/DocumentRig.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// One logger model with the line changes it needs. Every change carries the clock time at which it
// must happen, so both a wrong order and a wrong pause fail the comparison.
struct PowerUpCase {
    const char* name;
    std::optional<std::string> model; // QUARLINT_HANDHELD_MODEL
    Lines changes;                    // "line=value@ms"
    std::uint64_t readyAtMs;
};

class DocumentPowerUp : public ::testing::TestWithParam<PowerUpCase> {};

TEST_P(DocumentPowerUp, SwitchesTheLinesInOrderWithTheirPausesAndWaitsForTheLoggerBeforeTheData) {
    // The link still detects the model itself; the document takes the flags main would hand it.
    const ScopedEnv model("QUARLINT_HANDHELD_MODEL", GetParam().model);
    DocumentRig rig;
    rig.model = QueryHandheldModelFlags();
    CQuarlintDoc& doc = rig.Make();
    // Stays empty until the ready callback runs, so a callback that never came would fail the
    // comparison below as well as one at the wrong time.
    std::optional<std::uint64_t> readyAt;
    doc.OnNewDocument([&] { readyAt = rig.clock.NowMs(); });
    EXPECT_TRUE(rig.frame.IsWaitCursorShown());

    // Stops one 10 ms step before the expected moment, which proves that the document does not get
    // ready early and builds no data tree while the logger is still starting.
    rig.RunFor(GetParam().readyAtMs - 10);
    EXPECT_FALSE(doc.IsReady());
    EXPECT_EQ(doc.m_pDataRoot, nullptr);

    rig.RunFor(10);
    EXPECT_EQ(rig.gpo.changes, GetParam().changes);
    EXPECT_EQ(readyAt, GetParam().readyAtMs);
    EXPECT_TRUE(doc.IsReady());
    EXPECT_NE(doc.m_pDataRoot, nullptr);
    EXPECT_FALSE(rig.frame.IsWaitCursorShown());
}

// The built-in logger needs two pauses of 100 ms between its line changes before the common wait
// of 3000 ms, so it is ready at 100 + 100 + 3000 = 3200 ms. The external one has a single change
// at 0 and is ready at 3000 ms.
INSTANTIATE_TEST_SUITE_P(Loggers, DocumentPowerUp,
                         ::testing::Values(PowerUpCase{"ExternalLogger", std::nullopt, {"1=1@0"}, 3000},
                                           PowerUpCase{"BuiltInLogger",
                                                       "1",
                                                       {"1=0@0", "8=1@0", "9=0@0", "1=1@100", "8=0@200"},
                                                       3200}),
                         CaseName());

TEST(DocumentPowerUpWake, AsksTheEventLoopForEachPause) {
    const ScopedEnv model("QUARLINT_HANDHELD_MODEL", "1");
    DocumentRig rig;
    rig.model = QueryHandheldModelFlags();
    std::vector<std::uint64_t> wakes;
    DocumentServices services = rig.Services();
    services.wake = [&](std::uint64_t ms) { wakes.push_back(ms); };
    CQuarlintDoc doc(std::move(services));
    doc.OnNewDocument();
    // 400 steps of 10 ms make 4000 ms, well past the 3200 ms this model needs, so a surplus wake
    // request would be caught too.
    for (int i = 0; i < 400; ++i) {
        rig.clock.Advance(10);
        doc.PollTimedSteps();
    }
    // The requests are delays counted from the moment of asking, not clock times; otherwise the
    // list would read 100, 200, 3200.
    EXPECT_EQ(wakes, (std::vector<std::uint64_t>{100, 100, 3000}));
}

// The state of the bridge service and what the document must do about it: atStart holds the
// messages sent while starting, atEnd those added by destroying the document, and powerOn the
// first line change with its time.
struct BridgeCase {
    const char* name;
    bool active;
    bool writeSucceeds;
    std::vector<std::uint32_t> atStart;
    std::vector<std::uint32_t> atEnd;
    const char* powerOn;
};

class DocumentBridge : public ::testing::TestWithParam<BridgeCase> {};

TEST_P(DocumentBridge, TakesTheLineFromAnActiveServiceAndGivesItBackAtTheEnd) {
    DocumentRig rig;
    rig.bridge.active = GetParam().active;
    rig.bridge.writeSucceeds = GetParam().writeSucceeds;
    rig.Reset();
    EXPECT_EQ(rig.bridge.messages, GetParam().atStart);
    EXPECT_EQ(rig.doc->m_session.BridgeWasActive(), GetParam().active);
    EXPECT_EQ(rig.gpo.changes.front(), GetParam().powerOn);

    // Destroying the document without Close must still hand the line back. The messages are
    // compared as one list, so the take-over has to come first.
    rig.doc.reset();
    std::vector<std::uint32_t> all = GetParam().atStart;
    all.insert(all.end(), GetParam().atEnd.begin(), GetParam().atEnd.end());
    EXPECT_EQ(rig.bridge.messages, all);
}

// The half second is spent only when the service took the message: power comes on at 500 ms in
// that case and at 0 in the others. A failed take-over message is still followed by a give-back at
// the end.
INSTANTIATE_TEST_SUITE_P(
    Services, DocumentBridge,
    ::testing::Values(BridgeCase{"Inactive", false, true, {}, {}, "1=1@0"},
                      // the service gets its half second after a message it took
                      BridgeCase{"Active", true, true, {kBridgeTakeOver}, {kBridgeGiveBack}, "1=1@500"},
                      BridgeCase{
                          "ActiveButQueueFails", true, false, {kBridgeTakeOver}, {kBridgeGiveBack}, "1=1@0"}),
    CaseName());

TEST(DocumentServicesLeftOut, EachDocumentMakesItsOwnFrameAndSettingsInsteadOfSharingThem) {
    // Declared before the documents so that the directory outlives them; their settings path lies
    // inside it, and teardown writes the settings.
    const TempDir home;
    const ScopedEnv homeEnv("QUARLINT_HOME", home.Path().string());
    CQuarlintDoc first;
    CQuarlintDoc second;
    first.SetStatusText("Logger ready.");
    first.Settings().m_temperatureUnit = 2;
    EXPECT_EQ(first.Frame().GetStatusText(0), "Logger ready.");
    EXPECT_EQ(second.Frame().GetStatusText(0), "");
    EXPECT_EQ(second.Settings().m_temperatureUnit, 0);
    EXPECT_EQ(first.Settings().m_settingsPath, home.File("QuarlintSettings"));
}

TEST(DocumentReset, LeavesEightEmptyChannelSetsAFreshTreeAndAHiddenSetupSheet) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Make();
    // These leftovers of an earlier session are set before the start, so the checks at the end
    // show that the reset clears them rather than that they began that way.
    doc.m_bDataChanged = 1;
    doc.m_fileName = "old.wqd";
    doc.m_bPreview = 1;
    doc.Globals().closeAllowed = false;
    doc.OnNewDocument();
    rig.RunFor(3000);

    for (int i = 0; i < CQuarlintDoc::kInputs; ++i) {
        const CDataSet* channel = doc.m_channelSets[i].get();
        ASSERT_NE(channel, nullptr);
        EXPECT_TRUE(channel->HasYArray());
        EXPECT_EQ(channel->GetYCount(), 0);
        EXPECT_EQ(doc.m_channelPlots[i].m_pOwner, channel);
        // The line settings start afresh after the reset, without a data set.
        EXPECT_EQ(doc.m_channelLines[i].m_pDataSet, nullptr);
        EXPECT_EQ(doc.m_channelLines[i].m_selectedMark, i == 0 ? 1 : 0);
    }
    ASSERT_NE(doc.m_pDataRoot, nullptr);
    EXPECT_EQ(doc.m_pDataRoot->GetChildCount(), 0);
    ASSERT_NE(doc.m_pDerivedFolder, nullptr);
    // The derived folder exists from the start but hangs in no tree yet, which is why the root can
    // have no children while this pointer is set.
    EXPECT_EQ(doc.m_pDerivedFolder->GetParent(), nullptr);
    EXPECT_EQ(doc.m_pGraphsFolder, nullptr);
    EXPECT_EQ(doc.m_pEditedFolder, nullptr);
    EXPECT_EQ(doc.m_pManualFitFolder, nullptr);
    ASSERT_NE(doc.m_pSetupSheet, nullptr);
    EXPECT_EQ(doc.m_pSetupSheet->Caption(), "Setup");
    EXPECT_EQ(doc.m_pSetupSheet->StartPage(), 0);
    EXPECT_FALSE(doc.m_pSetupSheet->HasWindow());
    EXPECT_EQ(doc.m_pSetupSheet->m_pDocument, &doc);

    EXPECT_EQ(doc.m_xLine.m_caption, "Time");
    EXPECT_EQ(doc.m_xLine.m_xPlotIndex, -1);
    EXPECT_EQ(doc.m_pCurrentRun, nullptr);
    EXPECT_EQ(doc.m_fileName, "");
    EXPECT_EQ(doc.m_bDataChanged, 0);
    EXPECT_EQ(doc.m_bPreview, 0);
    EXPECT_EQ(doc.m_bCommandsEnabled, 1);
    EXPECT_TRUE(doc.Globals().closeAllowed);
}

TEST(DocumentReset, ReadsTheSettingsFileAndGivesTheInputsItsColours) {
    DocumentRig rig;
    // A separate settings object writes the file, so the colour can reach the document only by
    // being read from disk during the reset.
    CAppSettings stored(rig.settings.m_settingsPath);
    stored.m_inputDisplays[3].colour = 0x123456;
    stored.m_inputDisplays[3].markers = 1;
    ASSERT_TRUE(stored.SaveSettings());

    const CQuarlintDoc& doc = rig.Reset();
    EXPECT_EQ(doc.m_channelLines[3].m_colour, 0x123456u);
    EXPECT_EQ(doc.m_channelLines[3].m_markers, 1);
    // Input 2 was left alone in the stored file and therefore keeps the colour of its place in
    // m_colors.
    EXPECT_EQ(doc.m_channelLines[2].m_colour, rig.settings.m_colors[2]);
}

TEST(DocumentTeardown, SavesTheSettingsSwitchesThePowerOffPausesThenDeletesAndEndsTheLink) {
    DocumentRig rig;
    rig.bridge.active = true;
    rig.Reset();
    // Drops the take-over message from the start, so that the final check sees teardown messages
    // only.
    rig.bridge.messages.clear();
    const std::string settingsFile = rig.settings.m_settingsPath;
    // With the file gone, its presence at the moment the line is switched shows that Close saved
    // the settings before cutting the power.
    std::filesystem::remove(settingsFile);

    rig.gpo.onControl = [&](std::uint32_t, std::uint32_t) {
        rig.log.push_back(std::filesystem::exists(settingsFile) ? "power off, settings written"
                                                                : "power off");
    };
    rig.power.onStop = [&] { rig.log.push_back("power notifications stopped"); };
    bool closed = false;
    rig.doc->Close([&] {
        closed = true;
        rig.log.push_back("closed");
    });
    // Close returns before it is done: 100 ms must pass after the power is switched off, so the
    // callback is still due at 90 ms and has run at 100 ms.
    rig.RunFor(90);
    EXPECT_FALSE(closed);
    rig.RunFor(10);
    EXPECT_TRUE(closed);
    EXPECT_EQ(rig.gpo.changes.back(), "1=0@10000");

    // Destruction after a finished Close does only what is left. The log holds a single power-off
    // entry, so the line is not switched a second time.
    rig.doc.reset();
    EXPECT_EQ(rig.log, (Lines{"power off, settings written", "closed", "setup sheet deleted",
                              "power notifications stopped"}));
    EXPECT_EQ(rig.bridge.messages, (std::vector<std::uint32_t>{kBridgeGiveBack}));
}

TEST(DocumentTeardown, WritesTheSettingsEvenWhenNothingChangedButNotBeforeTheyWereRead) {
    DocumentRig rig;
    CAppSettings stored(rig.settings.m_settingsPath);
    stored.m_temperatureUnit = 2;
    ASSERT_TRUE(stored.SaveSettings());

    // Ended during the power-up wait: the file is still the user's.
    rig.Make().OnNewDocument();
    // At 1000 ms of the 3000 ms wait the settings have not been read. Saving now would replace the
    // stored unit 2 with the default 0.
    rig.RunFor(1000);
    rig.doc.reset();
    CAppSettings reread(rig.settings.m_settingsPath);
    ASSERT_TRUE(reread.LoadSettings());
    EXPECT_EQ(reread.m_temperatureUnit, 2);

    std::filesystem::remove(rig.settings.m_settingsPath);
    rig.Reset();
    rig.doc.reset();
    EXPECT_TRUE(std::filesystem::exists(rig.settings.m_settingsPath));
}

TEST(DocumentTeardown, MayBeginFromTheReadyNotice) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Make();
    bool closed = false;
    // Close is called from inside the document's own ready callback, so the document must be in a
    // fit state to begin teardown before that callback returns.
    doc.OnNewDocument([&] { doc.Close([&] { closed = true; }); });
    // Ready at 3000 ms plus the 100 ms pause after switching off gives 3100 ms.
    rig.RunFor(3100);
    EXPECT_TRUE(closed);
    EXPECT_EQ(rig.gpo.changes, (Lines{"1=1@0", "1=0@3000"}));
}

TEST(DocumentPowerResume, TakesTheSavedSetupOfTheSettingsFileAgain) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Reset();
    CAppSettings stored(rig.settings.m_settingsPath);
    stored.m_savedSetup.rateCode = 5;
    stored.m_savedSetup.sensorNumbers[0] = 14;
    ASSERT_TRUE(stored.SaveSettings());

    rig.power.Resume();
    EXPECT_EQ(doc.m_setup.rateCode, 5);
    EXPECT_EQ(doc.m_setup.sensorNumbers[0], 14);

    // A settings file cut short can't be read; the settings in memory stay, and their saved set-up
    // is still the one to send.
    std::filesystem::resize_file(rig.settings.m_settingsPath, 40);
    // Changed in memory only. The 7 shows that the memory copy was used, and the 14 below shows
    // that the failed read did not wipe what was loaded before.
    rig.settings.m_savedSetup.rateCode = 7;
    rig.power.Resume();
    EXPECT_EQ(doc.m_setup.rateCode, 7);
    EXPECT_EQ(doc.m_setup.sensorNumbers[0], 14);
}

TEST(DocumentPowerResume, SendsTheSavedSetupAgainUnlessItHoldsValuesNoLoggerTakes) {
    DocumentRig rig;
    CQuarlintDoc& doc = rig.Reset();
    rig.settings.m_savedSetup.inputCount = 8;
    rig.settings.m_savedSetup.sensorNumbers = {2};
    rig.settings.m_savedSetup.rateCode = 4;
    // Resume reads the file again, so a value set only in memory would be overwritten before it
    // could be sent.
    ASSERT_TRUE(rig.settings.SaveSettings());
    rig.power.Resume();
    EXPECT_NE(doc.m_bOperationPending, 0);
    EXPECT_EQ(doc.m_pendingOperation, 2);

    // Cleared by hand, since otherwise the operation left from the first resume would hide whether
    // the second one starts another.
    doc.m_bOperationPending = 0;
    rig.settings.m_savedSetup.sensorNumbers[3] = 99;
    ASSERT_TRUE(rig.settings.SaveSettings());
    rig.power.Resume();
    EXPECT_EQ(doc.m_bOperationPending, 0) << "sensor 99 is no sensor type";
}

} // namespace
