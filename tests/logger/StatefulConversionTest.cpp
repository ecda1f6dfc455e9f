// The conversions that need more than the linear formula: the lookup-table temperatures, the
// compensated pH, the spirometer's bands, the counter, and the sensors whose values come from
// earlier samples (distance, pulley, heart rate, rotary motion). Every expected value is worked by
// hand from the sensor's formula and its default coefficients (zero count, span, divisor, decimal)
// or table points, which the comments name.
#include "logger/ReadingConverter.h"

#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr double kPending = PendingValue;
constexpr double kKeepLast = KeepLastValue;

ConversionEnvironment Environment(double dt = 0.1, bool twelveBit = true) {
    ConversionEnvironment env;
    env.loggerModel = 9;
    env.twelveBit = twelveBit;
    env.sampleInterval = dt;
    return env;
}

ConversionEnvironment BuiltIn(double dt = 0.1) {
    ConversionEnvironment env = Environment(dt);
    env.builtInDialect = true;
    return env;
}

// A recorded temperature comes out in single precision (the temperature-unit conversion's).
double Single(double value) {
    return static_cast<float>(value);
}

class StatefulConversionTest : public testing::Test {
protected:
    CSensorTables tables;
    CReadingConverter converter{tables};
    std::int16_t shift = 0;

    double Live(int sensor, double raw, const ConversionEnvironment& env = Environment(),
                const CalibrationValues& calibration = {}) {
        return converter.ConvertSensorValue(sensor, raw, env, calibration);
    }

    // One recording conversion of channel `channel`; the zero count Z is the channel input's.
    double Record(int sensor, double raw, std::int32_t index, int quantity, const ConversionEnvironment& env,
                  std::int32_t zeroCount = 0, int channel = 0, bool updateHistory = true,
                  const CalibrationValues& calibration = {}, double zeroOffset = 0.0) {
        const ChannelReading reading{channel, sensor, zeroCount, zeroOffset};
        return converter.ConvertChannelValue(reading, raw, index, shift, quantity, updateHistory, false, env,
                                             calibration);
    }
};

// --- Temperatures by lookup table -------------------------------------------------------------

struct TemperatureCase {
    std::string name;
    int sensor;
    double raw;
    double live;     // °C
    double recorded; // °C, single precision
};

class LookupTemperatureTest : public StatefulConversionTest,
                              public testing::WithParamInterface<TemperatureCase> {};

TEST_P(LookupTemperatureTest, InterpolatesInTheReadingsSegment) {
    const TemperatureCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Live(c.sensor, c.raw), c.live);
    EXPECT_DOUBLE_EQ(Record(c.sensor, c.raw, 3, 0, Environment()), c.recorded);
}

