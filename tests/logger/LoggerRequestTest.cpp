/*
 * Checks how the Make functions turn a set-up or a plain argument into a LoggerRequest. Limits and
 * conversions are applied while the request is built, so its fields already hold what the frame
 * will carry.
 */
#include "logger/LoggerRequest.h"

#include <gtest/gtest.h>

namespace {

TEST(SetupRequest, CountsTheUsedInputsAndLooksUpTheSampleCount) {
    ExperimentSetup a;
    a.inputCount = 8;
    a.sensorNumbers = {5, 0, 9, 0, 0, 0, 0, 0};
    a.samplesIndex = 15;
    const LoggerRequest external = MakeSetupRequest(a, LoggerKind::External);
    EXPECT_EQ(external.code, RequestCode::Setup);
    EXPECT_EQ(external.usedInputs, 2);
    EXPECT_EQ(external.sampleCount, 104000); // does not fit 16 bits

    // The same index gives 89 samples for an external logger and 0 for a built-in one, so the kind
    // must be right when the request is made.
    a.samplesIndex = 16;
    EXPECT_EQ(MakeSetupRequest(a, LoggerKind::External).sampleCount, 89);
    EXPECT_EQ(MakeSetupRequest(a, LoggerKind::BuiltIn).sampleCount, 0);
    // 0x105 is cut to 5, which gives 500.
    a.samplesIndex = 0x105; // only the low byte indexes the table
    EXPECT_EQ(MakeSetupRequest(a, LoggerKind::External).sampleCount, 500);
}

TEST(SetupRequest, KeepsOnlyTheFirstInputCountSensors) {
    ExperimentSetup a;
    a.inputCount = 2;
    a.sensorNumbers = {5, 6, 7, 8, 0, 0, 0, 0};
    const LoggerRequest r = MakeSetupRequest(a, LoggerKind::External);
    EXPECT_EQ(r.usedInputs, 2);
    EXPECT_EQ(r.sensors, (std::array<std::uint8_t, 8>{5, 6, 0, 0, 0, 0, 0, 0}));
    // A count above the eight array entries takes in all eight, of which four are used.
    a.inputCount = 12;
    EXPECT_EQ(MakeSetupRequest(a, LoggerKind::External).usedInputs, 4);
}

// Zero becomes 0x80 and −3 becomes 0x81. The first timing value changes too: 12 is stored as 1 and
// 11 as 0.
TEST(ArgumentRequests, StoreTheirArgumentAsTheFrameSendsIt) {
    EXPECT_EQ(MakeSetAutoDetectRequest(0).autoDetectArgument, 0x80);
    EXPECT_EQ(MakeSetAutoDetectRequest(-3).autoDetectArgument, 0x81);
    EXPECT_EQ(MakeSetTimingParametersRequest({12, 1, 30, 10}).timingParams,
              (std::array<std::uint8_t, 4>{1, 1, 30, 10}));
    EXPECT_EQ(MakeSetTimingParametersRequest({11, 2, 3, 4}).timingParams,
              (std::array<std::uint8_t, 4>{0, 2, 3, 4}));
    EXPECT_EQ(MakeSetBuiltInAutoDetectRequest(0x101).autoDetectFlag, 1);
    EXPECT_EQ(MakeSelectiveDownloadRequest(4).experimentNumber, 4);
    EXPECT_EQ(MakeUserSensorRequest(9).userSensorIndex, 9);
}

} // namespace
