// The built-in logger's identification block: which sensor each input's code names, and what the
// block changes in the link and tells the document, in order. The blocks are laid out here byte by
// byte from the block's layout, and reach the link through its parser as the logger sends them.
#include "logger/BuiltInFrames.h"
#include "logger/LoggerLink.h"

#include "LoggerReplies.h"
#include "support/CaseName.h"
#include "support/LinkRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using Codes = std::array<std::uint16_t, 8>;

constexpr std::uint16_t kEmpty = 0x0FFF;

// The identification block's fields, as the logger lays them out in its 47 bytes.
struct Block {
    std::uint8_t flags = 0; // bit 0 auto-detect, bit 4 the fast rate
    Codes words{kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    std::uint8_t rateMode = 5;
    std::uint16_t rateCount = 0;
    std::uint16_t rateReload = 57599;
    std::uint16_t samples = 500;
    std::uint8_t rateCode = 5;
    std::array<std::uint8_t, 4> triggerLevel{};
    std::uint8_t triggerTypeAndSource = 0;
    Codes zeroReadings{};
};

Bytes Layout(const Block& b) {
    Bytes bytes(47, 0);
    bytes[0] = b.flags;
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[1 + 2 * i] = static_cast<std::uint8_t>(b.words[i] >> 8);
        bytes[2 + 2 * i] = static_cast<std::uint8_t>(b.words[i]);
        bytes[31 + 2 * i] = static_cast<std::uint8_t>(b.zeroReadings[i] >> 8);
        bytes[32 + 2 * i] = static_cast<std::uint8_t>(b.zeroReadings[i]);
    }
    bytes[17] = b.rateMode;
    bytes[18] = static_cast<std::uint8_t>(b.rateCount >> 8);
    bytes[19] = static_cast<std::uint8_t>(b.rateCount);
    bytes[20] = static_cast<std::uint8_t>(b.rateReload >> 8);
    bytes[21] = static_cast<std::uint8_t>(b.rateReload);
    bytes[23] = static_cast<std::uint8_t>(b.samples >> 8);
    bytes[24] = static_cast<std::uint8_t>(b.samples);
    bytes[25] = b.rateCode;
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[26 + i] = b.triggerLevel[i];
    }
    bytes[30] = b.triggerTypeAndSource;
    return bytes;
}

// --- Which sensor a code names --------------------------------------------------------------------

struct CodeCase {
    std::string name;
    std::uint16_t word;
    std::uint8_t sensor;
    double gain = 1.0;
    double offset = 0.0;
    int typeCount = 61;
};

class IdentificationCodeTest : public testing::TestWithParam<CodeCase> {};

TEST_P(IdentificationCodeTest, NamesTheSensorOfTheCode) {
    const CodeCase& c = GetParam();
    const CSensorTypeTable types;
    EXPECT_EQ(SensorOfIdentificationWord(c.word, types, c.typeCount, c.gain, c.offset), c.sensor);
}

