/*
 * Feeds simulated logger replies through the link's parser and checks the status they leave, the
 * notices sent to the document, the conversion tables and the averaging requests put in the queue.
 * The fixture turns a SimStatus into a short or long body, wraps it as an external reply and
 * passes it to the rig. The link keeps its status from one reply to the next, so in tests with
 * several replies their order is part of the case. Two parameterised suites cover the version
 * rules and the tables of each model. The last test leaves out the link and calls the decoder
 * directly.
 */
#include "logger/LoggerLink.h"

#include "logger/HexDump.h"
#include "logger/StatusDecoder.h"

#include "LoggerReplies.h"
#include "support/CaseName.h"
#include "support/FakePrompts.h"
#include "support/LinkRig.h"
#include "support/RecordingParserEvents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records the document's notices with the link's rate code at the moment each came.
class RecordingHost final : public ILinkHost {
public:
    // The host takes a reference to the fixture's pointer, which is still null when the host is
    // built. The pointer must be set before the first notice comes.
    explicit RecordingHost(const CLoggerLink*& link) : m_link(link) {}
    void SetStatusText(const std::string&) override {}
    void OnSensorsIdentified() override { events.push_back("sensors"); }
    void OnLoggerRateChanged() override {
        // The rate is read during the call, so the recorded text shows that the new code was
        // already stored when the notice went out.
        events.push_back("rate " + std::to_string(m_link->GetStatus().m_rateCode));
    }
    std::vector<std::string> events;

private:
    const CLoggerLink*& m_link;
};

class StatusDecodingTest : public testing::Test {
protected:
    // linkView is set before the host is attached, because a rate notice reads the status through
    // it.
    StatusDecodingTest() {
        rig.port->open = true;
        linkView = rig.link.get();
        rig.link->SetDocument(host);
    }

    // A reply "command answered" (kind 2) with the status as its body, through the parser.
    void ReceiveShort(const SimStatus& s) {
        rig.Receive(BuildExternalReply(0x02, BuildShortStatusBody(s, 0, 0)));
    }
    // The reply's kind byte holds the body kind in its high four bits and 2, "command answered",
    // in the low four: body kind 1 gives 0x12, body kind 3 gives 0x32.
    void ReceiveLong(const SimStatus& s, std::uint8_t bodyKind = 1) {
        rig.Receive(
            BuildExternalReply(static_cast<std::uint8_t>(bodyKind << 4 | 2), BuildLongStatusBody(s, 0, 0)));
    }
    const StatusInfo& Status() const { return rig.link->GetStatus(); }

    [[nodiscard]] int Averaging() const { return Status().m_averaging; }
    // Writes into the decoder's status directly and queues no request, so a test can change the
    // averaging without disturbing AveragingRequests.
    void SetAveraging(std::uint8_t averaging) { link->Decoder().Status().m_averaging = averaging; }
    [[nodiscard]] std::size_t AveragingRequests() const {
        const auto& requests = link->GetRequestQueue().Requests();
        return static_cast<std::size_t>(
            std::count_if(requests.begin(), requests.end(),
                          [](const LoggerRequest& r) { return r.code == RequestCode::SetAveraging; }));
    }
    // The sensor-table refreshes the link ran.
    [[nodiscard]] int Refreshes() const { return events.tableRefreshes; }

    // Members are built in the order they are declared: rig must stay ahead of link and events,
    // which are made from it, and linkView ahead of host.
    LinkRig rig;
    CLoggerLink* link = rig.link.get();
    RecordingParserEvents events{*rig.link};
    const CLoggerLink* linkView = nullptr;
    RecordingHost host{linkView};
};

using Sensors = std::array<std::uint8_t, 8>;

