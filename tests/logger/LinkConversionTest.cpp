#include "logger/LoggerLink.h"

#include "LoggerReplies.h"
#include "support/LinkRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <utility>

namespace {

// A logger with a voltage 0-5 V sensor on input 2 and a temperature sensor on input 5 only, so that
// channel k is not input k.
class LinkConversionTest : public testing::Test {
protected:
    LinkConversionTest() {
        rig.port->open = true;
        SimStatus status;
        status.inputsUsed = 2;
        status.sensors = {0, 2, 0, 0, 14};
        status.inputWords = {0, 0, 0, 0, 624}; // the temperature input's zero count
        rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
        rig.link->GetCalibration().m_entries[2].gain = 2.0f;
        rig.link->GetCalibration().m_entries[2].offset = 1.0f;
    }

    double Recorded(std::int16_t channel, double raw) {
        std::int16_t shift = 0;
        return rig.link->ConvertChannelValue(channel, raw, 0, shift, 0, 1, 0);
    }

    LinkRig rig;
};

TEST_F(LinkConversionTest, MeterAndRunAgreeWithTheCalibration) {
    // 1000 / 68 × 83 / 1000 V, then 2 × x + 1.
    EXPECT_DOUBLE_EQ(Recorded(0, 1000), 3.441176470588235);
    EXPECT_DOUBLE_EQ(rig.link->ConvertLiveChannelValue(0, 1000), 3.441176470588235);
}

TEST_F(LinkConversionTest, EachChannelConvertsWithItsOwnInputsSensor) {
    // Channel 1 is input 5's temperature sensor: (1624 − 624) × 16 / 4 / 100 = 40 °C.
    EXPECT_DOUBLE_EQ(rig.link->ConvertLiveChannelValue(1, 1624), 40.0);
    EXPECT_EQ(rig.link->ConvertLiveChannelValue(2, 1624), 0.0);
    EXPECT_EQ(rig.link->ConvertLiveChannelValue(-1, 1624), 0.0);
}

TEST_F(LinkConversionTest, RecordedTemperatureIsInTheUsersUnit) {
    rig.settings.m_temperatureUnit = 1;
    EXPECT_DOUBLE_EQ(Recorded(1, 1624), 104.0);
    EXPECT_DOUBLE_EQ(rig.link->ConvertLiveChannelValue(1, 1624), 40.0);
}

} // namespace

namespace {

// A rotary-motion sensor on input 1 of an external logger recording at rate 4.
class LinkRunStartTest : public testing::Test {
protected:
    LinkRunStartTest() {
        rig.port->open = true;
        rig.link->Search().MarkConnected();
        status.inputsUsed = 1;
        status.sensors = {48};
        status.inputWords = {2048};
        status.rateCode = 4;
        rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
    }

    const ChannelConversionState& Channel0() const {
        return rig.link->Conversions().Converter().Special().ChannelState(0);
    }

    LinkRig rig;
    SimStatus status;
};

TEST_F(LinkRunStartTest, ANewRunStartsTheChannelsStatefulConversionsAgain) {
    std::int16_t shift = 0;
    // 4000 → 100 passes the encoder's top: one turn.
    for (const auto& [index, raw] : {std::pair{0, 4000.0}, {1, 4000.0}, {2, 100.0}}) {
        (void)rig.link->ConvertChannelValue(0, raw, index, shift, 3, 1, 0);
    }
    ASSERT_EQ(Channel0().rotaryTurns, 1.0);
    ASSERT_NE(Channel0().history, (std::array<double, 4>{}));

    // The logger's first sample status of a run (sequence 1 after another) starts the run.
    status.sequence = 1;
    rig.Receive(BuildExternalReply(0x10, BuildLongStatusBody(status, 0, 1), {0x01}));
    EXPECT_EQ(Channel0().rotaryTurns, 0.0);
    EXPECT_EQ(Channel0().history, (std::array<double, 4>{}));
}

} // namespace