// Sensor 15 (divisor 28, decimal 10): points 4092, 3580, 3312, 2976, 2584, 2172, ... 56, 0 with slopes
// 146, 104, 83, 71, 68, 71, ...; t = (point − raw) × slope / 28 + (i − 1) × 1000 hundredths, the top
// band (raw / 4 ≥ 895) from the next point. Sensors 18 (divisor 600, segment (i − 20) × 10 °C), 19
// and 20 (divisor 200, segment i × 10 °C): t = (raw − point) × slope / divisor + segment.
const TemperatureCase kTemperatureCases[] = {
    {"sensor15_top_band_at_its_point", 15, 3580, 0.0, 0.0},
    // (3580 − 3312) × 104 / 28 = 995.43 hundredths.
    {"sensor15_at_a_point", 15, 3312, 9.954285714285714, Single(9.954285714285714)},
    // (2172 − 2000) × 71 / 28 + 4000 = 4436.14 hundredths.
    {"sensor15_between_points", 15, 2000, 44.36142857142857, Single(44.36142857142857)},
    // (3580 − 4000) × 146 / 28 = −2190 hundredths, in the top band below 0 °C.
    {"sensor15_inside_the_top_band", 15, 4000, -21.9, Single(-21.9)},
    // (3580 − 4095) × 146 / 28 = −2685.4, held at −2500.
    {"sensor15_below_its_range", 15, 4095, -25.0, -25.0},
    // Segment 12: (56 − 30) × 0 / 28 + 11000.
    {"sensor15_above_its_range", 15, 30, 110.0, 110.0},
    {"sensor18_first_point", 18, 72, -200.0, -200.0},
    // Below the first point the first segment goes on: (40 − 72) × 102 / 600 − 200.
    {"sensor18_below_the_table", 18, 40, -205.44, Single(-205.44)},
    {"sensor18_point_20_is_zero", 18, 1184, 0.0, 0.0},
    // (1210 − 1184) × 113 / 600.
    {"sensor18_between_points", 18, 1210, 4.8966666666666665, Single(4.8966666666666665)},
    {"sensor18_last_point", 18, 3148, 390.0, 390.0},
    // The last segment goes on above it: 52 × 127 / 600 + 390.
    {"sensor18_above_the_last_point", 18, 3200, 401.00666666666666, Single(401.00666666666666)},
    {"sensor19_first_point", 19, 0, 0.0, 0.0},
    {"sensor19_second_point", 19, 36, 10.0, 10.0},
    // (50 − 36) × 55 / 200 + 10.
    {"sensor19_between_points", 19, 50, 13.85, Single(13.85)},
    {"sensor19_last_point", 19, 3164, 750.0, 750.0},
    // 136 × 44 / 200 + 750 = 779.9, held at 750.
    {"sensor19_above_its_range", 19, 3300, 750.0, 750.0},
    {"sensor20_point_37", 20, 1000, 370.0, 370.0},
    // (1010 − 1000) × 75 / 200 + 370.
    {"sensor20_between_points", 20, 1010, 373.75, 373.75},
    {"sensor20_point_119", 20, 3200, 1190.0, 1190.0},
    {"sensor20_held_at_1200", 20, 3300, 1200.0, 1200.0},
    {"sensor20_last_point_held_at_1200", 20, 3572, 1200.0, 1200.0},
};

INSTANTIATE_TEST_SUITE_P(, LookupTemperatureTest, testing::ValuesIn(kTemperatureCases), CaseName());

TEST_F(StatefulConversionTest, LookupTemperaturesAreCalibratedInCelsiusLiveAndRecorded) {
    const CalibrationValues calibration{0.0, 2.0, 1.0};
    ConversionEnvironment fahrenheit = Environment();
    fahrenheit.preferences.temperatureUnit = 1;
    // Sensor 20 at 370 °C: 2 × 370 + 1 = 741 °C live; recorded in °F: 741 × 1.8 + 32.
    EXPECT_DOUBLE_EQ(Live(20, 1000, Environment(), calibration), 741.0);
    EXPECT_DOUBLE_EQ(Record(20, 1000, 0, 0, fahrenheit, 0, 0, true, calibration), 1365.8000488281250);
    // Sensors 18 and 19 calibrate the meter's value as well, so that it shows what a run records.
    EXPECT_DOUBLE_EQ(Live(19, 36, Environment(), calibration), 21.0);
    EXPECT_DOUBLE_EQ(Record(19, 36, 0, 0, Environment(), 0, 0, true, calibration), 21.0);
    EXPECT_DOUBLE_EQ(Live(18, 1184, Environment(), calibration), 1.0);
}

TEST_F(StatefulConversionTest, TenBitModeReadsTheQuarteredTables) {
    ASSERT_TRUE(tables.Rebuild(9, 14, 9.0));
    // Sensor 15's points and divisor are quartered (895, 828, ...; 7): raw 828 is point 2 again,
    // (895 − 828) × 104 / 7 = 995.43 hundredths; its top band starts at raw 895.
    EXPECT_DOUBLE_EQ(Live(15, 828, Environment(0.1, false)), 9.954285714285714);
    EXPECT_DOUBLE_EQ(Live(15, 895, Environment(0.1, false)), 0.0);
    // Sensor 19's point 1 is 9 (36 / 4) with divisor 50.
    EXPECT_DOUBLE_EQ(Live(19, 9, Environment(0.1, false)), 10.0);
}

// --- pH compensated by the temperature on the first input ---------------------------------------