TEST_F(StatusDecodingTest, ShortStatusFillsTheStatusFields) {
    SimStatus s;
    s.sequence = 7;
    s.inputsUsed = 2;
    s.sensors = {0, 5, 0, 0, 9, 0, 8, 8}; // a short body carries inputs 1 to 6 only
    s.rateCode = 3;
    s.samples = 300;
    s.triggerType = 1;
    s.model = 7;
    s.distanceLongRange = true;
    s.autoDetectOff = true;
    s.powerSaving = true; // not in a short body
    s.triggerLevel = 10;
    s.triggerSource = 1;
    // The words sit on the two inputs that carry sensors: 0x0800 is 2048 and 0x031C is 796.
    s.inputWords = {0, 0x0800, 0, 0, 0x031C, 0};
    s.experimentIndex = 3;
    s.second = 45, s.minute = 30, s.hour = 14, s.day = 24, s.month = 12, s.yearSince2000 = 23;
    ReceiveShort(s);

    const StatusInfo& st = Status();
    EXPECT_EQ(st.m_sequence, 7);
    EXPECT_EQ(st.m_prevSequence, 0);
    EXPECT_EQ(st.m_inputsUsed, 2);
    // The two 8s on inputs 7 and 8 were not carried by the short body, so those entries keep the
    // zeros of a fresh status.
    EXPECT_EQ(st.m_inputSensors, (Sensors{0, 5, 0, 0, 9, 0, 0, 0}));
    EXPECT_EQ(st.m_channelCount, 2);
    // Channels are numbered over the inputs with a sensor, in input order: indexes 1 and 4 become
    // channels 0 and 1.
    EXPECT_EQ(st.m_channelInput[0], 1);
    EXPECT_EQ(st.m_channelInput[1], 4);
    EXPECT_EQ(st.m_inputCodes[1], 2048);
    EXPECT_EQ(st.m_inputCodes[4], 796);
    EXPECT_EQ(st.m_rateCode, 3);
    EXPECT_EQ(st.m_samples, 300);
    EXPECT_EQ(st.m_triggerType, 1);
    EXPECT_EQ(st.m_triggerLevel, 10);
    EXPECT_EQ(st.m_triggerSource, 1);
    EXPECT_EQ(st.m_loggerModel, 7);
    EXPECT_EQ(st.m_distanceLongRange, 1);
    // The logger's flag means "off" and the status field means "on", so the value is turned round.
    EXPECT_EQ(st.m_autoDetect, 0);
    EXPECT_EQ(st.m_powerSaving, 0);
    EXPECT_EQ(st.m_experimentIndex, 3);
    EXPECT_EQ(st.m_twelveBit, 0);
    EXPECT_EQ(st.m_loggerVersion, 7.0);
    ASSERT_EQ(st.m_loggerClock.status, kDateTimeValid);
    EXPECT_EQ(FormatDateTimeSlashes(st.m_loggerClock), "24/12/23 14:30:45");
    // One notice of each kind, the sensors before the rate.
    EXPECT_EQ(host.events, (std::vector<std::string>{"sensors", "rate 3"}));
    // The range the status reported outlives the rebuild of the new model's tables.
    EXPECT_EQ(Refreshes(), 1);
    EXPECT_EQ(link->GetSensorTables().m_spans[25], 62);
    EXPECT_EQ(link->GetSensorTables().m_divisors[25], 25);
}

TEST_F(StatusDecodingTest, LongStatusFillsTheStatusFields) {
    SimStatus s;
    s.sequence = 2;
    s.inputsUsed = 3;
    s.sensors = {1, 0, 15, 0, 0, 0, 0, 2};
    s.rateCode = 8;
    // One above the cap of 50000, the smallest count that shows it at work.
    s.samples = 0xC351; // 50001
    s.model = 9;
    s.powerSaving = true;
    s.triggerType = 2;
    s.triggerLevel = 20;
    s.triggerSource = 2;
    s.inputWords = {0x07F0, 0, 0x0100, 0, 0, 0, 0, 0x0002};
    s.experimentIndex = 4;
    s.second = 5, s.minute = 6, s.hour = 7, s.day = 8, s.month = 9, s.yearSince2000 = 24; // plain on model 9
    ReceiveLong(s, 1);

    const StatusInfo& st = Status();
    EXPECT_EQ(st.m_sequence, 2);
    EXPECT_EQ(st.m_inputsUsed, 3);
    EXPECT_EQ(st.m_inputSensors, (Sensors{1, 0, 15, 0, 0, 0, 0, 2}));
    EXPECT_EQ(st.m_channelCount, 3);
    EXPECT_EQ(st.m_channelInput[0], 0);
    EXPECT_EQ(st.m_channelInput[1], 2);
    EXPECT_EQ(st.m_channelInput[2], 7);
    EXPECT_EQ(st.m_inputCodes[0], 0x07F0);
    EXPECT_EQ(st.m_inputCodes[2], 0x0100);
    EXPECT_EQ(st.m_inputCodes[7], 2);
    EXPECT_EQ(st.m_rateCode, 8);
    EXPECT_EQ(st.m_samples, 50000);
    EXPECT_EQ(st.m_loggerModel, 9);
    // Body kind 1 turns version 9 into 9.5, whose distance sensor has its own span and divisor.
    EXPECT_EQ(st.m_loggerVersion, 9.5);
    EXPECT_EQ(st.m_twelveBit, 1);
    EXPECT_EQ(st.m_powerSaving, 1);
    EXPECT_EQ(st.m_autoDetect, 1);
    EXPECT_EQ(st.m_triggerType, 2);
    EXPECT_EQ(st.m_triggerLevel, 20);
    EXPECT_EQ(st.m_triggerSource, 2);
    EXPECT_EQ(st.m_timingFrames, 0);
    EXPECT_EQ(st.m_experimentIndex, 4);
    EXPECT_EQ(FormatDateTimeSlashes(st.m_loggerClock), "08/09/24 07:06:05");
    EXPECT_EQ(host.events, (std::vector<std::string>{"sensors", "rate 8"}));
    EXPECT_EQ(link->GetSensorTables().m_spans[25], 19);
    EXPECT_EQ(link->GetSensorTables().m_divisors[25], 77);
    // Sensor 15 came: the logger is asked to average by 6.
    EXPECT_EQ(AveragingRequests(), 1U);
    EXPECT_EQ(Averaging(), 6);
}

