/*
 * Compares the frames sent to the external logger, byte for byte, with frames written out by hand.
 * Simple commands and those with a few parameter bytes come from ExternalFrame, the set-up of an
 * experiment from ExternalSetupFrame, and a user-defined sensor from ExternalUserSensorFrame. The
 * set-up depends on the logger model and on a clock reading that the tests pass in, which keeps
 * the result independent of the real time. It is also the one that can refuse its input, returning
 * no frame when a request is out of range. The BCD helpers are tested separately because the
 * set-up clock uses that coding for some models.
 */
#include "logger/ExternalFrames.h"

#include "support/CaseName.h"
#include "support/ConcatBytes.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A command without parameters and the third byte its frame must carry.
struct FixedFrameCase {
    const char* name;
    ExternalCommand command;
    std::uint8_t commandByte;
};

class ExternalFixedFrame : public testing::TestWithParam<FixedFrameCase> {};

// Comparing the whole vector also proves that nothing follows the command byte.
TEST_P(ExternalFixedFrame, IsEb92AndTheCommandByte) {
    const FixedFrameCase& c = GetParam();
    EXPECT_EQ(ExternalFrame(c.command), (Bytes{0xEB, 0x92, c.commandByte})) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    EveryCommand, ExternalFixedFrame,
    testing::Values(FixedFrameCase{"identify and status", ExternalCommand::Identify, 0xF0},
                    FixedFrameCase{"run", ExternalCommand::Run, 0xAA},
                    FixedFrameCase{"download", ExternalCommand::Download, 0x55},
                    FixedFrameCase{"stop", ExternalCommand::Stop, 0x44},
                    FixedFrameCase{"clear memory", ExternalCommand::ClearMemory, 0xCC},
                    FixedFrameCase{"request 2", ExternalCommand::Request2, 0x98},
                    FixedFrameCase{"experiment count", ExternalCommand::GetExperimentCount, 0x85},
                    FixedFrameCase{"live values", ExternalCommand::GetLiveValues, 0x77},
                    FixedFrameCase{"get timing parameters", ExternalCommand::GetTimingParameters, 0x61},
                    FixedFrameCase{"timing run", ExternalCommand::TimingRun, 0x63},
                    FixedFrameCase{"get averaging", ExternalCommand::GetAveraging, 0x95}),
    CaseName());

// Covers both ways to pass parameters, a single byte and an array. The bytes go out in plain
// binary: 30 and 10 become 1E and 0A, unlike the BCD clock of the set-up frame.
TEST(ExternalParameterFrames, CarryTheirParameterBytesAfterTheCommand) {
    EXPECT_EQ(ExternalFrame(ExternalCommand::SelectiveDownload, 3), (Bytes{0xEB, 0x92, 0x5A, 0x03}));
    EXPECT_EQ(ExternalFrame(ExternalCommand::SetAutoDetect, 0x81), (Bytes{0xEB, 0x92, 0x65, 0x81}));
    EXPECT_EQ(ExternalFrame(ExternalCommand::SetAveraging, 6), (Bytes{0xEB, 0x92, 0x96, 0x06}));
    const std::array<std::uint8_t, 4> timing{1, 1, 30, 10};
    EXPECT_EQ(ExternalFrame(ExternalCommand::SetTimingParameters, timing),
              (Bytes{0xEB, 0x92, 0x62, 0x01, 0x01, 0x1E, 0x0A}));
}

// Tens go into the high four bits and units into the low four, so 59 becomes 0x59. Hundreds are
// lost: 125 packs to 0x25.
TEST(Bcd, PacksTwoDigitsAndDropsHigherOnes) {
    const std::array<std::pair<std::uint16_t, std::uint8_t>, 5> cases{
        {{0, 0x00}, {9, 0x09}, {30, 0x30}, {59, 0x59}, {125, 0x25}}};
    for (const auto& [value, bcd] : cases) {
        EXPECT_EQ(ToBcd(value), bcd) << value;
        // Decoding therefore returns the value modulo 100, which is 25 for 125.
        EXPECT_EQ(FromBcd(bcd), value % 100) << value;
    }
    // 8-bit arithmetic: F F reads as 15 + 150.
    EXPECT_EQ(FromBcd(0xFF), 165);
}