TEST_F(StatefulConversionTest, PhSpanFollowsTheTemperatureRecordedOnTheFirstInput) {
    // pH (2048, 82, 160, 10), raw 2148: d = 100. Without a temperature sensor on input 1 the span is
    // 82: (100 × 82 / 160 + 700) / 100.
    EXPECT_DOUBLE_EQ(Record(13, 2148, 0, 0, Environment(), 2048, 1), 7.5125);

    // Sensor 15 on input 1 at raw 3312 records 995.43 hundredths of a degree first; the span
    // becomes (9.9543 + 273) × 82 / 298 = 77.860... and d × span / 160 + 700, / 100.
    ConversionEnvironment env = Environment();
    env.firstInputSensor = 15;
    (void)Record(15, 3312, 0, 0, env, 0, 0);
    const double span = (995.4285714285714 * 0.01 + 273.0) * 82.0 * 0.003355704697986577;
    EXPECT_DOUBLE_EQ(Record(13, 2148, 0, 0, env, 2048, 1), (100.0 * span / 160.0 + 700.0) / 100.0);
    // A difference whose product passes 65536 divides first: 1000 / 160 × span.
    EXPECT_DOUBLE_EQ(Record(13, 3048, 0, 0, env, 2048, 1), (1000.0 / 160.0 * span + 700.0) / 100.0);
    // The live conversion is not compensated: (100 × 82 / 160 + 700) / 100.
    EXPECT_DOUBLE_EQ(Live(13, 2148, env), 7.5125);
}

TEST_F(StatefulConversionTest, PhBeforeAnyTemperatureIsConvertedAtTwentyFiveDegrees) {
    ConversionEnvironment env = Environment();
    env.firstInputSensor = 15;
    // At 25 °C the compensated span is the table's 82: (298 × 82 / 298).
    EXPECT_NEAR(Record(13, 2148, 0, 0, env, 2048, 1), 7.5125, 1e-12);
}

// --- Spirometer bands ------------------------------------------------------------------------------

struct SpirometerCase {
    std::string name;
    bool twelveBit;
    double raw;
    double live;
    std::int32_t span;    // the band's span the table holds afterwards
    std::int32_t divisor; // and its divisor
};

class SpirometerTest : public StatefulConversionTest, public testing::WithParamInterface<SpirometerCase> {};

TEST_P(SpirometerTest, ChoosesTheBandByTheReadingAndKeepsItInTheTables) {
    const SpirometerCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Live(31, c.raw, Environment(0.1, c.twelveBit)), c.live);
    EXPECT_EQ(tables.m_spans[31], c.span);
    EXPECT_EQ(tables.m_divisors[31], c.divisor);
}

// 12-bit: below 1392 span 20, divisor 49, zero 3360; above 2704 zero 736; between span 17, divisor
// 14 and the sensor's zero count 2048; then × 0.25; decimal 0. 10-bit: 348 and 676, zeros 840, 184.
const SpirometerCase kSpirometerCases[] = {
    // (1000 − 3360) × 20 / 49 × 0.25.
    {"twelve_bit_low_band", true, 1000, -240.81632653061226, 20, 49},
    {"twelve_bit_last_low_count", true, 1391, -200.91836734693877, 20, 49},
    // (1392 − 2048) × 17 / 14 × 0.25.
    {"twelve_bit_middle_band_lower_edge", true, 1392, -199.14285714285714, 17, 14},
    {"twelve_bit_middle_band_zero", true, 2048, 0.0, 17, 14},
    {"twelve_bit_middle_band_upper_edge", true, 2704, 199.14285714285714, 17, 14},
    // (2705 − 736) × 20 / 49 × 0.25.
    {"twelve_bit_high_band", true, 2705, 200.91836734693877, 20, 49},
    // (300 − 840) × 20 / 49, no quarter.
    {"ten_bit_low_band", false, 300, -220.40816326530611, 20, 49},
    // (700 − 184) × 20 / 49.
    {"ten_bit_high_band", false, 700, 210.6122448979592, 20, 49},
};

INSTANTIATE_TEST_SUITE_P(, SpirometerTest, testing::ValuesIn(kSpirometerCases), CaseName());

TEST_F(StatefulConversionTest, SpirometerRecordsWithTheChannelsZeroAndTheUsersUnit) {
    // The middle band takes the channel's zero count 2000: 100 × 17 / 14 × 0.25.
    EXPECT_DOUBLE_EQ(Record(31, 2100, 0, 0, Environment(), 2000), 30.357142857142858);
    // L/sec: one sixtieth of the L/min value.
    ConversionEnvironment perSecond = Environment();
    perSecond.preferences.spirometerUnit = 1;
    EXPECT_DOUBLE_EQ(Record(31, 2705, 0, 0, perSecond, 2048), 200.91836734693877 / 60.0);
    // No run zero offset applies.
    EXPECT_DOUBLE_EQ(Record(31, 2100, 0, 0, Environment(), 2000, 0, true, {}, 5.0), 30.357142857142858);
}

