/*
 * Checks the bytes sent to the built-in logger: short commands, the code for each sensor input,
 * and the long setup frame with its timer values. Setup frames are compared with ones that
 * ExpectedSetup puts together byte by byte from the written layout, so the two are built
 * independently. The sensor types come from one table with two entries altered, which the input
 * code and setup tests share. The last tests look up timer records in both directions, from a rate
 * and from the values a logger reports.
 */
#include "logger/BuiltInFrames.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

struct FixedFrameCase {
    const char* name;
    Bytes frame;
    Bytes expected;
};

class BuiltInFixedFrame : public testing::TestWithParam<FixedFrameCase> {};

TEST_P(BuiltInFixedFrame, IsBc9eTheLengthAndTheCommand) {
    const FixedFrameCase& c = GetParam();
    EXPECT_EQ(c.frame, c.expected) << c.name;
    // The length byte counts every byte of the frame but one: the five bytes of identify carry 4.
    EXPECT_EQ(c.frame[2], c.frame.size() - 1) << c.name;
}

// A command with a parameter is one byte longer, so its length byte is 4 and not 3. The parameter
// is the last byte: 30 goes out as 0x1E.
INSTANTIATE_TEST_SUITE_P(
    EveryCommand, BuiltInFixedFrame,
    testing::Values(
        FixedFrameCase{"identify", BuiltInIdentifyFrame(false), {0xBC, 0x9E, 0x04, 0x08, 0x01}},
        FixedFrameCase{"identify from model 3", BuiltInIdentifyFrame(true), {0xBC, 0x9E, 0x04, 0x08, 0x02}},
        FixedFrameCase{"status", BuiltInFrame(BuiltInCommand::Status), {0xBC, 0x9E, 0x03, 0x04}},
        FixedFrameCase{"run", BuiltInFrame(BuiltInCommand::Run), {0xBC, 0x9E, 0x03, 0x01}},
        FixedFrameCase{"stop", BuiltInFrame(BuiltInCommand::Stop), {0xBC, 0x9E, 0x03, 0x02}},
        FixedFrameCase{"live values", BuiltInFrame(BuiltInCommand::LiveValues), {0xBC, 0x9E, 0x03, 0x03}},
        FixedFrameCase{"download", BuiltInFrame(BuiltInCommand::Download), {0xBC, 0x9E, 0x03, 0xAA}},
        FixedFrameCase{"next chunk", BuiltInFrame(BuiltInCommand::NextChunk), {0xBC, 0x9E, 0x03, 0xBB}},
        FixedFrameCase{
            "auto-detect on", BuiltInFrame(BuiltInCommand::AutoDetect, 1), {0xBC, 0x9E, 0x04, 0x0A, 0x01}},
        FixedFrameCase{"timing parameter",
                       BuiltInFrame(BuiltInCommand::TimingParameter, 30),
                       {0xBC, 0x9E, 0x04, 0x0C, 0x1E}}),
    CaseName());

// The sensor-type table, with sensor 15 standing for a type without an identification range and
// sensor 16 for one with a range of 100 to 200.
CSensorTypeTable FixtureTypes() {
    // FindType's result is used without a check, so types 15 and 16 have to exist in the table.
    CSensorTypeTable table;
    table.FindType(15)->idCodeLow = 0;
    table.FindType(15)->idCodeHigh = 0;
    table.FindType(16)->idCodeLow = 100;
    table.FindType(16)->idCodeHigh = 200;
    return table;
}

// Constants in one file are set up from top to bottom, so kTable has to stay above kTypes, which
// is taken from it.
const CSensorTypeTable kTable = FixtureTypes();
const SensorCodeTable kTypes = kTable.Types();

// With the first field true the input codes go out uncorrected. With false the code is turned back
// through the other two, gain and offset: (code - offset) / gain + 1.
constexpr BuiltInCorrection kDetecting{true, 1.0, 0.0};

struct InputCodeCase {
    const char* name;
    std::uint8_t sensor;
    BuiltInCorrection correction;
    std::uint16_t expected;
};

class BuiltInInputCodeTest : public testing::TestWithParam<InputCodeCase> {};

TEST_P(BuiltInInputCodeTest, GivesTheCode) {
    const InputCodeCase& c = GetParam();
    EXPECT_EQ(BuiltInInputCode(c.sensor, kTypes, c.correction), c.expected) << c.name;
}

