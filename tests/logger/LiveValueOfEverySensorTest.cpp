// The meters' value of every sensor type the logger can carry: the live conversion of a plain
// 12-bit reading, 3000, on the one input of an external model-9 logger (version 9.5), with the ten
// built-in user-defined sensors in their slots and the default calibrations. No type answers "no
// value".
#include "logger/LoggerLink.h"

#include "LoggerReplies.h"
#include "format/MissingValue.h"
#include "support/LinkRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct LiveCase {
    int sensor;
    double value; // in the quantity's base unit, temperatures in °C
};

void PrintTo(const LiveCase& c, std::ostream* os) {
    *os << "sensor " << c.sensor;
}

class LiveValueOfEverySensor : public testing::TestWithParam<LiveCase> {
protected:
    LiveValueOfEverySensor() {
        rig.port->open = true;
        rig.link->GetUserSensors().SetDefaultUserSensors();
        SimStatus status;
        status.inputsUsed = 1;
        status.sensors = {static_cast<std::uint8_t>(GetParam().sensor)};
        rig.Receive(BuildExternalReply(0x12, BuildLongStatusBody(status, 0, 0)));
    }
    LinkRig rig;
};

TEST_P(LiveValueOfEverySensor, IsTheHandWorkedValue) {
    const LiveCase& c = GetParam();
    ASSERT_EQ(rig.link->GetStatus().m_inputSensors[0], c.sensor);
    const double value = rig.link->ConvertLiveChannelValue(0, 3000);
    EXPECT_NE(value, MissingValue);
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(value, c.value);
}

// The sensor's zero count, span, divisor and decimal give L = (3000 − zero) × span / divisor (the
// division first when the product reaches 65536), then the sensor's live formula, then / (10 ×
// decimal). The user slots take zero, p, q × 4 and the decimal scale / 10 of their definitions.
const LiveCase kLiveCases[] = {
    {1, 11.662},                   // (3000 − 2048) / 80 × 98 / 100
    {2, 3.661764705882353},        // 3000 / 68 × 83 / 1000
    {3, 1.162},                    // 952 / 68 × 83 / 1000
    {4, 0.023205},                 // 952 × 39 / 16 × 0.001 / 100
    {5, 101250.0},                 // 3000 / 8 × 27 × 1000 / 100 lx
    {6, 4.852941176470588},        // 3000 / 204 × 33 / 100
    {7, 1.162},                    // 952 / 68 × 83 / 1000
    {8, 2.9902564102564106},       // 952 / 156 × 49 / 100 g
    {9, 26.448},                   // 2204 / 20 × 24 / 100 N
    {10, 0.1162},                  // 952 / 68 × 83 × 0.001 / 10 A
    {11, 1.162},                   // 952 / 68 × 83 / 1000
    {12, 0.014625},                // 3000 × 39 / 80 × 0.001 / 100
    {13, 11.879000000000001},      // (952 / 160 × 82 + 700) / 100 pH
    {14, 95.04},                   // 2376 / 4 × 16 / 100 °C
    {15, 19.248571428571427},      // segment 2: ((3312 − 3000) × 83 / 28 + 1000) / 100
    {16, 35.52625},                // 2344 / 64 × 97 / 100
    {17, 190.0875},                // 2740 / 16 × 111 / 100
    {18, 359.24},                  // segment 55: (3000 − 2956) × 126 / 600 + 350
    {19, 715.4},                   // segment 71: (3000 − 2976) × 45 / 200 + 710
    {20, 1110.08},                 // segment 110: (3000 − 2976) × 84 / 200 + 1100
    {21, 290.36},                  // 952 / 20 × 61 / 10
    {22, 21.75},                   // 3000 / 4 × 29 per 1 s (no run yet) / 1000
    {23, 0.9212173913043479},      // (3000 / 184 × 50 + 106) × 0.001 bar
    {24, 3.661764705882353},       // 3000 / 68 × 83 / 1000
    {25, 7.4025974025974026},      // version 9.5 (a long status): 3000 × 19 / 77 / 100 m
    {26, 117.85714285714286},      // 3000 / 84 × 33 / 10 %
    {27, 3.661764705882353},       // 3000 / 68 × 83 / 1000
    {28, 183.75},                  // 3000 / 80 × 49 / 10 %
    {29, 14.647058823529411},      // 3000 / 17 × 83 / 1000 (the signal; the rate needs a run)
    {30, 0.015478260869565217},    // 2848 / 92 × 50 × 0.001 / 100 S
    {31, 231.0204081632653},       // the high band: (3000 − 736) / 49 × 20 × 0.25 L/min
    {32, 3000.0},                  // 3000 × 1 / 1 Bq
    {33, 0.6},                     // rain: 3000 × 2 × 0.001 / 10 m
    {34, 3461538.4615384615},      // 3000 / 13 × 15 × 1000 m/h
    {35, 266.25},                  // 3000 / 80 × 71 / 10 °
    {36, 118.8},                   // 3000 / 25 × 99 / 100 m/s
    {37, 91.46341463414635},       // 3000 / 164 × 50 / 10 %
    {38, 5.666666666666666},       // 952 × 50 / 84 / 100 N
    {39, 0.0046648},               // 952 × 49 / 100 × 0.001 / 100 T
    {40, 363.46153846153845},      // 3000 / 52 × 63 / 10 %
    {41, 498571.4285714285},       // 2792 / 28 × 50 × 1000 / 10 Pa
    {42, 28.16333333333333},       // 952 / 24 × 71 / 100 N
    {43, 9.296875e-05},            // 952 × 25 / 256 × 0.001 / 1000 T
    {44, 220.58823529411765},      // 3000 / 68 × 50 / 10 lx
    {45, 0.009375},                // 3000 / 80 × 25 × 0.001 / 100 g/L
    {46, 22.727272727272727},      // 3000 / 132 × 100 / 100 %
    {47, 38.873333333333335},      // 952 / 12 × 49 / 100 N
    {48, 59.5},                    // 952 × 25 / 40 / 10 °
    {49, 7190.0},                  // 2876 / 4 × 1000 / 100 Pa
    {50, 942.4799999999999},       // 952 / 100 × 99 gauss
    {51, 366.17647058823525},      // Sound: 3000 / 68 × 83 / 10 dB
    {52, 7323.529411764705},       // CO2: 3000 / 68 × 166 ppm
    {53, 0.11620657276995304},     // Charge ±0.25: 952 / 852 × 104 / 1000 uC
    {54, 109.85915492957744},      // Light 150K: 3000 / 284 × 104 / 10 klx
    {55, 4395.3488372093025},      // Light 6000: 3000 / 172 × 252 lx
    {56, 439.5348837209302},       // Light 600: 3000 / 172 × 252 / 10 lx
    {57, 133.3090909090909},       // Turbidity: 2184 / 308 × 188 / 10 NTU
    {58, 0.1440952380952381},      // ISE: 952 / 588 × 89 / 1000 V
    {59, 104.86341463414635},      // Soil Moisture: 1036 / 164 × 166 / 10 CB
    {60, 0.011609756097560976},    // Charge ±0.025: 952 × 2 / 164 / 1000 uC
};

INSTANTIATE_TEST_SUITE_P(, LiveValueOfEverySensor, testing::ValuesIn(kLiveCases),
                         [](const testing::TestParamInfo<LiveCase>& p) {
                             return "sensor_" + std::to_string(p.param.sensor);
                         });

} // namespace