// --- Counter ----------------------------------------------------------------------------------------

struct CounterCase {
    std::string name;
    ConversionPreferences preferences;
    double live;
    double recorded;
};

class CounterTest : public StatefulConversionTest, public testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, ReadsFiveCountsByTheCounterPreference) {
    const CounterCase& c = GetParam();
    ConversionEnvironment env = Environment();
    env.preferences = c.preferences;
    const CalibrationValues dropVolume{0.05, 1.0, 0.0};
    EXPECT_DOUBLE_EQ(Live(33, 5, env, dropVolume), c.live);
    EXPECT_DOUBLE_EQ(Record(33, 5, 1, 0, env, 0, 0, true, dropVolume), c.recorded);
}

// Counter (0, 2, 1, 1): five counts scale to 10, and the tail divides by 10.
const CounterCase kCounterCases[] = {
    // 10 × 0.001 / 10 m: 0.2 mm a count.
    {"rain_in_metres", {.counterSensor = 0}, 0.001, 0.001},
    {"rain_in_inches", {.counterSensor = 0, .rainUnit = 1}, 0.01 * 39.370078740157474 / 10.0,
     0.01 * 39.370078740157474 / 10.0},
    // 10 × 5 / 10: one drop a count.
    {"drops", {.counterSensor = 1}, 5.0, 5.0},
    // drop volume 0.05 × 10 × 0.005 / 10.
    {"volume", {.counterSensor = 2}, 0.00025, 0.00025},
    // 5 × 10 × 1 / 10: one a count, on the meter as in the run.
    {"generic", {.counterSensor = 3}, 5.0, 5.0},
};

INSTANTIATE_TEST_SUITE_P(, CounterTest, testing::ValuesIn(kCounterCases), CaseName());

TEST_F(StatefulConversionTest, BuiltInCounterTotalsTheRunAndStartsAgainAtTheNextRun) {
    // Rain: each sample's counts scale by 2, the total × 0.001 / 10 m.
    const std::vector<double> counts = {3, 2, 0, 4};
    const std::vector<double> totals = {0.0006, 0.001, 0.001, 0.0018};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_DOUBLE_EQ(Record(33, counts[i], static_cast<std::int32_t>(i), 0, BuiltIn()), totals[i]) << i;
    }
    // The next run's first sample is not added to the last run's total.
    EXPECT_DOUBLE_EQ(Record(33, 5, 0, 0, BuiltIn()), 0.001);
    // The external logger reports its own total with every sample.
    EXPECT_DOUBLE_EQ(Record(33, 5, 1, 0, Environment()), 0.001);
}

// --- Derived quantities over a sequence of samples ----------------------------------------------

// One sample of a sequence: the reading and the expected value of each quantity in turn, with the
// shift the value carries. The history moves on with the last quantity of the sample, as the data
// frames convert them.
struct SampleRow {
    double raw;
    std::vector<double> values;
    std::vector<std::int16_t> shifts;
};

struct SequenceCase {
    std::string name;
    int sensor;
    std::vector<int> quantities;
    ConversionEnvironment env;
    std::int32_t zeroCount;
    CalibrationValues calibration;
    std::vector<SampleRow> samples;
};

class SequenceTest : public StatefulConversionTest, public testing::WithParamInterface<SequenceCase> {};

TEST_P(SequenceTest, GivesEachQuantityAtEachSample) {
    const SequenceCase& c = GetParam();
    for (std::size_t i = 0; i < c.samples.size(); ++i) {
        const SampleRow& row = c.samples[i];
        for (std::size_t k = 0; k < c.quantities.size(); ++k) {
            const bool last = k + 1 == c.quantities.size();
            const double value = Record(c.sensor, row.raw, static_cast<std::int32_t>(i), c.quantities[k], c.env,
                                        c.zeroCount, 0, last, c.calibration);
            EXPECT_NEAR(value, row.values[k], 1e-9 * std::max(1.0, std::fabs(row.values[k])))
                << "sample " << i << ", quantity " << c.quantities[k];
            EXPECT_EQ(shift, row.shifts[k]) << "sample " << i << ", quantity " << c.quantities[k];
        }
    }
}

