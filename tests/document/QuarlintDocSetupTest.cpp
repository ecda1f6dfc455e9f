// The document's side of the Setup sheet: showing it from the logger's status, taking its set-up on
// OK, refusing what the logger's set-up frame cannot carry, and the operations that send it.
#include "document/QuarlintDoc.h"

#include "document/DocumentSetupHost.h"
#include "format/NumberFormat.h"
#include "format/Units.h"
#include "sensors/TriggerDialogBase.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr std::uint8_t kTemperature = 15;
constexpr std::uint8_t kDistance = 25;

// Keeps the order of the queue, oldest request first, because the tests check the sequence as well
// as the content.
std::vector<RequestCode> QueuedCodes(const CQuarlintDoc& doc) {
    std::vector<RequestCode> codes;
    for (const LoggerRequest& r : doc.m_session.GetRequestQueue().Requests()) {
        codes.push_back(r.code);
    }
    return codes;
}

// No logger answers here, so the constructor writes the status straight into the decoder, where
// the document reads it. Inputs are counted from 0 in m_triggerSource, so 2 means input 3.
// m_inputsUsed is 3 although only two sensors are present, because it spans the empty input
// between them.
class DocumentSetup : public testing::Test {
protected:
    DocumentSetup() : doc(rig.Reset()) {
        // A logger that reported a temperature sensor on input 1 and a distance sensor on input 3,
        // one sample a second, 500 samples, rising above step 20 of input 3.
        StatusInfo& status = doc.m_session.Decoder().Status();
        status.m_inputSensors = {kTemperature, 0, kDistance, 0, 0, 0, 0, 0};
        status.m_inputsUsed = 3;
        status.m_rateCode = 4;
        status.m_samples = 500;
        status.m_triggerType = 1;
        status.m_triggerLevel = 20;
        status.m_triggerSource = 2;
    }
    // Valid from the reset on, also while the sheet has no window, because the document keeps the
    // sheet object and only shows or closes it.
    SetupDialogBase& Sheet() { return *doc.m_pSetupSheet; }

    DocumentRig rig;
    CQuarlintDoc& doc;
    FakePrompts prompts;
};

TEST_F(DocumentSetup, TheSheetIsShownFromTheLoggersStatusWithTheCommandsOff) {
    doc.ShowSetupSheet();
    SetupDialogBase& sheet = Sheet();
    EXPECT_TRUE(sheet.IsShown());
    EXPECT_TRUE(doc.IsSetupSheetVisible());
    EXPECT_EQ(doc.m_bSetupShown, 1);
    EXPECT_EQ(doc.m_bCommandsEnabled, 0);
    EXPECT_FALSE(rig.frame.IsMenuBarEnabled());
    EXPECT_EQ(sheet.m_ready, 1);

    EXPECT_EQ(sheet.m_inputSensors, (std::array<std::uint8_t, 8>{kTemperature, 0, kDistance, 0, 0, 0, 0, 0}));
    // Counts the sensors, not the span: inputs 1 and 3 are occupied, so 2 here against 3 in the
    // status.
    EXPECT_EQ(sheet.m_activeInputs, 2);
    EXPECT_EQ(sheet.m_rateCode, 4);
    // The list row is not the rate code: code 4 sits in row 6, and below row 7 gives code 5 and
    // row 5 gives code 3.
    EXPECT_EQ(sheet.m_rateCombo.selected, 6);
    EXPECT_EQ(sheet.m_samples, 500);
    // 500 samples at one a second last 500 seconds, which is 8 minutes and 20 seconds.
    EXPECT_EQ(sheet.m_durationText, "You will record 08:20 MM:SS ");
    EXPECT_EQ(sheet.m_triggerType, 1);
    EXPECT_EQ(sheet.m_triggerSource, 2);

    // The sheet now differs from the status. Were it filled again by the second call, the rate
    // code would fall back to 4.
    sheet.OnRateChosen(7);
    doc.ShowSetupSheet();
    EXPECT_EQ(sheet.m_rateCode, 5) << "a second Setup while it is shown does nothing";
}

