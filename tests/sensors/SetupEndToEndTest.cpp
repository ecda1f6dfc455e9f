// A set-up made in the Setup sheet travels to the simulated logger in either dialect: the sheet is
// opened by the Setup command once the logger's status has come, the user takes the logger's
// sensors on inputs 1 and 3, a rate, a sample count and a trigger, and OK sends the set-up frame,
// which the logger echoes and the link confirms.
#include "sensors/TriggerDialogBase.h"

#include "support/CaseName.h"
#include "support/SetupLoggerRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

constexpr std::uint8_t kTemperature = 15;
constexpr std::uint8_t kLight = 5;
constexpr std::uint8_t kDistance = 25;

// A headless sheet whose trigger dialog the test answers.
class ScriptedSheet final : public SetupDialogBase {
public:
    using SetupDialogBase::SetupDialogBase;
    std::function<bool(CTriggerDialogBase&)> trigger;

protected:
    bool RunTriggerDialog(CTriggerDialogBase& dialog) override { return trigger && trigger(dialog); }
};

class ScriptedSensorDialogs final : public CSensorDialogs {
public:
    [[nodiscard]] std::unique_ptr<SetupDialogBase> MakeSetupSheet(const std::string& caption,
                                                                  int startPage) override {
        auto made = std::make_unique<ScriptedSheet>(caption, startPage);
        sheet = made.get();
        return made;
    }
    ScriptedSheet* sheet = nullptr;
};

struct Dialect {
    const char* name;
    const char* handheldModel;
    std::uint8_t setupCommand;

    friend void PrintTo(const Dialect& d, std::ostream* os) { *os << d.name; }
};

class SetupEndToEnd : public testing::TestWithParam<Dialect> {
protected:
    SetupEndToEnd()
        : rig(GetParam().handheldModel != nullptr ? std::optional<std::string>(GetParam().handheldModel)
                                                  : std::nullopt,
              dialogs) {
        // The logger reports a temperature sensor on input 1 and a light sensor on input 3, and does
        // not detect its sensors itself.
        rig.PlugSensors({kTemperature, 0, kLight, 0, 0, 0, 0, 0});
        rig.sim.Status().rateCode = 5;
    }
    [[nodiscard]] bool BuiltIn() const { return GetParam().handheldModel != nullptr; }
    ScriptedSheet& Sheet() { return *dialogs.sheet; }

    // The Setup command, answered: the sheet is shown.
    void OpenSheet() {
        ASSERT_TRUE(rig.Connect());
        rig.doc->OnSetup();
        rig.RunFor(1000);
        ASSERT_TRUE(rig.doc->IsSetupSheetVisible());
    }

    // Inputs 1 and 3 with the temperature and the distance sensor, every second, 100 samples, and
    // the trigger above step `level` of input 3.
    void MakeSetup(int level) {
        ScriptedSheet& sheet = Sheet();
        sheet.OnInputSelChange(2, sheet.FindOfferedSensor(kDistance));
        sheet.ActivatePage(SetupDialogBase::kPageRate);
        sheet.OnRateChosen(6);
        sheet.ActivatePage(SetupDialogBase::kPageSamples);
        sheet.OnSamplesChosen(3);
        sheet.trigger = [level](CTriggerDialogBase& d) {
            d.OnTypeChanged(1);
            d.OnSourceChanged(1); // the second input with a sensor: input 3
            const auto step = std::find(d.m_levelSteps.begin(), d.m_levelSteps.end(), level);
            d.OnLevelChanged(static_cast<int>(step - d.m_levelSteps.begin()));
            return true;
        };
        sheet.OpenTriggerDialog();
        ASSERT_EQ(sheet.m_triggerSource, 2);
        ASSERT_EQ(sheet.m_triggerLevel, level);
        ASSERT_TRUE(sheet.OnOK());
    }

    // The set-up frames among the commands the logger received.
    [[nodiscard]] std::vector<Bytes> SetupFrames() const {
        return rig.UserSetupFrames(GetParam().setupCommand);
    }