constexpr double kDegree = std::numbers::pi / 180.0;

const SequenceCase kSequenceCases[] = {
    // Distance (0, 10, 41, 10) at dt 0.1 s: raw 41 k scales to 10 k, the tail divides by 100. The
    // positions 1.0, 1.2, 1.5, 1.9, 2.4 m give the velocity at the previous sample,
    // (x − x two samples before) / 0.2, and the acceleration at the one before that,
    // (x − 2 x₋₂ + x₋₄) / 0.04; both wait for enough samples.
    {"distance_velocity_and_acceleration",
     25,
     {0, 1, 2},
     Environment(0.1),
     0,
     {},
     {
         {410, {1.0, kPending, kPending}, {0, 0, 0}},
         {492, {1.2, kPending, kPending}, {0, 0, 0}},
         {615, {1.5, 2.5, kPending}, {0, -1, 0}},
         {779, {1.9, 3.5, kPending}, {0, -1, 0}},
         {984, {2.4, 4.5, 10.0}, {0, -1, -2}},
     }},
    // Incoming positive: the distance turns negative, and its incoming quantity gives the outgoing
    // distance again; the incoming velocity negates the velocity of the negated distance.
    {"distance_incoming_positive",
     25,
     {0, 3, 4},
     [] {
         ConversionEnvironment env = Environment(0.1);
         env.preferences.distanceDirection = 1;
         return env;
     }(),
     0,
     {},
     {
         {410, {-1.0, 1.0, kPending}, {0, 0, 0}},
         {492, {-1.2, 1.2, kPending}, {0, 0, 0}},
         {615, {-1.5, 1.5, 2.5}, {0, 0, -1}},
     }},
    // The built-in logger's distance is the time of flight's 342 m/s × t, in metres: × 100 / 100.
    {"distance_built_in", 25, {0, 1}, BuiltIn(0.5), 0, {},
     {
         {0.5, {0.5, kPending}, {0, 0}},
         {0.75, {0.75, kPending}, {0, 0}},
         {1.5, {1.5, 1.0}, {0, -1}},
     }},
    // Pulley (0, 99, 25, 10) at dt 0.1 s: raw r scales to 3.96 r, the tail divides by 100. The
    // distance is 0 for two samples, then adds dt × v; the acceleration is (v − v two before) / 0.2.
    {"pulley_distance_and_acceleration",
     36,
     {0, 1, 2},
     Environment(0.1),
     0,
     {},
     {
         {100, {3.96, 0.0, kPending}, {0, 0, 0}},
         {150, {5.94, 0.0, kPending}, {0, 0, 0}},
         {200, {7.92, 0.792, 19.8}, {0, 0, -1}},
         {250, {9.9, 1.782, 19.8}, {0, 0, -1}},
     }},
    // The built-in pulley period: 0.20475 / period × 99 / 25 / 100 m/s; a period of 0 reads 0.
    {"pulley_built_in", 36, {0}, BuiltIn(0.1), 0, {},
     {
         {0.01, {0.81081}, {0}},
         {0.0, {0.0}, {0}},
     }},
    // Rotary motion (2048, 25, 40, 1), returned without the tail: the angle is the scaled reading ×
    // 0.1 from the start, 256 degrees a turn. 4000 → 100 passes the top (+1 turn), 100 → 4000 the
    // bottom (−1). Radius 0.02 m; dt 0.1 s; velocities (a − a two before) / 0.2 and accelerations
    // (a − 2 a₋₂ + a₋₄) / 0.04, in radians. 3000 reads 59.5°, 4000 122°, 100 −121.75°, 1000 −65.5°.
    {"rotary_turns_and_derivatives",
     48,
     {0, 1, 2, 3, 4},
     Environment(0.1),
     2048,
     {0.02, 1.0, 0.0},
     {
         {2048, {0.0, 0.0, 0.0, kPending, kPending}, {0, 0, 0, 0, 0}},
         {3000, {59.5, 59.5 * kDegree, 59.5 * 0.02 * kDegree, kPending, kPending}, {0, 0, 0, 0, 0}},
         {4000, {122.0, 122.0 * kDegree, 122.0 * 0.02 * kDegree, 610.0 * kDegree, kPending}, {0, 0, 0, -1, 0}},
         // 256 − 121.75; (134.25 − 59.5) / 0.2.
         {100, {134.25, 134.25 * kDegree, 134.25 * 0.02 * kDegree, 373.75 * kDegree, kPending}, {0, 0, 0, -1, 0}},
         // 256 − 65.5; (190.5 − 122) / 0.2; (190.5 − 2 × 122 + 0) / 0.04.
         {1000,
          {190.5, 190.5 * kDegree, 190.5 * 0.02 * kDegree, 342.5 * kDegree, -1337.5 * kDegree},
          {0, 0, 0, -1, -2}},
         // 1000 → 100 passes no end: still one turn; (134.25 − 134.25) / 0.2; (134.25 − 2 × 134.25 +
         // 59.5) / 0.04.
         {100, {134.25, 134.25 * kDegree, 134.25 * 0.02 * kDegree, 0.0, -1868.75 * kDegree}, {0, 0, 0, -1, -2}},
         // 100 → 4000 passes the bottom: 0 turns, 122°; (122 − 190.5) / 0.2; (122 − 2 × 190.5 + 122) / 0.04.
         {4000, {122.0, 122.0 * kDegree, 122.0 * 0.02 * kDegree, -342.5 * kDegree, -3425.0 * kDegree},
          {0, 0, 0, -1, -2}},
     }},
    // Velocity and acceleration along the wheel: the angular ones times the radius.
    {"rotary_velocity_and_acceleration_along_the_wheel",
     48,
     {5, 6},
     Environment(0.1),
     2048,
     {0.02, 1.0, 0.0},
     {
         {2048, {kPending, kPending}, {0, 0}},
         {3000, {kPending, kPending}, {0, 0}},
         {4000, {610.0 * kDegree * 0.02, kPending}, {-1, 0}},
         {100, {373.75 * kDegree * 0.02, kPending}, {-1, 0}},
         {1000, {342.5 * kDegree * 0.02, -1337.5 * kDegree * 0.02}, {-1, -2}},
     }},
    // The rotary sensor's voltage: 952 × 0.625 × 0.001953125 + 2.5.
    {"rotary_voltage", 48, {7}, Environment(0.1), 2048, {}, {{3000, {3.662109375}, {0}}}},
};