// The top four bits are the sensor's format and the low twelve its code. A type with a range gets
// the middle, (100 + 200) / 2 = 150, and one without gets its band number times 64, as 14 × 64 =
// 896. A gain of 0 cannot be divided by, so the code then stays as it is. An offset of 5000 gives
// 896 - 5000 + 1, below zero, which becomes 0 while the format bits remain.
INSTANTIATE_TEST_SUITE_P(
    Sensors, BuiltInInputCodeTest,
    testing::Values(InputCodeCase{"no sensor", 0, kDetecting, 0x0FFF},
                    InputCodeCase{"beyond the table", 61, kDetecting, 0x0FFF},
                    InputCodeCase{"range midpoint with its format", 16, kDetecting, 0x1000 | 150},
                    InputCodeCase{"odd range sum truncates", 2, kDetecting, 0x1000 | 175},
                    InputCodeCase{"time-of-flight format", 25, kDetecting, 0x4000 | 1500},
                    InputCodeCase{"sensor 15 without a range", 15, kDetecting, 0x1000 | 1920},
                    InputCodeCase{"numbers up to 14 keep their band", 14, kDetecting, 0x1000 | 14 * 64},
                    InputCodeCase{"22 to 31 shift down by two", 22, kDetecting, 0x3000 | 20 * 64},
                    // (896 + 10) / 1.02 + 1
                    InputCodeCase{"through the inverse correction", 14, {false, 1.02, -10.0}, 0x1000 | 889},
                    // (896 - 100) / 0.5 + 1 = 1593 lies in type 26's range; (928 - 100) / 0.5 + 1 does
                    // not, and the logger's 1657 × 0.5 + 100 still divides to 14.
                    InputCodeCase{"a corrected code inside another range moves to the band's middle",
                                  14,
                                  {false, 0.5, 100.0},
                                  0x1000 | 1657},
                    InputCodeCase{
                        "before the logger's correction is known", 14, {false, 0.0, 0.0}, 0x1000 | 14 * 64},
                    InputCodeCase{"a negative inverse gives 0", 14, {false, 1.0, 5000.0}, 0x1000}),
    CaseName());

TEST(BuiltInInputCode, StaysClearOfOtherTypesRanges) {
    // Sensor 40's band starts at 39 × 64 = 2496, inside type 39's range: the logger would report type
    // 39 back. The code must lie outside every range and still divide to 39.
    for (const BuiltInCorrection& correction : {kDetecting, BuiltInCorrection{false, 1.0, 0.0}}) {
        const std::uint16_t code = BuiltInInputCode(40, kTypes, correction);
        EXPECT_EQ(code & 0xF000, 0x1000);
        const int low12 = code & 0x0FFF;
        // Band 39 runs from 2496 to 2559. Together these checks leave 2501 to 2555, since both
        // ends of the band lie in the range of some type.
        EXPECT_TRUE(low12 < 2442 || low12 > 2500) << low12;
        EXPECT_TRUE(low12 < 2556) << low12;
        EXPECT_EQ(low12 / 64, 39) << low12;
    }
}