TEST_F(StatusDecodingTest, ShortStatusKeepsTheSensorsOfInputsSevenAndEight) {
    SimStatus first;
    first.inputsUsed = 8;
    first.sensors = {1, 1, 1, 1, 1, 1, 2, 3};
    ReceiveLong(first);
    SimStatus next;
    next.inputsUsed = 8;
    // Inputs 7 and 8 get values different from the first reply's, so the 2 and 3 expected below
    // can come from nowhere but the earlier long status.
    next.sensors = {4, 4, 4, 4, 4, 4, 5, 5};
    ReceiveShort(next);
    EXPECT_EQ(Status().m_inputSensors, (Sensors{4, 4, 4, 4, 4, 4, 2, 3}));
}

TEST_F(StatusDecodingTest, UnchangedStatusTellsTheDocumentNothing) {
    SimStatus s;
    s.model = 7;
    s.inputsUsed = 1;
    s.sensors = {2};
    ReceiveShort(s);
    // The first reply does raise notices. They are cleared so that what is left belongs to the
    // second.
    host.events.clear();
    ReceiveShort(s);
    EXPECT_TRUE(host.events.empty());
    // The one refresh is the first reply's: the same model again does not rebuild the tables.
    EXPECT_EQ(Refreshes(), 1);
}

// Counts and numbers that would index past the link's arrays and tables are bounded as they arrive.
TEST_F(StatusDecodingTest, OutOfRangeValuesAreBounded) {
    SimStatus s;
    s.model = 7;
    s.inputsUsed = 200;
    s.sensors = {61, 255, 0, 12, 0, 0};
    s.samples = 0xFFFF;
    s.triggerLevel = 200;
    s.triggerSource = 9;
    ReceiveShort(s);
    const StatusInfo& st = Status();
    // Quantities are held at their limit: 200 inputs become 8, 65535 samples 50000, level 200
    // becomes 63. Numbers that name something fall back to 0 instead: sensors 61 and 255 become
    // empty inputs, which leaves input index 3 as the single channel, and source 9 becomes 0.
    EXPECT_EQ(st.m_inputsUsed, 8);
    EXPECT_EQ(st.m_inputSensors, (Sensors{0, 0, 0, 12, 0, 0, 0, 0}));
    EXPECT_EQ(st.m_channelCount, 1);
    EXPECT_EQ(st.m_channelInput[0], 3);
    EXPECT_EQ(st.m_samples, 50000);
    EXPECT_EQ(st.m_triggerLevel, 63);
    EXPECT_EQ(st.m_triggerSource, 0);
}

// The inputs in use may count inputs without a sensor; the channels are only those the map holds.
TEST_F(StatusDecodingTest, LongStatusCountsOnlyMappedChannels) {
    SimStatus s;
    s.inputsUsed = 5;
    // Input index 6 lies past the five inputs in use and still gets a channel, so the count of
    // inputs does not limit the map.
    s.sensors = {0, 3, 0, 0, 0, 0, 7, 0};
    ReceiveLong(s);
    EXPECT_EQ(Status().m_inputsUsed, 5);
    EXPECT_EQ(Status().m_channelCount, 2);
    EXPECT_EQ(Status().m_channelInput[1], 6);
}