INSTANTIATE_TEST_SUITE_P(, SequenceTest, testing::ValuesIn(kSequenceCases), CaseName());

TEST_F(StatefulConversionTest, DistanceSubtractsTheWholeCountsOfTheRunZeroOffset) {
    // A zero offset of 0.505 m is 50.5 counts of the offset scale 100; 50 are subtracted:
    // (100 − 50) / 100.
    EXPECT_DOUBLE_EQ(Record(25, 410, 0, 0, Environment(), 0, 0, true, {}, 0.505), 0.5);
    const ChannelReading reading{0, 25, 0, 0.505};
    EXPECT_DOUBLE_EQ(converter.ConvertChannelValue(reading, 410, 0, shift, 0, true, true, Environment(), {}), 1.0);
}

TEST_F(StatefulConversionTest, DerivativesOverAZeroIntervalAreNoValue) {
    for (int i = 0; i < 3; ++i) {
        (void)Record(25, 410.0 + i, i, 1, Environment(0.0));
    }
    EXPECT_EQ(Record(25, 420, 3, 1, Environment(0.0)), kConversionMissingValue);
}

// --- Heart rate ------------------------------------------------------------------------------------

// A triangle wave: a peak of 2400 at every multiple of the period, a trough of 1600 half a period
// later, 32 counts a sample for a period of 50.
double Heartbeat(int t, int period) {
    const int half = period / 2;
    const int s = t % period;
    return 1600.0 + 800.0 * std::abs(s - half) / half;
}

TEST_F(StatefulConversionTest, HeartRateOfAFlatSignalSettlesThenKeepsTheLastValue) {
    const ConversionEnvironment env = Environment(0.01);
    for (int t = 0; t <= 700; ++t) {
        const double expected = t <= 500 ? 0.0 : kKeepLast;
        ASSERT_EQ(Record(29, 2000, t, 0, env), expected) << t;
    }
}