Bytes Big16(unsigned v) {
    // The high byte goes first. The casts keep eight bits each, so anything above 0xFFFF would be
    // lost without notice.
    return {static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

Bytes Big32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
            static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

// Layout: BC 9E 22 FA, flags, 8 × 16-bit input codes, mode, count (16), reload (16), extra, sample
// count (16), rate code, trigger word (32), source + 16 × type.
Bytes ExpectedSetup(std::uint8_t flags, const std::array<unsigned, 8>& codes, const RateRecord& record,
                    unsigned samples, std::uint8_t rate, std::uint32_t triggerWord,
                    std::uint8_t sourceAndType) {
    // 0x22 is 34, one less than the 35 bytes of the whole frame.
    Bytes b{0xBC, 0x9E, 0x22, 0xFA, flags};
    for (const unsigned code : codes) {
        const Bytes c = Big16(code);
        b.insert(b.end(), c.begin(), c.end());
    }
    b.push_back(record.mode);
    for (const Bytes& part : {Big16(record.count), Big16(record.reload)}) {
        b.insert(b.end(), part.begin(), part.end());
    }
    b.push_back(record.extra);
    const Bytes s = Big16(samples);
    b.insert(b.end(), s.begin(), s.end());
    // The rate the request asked for is sent, not the one in the record. They differ in the
    // fallback: a request for rate 10 without sensors gets the timer values of rate 5 but still
    // carries 10.
    b.push_back(rate);
    const Bytes w = Big32(triggerWord);
    b.insert(b.end(), w.begin(), w.end());
    b.push_back(sourceAndType);
    return b;
}

LoggerRequest SetupRequest(std::array<std::uint8_t, 8> sensors, std::uint16_t rate,
                           std::int32_t sampleCount) {
    LoggerRequest r;
    r.code = RequestCode::Setup;
    // All eight inputs are always passed. A shorter list of sensors leaves the rest at 0, which
    // means no sensor.
    r.inputCount = 8;
    r.sensors = sensors;
    r.rateCode = rate;
    r.sampleCount = sampleCount;
    return r;
}

constexpr unsigned kNone = 0x0FFF;
constexpr unsigned kType2 = 0x1000 | 175;

struct SetupCase {
    const char* name;
    LoggerRequest request;
    // Index of the timer record found for the request; empty when none fits and the fallback
    // record is sent in its place.
    std::optional<std::size_t> record;
    Bytes expected;
};

class BuiltInSetup : public testing::TestWithParam<SetupCase> {};

TEST_P(BuiltInSetup, FollowsTheLayout) {
    const SetupCase& c = GetParam();
    const BuiltInSetupFrame frame = BuildBuiltInSetupFrame(c.request, kTypes, kDetecting, BuiltInRateTable());
    EXPECT_EQ(Bytes(frame.bytes.begin(), frame.bytes.end()), c.expected) << c.name;
    EXPECT_EQ(frame.rateRecord, c.record) << c.name;
}

LoggerRequest WithTrigger(LoggerRequest r, std::int16_t type, std::int32_t level, std::int16_t source) {
    // The request was passed by value, so the caller's own is not changed.
    r.triggerType = type;
    r.triggerLevel = level;
    r.triggerSource = source;
    return r;
}

LoggerRequest Detecting(LoggerRequest r) {
    // This shows up as the lowest bit of the flags byte, 0x11 in place of 0x10.
    r.autoDetectFlag = 1;
    return r;
}

// The number-based input at rate 10 gets record 1 with a reload of 1842, twice the 921 of a single
// input. The last byte is source + 16 × type, so type 2 on source 0 is 0x20. On a 12-bit source a
// level of 10 is sent as 10 × 64 = 0x280; otherwise it sits in the top six bits, as 0x28000000.
// Source 8 is past the eight inputs and takes the second form. A count of 104000 exceeds 16 bits
// and is sent as 0xFFFF.
INSTANTIATE_TEST_SUITE_P(
    SetUps, BuiltInSetup,
    testing::Values(
        SetupCase{"no sensors falls back to record 14", SetupRequest({}, 10, 500), std::nullopt,
                  ExpectedSetup(0x10, {kNone, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 0, 57599, 0, 5}, 500, 10, 0, 0x00)},
        SetupCase{"one input", SetupRequest({2}, 5, 100), 14u,
                  ExpectedSetup(0x00, {kType2, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 0, 57599, 0, 5}, 100, 5, 0, 0x00)},
        SetupCase{"inputs 1 and 3 at rate 9", SetupRequest({2, 0, 25}, 9, 2000), 9u,
                  ExpectedSetup(0x10, {kType2, kNone, 0x4000 | 1500, kNone, kNone, kNone, kNone, kNone},
                                {0, 0, 18420, 0, 9}, 2000, 9, 0, 0x00)},
        SetupCase{"eight inputs at the highest rate",
                  Detecting(SetupRequest({2, 2, 2, 2, 2, 2, 2, 2}, 10, 0)), 7u,
                  ExpectedSetup(0x11, {kType2, kType2, kType2, kType2, kType2, kType2, kType2, kType2},
                                {1, 9, 7368, 1, 10}, 0, 10, 0, 0x00)},
        SetupCase{"a number-based input counts twice", SetupRequest({14}, 10, 10), 1u,
                  ExpectedSetup(0x10, {0x1000 | 896, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                {0, 0, 1842, 7, 10}, 10, 10, 0, 0x00)},
        SetupCase{"trigger on a 12-bit source", WithTrigger(SetupRequest({2, 25}, 4, 200), 2, 10, 0), 15u,
                  ExpectedSetup(0x00, {kType2, 0x4000 | 1500, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 9, 57599, 0, 4}, 200, 4, 0x00000280, 0x20)},
        SetupCase{"trigger on another format", WithTrigger(SetupRequest({2, 25}, 4, 200), 1, 10, 1), 15u,
                  ExpectedSetup(0x00, {kType2, 0x4000 | 1500, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 9, 57599, 0, 4}, 200, 4, 0x28000000, 0x11)},
        SetupCase{"trigger source naming no input", WithTrigger(SetupRequest({2}, 4, 200), 1, 10, 8), 15u,
                  ExpectedSetup(0x00, {kType2, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 9, 57599, 0, 4}, 200, 4, 0x28000000, 0x18)},
        SetupCase{"a count the frame cannot carry", SetupRequest({2}, 3, 104000), 16u,
                  ExpectedSetup(0x00, {kType2, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 99, 57599, 0, 3}, 0xFFFF, 3, 0, 0x00)},
        SetupCase{"52000 fits", SetupRequest({2}, 2, 52000), 17u,
                  ExpectedSetup(0x00, {kType2, kNone, kNone, kNone, kNone, kNone, kNone, kNone},
                                {5, 594, 57599, 0, 2}, 52000, 2, 0, 0x00)}),
    CaseName());

struct RateCase {
    int rateCode;
    int activeInputs;
    RateRecord sent; // mode, count, reload, extra, rate code
    // Needed because the fallback has the same values as the true record for rate 5, so the values
    // alone cannot tell the two apart.
    bool found;
};

// One row per kind of record, and the fallbacks.
TEST(BuiltInSetupRateRecords, EachRateSendsItsTimerValues) {
    // At rate 10 the reload grows with the inputs, 921 for one and 5 × 921 = 4605 for five; from
    // six on the record uses mode 1. Counts of 0 and 9 inputs have no record. Rate 266 is 256 + 10
    // and must not be taken for rate 10 by keeping only its low byte.
    const std::array<RateCase, 22> cases{{
        {10, 1, {0, 0, 921, 13, 10}, true},    {10, 5, {0, 0, 4605, 1, 10}, true},
        {10, 6, {1, 9, 5529, 1, 10}, true},    {10, 8, {1, 9, 7368, 1, 10}, true},
        {10, 0, {5, 0, 57599, 0, 5}, false},   {10, 9, {5, 0, 57599, 0, 5}, false},
        {15, 3, {0, 0, 1842, 13, 15}, true},   {9, 1, {0, 0, 18420, 0, 9}, true},
        {8, 1, {0, 0, 36840, 0, 8}, true},     {7, 1, {2, 0, 46077, 0, 7}, true},
        {13, 1, {3, 0, 46080, 0, 13}, true},   {6, 1, {4, 0, 46079, 0, 6}, true},
        {5, 1, {5, 0, 57599, 0, 5}, true},     {4, 1, {5, 9, 57599, 0, 4}, true},
        {3, 1, {5, 99, 57599, 0, 3}, true},    {2, 1, {5, 594, 57599, 0, 2}, true},
        {12, 1, {255, 9, 57599, 0, 12}, true}, {11, 1, {255, 9, 57599, 0, 11}, true},
        {1, 1, {255, 9, 57599, 0, 1}, true},   {0, 1, {5, 0, 57599, 0, 5}, false},
        {14, 1, {5, 0, 57599, 0, 5}, false},   {266, 1, {5, 0, 57599, 0, 5}, false},
    }};
    for (const RateCase& c : cases) {
        const auto found = FindRateRecord(BuiltInRateTable(), c.rateCode, c.activeInputs);
        EXPECT_EQ(found.has_value(), c.found) << c.rateCode << "/" << c.activeInputs;
        EXPECT_EQ(BuiltInRateTable()[found.value_or(kFallbackRateRecord)], c.sent)
            << c.rateCode << "/" << c.activeInputs;
    }
}

TEST(BuiltInRateRecords, TimerValuesTheLoggerReportsSelectARecord) {
    const RateTable& table = BuiltInRateTable();
    // The lookup uses mode, count and reload only, and returns the index in the table.
    EXPECT_EQ(MatchRateRecord(table, 5, 99, 57599), 16u);
    EXPECT_EQ(table[16].rateCode, 3);
    // Three records share these values: the first wins.
    EXPECT_EQ(MatchRateRecord(table, 255, 9, 57599), 18u);
    // Rate 15 with three inputs has the same 0, 0, 1842 and differs only in a value that is not
    // compared, so the order of the table decides for record 1.
    EXPECT_EQ(MatchRateRecord(table, 0, 0, 1842), 1u);
    // One count away from record 16 is no match: values have to agree exactly. The record used
    // then is for rate 8, unlike the setup fallback, which is for rate 5.
    EXPECT_EQ(MatchRateRecord(table, 5, 98, 57599), kUnmatchedRateRecord);
    EXPECT_EQ(table[kUnmatchedRateRecord].rateCode, 8);
}

} // namespace