// A long status's clock is plain numbers when the model, after the version rules, is 9, else packed
// BCD: the same clock bytes read differently.
TEST_F(StatusDecodingTest, LongStatusClockIsPlainOnlyForModel9) {
    // Nibbles 9, 0, 5 and 11 all end as model 9. Each case encodes the same date in the form its
    // model expects, and the wrong reading would show: 59 seconds in BCD is the byte 0x59, which
    // is 89 as a plain number.
    const struct {
        std::uint8_t nibble;
        bool binaryClock;
    } cases[] = {{9, true}, {0, true}, {5, true}, {11, true}, {10, false}, {12, false}, {7, false}};
    for (const auto& c : cases) {
        SimStatus s;
        s.model = c.nibble;
        s.binaryClock = c.binaryClock;
        s.second = 59, s.minute = 45, s.hour = 23, s.day = 31, s.month = 12, s.yearSince2000 = 25;
        ReceiveLong(s);
        // Stops here on an invalid clock, before it is formatted. The nibble is widened to int so
        // that a failure prints a number and not a character.
        ASSERT_EQ(Status().m_loggerClock.status, kDateTimeValid) << int{c.nibble};
        EXPECT_EQ(FormatDateTimeSlashes(Status().m_loggerClock), "31/12/25 23:45:59") << int{c.nibble};
    }
}

TEST_F(StatusDecodingTest, ImpossibleClockLeavesItInvalid) {
    SimStatus s;
    s.month = 13;
    ReceiveShort(s);
    EXPECT_EQ(Status().m_loggerClock.status, kDateTimeInvalid);
}

TEST_F(StatusDecodingTest, TemperatureSensorAveragingFollowsItsPlugging) {
    SimStatus s;
    s.inputsUsed = 2;
    s.sensors = {1, 15};
    ReceiveLong(s);
    EXPECT_EQ(Averaging(), 6);
    ReceiveLong(s); // no change: no second request
    EXPECT_EQ(AveragingRequests(), 1U);
    s.sensors = {1, 2};
    ReceiveLong(s);
    // Taking sensor 15 away is a change too: a second request goes out and the averaging returns
    // to 0.
    EXPECT_EQ(AveragingRequests(), 2U);
    EXPECT_EQ(Averaging(), 0);

    // Sensor 15 beyond the inputs in use does not count.
    s.inputsUsed = 1;
    s.sensors = {1, 15};
    ReceiveLong(s);
    EXPECT_EQ(AveragingRequests(), 2U);

    // The user chose another averaging meanwhile: taking the sensor away leaves it.
    s.inputsUsed = 2;
    ReceiveLong(s);
    // The sensors are the same as in the reply before. Raising the inputs in use to 2 is what
    // brings sensor 15 into play.
    EXPECT_EQ(AveragingRequests(), 3U);
    SetAveraging(3);
    s.sensors = {1, 0};
    ReceiveLong(s);
    // The averaging is 3 and no longer the 6 that came with the sensor, so it is left alone and
    // nothing is queued.
    EXPECT_EQ(AveragingRequests(), 3U);
    EXPECT_EQ(Averaging(), 3);
}

// The long status's distance range bit, judged on the version of the status before.
TEST_F(StatusDecodingTest, DistanceRangeOfModel9GenerationIsNotUsed) {
    SimStatus s;
    s.model = 10;
    s.distanceLongRange = true;
    s.binaryClock = false;
    ReceiveLong(s);
    EXPECT_EQ(Status().m_distanceLongRange, 1);
    EXPECT_EQ(link->GetSensorTables().m_spans[25], 62);

    s.model = 9; // version 9.0 with body kind 2, long range: judged on version 10
    s.binaryClock = true;
    // Body kind 2 keeps the version at 9.0. Kind 1 would make it 9.5, whose distance span is 19
    // and not the 10 expected below.
    ReceiveLong(s, 2);
    EXPECT_EQ(Status().m_loggerVersion, 9.0);
    EXPECT_EQ(Status().m_distanceLongRange, 1);
    // The model-9 rebuild restores the default entries.
    EXPECT_EQ(link->GetSensorTables().m_spans[25], 10);

    // The reply is unchanged but the result differs, because the range bit is judged before the
    // new version is stored. A change of model therefore takes one more status to settle.
    ReceiveLong(s, 2); // judged on version 9.0 now
    EXPECT_EQ(Status().m_distanceLongRange, 0);
    EXPECT_EQ(link->GetSensorTables().m_spans[25], 10);
}

// Model and version from the long status's mode nibble and body kind.
struct VersionCase {
    const char* name;
    std::uint8_t bodyKind;
    std::uint8_t nibble;
    std::uint8_t rate;
    std::uint8_t model;
    double version;
    std::int32_t twelveBit;
};

