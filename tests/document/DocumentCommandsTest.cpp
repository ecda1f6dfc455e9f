/*
 * Drives the document's commands for sensors, preferences and clearing, and the context it hands
 * to the command rules. The fixture puts a scripted object in place of the sensor dialogs, and
 * FakePrompts answers the message boxes. A test sets the answers first, calls the command, then
 * reads what the dialogs and prompts recorded and what changed in the document.
 */
#include "document/QuarlintViewBase.h"
#include "sensors/SensorsDefinitionFile.h"
#include "support/DocumentRig.h"
#include "support/FakePrompts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(CalibratableSensors, OnlySensorsWithACalibrationAreCalibratedAndTheCounterOnlyForVolume) {
    // The counter kind passed is 2, the one value that makes sensor 33 calibratable below, to show
    // that it does not open the way for these sensors.
    for (const int never : {15, 18, 19, 20, 22, 25, 29, 32, 36}) {
        EXPECT_FALSE(CQuarlintDoc::IsCalibratableSensor(never, 2)) << never;
    }
    // Here the counter kind is 0, under which sensor 33 is refused: ordinary sensors do not depend
    // on it.
    for (const int sensor : {1, 2, 14, 23, 48, 51}) {
        EXPECT_TRUE(CQuarlintDoc::IsCalibratableSensor(sensor, 0)) << sensor;
    }
    const struct {
        std::int16_t counter;
        bool calibrated;
    } counters[] = {{0, false}, {1, false}, {2, true}, {3, false}};
    for (const auto& each : counters) {
        EXPECT_EQ(CQuarlintDoc::IsCalibratableSensor(33, each.counter), each.calibrated) << each.counter;
    }
}

// The sensor chooser answers with a scripted sensor (none: Cancel); the calibration and the user
// sensors dialogs record their calls and answer OK.
class ScriptedSensorDialogs final : public CSensorDialogs {
public:
    bool ChooseSensor(CQuarlintDoc& /*doc*/, int& sensor) override {
        // Leaves the caller's sensor untouched on Cancel, so the caller has to go by the returned
        // flag.
        if (!chosen) {
            return false;
        }
        sensor = *chosen;
        return true;
    }
    bool Calibrate(CQuarlintDoc& /*doc*/, int sensor, int /*distanceMode*/, CSensorCalibrationFile& /*file*/) override {
        calibrated.push_back(sensor);
        return true;
    }
    // The comma operator counts the call before giving the answer, so a cancelled dialog is
    // counted too.
    bool DefineSensors(CSensorsDefinitionFile& /*userSensors*/) override { return ++definitions, defineAnswer; }
    void ShowDissolvedOxygenTable() override { ++oxygenTables; }

    std::optional<int> chosen;
    std::vector<int> calibrated;
    int definitions = 0;
    bool defineAnswer = true;
    int oxygenTables = 0;
};

class DocumentCommands : public testing::Test {
protected:
    DocumentCommands() {
        // Set before Reset(), so that the document is made with the scripted dialogs already in
        // the rig.
        rig.sensorDialogs = &dialogs;
        rig.Reset();
    }
    CQuarlintDoc& doc() { return *rig.doc; }

    FakePrompts prompts;
    // Declared before the rig and so destroyed after it, because the rig holds a pointer to this
    // object.
    ScriptedSensorDialogs dialogs;
    DocumentRig rig;
};

TEST_F(DocumentCommands, CalibrateSensorsRefusesASensorWithoutACalibrationAndCalibratesTheRest) {
    doc().OnCalibrateSensors();
    EXPECT_TRUE(dialogs.calibrated.empty()) << "the chooser was cancelled";

    dialogs.chosen = 25;
    doc().OnCalibrateSensors();
    EXPECT_TRUE(dialogs.calibrated.empty());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, "This sensor cannot be calibrated.");

    // Counter kind 2 turns sensor 33 into one that can be calibrated. It is changed after the
    // document was made, so the command has to read the current setting.
    rig.settings.m_counterSensor = 2;
    dialogs.chosen = 33;
    doc().OnCalibrateSensors();
    dialogs.chosen = 2;
    doc().OnCalibrateSensors();
    EXPECT_EQ(dialogs.calibrated, (std::vector<int>{33, 2}));
    // Still the one box from sensor 25: the two accepted sensors raise no message.
    EXPECT_EQ(prompts.shown.size(), 1u);
}