TEST_F(DocumentSetup, OKStoresTheSetUpSendsItAsAnOperationAndGivesTheCommandsBack) {
    doc.ShowSetupSheet();
    SetupDialogBase& sheet = Sheet();
    sheet.OnRateChosen(5); // every 10 seconds
    sheet.ActivatePage(SetupDialogBase::kPageSamples);
    sheet.OnSamplesChosen(3); // 100 samples
    sheet.OnClearMemoryClicked(true);
    ASSERT_TRUE(sheet.OnOK());

    ExperimentSetup expected;
    // The set-up covers all eight inputs whatever the status had in use; empty ones carry sensor
    // number 0.
    expected.inputCount = 8;
    expected.sensorNumbers = {kTemperature, 0, kDistance, 0, 0, 0, 0, 0};
    expected.rateCode = 3;
    expected.samplesIndex = 3;
    expected.triggerType = 1;
    expected.triggerLevel = 20;
    expected.triggerSource = 2;
    EXPECT_EQ(doc.m_setup, expected);
    EXPECT_EQ(doc.m_bClearMemory, 1);
    EXPECT_EQ(doc.m_bSetupShown, 0);
    EXPECT_EQ(doc.m_bCommandsEnabled, 1);
    EXPECT_TRUE(rig.frame.IsMenuBarEnabled());
    EXPECT_FALSE(sheet.HasWindow());
    EXPECT_TRUE(prompts.shown.empty());

    // The external logger is told the auto-detection first; the set-up waits for the status answer.
    EXPECT_EQ(QueuedCodes(doc), std::vector<RequestCode>{RequestCode::SetAutoDetect});
    EXPECT_EQ(doc.m_bOperationPending, 1);
    EXPECT_EQ(doc.m_pendingOperation, 2);

    // The answer and the tick together release the waiting operation. Clearing the memory is
    // queued before the set-up, and the auto-detect request is still listed because nothing in
    // this test takes requests off the queue.
    doc.OnLoggerStatus(1);
    doc.OnLoggerTick();
    EXPECT_EQ(doc.m_bOperationPending, 0);
    EXPECT_EQ(QueuedCodes(doc),
              (std::vector<RequestCode>{RequestCode::SetAutoDetect, RequestCode::ClearMemory, RequestCode::Setup}));
    EXPECT_EQ(doc.m_session.GetRequestQueue().Requests().back(), MakeSetupRequest(expected, LoggerKind::External));
}

TEST_F(DocumentSetup, AContinuousChoiceIsSentAsRecordingUntilStopped) {
    doc.m_session.Decoder().Status().m_inputSensors = {kTemperature, 0, 0, 0, 0, 0, 0, 0};
    doc.m_session.Decoder().Status().m_inputsUsed = 1;
    doc.ShowSetupSheet();
    SetupDialogBase& sheet = Sheet();
    // The choice below is made by row number, so the caption is checked first to be sure that row
    // 13 is the continuous one.
    ASSERT_EQ(sheet.m_samplesCombo.items[13], "Continuous");
    sheet.OnSamplesChosen(13);
    ASSERT_TRUE(sheet.OnOK());
    // Row and stored index part ways here: row 13 is stored as 16, whereas the row for 100 samples
    // is stored under its own number 3. The request then carries 89 in place of a real sample
    // count.
    EXPECT_EQ(doc.m_setup.samplesIndex, 16);
    EXPECT_EQ(MakeSetupRequest(doc.m_setup, LoggerKind::External).sampleCount, 89);
}

TEST_F(DocumentSetup, AControlLevelWithoutAnyLevelIsSentAsNoTrigger) {
    doc.ShowSetupSheet();
    Sheet().m_triggerType = 4;
    ASSERT_TRUE(Sheet().OnOK());
    EXPECT_EQ(doc.m_setup.triggerType, 0);

    doc.ShowSetupSheet();
    Sheet().m_triggerType = 4;
    // A level of -1 means that the input has none, so only the first and third inputs count.
    doc.m_controlLevels = {30, -1, 12, -1};
    ASSERT_TRUE(Sheet().OnOK());
    EXPECT_EQ(doc.m_setup.triggerType, 4);
    // The first OK was never followed by a status and a tick, so its set-up does not appear in the
    // queue; only the later one is sent.
    doc.OnLoggerStatus(1);
    doc.OnLoggerTick();
    std::vector<std::int32_t> levels;
    for (const LoggerRequest& r : doc.m_session.GetRequestQueue().Requests()) {
        if (r.code == RequestCode::Setup) {
            levels.push_back(r.triggerLevel);
        }
    }
    EXPECT_EQ(levels, (std::vector<std::int32_t>{30, 12})) << "one set-up per input with a control level";
}

