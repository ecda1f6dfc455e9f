// The real link on a pseudo-terminal with the simulated built-in logger on the other end, four
// sensors plugged into it: the search, the info block, the live set-up, the identification of the
// plugged sensors and the second live set-up that keeps them, in that order. Time is the fake
// clock's; the test steps timers 2, 3 and 5 and the simulator in turn.
#include "SimulatedLogger.h"
#include "document/LinkTimerWork.h"
#include "support/FakeClock.h"
#include "support/HandheldModel.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"

#include "platform/WallClock.h"
#include "settings/AppSettings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

// The document's side of what the link tells it: the live set-up as the document sends it (every
// input, rate code 5, samples index 5, no trigger, the logger detecting its sensors; the sensors the
// link identified when it keeps them), and the names of the sensors it would show.
class DocumentStandIn final : public ILinkHost {
public:
    CLoggerLink* link = nullptr;
    Strings notices;

    void SetStatusText(const std::string& text) override { notices.push_back(text); }
    void SendLiveSetup(bool keepSensors) override {
        ExperimentSetup setup;
        setup.inputCount = 8;
        if (keepSensors) {
            setup.sensorNumbers = link->GetStatus().m_inputSensors;
        }
        setup.rateCode = 5;
        setup.samplesIndex = 5;
        setup.autoDetect = 1;
        link->QueueSetup(setup);
        link->StartRequestQueue();
        notices.push_back(keepSensors ? "live set-up with the sensors" : "live set-up");
    }
    void OnSensorsIdentified() override {
        std::string shown = "sensors:";
        const StatusInfo& status = link->GetStatus();
        for (int i = 0; i < status.InputsInUse(); ++i) {
            shown += " " + link->GetSensorTypes().GetType(status.m_inputSensors[static_cast<std::size_t>(i)]).name;
        }
        notices.push_back(shown);
    }
    void OnLoggerStatus(int changed) override { notices.push_back("status " + std::to_string(changed)); }
};

class BuiltInIdentificationOverPty : public testing::Test {
protected:
    BuiltInIdentificationOverPty()
        : m_port("QUARLINT_PORT", sim.DevicePath()), m_settings(m_home.File("QuarlintSettings")),
          link(TestLinkServices(clock, gpo, std::make_unique<CSerialPort>(), m_settings, m_model.Flags(),
                                SystemWallClock())) {
        host.link = &link;
        // A voltage 0 - 5 V sensor (its range 167 to 183), a temperature -25 - 110 °C sensor (1922 to
        // 1984), the force sensor (559) and a temperature -25 - 125 °C sensor, which has no range:
        // 930 corrected is band 14. The references read 4160 and 2080: gain 2048 / 2080, offset -1.
        sim.BuiltIn().probeCodes = {{175, 1953, 559, 930, 0x0FFF, 0x0FFF, 0x0FFF, 0x0FFF}};
        sim.BuiltIn().fullScaleReading = 4160;
        sim.BuiltIn().halfScaleReading = 2080;
    }

    // One 100 ms step: timer 2, timer 3 every third step, the logger's turn and timer 5.
    void Step() {
        clock.Advance(100);
        ++m_steps;
        RunResetAndSearchTimer(link);
        if (m_steps % 3 == 0) {
            RunRequestQueueTimer(link);
        }
        sim.Pump(20);
        RunReceiveTimer(link);
    }

    CSimulatedLogger sim;

private:
    ScopedHandheldModel m_model{"7"};
    ScopedEnv m_port;
    TempDir m_home;
    CAppSettings m_settings;
    int m_steps = 0;

protected:
    FakeClock clock{0};
    RecordingGpo gpo{clock};
    DocumentStandIn host;
    CLoggerLink link;
};

TEST_F(BuiltInIdentificationOverPty, IdentifiesThePluggedSensorsAndSetsThemUp) {
    std::int32_t searchStarted = 0;
    RunSearchStartTimer(link, host, searchStarted);
    for (int i = 0; i < 40 && sim.Commands().size() < 3; ++i) {
        Step();
    }
    for (int i = 0; i < 10; ++i) {
        Step();
    }

    // The status bar's texts among the notices: the search's answer and the request queue's.
    EXPECT_EQ(host.notices,
              (Strings{"Logger ready.", "live set-up", "Setup Logger",
                       "sensors: Voltage 0 - 5V Temperature -25 - 110°C Force -6 - 20 Temperature -25 - 125°C",
                       "status 1", "live set-up with the sensors", "Setup Logger", "status 0", "Setup Logger"}));
    EXPECT_DOUBLE_EQ(link.GetStatus().m_builtInGain, 2048.0 / 2080.0);
    EXPECT_DOUBLE_EQ(link.GetStatus().m_builtInOffset, -1.0);
    EXPECT_EQ(link.GetStatus().m_inputSensors, (std::array<std::uint8_t, 8>{2, 15, 9, 14, 0, 0, 0, 0}));
    EXPECT_EQ(link.GetChannelCount(), 4);

    // The identify frame, the live set-up without sensors, the live set-up with them; nothing more.
    const std::vector<Bytes>& commands = sim.Commands();
    ASSERT_EQ(commands.size(), 3u);
    EXPECT_EQ(commands[0], (Bytes{0xBC, 0x9E, 0x04, 0x08, 0x01}));
    const auto word = [](const Bytes& frame, std::size_t input) {
        return static_cast<std::uint16_t>(frame[5 + 2 * input] << 8 | frame[6 + 2 * input]);
    };
    for (const Bytes& setup : {commands[1], commands[2]}) {
        ASSERT_EQ(setup.size(), 35u);
        EXPECT_EQ(setup[3], 0xFA);
        EXPECT_EQ(setup[4] & 0x01, 0x01) << "the logger detects its sensors";
        EXPECT_EQ(setup[29], 5) << "rate code";
    }
    for (std::size_t input = 0; input < 8; ++input) {
        EXPECT_EQ(word(commands[1], input), 0x0FFF) << input;
    }
    // Range midpoints with the 12-bit analog format; the temperature without a range by its band,
    // 14 × 64, as it is (the logger that detects its sensors does not correct the set-up's codes).
    EXPECT_EQ(word(commands[2], 0), 0x1000 | 175);
    EXPECT_EQ(word(commands[2], 1), 0x1000 | 1953);
    EXPECT_EQ(word(commands[2], 2), 0x1000 | 559);
    EXPECT_EQ(word(commands[2], 3), 0x1000 | 896);
    for (std::size_t input = 4; input < 8; ++input) {
        EXPECT_EQ(word(commands[2], input), 0x0FFF) << input;
    }
}

} // namespace