// The fixture is a plain test class, so the parameter comes in through WithParamInterface, which
// lets the receive helpers be reused.
class VersionRulesTest : public StatusDecodingTest, public testing::WithParamInterface<VersionCase> {};

TEST_P(VersionRulesTest, GiveModelVersionAndResolution) {
    const VersionCase& c = GetParam();
    SimStatus s;
    s.model = c.nibble;
    s.rateCode = c.rate;
    // The clock's form is left at its default for every nibble, which does no harm as no check
    // here reads the clock.
    ReceiveLong(s, c.bodyKind);
    EXPECT_EQ(Status().m_loggerModel, c.model);
    EXPECT_EQ(Status().m_loggerVersion, c.version);
    EXPECT_EQ(Status().m_twelveBit, c.twelveBit);
    EXPECT_EQ(Status().m_timingFrames, c.bodyKind == 3 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Nibbles, VersionRulesTest,
                         testing::Values(VersionCase{"nibble 0 is version 11 of model 9", 1, 0, 4, 9, 11.0,
                                                     1},
                                         VersionCase{"nibble 11", 2, 11, 4, 9, 11.0, 1},
                                         VersionCase{"version 11 at the fast rate", 2, 11, 14, 9, 11.0, 0},
                                         VersionCase{"nibble 5 is model 9", 2, 5, 4, 9, 5.0, 1},
                                         VersionCase{"version 5 at the fast rate", 2, 5, 14, 9, 5.0, 0},
                                         VersionCase{"version 9 with body kind 2", 2, 9, 4, 9, 9.0, 1},
                                         VersionCase{"version 9.5 with timing frames", 3, 9, 4, 9, 9.5, 1},
                                         VersionCase{"model 10 keeps the resolution", 1, 10, 4, 10, 10.0, 0},
                                         VersionCase{"model 7", 1, 7, 4, 7, 7.0, 0}),
                         CaseName());

// The conversion tables after the first status of each logger model.
struct ModelTablesCase {
    const char* name;
    bool longBody;
    std::uint8_t model;
    std::uint8_t rate;
    bool refreshed;
    // Ten-bit mode quarters the twelve-bit values: zero 2048 / 4 = 512, divisor 80 / 4 = 20, full
    // scale 4096 / 4 = 1024, first point 4092 / 4 = 1023.
    std::int32_t sensor1Zero;
    std::int32_t sensor1Divisor;
    std::int32_t fullScale;
    std::int32_t sensor15FirstPoint;
};

class ModelTablesTest : public StatusDecodingTest, public testing::WithParamInterface<ModelTablesCase> {};

TEST_P(ModelTablesTest, FollowTheLoggerModel) {
    const ModelTablesCase& c = GetParam();
    SimStatus s;
    s.model = c.model;
    s.rateCode = c.rate;
    // The body matters as well as the model: 11 is turned into model 9 in a long status but stays
    // 11 in a short one, where no tables are rebuilt.
    if (c.longBody) {
        ReceiveLong(s);
    } else {
        ReceiveShort(s);
    }
    // Most rows expect the values the tables start with, so the refresh count is what tells a
    // rebuild from no rebuild.
    EXPECT_EQ(Refreshes(), c.refreshed ? 1 : 0);
    EXPECT_EQ(link->GetSensorTables().m_zeroCounts[1], c.sensor1Zero);
    EXPECT_EQ(link->GetSensorTables().m_divisors[1], c.sensor1Divisor);
    EXPECT_EQ(link->GetSensorTables().m_adcFullScale, c.fullScale);
    EXPECT_EQ(link->GetSensorTables().m_sensor15Segments.Points()[0], c.sensor15FirstPoint);
}

// Rate 14 lowers the resolution for model 9 but not for model 10, which keeps the full scale of
// 4096 at the same rate.
INSTANTIATE_TEST_SUITE_P(Models, ModelTablesTest,
                         testing::Values(
                             // Model 6 has no tables of its own and keeps the defaults it starts with.
                             ModelTablesCase{"model 6", false, 6, 4, false, 2048, 80, 4096, 4092},
                             ModelTablesCase{"model 7", false, 7, 4, true, 2048, 80, 4096, 4092},
                             ModelTablesCase{"model 8", false, 8, 4, true, 2048, 80, 4096, 4092},
                             ModelTablesCase{"model 9", true, 9, 4, true, 2048, 80, 4096, 4092},
                             ModelTablesCase{"model 9 ten bit", true, 9, 14, true, 512, 20, 1024, 1023},
                             ModelTablesCase{"model 10", true, 10, 14, true, 2048, 80, 4096, 4092},
                             ModelTablesCase{"model 11 short", false, 11, 4, false, 2048, 80, 4096, 4092},
                             ModelTablesCase{"model 11 long is model 9", true, 11, 4, true, 2048, 80, 4096,
                                             4092},
                             ModelTablesCase{"model 12", true, 12, 4, true, 2048, 80, 4096, 4092}),
                         CaseName());

// The built-in logger's info block, through the decoder's own interface: the correction from the two
// reference readings, the warning when either is out of tolerance, and a block too short to read.
TEST(BuiltInInfoBlock, GivesTheCorrectionFromTheReferenceReadingsAndWarnsOutsideTheirTolerance) {
    // With d = full scale − half scale, the gain is 2048 / d and the offset (full × 2047 − half ×
    // 4095) / d. For 4000 and 2000, d is 2000, the gain 1.024 and the offset (8188000 − 8190000) /
    // 2000 = −1. Readings out of tolerance are warned about and still used. Equal readings make d
    // zero, so no division is possible, yet the rest of the block is applied.
    const struct {
        const char* name;
        std::size_t bytes;
        std::int16_t fullScale;
        std::int16_t halfScale;
        bool applied;
        double gain;
        double offset;
        bool warned;
    } cases[] = {
        {"ideal readings", 13, 4095, 2047, true, 1.0, 0.0, false},
        {"readings within tolerance", 13, 4000, 2000, true, 2048.0 / 2000.0, -1.0, false},
        {"full scale out of tolerance", 13, 3900, 2047, true, 2048.0 / 1853.0,
         (3900 * 2047.0 - 2047 * 4095.0) / 1853.0, true},
        {"half scale out of tolerance", 13, 4095, 1900, true, 2048.0 / 2195.0,
         (4095 * 2047.0 - 1900 * 4095.0) / 2195.0, true},
        // Equal readings give no correction: the previous one stays.
        {"equal readings", 13, 1000, 1000, true, 0.5, 7.0, true},
        {"block too short", 12, 4095, 2047, false, 0.5, 7.0, false},
    };
    for (const auto& c : cases) {
        CLinkNotices notices;
        CStatusDecoder decoder(notices);
        StatusInfo& status = decoder.Status();
        // Neither value is the result of any row's formula, so a correction that was left alone
        // can be told from one that was worked out.
        status.m_builtInGain = 0.5;
        status.m_builtInOffset = 7.0;
        // A copy, since status refers to the decoder's own object and changes with the call.
        const StatusInfo before = status;
        // The prompts are not passed to the decoder but do collect its warning, so they must exist
        // before the call.
        FakePrompts prompts;
        Bytes block = BuildInfoBlock(2, 5, c.fullScale, c.halfScale);
        // At 12 bytes the block is one short of the 13 that the other rows show to be enough.
        block.resize(c.bytes);

        EXPECT_EQ(decoder.DecodeBuiltInInfo(block), c.applied) << c.name;
        EXPECT_DOUBLE_EQ(status.m_builtInGain, c.gain) << c.name;
        EXPECT_DOUBLE_EQ(status.m_builtInOffset, c.offset) << c.name;
        // Must stop the test on a wrong count, because the first prompt is read next.
        ASSERT_EQ(prompts.shown.size(), c.warned ? 1u : 0u) << c.name;
        if (c.warned) {
            EXPECT_EQ(prompts.shown[0].text, "Dorvent Calibration Error\n" + HexDump(block)) << c.name;
        }
        if (c.applied) {
            // The block's version numbers 2 and 5 combine as 2 + 5 / 100.
            EXPECT_DOUBLE_EQ(status.m_builtInVersion, 2.05) << c.name;
            EXPECT_EQ(status.m_loggerVersion, 12.0) << c.name;
            EXPECT_EQ(status.m_twelveBit, 1) << c.name;
            EXPECT_EQ(status.m_builtInDialect, 1) << c.name;
            EXPECT_EQ(status.m_sequence, -1) << c.name;
        } else {
            // A refused block leaves the status as it was, including the stored block, the version
            // and the dialect.
            EXPECT_EQ(status.m_builtInInfo, before.m_builtInInfo) << c.name;
            EXPECT_EQ(status.m_loggerVersion, before.m_loggerVersion) << c.name;
            EXPECT_EQ(status.m_builtInDialect, 0) << c.name;
        }
    }
}

} // namespace