TEST_F(DocumentSetup, ASetUpTheLoggersFrameCannotCarryIsRefusedBeforeAnythingIsSent) {
    doc.m_session.Decoder().Status().m_inputSensors = {kTemperature, 0, 0, 0, 0, 0, 0, kDistance};
    doc.m_session.Decoder().Status().m_inputsUsed = 8;
    doc.ShowSetupSheet();
    SetupDialogBase& sheet = Sheet();
    sheet.m_triggerType = 1;
    sheet.m_triggerSource = 7; // input 8: the external logger triggers on inputs 1 to 6
    // Kept to show that a refused OK leaves the document's set-up untouched, with the sheet still
    // open for another try.
    const ExperimentSetup before = doc.m_setup;

    EXPECT_FALSE(sheet.OnOK());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].kind, "warning");
    EXPECT_EQ(prompts.shown[0].caption, "Quarlint");
    EXPECT_EQ(prompts.shown[0].text,
              "The logger cannot start recording on input 8.\nPlease choose the sensor of one of the inputs 1 to 6 "
              "in Triggering.");
    EXPECT_EQ(doc.m_setup, before);
    EXPECT_TRUE(sheet.IsShown());
    EXPECT_EQ(doc.m_bSetupShown, 1);
    EXPECT_EQ(doc.m_bOperationPending, 0);
    EXPECT_TRUE(doc.m_session.GetRequestQueue().Requests().empty());

    sheet.m_rateCode = 100; // a timing mode the logger reported
    // Back to input 1, which the logger can trigger on, so that the rate is the only thing left to
    // refuse.
    sheet.m_triggerSource = 0;
    EXPECT_FALSE(sheet.OnOK());
    EXPECT_EQ(prompts.shown.back().text, "The logger cannot record at this rate.\nPlease choose a rate.");
}

TEST_F(DocumentSetup, ClosingTheSheetGivesTheCommandsBackAndSendsNothing) {
    doc.ShowSetupSheet();
    Sheet().OnClose();
    EXPECT_EQ(doc.m_bSetupShown, 0);
    EXPECT_EQ(doc.m_bCommandsEnabled, 1);
    EXPECT_TRUE(rig.frame.IsMenuBarEnabled());
    EXPECT_FALSE(doc.IsSetupSheetVisible());
    // Closing differs from OK in just this: the commands come back in both cases, but no set-up is
    // stored as an operation or queued.
    EXPECT_TRUE(doc.m_session.GetRequestQueue().Requests().empty());
    EXPECT_EQ(doc.m_bOperationPending, 0);

    doc.ShowSetupSheet();
    EXPECT_TRUE(doc.IsSetupSheetVisible()) << "a cancelled sheet can be shown again";
}

TEST_F(DocumentSetup, TheSetupCommandShowsTheSheetOnceTheLoggersStatusHasCome) {
    doc.OnSetup();
    EXPECT_EQ(doc.m_bOperationPending, 1);
    EXPECT_TRUE(doc.m_session.IsDetecting()) << "no logger yet: the search starts";
    // A tick without a status leaves the operation waiting, so no window may appear yet.
    doc.OnLoggerTick();
    EXPECT_FALSE(Sheet().HasWindow());
    doc.OnLoggerStatus(1);
    doc.OnLoggerTick();
    EXPECT_TRUE(doc.IsSetupSheetVisible());
}

TEST_F(DocumentSetup, AnOperationWithoutAnAnswerIsDroppedAfterTwentyTicks) {
    doc.OnSetup();
    // The operation survives ticks 1 to 20 and is dropped on the 21st, so the loop checks the last
    // tick that must still keep it.
    for (int tick = 1; tick <= 20; ++tick) {
        doc.OnLoggerTick();
        EXPECT_EQ(doc.m_bOperationPending, 1) << tick;
    }
    doc.OnLoggerTick();
    EXPECT_EQ(doc.m_bOperationPending, 0);
    doc.OnLoggerStatus(1);
    EXPECT_FALSE(Sheet().HasWindow());
}

TEST_F(DocumentSetup, TheTriggerLevelsAreTheLinksReadingsOfTheSourceSensor) {
    CDocumentSetupHost host(doc);
    CTriggerDialogBase dialog(host, {kTemperature, 0, kDistance});
    // The settings go in before OnInitDialog, which fills the level list for the chosen source;
    // source 2 is the distance sensor in the list given above.
    dialog.SetTriggerSettings(1, 0, 2);
    dialog.OnInitDialog();
    ASSERT_EQ(dialog.m_levelSteps.front(), 20);
    // The readings are shown in the sensor's own unit prefix, so the expected text needs the same
    // factor as the dialog's.
    const float prefix = UnitFactor(0, doc.m_session.GetSensorTypes().GetQuantity(kDistance, 0).unitPrefix);
    for (std::size_t i = 0; i < dialog.m_levelSteps.size(); ++i) {
        const int step = dialog.m_levelSteps[i];
        // A trigger step is converted as 16 times its number, so the first step, 20, is the
        // reading for 320. The expected text comes from the document's own session, which ties the
        // dialog to the same conversion instead of to fixed figures.
        EXPECT_EQ(dialog.m_levelCombo.items[i],
                  FormatFixed(doc.m_session.ConvertSensorValue(kDistance, 16.0 * step) * prefix, 4))
            << step;
    }
}

} // namespace