// Ranges are inclusive at both ends. Codes in no range: (code × gain + offset) / 64 is the band;
// bands 15-19 name 16-20, 20-29 name 22-31, 30 names 15, 31-50 name 32-51, the others themselves.
const CodeCase kCodeCases[] = {
    {"first_code_of_voltage_25", 86, 1},
    {"last_code_of_voltage_25", 104, 1},
    {"voltage_5_alias_codes", 155, 2},
    {"voltage_5_alias_first", 151, 2},
    {"format_bits_are_not_part_of_the_code", 0x1000 | 175, 2},
    {"force_has_the_single_code_559", 559, 9},
    {"below_force_is_band_8", 558, 8},
    {"above_force_is_band_8", 560, 8},
    {"last_code_of_current_250mA", 700, 10},
    {"first_code_of_current_2_5A", 701, 11},
    {"first_code_of_temperature_15", 1922, 15},
    {"last_code_of_temperature_15", 1984, 15},
    {"band_30_is_temperature_15", 1921, 15},
    {"band_31_is_the_GM_counter", 1985, 32},
    {"temperature_14_has_band_14", 896, 14},
    {"band_15_is_temperature_16", 960, 16},
    {"band_16_is_temperature_17", 1024, 17},
    {"first_code_of_temperature_20", 1213, 20},
    // Heat loss (21) has no band of its own; band 20 is the flow sensor's.
    {"band_20_is_flow", 1280, 22},
    {"band_20_middle_is_flow", 1312, 22},
    {"magnetic_field_range_holds_2496", 2496, 39},
    {"band_39_is_humidity_2_percent", 2528, 40},
    {"first_code_of_user_slot_1", 3200, 51},
    {"band_50_is_user_slot_1", 3256, 51},
    {"last_code_of_user_slot_5", 3513, 55},
    {"first_code_of_user_slot_6", 3514, 56},
    {"last_code_of_user_slot_6", 3564, 56},
    {"first_code_of_user_slot_7", 3565, 57},
    {"last_code_of_user_slot_10", 3817, 60},
    {"band_59_between_slot_10_and_the_counter", 3818, 59},
    {"GM_counter_range", 3820, 32},
    {"last_code_before_the_empty_ones", 3839, 59},
    {"first_empty_code", 3840, 0},
    {"no_sensor_code", 0x0FFF, 0},
    {"band_0_is_no_sensor", 63, 0},
    {"band_1", 64, 1},
    // Before the info block gain and offset are 0: every code without a range names none.
    {"band_before_the_info_block", 1280, 0, 0.0, 0.0},
    {"range_before_the_info_block", 175, 2, 0.0, 0.0},
    // The logger's correction moves the band: 2000 × 0.5 = 1000 is band 15.
    {"band_after_the_correction", 2000, 16, 0.5, 0.0},
    {"band_without_the_correction", 2000, 32},
    // A negative corrected code has a band beyond 60; an absurd gain gives no number.
    {"negative_correction", 2000, 0, -1.0, 0.0},
    {"absurd_gain", 2000, 0, 1e12, 0.0},
    // With three user sensors the types in use end at 53: a higher slot names no sensor.
    {"user_slot_in_use", 3264, 52, 1.0, 0.0, 54},
    {"user_slot_past_the_user_sensors", 3440, 0, 1.0, 0.0, 54},
    {"band_past_the_user_sensors", 3818, 0, 1.0, 0.0, 54},
};

INSTANTIATE_TEST_SUITE_P(, IdentificationCodeTest, testing::ValuesIn(kCodeCases), CaseName());

// The built-in set-up sends each input a code that the identification gives back as the chosen
// sensor, with the logger's correction of either kind; heat loss alone comes back as flow.
TEST(IdentificationRoundTrip, EverySensorTheSetupSendsComesBackButHeatLoss) {
    const CSensorTypeTable types;
    for (const BuiltInCorrection correction : {BuiltInCorrection{false, 1.0, 0.0},
                                               // The references A = 4160, B = 2080.
                                               BuiltInCorrection{false, 2048.0 / 2080.0,
                                                                 (4160.0 * 2047.0 - 2080.0 * 4095.0) / 2080.0}}) {
        for (int n = 1; n <= 60; ++n) {
            const auto sensor = static_cast<std::uint8_t>(n);
            const std::uint16_t code = BuiltInInputCode(sensor, types.Types(), correction);
            const int expected = n == 21 ? 22 : n;
            EXPECT_EQ(SensorOfIdentificationWord(code, types, 61, correction.gain, correction.offset), expected)
                << "sensor " << n << ", code " << (code & 0x0FFF) << ", gain " << correction.gain;
        }
    }
}

// --- The block through the link ------------------------------------------------------------------

// A document that notes each notice with the link's fields it could read at that moment.
class NoticeHost final : public ILinkHost {
public:
    const CLoggerLink* link = nullptr;
    Strings notices;

    void SetStatusText(const std::string& text) override { notices.push_back("text " + text); }
    void StopStatusTimer() override { notices.push_back("stop status timer"); }
    bool StartStatusTimer() override { return true; }
    void OnSensorsIdentified() override { notices.push_back("sensors, rate " + Rate()); }
    void OnLoggerRateChanged() override { notices.push_back("rate changed to " + Rate()); }
    void OnLoggerStatus(int changed) override {
        notices.push_back("status " + std::to_string(changed) + ", rate " + Rate());
    }
    void SendLiveSetup(bool keepSensors) override {
        notices.push_back(keepSensors ? "live set-up with the sensors" : "live set-up");
    }

private:
    [[nodiscard]] std::string Rate() const { return std::to_string(link->GetStatus().m_rateCode); }
};

// The built-in logger found, with the ten built-in user sensors in their slots: its info block
// (references A = 4095, B = 2047: gain 1, offset 0) and the search's answer, which sends the first
// live set-up.
class IdentificationBlockTest : public testing::Test {
protected:
    IdentificationBlockTest() {
        host.link = rig.link.get();
        rig.link->GetUserSensors().SetDefaultUserSensors();
        rig.link->RefreshSensorTables();
        rig.link->StartDetection(host);
        rig.Receive(BuildBuiltInReply(kBuiltInInfoType, BuildInfoBlock(1, 20, 4095, 2047)));
        rig.Timer2();
        host.notices.clear();
    }