// Sunday 9 March 2025, 14:05:30.
constexpr LocalClockReading kSunday{
    .year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30, .weekday = 0};
// The clock bytes run second, minute, hour, weekday, day, month, year. The weekday is one more
// than in the reading, so Sunday is 01, and the year keeps its last two digits.
const Bytes kSundayBcd{0x30, 0x05, 0x14, 0x01, 0x09, 0x03, 0x25};
// The same moment in plain binary, as model 9 expects it: 30 is 1E, 14 is 0E, and the year is 25,
// or 19 in hexadecimal.
const Bytes kSundayBinary{0x1E, 0x05, 0x0E, 0x01, 0x09, 0x03, 0x19};

// Builds a valid request that a case can then alter in one respect. A sensor list shorter than
// eight is filled with zeros, and a zero marks an input without a sensor. Trigger and power saving
// keep the defaults of LoggerRequest.
LoggerRequest SetupRequest(std::int16_t inputCount, std::array<std::uint8_t, 8> sensors,
                           std::uint16_t rate = 4, std::int16_t samplesIndex = 3) {
    LoggerRequest r;
    r.code = RequestCode::Setup;
    r.inputCount = inputCount;
    r.sensors = sensors;
    r.rateCode = rate;
    r.samplesIndex = samplesIndex;
    return r;
}

struct SetupCase {
    const char* name;
    LoggerRequest request;
    // Decides the clock coding and the mode byte; the rest of the frame is the same for the models
    // tested.
    std::uint8_t model;
    Bytes expected;
};

class ExternalSetup : public testing::TestWithParam<SetupCase> {};

// The length is 18 fixed bytes, namely 3 of header, 1 count, 5 settings, 2 for mode and zero, and
// 7 of clock, plus one for each input of the request. Unused inputs keep their place: with sensors
// 5, 0, 9 among eight inputs the used count is 2 but the frame has 26 bytes.
TEST_P(ExternalSetup, FollowsTheLayout) {
    const SetupCase& c = GetParam();
    const auto frame = ExternalSetupFrame(c.request, c.model, kSunday);
    // The frame is dereferenced below, so the test must stop here if the request was refused.
    ASSERT_TRUE(frame.has_value()) << c.name;
    EXPECT_EQ(*frame, c.expected) << c.name;
    EXPECT_EQ(frame->size(), 18u + static_cast<std::size_t>(c.request.inputCount)) << c.name;
}

// Works on its own copy, so calls can be nested around SetupRequest without affecting other cases.
LoggerRequest WithTrigger(LoggerRequest r, std::int16_t type, std::int32_t level, std::int16_t source) {
    r.triggerType = type;
    r.triggerLevel = level;
    r.triggerSource = source;
    return r;
}

// The mode byte reacts differently by model: on model 6 power saving changes it from 02 to 00, on
// model 9 from 00 to 01.
LoggerRequest WithPowerSaving(LoggerRequest r) {
    r.powerSaving = 1;
    return r;
}

