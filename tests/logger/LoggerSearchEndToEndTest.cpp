// The real link on a real serial port (a pseudo-terminal) with the simulated logger on the other
// end. Time is the fake clock's; the test steps timers 2 and 5 and the simulator in turn.
#include "SimulatedLogger.h"
#include "document/LinkTimerWork.h"
#include "support/CaseName.h"
#include "support/FakeClock.h"
#include "support/FakeLinkHost.h"
#include "support/HandheldModel.h"
#include "support/RecordingGpo.h"
#include "support/ScopedEnv.h"
#include "support/TempDir.h"
#include "support/TestLinkServices.h"

#include "platform/WallClock.h"
#include "settings/AppSettings.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;
using Behaviour = CSimulatedLogger::Behaviour;

// Pairs the simulated logger's behaviour with the traffic the link must produce. The model selects
// the dialect: with none the link identifies at 19200 baud, with 7 or 3 at 57600.
struct SearchCase {
    std::string name;
    std::optional<std::string> handheldModel;
    Behaviour behaviour;
    std::size_t noiseBefore;
    Bytes identifyFrame;
    std::uint32_t baud;
};

class SearchOverPty : public testing::TestWithParam<SearchCase> {
protected:
    // Members are built in declaration order, not in the order written here. The simulator comes
    // first because its device path goes into QUARLINT_PORT, and the link comes last because it
    // takes the clock, the GPO, the settings and the model flags. Destruction runs backwards, so
    // the link goes before all of them; moving a declaration can break either end.
    SearchOverPty()
        : m_model(GetParam().handheldModel), m_port("QUARLINT_PORT", sim.DevicePath()),
          m_settings(m_home.File("QuarlintSettings")),
          link(TestLinkServices(clock, gpo, std::make_unique<CSerialPort>(), m_settings, m_model.Flags(),
                                SystemWallClock())) {
        sim.SetBehaviour(GetParam().behaviour);
        sim.SetNoiseBeforeReplies(GetParam().noiseBefore);
    }

    // One 100 ms step: timer 2, the logger's turn (waiting for the frame the link just sent), and
    // timer 5.
    void Step() {
        clock.Advance(100);
        RunResetAndSearchTimer(link);
        // The frame crosses a real pseudo-terminal, which the fake clock does not govern, so the
        // simulator needs real time to receive it. Once detection is over no identify frame is
        // due, and a wait of 0 keeps the idle steps quick.
        sim.Pump(link.IsDetecting() ? 500 : 0);
        RunReceiveTimer(link);
    }

    CSimulatedLogger sim;

private:
    ScopedHandheldModel m_model;
    ScopedEnv m_port;
    TempDir m_home;
    CAppSettings m_settings;

protected:
    FakeClock clock{0};
    RecordingGpo gpo{clock};
    FakeLinkHost host;
    CLoggerLink link;
};

TEST_P(SearchOverPty, FindsTheLoggerOrPowerCyclesItAndSearchesAgain) {
    const SearchCase& c = GetParam();
    std::int32_t searchStarted = 0;
    RunSearchStartTimer(link, host, searchStarted);
    EXPECT_EQ(sim.LineSpeed(), c.baud);

    if (c.behaviour == Behaviour::Answer) {
        // The first step sends the frame and takes in the reply. The search reports at its next
        // timer 2 tick, so the status text needs the second step.
        Step();
        Step();
        EXPECT_EQ(host.statusTexts, Strings{"Logger ready."});
        EXPECT_TRUE(link.IsConnected());
        for (int i = 0; i < 20; ++i) {
            Step();
        }
        EXPECT_EQ(sim.IdentifyCount(), 1) << "the search stops at the answer";
        ASSERT_EQ(sim.Commands().size(), 1u);
        EXPECT_EQ(sim.Commands()[0], c.identifyFrame);
        return;
    }

    // Fifteen frames go out from 100 to 1500 ms, the port closes at 1600 and the text comes at
    // 1700. The 3000 ms limit just ends the loop if the report fails to come.
    while (host.statusTexts.empty() && clock.NowMs() < 3000) {
        Step();
    }
    EXPECT_EQ(host.statusTexts, Strings{"Reset..."});
    EXPECT_EQ(sim.IdentifyCount(), 15);
    for (const Bytes& command : sim.Commands()) {
        EXPECT_EQ(command, c.identifyFrame);
    }
    // The port reopens at 9800 ms for the external logger and at 5800 ms for the built-in one,
    // both inside this limit.
    while (sim.IdentifyCount() == 15 && clock.NowMs() < 15000) {
        Step();
    }
    EXPECT_EQ(sim.IdentifyCount(), 16) << "the reopened port reaches the same logger";
    EXPECT_EQ(sim.LineSpeed(), c.baud);
    EXPECT_FALSE(link.IsConnected());
    ASSERT_GE(gpo.changes.size(), 3u);
    EXPECT_EQ(gpo.changes[1], "1=0@1800") << "power off at the tick after the reset";
}

const Bytes kExternalIdentify{0xEB, 0x92, 0xF0};
const Bytes kBuiltInIdentify{0xBC, 0x9E, 0x04, 0x08, 0x01};

INSTANTIATE_TEST_SUITE_P(
    , SearchOverPty,
    testing::Values(
        SearchCase{"external_logger_answers", std::nullopt, Behaviour::Answer, 0, kExternalIdentify, 19200},
        SearchCase{"external_logger_answers_after_noise", std::nullopt, Behaviour::Answer, 40,
                   kExternalIdentify, 19200},
        SearchCase{"external_logger_is_silent", std::nullopt, Behaviour::Silent, 0, kExternalIdentify, 19200},
        SearchCase{"external_logger_sends_noise_only", std::nullopt, Behaviour::Noise, 0, kExternalIdentify,
                   19200},
        SearchCase{"built_in_logger_answers", "7", Behaviour::Answer, 0, kBuiltInIdentify, 57600},
        SearchCase{"built_in_logger_answers_after_noise", "7", Behaviour::Answer, 40, kBuiltInIdentify,
                   57600},
        SearchCase{"built_in_logger_of_model_3_answers",
                   "3",
                   Behaviour::Answer,
                   0,
                   {0xBC, 0x9E, 0x04, 0x08, 0x02},
                   57600},
        SearchCase{"built_in_logger_is_silent", "7", Behaviour::Silent, 0, kBuiltInIdentify, 57600}),
    CaseName());

} // namespace