TEST_F(DocumentCommands, DefineSensorsWritesTheUserSensorsFileOnlyAfterOk) {
    const std::filesystem::path file = rig.folder.Path() / CSensorsDefinitionFile::kFileName;
    // Clears away a file that may already be there, so that one found later can only come from the
    // command.
    std::filesystem::remove(file);
    dialogs.defineAnswer = false;
    doc().DefineSensors();
    EXPECT_FALSE(std::filesystem::exists(file));

    dialogs.defineAnswer = true;
    doc().DefineSensors();
    // Counts the cancelled dialog as well, which proves that the first call did reach the dialog
    // and did not merely skip the file.
    EXPECT_EQ(dialogs.definitions, 2);
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_TRUE(prompts.shown.empty());
}

TEST_F(DocumentCommands, ClearAllKeepsTheFileNameWhenTheSaveQuestionIsCancelled) {
    doc().m_fileName = "Lesson.wqd";
    doc().m_bDataChanged = 1;
    prompts.Answer(kAnswerCancel);
    doc().OnClearAll();
    EXPECT_EQ(doc().m_fileName, "Lesson.wqd");
    EXPECT_EQ(doc().m_bDataChanged, 1);

    // The name and the flag are still set after Cancel, so the second call asks again; No lets the
    // data go unsaved, and the name goes with it.
    prompts.Answer(kAnswerNo);
    doc().OnClearAll();
    EXPECT_TRUE(doc().m_fileName.empty());
}

TEST_F(DocumentCommands, PreferencesAcceptedRebuildTheCounterForTheChosenKind) {
    // Kept as a copy of the text, because the sensor types are rebuilt before the name is
    // compared. The last check expects this same name for counter kind 0.
    const std::string rainGauge = doc().m_session.GetSensorTypes().GetType(33).name;
    rig.settings.m_counterSensor = 2; // volume
    doc().OnPreferencesAccepted();
    const std::string volume = doc().m_session.GetSensorTypes().GetType(33).name;
    EXPECT_NE(volume, rainGauge);
    rig.settings.m_counterSensor = 0;
    doc().OnPreferencesAccepted();
    EXPECT_EQ(doc().m_session.GetSensorTypes().GetType(33).name, rainGauge);
}

TEST_F(DocumentCommands, TheDo2ItemShowsTheOxygenTable) {
    doc().OnDo2CalibrationInfo();
    EXPECT_EQ(dialogs.oxygenTables, 1);
}

TEST_F(DocumentCommands, TheRuleContextFollowsTheDocumentTheViewAndTheBridge) {
    TestMainView view(doc());
    doc().OnViewMode(kViewMeters);
    doc().OnSplitPanes();
    doc().m_bRunning = 1;
    doc().m_bCommandsEnabled = 0;
    rig.bridge.active = true;
    // Taken once, after all the settings above, so the checks read one snapshot. A later change to
    // the document needs a new call, as the end of the test makes.
    const CommandContext context = doc().GetCommandContext();
    EXPECT_EQ(context.viewMode, kViewMeters);
    EXPECT_TRUE(context.videoShown);
    EXPECT_TRUE(context.running);
    EXPECT_FALSE(context.commandsEnabled);
    EXPECT_TRUE(context.bridgeActive);
    EXPECT_TRUE(context.dataChanged) << "a view change marks the document";
    EXPECT_FALSE(context.builtInLogger);
    EXPECT_FALSE(context.graphHasPlots);

    // The same command toggles: the first call showed the video pane, and this one hides it.
    doc().OnSplitPanes();
    EXPECT_FALSE(doc().GetCommandContext().videoShown);
}

} // namespace