// Layout: EB 92 0F, used count, n sensors, rate, samples index, trigger type, level, source, mode, 0,
// seven clock bytes.
INSTANTIATE_TEST_SUITE_P(
    SetUps, ExternalSetup,
    testing::Values(
        SetupCase{
            "one input", SetupRequest(1, {2}), 7,
            Concat(
                {{0xEB, 0x92, 0x0F, 0x01, 0x02}, {0x04, 0x03, 0x00, 0x00, 0x00}, {0x00, 0x00}, kSundayBcd})},
        SetupCase{"inputs 1 and 3 of 8", SetupRequest(8, {5, 0, 9}), 7,
                  Concat({{0xEB, 0x92, 0x0F, 0x02, 0x05, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x00},
                          {0x04, 0x03, 0x00, 0x00, 0x00},
                          {0x00, 0x00},
                          kSundayBcd})},
        SetupCase{"eight inputs, continuous at the fastest rate",
                  SetupRequest(8, {1, 2, 3, 4, 5, 6, 7, 8}, 14, 16), 7,
                  Concat({{0xEB, 0x92, 0x0F, 0x08, 1, 2, 3, 4, 5, 6, 7, 8},
                          {0x0E, 0x10, 0x00, 0x00, 0x00},
                          {0x00, 0x00},
                          kSundayBcd})},
        SetupCase{"a trigger at the top of each range", WithTrigger(SetupRequest(8, {5}), 5, 63, 5), 7,
                  Concat({{0xEB, 0x92, 0x0F, 0x01, 0x05, 0, 0, 0, 0, 0, 0, 0},
                          {0x04, 0x03, 0x05, 0x3F, 0x05},
                          {0x00, 0x00},
                          kSundayBcd})},
        SetupCase{"model 9 takes a binary clock", SetupRequest(8, {5, 0, 9}), 9,
                  Concat({{0xEB, 0x92, 0x0F, 0x02, 0x05, 0x00, 0x09, 0, 0, 0, 0, 0},
                          {0x04, 0x03, 0x00, 0x00, 0x00},
                          {0x00, 0x00},
                          kSundayBinary})},
        SetupCase{"model 6 power saving off", SetupRequest(1, {2}), 6,
                  Concat({{0xEB, 0x92, 0x0F, 0x01, 0x02}, {0x04, 0x03, 0, 0, 0}, {0x02, 0x00}, kSundayBcd})},
        SetupCase{"model 6 power saving on", WithPowerSaving(SetupRequest(1, {2})), 6,
                  Concat({{0xEB, 0x92, 0x0F, 0x01, 0x02}, {0x04, 0x03, 0, 0, 0}, {0x00, 0x00}, kSundayBcd})},
        SetupCase{
            "model 9 power saving on", WithPowerSaving(SetupRequest(1, {2})), 9,
            Concat({{0xEB, 0x92, 0x0F, 0x01, 0x02}, {0x04, 0x03, 0, 0, 0}, {0x01, 0x00}, kSundayBinary})},
        SetupCase{"no inputs", SetupRequest(0, {}), 7,
                  Concat({{0xEB, 0x92, 0x0F, 0x00}, {0x04, 0x03, 0, 0, 0}, {0x00, 0x00}, kSundayBcd})}),
    CaseName());

// The weekday byte comes from the reading's weekday field, where 6 gives 07, and is not worked out
// from the date. This is the upper end of the range, where a count from zero would show.
TEST(ExternalSetup, WeekdayIsCountedFromSundayAsOne) {
    const LocalClockReading saturday{
        .year = 2024, .month = 12, .day = 31, .hour = 23, .minute = 59, .second = 58, .weekday = 6};
    const auto frame = ExternalSetupFrame(SetupRequest(1, {2}), 7, saturday);
    ASSERT_TRUE(frame.has_value());
    // The clock is the last part of the frame, so its seven bytes can be taken from the end
    // whatever the number of inputs.
    EXPECT_EQ(Bytes(frame->end() - 7, frame->end()), (Bytes{0x58, 0x59, 0x23, 0x07, 0x31, 0x12, 0x24}));
}

// A request with one value outside its range, so that a refusal can have no other cause.
struct RejectCase {
    const char* name;
    LoggerRequest request;
};

class ExternalSetupOutOfRange : public testing::TestWithParam<RejectCase> {};

// An out-of-range request must give no frame at all, rather than one with the value cut to fit a
// byte.
TEST_P(ExternalSetupOutOfRange, SendsNothing) {
    EXPECT_FALSE(ExternalSetupFrame(GetParam().request, 7, kSunday).has_value()) << GetParam().name;
}

// Type and level stay at 0, which is valid, so the source alone decides.
LoggerRequest WithSource(std::int16_t source) {
    return WithTrigger(SetupRequest(8, {5}), 0, 0, source);
}

