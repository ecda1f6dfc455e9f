#include "logger/TriggerLevel.h"

#include "logger/BuiltInFrames.h"
#include "sensors/SensorTypeTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <span>

namespace {

// The identification block reports the level word as the set-up frame sent it: every step comes
// back from both encodings, including the × 2^26 one that the top bytes carry.
TEST(TriggerLevelTest, ReadsBackEveryStepTheSetupFrameSends) {
    const CSensorTypeTable types;
    LoggerRequest request;
    request.code = RequestCode::Setup;
    request.inputCount = 8;
    request.sensors = {2, 25}; // input 1 an analog word, input 2 a time of flight
    for (const std::int16_t source : {0, 1, 9}) {
        request.triggerSource = source;
        for (std::int32_t level = 0; level < 64; ++level) {
            request.triggerLevel = level;
            const BuiltInSetupFrame frame =
                BuildBuiltInSetupFrame(request, types.Types(), {true, 1.0, 0.0}, BuiltInRateTable());
            const std::span<const std::uint8_t, 4> word(frame.bytes.data() + 30, 4);
            EXPECT_EQ(BuiltInTriggerLevel(word, source == 0), level) << "source " << source;
        }
    }
}

TEST(TriggerLevelTest, WordsBeyondTheStepsReadAsTheLastStep) {
    const std::array<std::uint8_t, 4> analog{0x00, 0x00, 0x02, 0x80};
    EXPECT_EQ(BuiltInTriggerLevel(analog, true), 10);
    const std::array<std::uint8_t, 4> wide{0x28, 0x00, 0x00, 0x00};
    EXPECT_EQ(BuiltInTriggerLevel(wide, false), 10);
    const std::array<std::uint8_t, 4> all{0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(BuiltInTriggerLevel(all, true), 63);
    EXPECT_EQ(BuiltInTriggerLevel(all, false), 63);
}

} // namespace