TEST_F(StatefulConversionTest, HeartRateCountsABeatEveryFiftySamplesAsOneHundredTwenty) {
    // dt 0.01 s: 6000 samples a minute; a trough is detected one sample after it, at 26, 76, ...
    // Beats in the first 5 s (t ≤ 500) give 0; then each beat gives 6000 / 50 and the samples
    // between beats keep the last value. After the beat at 776 the signal stays flat at its peak:
    // once the time since the last beat passes 1.25 intervals (t − 776 > 62.5) the rate falls,
    // 6000 / (t − 776).
    const ConversionEnvironment env = Environment(0.01);
    for (int t = 0; t <= 845; ++t) {
        const double raw = t < 800 ? Heartbeat(t, 50) : 2400.0;
        double expected = 0.0;
        if (t > 500) {
            const bool beat = t <= 776 && t % 50 == 26;
            expected = beat ? 120.0 : kKeepLast;
            if (t > 776 + 62) {
                expected = 6000.0 / (t - 776);
            }
        }
        ASSERT_DOUBLE_EQ(Record(29, raw, t, 0, env), expected) << t;
    }
}

TEST_F(StatefulConversionTest, TwoHeartRateSensorsEachKeepTheirOwnBeats) {
    // Beats every 50 samples on channel 0 and every 40 on channel 1, converted sample by sample:
    // after the first 5 s, ten beats (526 to 976) of 6000 / 50 and thirteen (501 to 981) of
    // 6000 / 40, neither changed by the other channel's intervals.
    const ConversionEnvironment env = Environment(0.01);
    std::vector<double> rates0;
    std::vector<double> rates1;
    for (int t = 0; t <= 1000; ++t) {
        const double a = Record(29, Heartbeat(t, 50), t, 0, env, 0, 0);
        const double b = Record(29, Heartbeat(t, 40), t, 0, env, 0, 1);
        if (t > 500 && a != kKeepLast) {
            rates0.push_back(a);
        }
        if (t > 500 && b != kKeepLast) {
            rates1.push_back(b);
        }
    }
    EXPECT_EQ(rates0, std::vector<double>(10, 120.0));
    EXPECT_EQ(rates1, std::vector<double>(13, 150.0));
}

TEST_F(StatefulConversionTest, HeartRateSignalIsTheLinearVoltage) {
    // Quantity 1 (0, 83, 17, 100): 1000 × 83 / 17 / 1000 V.
    EXPECT_DOUBLE_EQ(Record(29, 1000, 7, 1, Environment(0.01)), 4.88235294117647);
}

// --- A new run --------------------------------------------------------------------------------------

TEST_F(StatefulConversionTest, ResetAtRunStartClearsEveryChannelsState) {
    const ConversionEnvironment env = Environment(0.1);
    for (int i = 0; i < 3; ++i) {
        (void)Record(48, i == 2 ? 100 : 4000, i, 3, env, 2048, 2);
    }
    (void)Record(33, 4, 1, 0, BuiltIn(), 0, 5);
    const CExtendedConversions& special = converter.Special();
    ASSERT_EQ(special.ChannelState(2).rotaryTurns, 1.0);
    ASSERT_NE(special.ChannelState(5).counterTotal, 0.0);

    converter.ResetRunState();
    for (int channel = 0; channel < CExtendedConversions::kChannels; ++channel) {
        const ChannelConversionState& state = special.ChannelState(channel);
        EXPECT_EQ(state.history, (std::array<double, 4>{})) << channel;
        EXPECT_EQ(state.rotaryTurns, 0.0) << channel;
        EXPECT_EQ(state.counterTotal, 0.0) << channel;
        EXPECT_EQ(state.beatIntervalsInUse, 1) << channel;
    }
}

TEST_F(StatefulConversionTest, ResetKeepsThePhTemperature) {
    (void)Record(15, 3312, 0, 0, Environment());
    converter.ResetRunState();
    EXPECT_DOUBLE_EQ(converter.Special().PhTemperature(), 995.4285714285714);
}

TEST_F(StatefulConversionTest, ChannelOutsideTheMapKeepsNoState) {
    EXPECT_EQ(Record(48, 3000, 1, 0, Environment(), 2048, 8), 0.0);
    EXPECT_EQ(Record(25, 410, 1, 0, Environment(), 0, -1), 0.0);
}

} // namespace