// Each upper limit is tried one step too far. The highest accepted values are rate code 14,
// samples index 16, trigger type 5, level 63, source 5 and eight inputs, and the accepted set-ups
// above use all of them. The rate code is unsigned, so -1 arrives as 65535 and fails against the
// upper limit.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ExternalSetupOutOfRange,
    testing::Values(RejectCase{"rate code 15", SetupRequest(8, {5}, 15)},
                    RejectCase{"samples index 17", SetupRequest(8, {5}, 4, 17)},
                    RejectCase{"negative samples index", SetupRequest(8, {5}, 4, -1)},
                    RejectCase{"negative rate code", SetupRequest(8, {5}, static_cast<std::uint16_t>(-1))},
                    RejectCase{"trigger type 6", WithTrigger(SetupRequest(8, {5}), 6, 0, 0)},
                    RejectCase{"trigger level 64", WithTrigger(SetupRequest(8, {5}), 0, 64, 0)},
                    RejectCase{"negative trigger level", WithTrigger(SetupRequest(8, {5}), 0, -1, 0)},
                    RejectCase{"trigger source 6", WithSource(6)},
                    RejectCase{"negative trigger source", WithSource(-1)},
                    RejectCase{"more inputs than the request holds", SetupRequest(9, {5})},
                    RejectCase{"negative input count", SetupRequest(-1, {5})}),
    CaseName());

// A sensor definition and its complete frame.
struct UserSensorCase {
    const char* name;
    std::uint8_t index;
    // Sent as one byte per character, so U+00B1 becomes B1. The field is exactly 11 bytes: "Sound"
    // is filled up with blanks, and "Soil Moisture" is cut to "Soil Moistu".
    std::u16string sensorName;
    // Handled like the name but in two bytes: "ppm" is cut to "pp", and an empty unit becomes two
    // blanks.
    std::u16string unit;
    // The last element is the zero term, which is sent before the other three and in two bytes,
    // high byte first: 300 is 01 2C. The others give only their low byte, so 0x1FF is sent as FF
    // and 0x100 as 00.
    std::array<std::int32_t, 4> coefficients;
    Bytes expected;
};

class ExternalUserSensor : public testing::TestWithParam<UserSensorCase> {};

// The frame is 24 bytes whatever the texts, because name and unit are padded or cut to fixed
// widths. That keeps each coefficient at the same offset.
TEST_P(ExternalUserSensor, FollowsTheLayout) {
    const UserSensorCase& c = GetParam();
    const Bytes frame = ExternalUserSensorFrame(c.index, c.sensorName, c.unit, c.coefficients);
    EXPECT_EQ(frame, c.expected) << c.name;
    EXPECT_EQ(frame.size(), 24u) << c.name;
}

// Layout: EB 92 CB, index, 11 name bytes, zero-term high and low, coefficients 1 to 3 low bytes,
// 2 unit bytes, 00 00.
INSTANTIATE_TEST_SUITE_P(
    Sensors, ExternalUserSensor,
    testing::Values(UserSensorCase{"short name padded with blanks",
                                   0,
                                   u"Sound",
                                   u"dB",
                                   {83, 17, 1, 0},
                                   Concat({{0xEB, 0x92, 0xCB, 0x00},
                                           {'S', 'o', 'u', 'n', 'd', ' ', ' ', ' ', ' ', ' ', ' '},
                                           {0x00, 0x00, 83, 17, 1},
                                           {'d', 'B', 0x00, 0x00}})},
                    UserSensorCase{"negative zero term",
                                   2,
                                   u"Charge \u00B10.25",
                                   u"uC",
                                   {104, 213, 100, -300},
                                   Concat({{0xEB, 0x92, 0xCB, 0x02},
                                           {'C', 'h', 'a', 'r', 'g', 'e', ' ', 0xB1, '0', '.', '2'},
                                           {0xFF, 0xD4, 104, 213, 100},
                                           {'u', 'C', 0x00, 0x00}})},
                    UserSensorCase{"positive zero term, long unit cut",
                                   9,
                                   u"Soil Moisture",
                                   u"ppm",
                                   {166, 41, 1, 300},
                                   Concat({{0xEB, 0x92, 0xCB, 0x09},
                                           {'S', 'o', 'i', 'l', ' ', 'M', 'o', 'i', 's', 't', 'u'},
                                           {0x01, 0x2C, 166, 41, 1},
                                           {'p', 'p', 0x00, 0x00}})},
                    UserSensorCase{"empty texts, coefficients above a byte",
                                   1,
                                   u"",
                                   u"",
                                   {0x1FF, 0x100, 0, 2048},
                                   Concat({{0xEB, 0x92, 0xCB, 0x01},
                                           Bytes(11, ' '),
                                           {0x08, 0x00, 0xFF, 0x00, 0x00},
                                           {' ', ' ', 0x00, 0x00}})}),
    CaseName());

} // namespace