    // The set-up frame laid out byte by byte, with the input codes and rate record of the built-in
    // logger taken from the sensor types' identification ranges and the rate-record table.
    [[nodiscard]] Bytes ExpectedFrame(int level) const {
        if (!BuiltIn()) {
            // EB 92 0F, 2 inputs used, the sensors, rate 4, samples index 3 (100), above level,
            // the level, source input 3, mode 0 (model 9 without power saving), 0, and the local
            // time in binary for model 9: 30 s, 5 min, 14 h, Sunday, 9 March 2025.
            return {0xEB,
                    0x92,
                    0x0F,
                    2,
                    kTemperature,
                    0,
                    kDistance,
                    0,
                    0,
                    0,
                    0,
                    0,
                    4,
                    3,
                    1,
                    static_cast<std::uint8_t>(level),
                    2,
                    0,
                    0,
                    30,
                    5,
                    14,
                    1,
                    9,
                    3,
                    25};
        }
        const CSensorTypeTable& types = rig.doc->m_session.GetSensorTypes();
        const auto code = [&](std::uint8_t sensor) {
            const SensorType& type = types.GetType(sensor);
            return static_cast<std::uint16_t>(((type.idCodeLow + type.idCodeHigh) / 2) |
                                              static_cast<std::uint16_t>(type.sampleFormat));
        };
        // Flags: the live set-up switched the logger's sensor detection on, and the sheet keeps it.
        Bytes frame{0xBC, 0x9E, 0x22, 0xFA, 0x01};
        for (const std::uint8_t sensor :
             {kTemperature, std::uint8_t{0}, kDistance, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0},
              std::uint8_t{0}, std::uint8_t{0}}) {
            const std::uint16_t c = sensor == 0 ? 0x0FFF : code(sensor);
            frame.push_back(static_cast<std::uint8_t>(c >> 8));
            frame.push_back(static_cast<std::uint8_t>(c & 0xFF));
        }
        // Rate code 4's record: mode 5, count 9, reload 57599, extra 0; 100 samples; rate code 4.
        for (const std::uint8_t b : {5, 0, 9, 0xE0, 0xFF, 0, 0, 100, 4}) {
            frame.push_back(b);
        }
        // The distance sensor is no 12-bit analog sensor: the level goes in the top six bits.
        const std::uint32_t word = static_cast<std::uint32_t>(level) << 26;
        for (const int shift : {24, 16, 8, 0}) {
            frame.push_back(static_cast<std::uint8_t>((word >> shift) & 0xFF));
        }
        frame.push_back(2 + 16 * 1);
        return frame;
    }

    ScriptedSensorDialogs dialogs;
    SetupLoggerRig rig;
};

TEST_P(SetupEndToEnd, TheSheetShowsTheLoggersSetUpWhenTheStatusHasCome) {
    OpenSheet();
    const ScriptedSheet& sheet = Sheet();
    if (BuiltIn()) {
        // The built-in logger fills its inputs in order: after the empty input 2 it reports no
        // sensor on input 3 either.
        EXPECT_EQ(sheet.m_inputSensors, (std::array<std::uint8_t, 8>{kTemperature, 0, 0, 0, 0, 0, 0, 0}));
    } else {
        EXPECT_EQ(sheet.m_inputSensors,
                  (std::array<std::uint8_t, 8>{kTemperature, 0, kLight, 0, 0, 0, 0, 0}));
        EXPECT_EQ(sheet.m_rows[2].combo.selected, sheet.FindOfferedSensor(kLight));
        EXPECT_TRUE(sheet.m_rows[2].combo.enabled);
    }
    EXPECT_FALSE(rig.frame.IsMenuBarEnabled());
    EXPECT_EQ(rig.doc->m_bCommandsEnabled, 0);
}

TEST_P(SetupEndToEnd, TheSetUpMadeInTheSheetArrivesAsItsFrameAndIsConfirmed) {
    OpenSheet();
    rig.frame.texts.clear();
    MakeSetup(30);
    rig.RunFor(3000);

    const std::vector<Bytes> frames = SetupFrames();
    ASSERT_EQ(frames.size(), 1u) << "sent once: the logger's echo confirmed it";
    EXPECT_EQ(frames[0], ExpectedFrame(30));
    const CRequestQueue& queue = rig.doc->m_session.GetRequestQueue();
    EXPECT_FALSE(queue.TimedOut());
    EXPECT_FALSE(queue.IsActive());
    EXPECT_TRUE(queue.Requests().empty());
    EXPECT_NE(std::find(rig.frame.texts.begin(), rig.frame.texts.end(), "Setup Logger"),
              rig.frame.texts.end());
    EXPECT_TRUE(rig.frame.IsMenuBarEnabled());
    EXPECT_EQ(rig.doc->m_bCommandsEnabled, 1);

    ExperimentSetup expected;
    expected.inputCount = 8;
    expected.sensorNumbers = {kTemperature, 0, kDistance, 0, 0, 0, 0, 0};
    expected.rateCode = 4;
    expected.samplesIndex = 3;
    expected.triggerType = 1;
    expected.triggerLevel = 30;
    expected.triggerSource = 2;
    expected.autoDetect = BuiltIn() ? 1 : 0;
    EXPECT_EQ(rig.doc->m_setup, expected);
    if (!BuiltIn()) {
        // The logger reports the set-up back in its status.
        const StatusInfo& status = rig.doc->m_session.GetStatus();
        EXPECT_EQ(status.m_inputSensors, expected.sensorNumbers);
        EXPECT_EQ(status.m_rateCode, 4);
        EXPECT_EQ(status.m_samples, 100);
        EXPECT_EQ(status.m_triggerLevel, 30);
        EXPECT_EQ(status.m_triggerSource, 2);
    }
}

TEST_P(SetupEndToEnd, AClosedSheetSendsNothing) {
    OpenSheet();
    Sheet().OnClose();
    rig.RunFor(3000);
    EXPECT_TRUE(SetupFrames().empty());
    EXPECT_TRUE(rig.frame.IsMenuBarEnabled());
}

INSTANTIATE_TEST_SUITE_P(Dialects, SetupEndToEnd,
                         testing::Values(Dialect{"external_logger", nullptr, 0x0F},
                                         Dialect{"built_in_logger", "7", 0xFA}),
                         CaseName());

} // namespace