    const StatusInfo& Status() const { return rig.link->GetStatus(); }

    void Receive(const Block& block, std::uint8_t type = 0x04) {
        rig.Receive(BuildBuiltInReply(type, Layout(block)));
    }

    LinkRig rig{"7"};
    NoticeHost host;
};

TEST_F(IdentificationBlockTest, NamesEachInputsSensorAndMapsTheChannels) {
    Block block;
    block.flags = 0x10;
    block.words = {175, 559, 1922, 1280, 3514, kEmpty, kEmpty, kEmpty};
    Receive(block);
    EXPECT_EQ(Status().m_inputSensors, (std::array<std::uint8_t, 8>{2, 9, 15, 22, 56, 0, 0, 0}));
    EXPECT_EQ(Status().m_channelCount, 5);
    EXPECT_EQ(Status().m_inputsUsed, 5);
    EXPECT_EQ(Status().m_channelInput, (std::array<std::int16_t, 8>{0, 1, 2, 3, 4, 0, 0, 0}));
    EXPECT_EQ(Status().m_builtInFastRate, 16);
    EXPECT_EQ(Status().m_autoDetect, 0);
}

TEST_F(IdentificationBlockTest, TheFirstEmptyInputEndsTheSensors) {
    Block block;
    block.words = {175, kEmpty, 559, 1922, kEmpty, kEmpty, kEmpty, kEmpty};
    Receive(block);
    EXPECT_EQ(Status().m_inputSensors, (std::array<std::uint8_t, 8>{2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Status().m_channelCount, 1);

    // A code that names no sensor does the same: band 0 on input 1.
    block.words = {10, 175, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    Receive(block);
    EXPECT_EQ(Status().m_inputSensors, (std::array<std::uint8_t, 8>{}));
    EXPECT_EQ(Status().m_channelCount, 0);
}

TEST_F(IdentificationBlockTest, WhileTheLoggerDetectsSensorsOnlyTheFirstFourInputsCount) {
    Block block;
    block.flags = 0x01;
    block.words = {175, 559, 1922, 86, 701, 701, 701, 701};
    Receive(block, 0x05);
    EXPECT_EQ(Status().m_inputSensors, (std::array<std::uint8_t, 8>{2, 9, 15, 1, 0, 0, 0, 0}));
    EXPECT_EQ(Status().m_channelCount, 4);
    EXPECT_EQ(Status().m_autoDetect, 1);

    // Inputs 5 to 8 cleared while nothing else changes is no change for the document.
    host.notices.clear();
    Receive(block, 0x05);
    EXPECT_EQ(host.notices, (Strings{"status 0, rate 5", "live set-up with the sensors"}));
}

TEST_F(IdentificationBlockTest, TellsTheDocumentInOrderAndSendsTheLiveSetupAgainOnce) {
    Block block;
    block.words = {175, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    block.rateCode = 9;
    Receive(block);
    // The sensors before the rate is stored, the status after it, then the second live set-up; the
    // auto-detect flag off stops the status query (which did not run).
    EXPECT_EQ(host.notices, (Strings{"sensors, rate 0", "rate changed to 9", "status 1, rate 9",
                                     "live set-up with the sensors"}));
    EXPECT_EQ(rig.link->Search().LiveSetupStage(), 2);

    host.notices.clear();
    Receive(block);
    EXPECT_EQ(host.notices, (Strings{"status 0, rate 9"}));
}

TEST_F(IdentificationBlockTest, AutoDetectOffStopsTheStatusQuery) {
    rig.link->StartStatusTimer();
    Block block;
    block.flags = 0x01;
    Receive(block, 0x05);
    host.notices.clear();
    block.flags = 0x00;
    Receive(block);
    ASSERT_FALSE(host.notices.empty());
    EXPECT_EQ(host.notices.front(), "stop status timer");
    EXPECT_EQ(Status().m_autoDetect, 0);
}

TEST_F(IdentificationBlockTest, TakesTheRateRecordSamplesAndRate) {
    const RateRecord& record = BuiltInRateTable()[16];
    Block block;
    block.rateMode = record.mode;
    block.rateCount = record.count;
    block.rateReload = record.reload;
    block.samples = 2000;
    block.rateCode = 3;
    Receive(block);
    EXPECT_EQ(rig.link->GetCurrentRate(), record);
    EXPECT_EQ(Status().m_samples, 2000);
    EXPECT_EQ(Status().m_rateCode, 3);
    EXPECT_EQ(Status().m_rateByte, 3);

    block.rateReload = 1;
    Receive(block);
    EXPECT_EQ(rig.link->GetCurrentRate(), BuiltInRateTable()[kUnmatchedRateRecord]);
}

struct TriggerCase {
    std::string name;
    std::uint16_t sourceWord; // the code of input 1
    std::array<std::uint8_t, 4> level;
    std::uint8_t typeAndSource;
    std::uint8_t type;
    std::uint8_t source;
    std::int32_t step;
};

class IdentificationTriggerTest : public IdentificationBlockTest,
                                  public testing::WithParamInterface<TriggerCase> {};

TEST_P(IdentificationTriggerTest, ReadsTheLevelAsTheSetupWroteIt) {
    const TriggerCase& c = GetParam();
    Block block;
    block.words = {c.sourceWord, 559, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    block.triggerLevel = c.level;
    block.triggerTypeAndSource = c.typeAndSource;
    Receive(block);
    EXPECT_EQ(Status().m_triggerType, c.type);
    EXPECT_EQ(Status().m_triggerSource, c.source);
    EXPECT_EQ(Status().m_triggerLevel, c.step);
}

// The level is a big-endian word: the step × 64 for a 12-bit analog source, × 2^26 otherwise.
const TriggerCase kTriggerCases[] = {
    {"analog_source", 175, {0x00, 0x00, 0x0F, 0xC0}, 0x10, 1, 0, 63},
    {"analog_source_on_input_2", 175, {0x00, 0x00, 0x02, 0x80}, 0x21, 2, 1, 10},
    // A counter (the GM counter, 32-bit counts) on input 1.
    {"count_source", 3821, {0x28, 0x00, 0x00, 0x00}, 0x10, 1, 0, 10},
    // A source beyond the eight inputs names none: input 0, the non-analog form.
    {"source_beyond_the_inputs", 175, {0x28, 0x00, 0x00, 0x00}, 0x1C, 1, 0, 10},
};

INSTANTIATE_TEST_SUITE_P(, IdentificationTriggerTest, testing::ValuesIn(kTriggerCases), CaseName());

TEST_F(IdentificationBlockTest, KeepsAZeroReadingNearTheNominalOneForTypesThatUseIt) {
    Block block;
    // Voltage ±25 V (zero point, nominal 2048), twice; pH (no zero point, nominal 2048); voltage 0-5 V
    // (zero point, nominal 0).
    block.words = {95, 95, 850, 175, kEmpty, kEmpty, kEmpty, kEmpty};
    block.zeroReadings = {2048 + 163, 2048 - 164, 2100, 40, 1234, 0, 0, 0};
    Receive(block);
    EXPECT_EQ(Status().m_inputCodes, (std::array<std::int32_t, 8>{2211, 2048, 2048, 40, 0, 0, 0, 0}));
}

TEST_F(IdentificationBlockTest, TheInfoBlocksCorrectionAppliesToBandsAndZeroReadings) {
    // References A = 4160, B = 2080: gain 2048 / 2080, offset (4160 × 2047 − 2080 × 4095) / 2080 =
    // −1.0. A 12-bit word reads trunc(word × 0.98461538 − 1).
    rig.Receive(BuildBuiltInReply(kBuiltInInfoType, BuildInfoBlock(1, 20, 4160, 2080)));
    EXPECT_DOUBLE_EQ(Status().m_builtInGain, 2048.0 / 2080.0);
    EXPECT_DOUBLE_EQ(Status().m_builtInOffset, -1.0);
    Block block;
    // 1300 reads 1279: band 19, temperature 20; uncorrected it would be band 20, flow.
    block.words = {1300, 95, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty};
    // Input 2's zero reading 2100 reads trunc(2067.69 − 1) = 2066.
    block.zeroReadings = {0, 2100, 0, 0, 0, 0, 0, 0};
    Receive(block);
    EXPECT_EQ(Status().m_inputSensors[0], 20);
    EXPECT_EQ(Status().m_inputCodes[1], 2066);
}

TEST_F(IdentificationBlockTest, AShortBlockChangesNothing) {
    const StatusInfo before = Status();
    static_cast<IParserEvents&>(*rig.link).ParseBuiltInIdentify(Bytes(46, 0));
    EXPECT_EQ(Status().m_inputSensors, before.m_inputSensors);
    EXPECT_EQ(Status().m_rateCode, before.m_rateCode);
    EXPECT_TRUE(host.notices.empty());
}

} // namespace
