#include "logger/ReadingConverter.h"
#include "logger/SampleDecoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace {

enum class Path { Live, Recorded };

// One reading through one conversion. The expected values are worked out by hand from the sensor's
// formula and its default coefficients (zero count, span, divisor, decimal), which the comments name.
struct ConversionCase {
    const char* name;
    Path path;
    int sensor;
    double raw;
    int quantity = 0;
    std::int32_t inputCode = 0; // the channel input's zero count (recording only)
    double zeroOffset = 0.0;    // the run zero offset of the channel, final units
    ConversionEnvironment env = {};
    CalibrationValues calibration = {};
    double expected = 0.0;
    // When set, the raw reading is first decoded from this built-in sample field.
    std::vector<std::uint8_t> field = {};
    SampleFormat format = SampleFormat::None;
    bool ignoreZeroOffset = false;
};

void PrintTo(const ConversionCase& c, std::ostream* os) {
    *os << c.name;
}

ConversionEnvironment Model(std::uint8_t model, bool twelveBit = true) {
    ConversionEnvironment env;
    env.loggerModel = model;
    env.twelveBit = twelveBit;
    env.sampleInterval = 0.01;
    return env;
}

ConversionEnvironment BuiltIn() {
    ConversionEnvironment env = Model(9);
    env.builtInDialect = true;
    return env;
}

ConversionEnvironment WithPreferences(ConversionPreferences preferences, std::uint8_t model = 9) {
    ConversionEnvironment env = Model(model);
    env.preferences = preferences;
    return env;
}

constexpr ConversionPreferences kPullPositive{.forceDirection = 1};
constexpr ConversionPreferences kFahrenheit{.temperatureUnit = 1};
constexpr ConversionPreferences kKelvin{.temperatureUnit = 2};
constexpr ConversionPreferences kAbsorbance{.colorimeterMode = 1};

const CalibrationValues kGain2Offset1{0.0, 2.0, 1.0};
constexpr double kMissing = kConversionMissingValue;

class ConversionTest : public testing::TestWithParam<ConversionCase> {
protected:
    CSensorTables tables;
    CReadingConverter converter{tables};

    double Convert(const ConversionCase& c) {
        double raw = c.raw;
        if (!c.field.empty()) {
            std::array<double, 8> decoded{};
            const std::array<SampleFormat, 1> formats{c.format};
            EXPECT_EQ(DecodeSampleFields(c.field, formats, 1.0, 0.0, decoded), c.field.size());
            raw = decoded[0];
        }
        if (c.path == Path::Live) {
            return converter.ConvertSensorValue(c.sensor, raw, c.env, c.calibration);
        }
        std::int16_t shift = 7;
        const ChannelReading channel{0, c.sensor, c.inputCode, c.zeroOffset};
        const double value = converter.ConvertChannelValue(channel, raw, 5, shift, c.quantity, true,
                                                           c.ignoreZeroOffset, c.env, c.calibration);
        EXPECT_EQ(shift, 0);
        return value;
    }
};

TEST_P(ConversionTest, GivesTheHandWorkedValue) {
    const ConversionCase& c = GetParam();
    EXPECT_DOUBLE_EQ(Convert(c), c.expected);
}

// clang-format off
const ConversionCase kCases[] = {
    // Plain L (voltage ±25 V: 2048, 98, 80, 10): (4095 − 2048) × 98 ≥ 65536, so 2047 / 80 × 98, / 100.
    {"VoltageFullScaleLive", Path::Live, 1, 4095, 0, 0, 0, Model(9), {}, 25.07575},
    {"VoltageZeroLive", Path::Live, 1, 2048, 0, 0, 0, Model(9), {}, 0.0},
    // Voltage 0-5 V (0, 83, 68, 100): 4095 / 68 × 83 / 1000.
    {"VoltageFromAnalogWordField", Path::Live, 2, 0, 0, 0, 0, Model(9), {}, 4.9983088235294115, {0xFF, 0xFF}, SampleFormat::AnalogWord},
    // L = 1000 / 68 × 83 = 1220.588...; the calibration acts in volts in both conversions.
    {"CalibratedVoltageLive", Path::Live, 2, 1000, 0, 0, 0, Model(9), kGain2Offset1, 3.441176470588235},
    {"CalibratedVoltageRecorded", Path::Recorded, 2, 1000, 0, 0, 0, Model(9), kGain2Offset1, 3.441176470588235},
    // × 0.001 family (current ±250 mA: 2048, 83, 68, 1): 1000 / 68 × 83 × 0.001 / 10.
    {"CurrentMilliampsLive", Path::Live, 10, 3048, 0, 0, 0, Model(9), {}, 0.12205882352941176},
    // Light 0-130 klx (0, 27, 8, 10): 27000 / 8 = 3375.
    {"LightKiloluxLive", Path::Live, 5, 1000, 0, 0, 0, Model(9), {}, 33750.0},
    {"LightKiloluxRecorded", Path::Recorded, 5, 1000, 0, 0, 0, Model(9), {}, 33750.0},
    {"LightWattsRecorded", Path::Recorded, 5, 1000, 1, 0, 0, Model(9), {}, 49.41434846266471},
    // Zero offset 10 lx, offset scale 100: (3375 − 1000) × 1000 / 100.
    {"LightZeroOffsetSubtracted", Path::Recorded, 5, 1000, 0, 0, 10.0, Model(9), {}, 23750.0},
    {"LightZeroOffsetIgnored", Path::Recorded, 5, 1000, 0, 0, 10.0, Model(9), {}, 33750.0, {}, SampleFormat::None, true},
    // Light 0-6.6 lx (0, 33, 204, 10): 33000 / 204 = 161.76...
    {"LowLightLuxRecorded", Path::Recorded, 6, 1000, 0, 0, 0, Model(9), {}, 1.6176470588235292},
    {"LowLightWattsRecorded", Path::Recorded, 6, 1000, 1, 0, 0, Model(9), {}, 0.0023684437171647573},
    // Acceleration (2048, 49, 156, 10): 49000 / 156; the built-in dialect uses (raw − 2048) × 108 / 280.
    {"AccelerationG", Path::Recorded, 8, 3048, 0, 2048, 0, Model(9), {}, 3.141025641025641},
    {"AccelerationMetresPerSecondSquared", Path::Recorded, 8, 3048, 1, 2048, 0, Model(9), {}, 30.81346153846154},
    {"AccelerationBuiltIn", Path::Recorded, 8, 3048, 0, 2048, 0, BuiltIn(), {}, 3.857142857142857},
    {"AccelerationBuiltInLive", Path::Live, 8, 3048, 0, 0, 0, BuiltIn(), {}, 3.857142857142857},
    // Force -6..20 N (796, 24, 20, 10): 24000 / 20 = 1200; pull positive negates, then 200 (2 N) is
    // subtracted; quantity 1 negates the result.
    {"ForcePullPositive", Path::Recorded, 9, 1796, 0, 796, 0, WithPreferences(kPullPositive), {}, -12.0},
    {"ForcePullQuantityOne", Path::Recorded, 9, 1796, 1, 796, 0, WithPreferences(kPullPositive), {}, 12.0},
    {"ForceOffsetAfterSign", Path::Recorded, 9, 1796, 0, 796, 2.0, WithPreferences(kPullPositive), {}, -14.0},
    {"ForceOffsetAfterSignQuantityOne", Path::Recorded, 9, 1796, 1, 796, 2.0, WithPreferences(kPullPositive), {}, 14.0},
    {"ForceLive", Path::Live, 9, 1796, 0, 0, 0, WithPreferences(kPullPositive), {}, 12.0},
    // Force ±10 N (2048, 50, 84, 10): offset before the sign, −(595.238... − 200) / 100.
    {"ForceTenOffsetBeforeSign", Path::Recorded, 38, 3048, 0, 2048, 2.0, WithPreferences(kPullPositive), {}, -3.9523809523809517},
    // Force ±50 N (2048, 71, 24, 10): 1000 / 24 × 71, negated only on models above 6.
    {"ForceFiftyPullModel9", Path::Recorded, 42, 3048, 0, 2048, 0, WithPreferences(kPullPositive), {}, -29.58333333333333},
    {"ForceFiftyPullModel6", Path::Recorded, 42, 3048, 0, 0, 0, WithPreferences(kPullPositive, 6), {}, 29.58333333333333},
    // pH (2048, 82, 160, 10) live: L + 700, / 100.
    {"PhNeutralLive", Path::Live, 13, 2048, 0, 0, 0, Model(9), {}, 7.0},
    {"PhLive", Path::Live, 13, 2148, 0, 0, 0, Model(9), {}, 7.5125},
    // Temperature -25..125 °C (624, 16, 4, 10): 16000 / 4 / 100 = 40 °C; recorded in the user's unit
    // (single precision), live in Celsius.
    {"TemperatureLiveStaysCelsius", Path::Live, 14, 1624, 0, 0, 0, WithPreferences(kFahrenheit), {}, 40.0},
    // 1 × 16 / 4 / 100 = 0.04 °C, which single precision would turn into 0.0399999991.
    {"TemperatureLiveKeepsDoublePrecision", Path::Live, 14, 625, 0, 0, 0, Model(9), {}, 0.04},
    {"TemperatureFahrenheit", Path::Recorded, 14, 1624, 0, 624, 0, WithPreferences(kFahrenheit), {}, 104.0},
    {"TemperatureKelvin", Path::Recorded, 14, 1624, 0, 624, 0, WithPreferences(kKelvin), {}, 313.1499938964844},
    // Calibrated in Celsius (2 × 40 + 1 = 81), then Fahrenheit.
    {"TemperatureCalibratedThenFahrenheit", Path::Recorded, 14, 1624, 0, 624, 0, WithPreferences(kFahrenheit), kGain2Offset1, 177.8000030517578},
    // Flow (0, 29, 4, 100): 14500 / 4 = 3625 per sample, / dt; zero offset 1 m/s × 1000.
    {"FlowLive", Path::Live, 22, 500, 0, 0, 0, Model(9), {}, 362.5},
    {"FlowRecordedWithOffset", Path::Recorded, 22, 500, 0, 0, 1.0, Model(9), {}, 262.5},
    // Pressure 150-1150 mbar (0, 50, 184, 0): L = 2000 / 184 × 50, + 106, no zero offset.
    {"PressureBarLive", Path::Live, 23, 2000, 0, 0, 0, Model(9), {}, 0.6494782608695653},
    {"PressureBarRecorded", Path::Recorded, 23, 2000, 0, 0, 5.0, Model(9), {}, 0.6494782608695653},
    {"PressureAtmospheres", Path::Recorded, 23, 2000, 1, 0, 0, Model(9), {}, 0.6409700956521739},
    {"PressurePascals", Path::Recorded, 23, 2000, 2, 0, 0, Model(9), {}, 64947.82608695653},
    // Conductivity (152, 50, 92, 10): 50000 / 92 × 0.001 / 100. Models 6 and 10 divide by
    // trunc(143 − raw / 8) with zero count 0: 40000 / 43.
    {"ConductivityModel9", Path::Recorded, 30, 1152, 0, 152, 0, Model(9), {}, 0.005434782608695653},
    {"ConductivityModel10", Path::Recorded, 30, 800, 0, 152, 0, Model(10), {}, 0.009302325581395349},
    {"ConductivityDivisorTruncatesToZero", Path::Recorded, 30, 1144, 0, 0, 0, Model(10), {}, kMissing},
    // GM counter (0, 1, 1, 0) from a 32-bit count field.
    {"CounterFromCountField", Path::Recorded, 32, 0, 0, 0, 0, BuiltIn(), {}, 500.0, {0x00, 0x00, 0x01, 0xF4}, SampleFormat::Count32},
    // Wind speed (0, 15, 13, 0): 1500 / 13 × 1000 live; × 4 × 1000 with no zero count recorded.
    {"WindSpeedLive", Path::Live, 34, 100, 0, 0, 0, Model(9), {}, 115384.61538461539},
    {"WindSpeedRecorded", Path::Recorded, 34, 100, 0, 5, 3.0, Model(9), {}, 461538.46153846156},
    // Distance (0, 10, 41, 10) live from the built-in logger's time-of-flight field, read as a run
    // reads it: 342 m × 100 / 100. The external logger's distance count scales: 342 × 10 / 41 / 100.
    {"DistanceLiveFromTimeOfFlight", Path::Live, 25, 0, 0, 0, 0, BuiltIn(), {}, 342.0, {0x02, 0x32, 0x80, 0x00}, SampleFormat::TimeOfFlight},
    {"DistanceLiveExternal", Path::Live, 25, 342, 0, 0, 0, Model(9), {}, 0.8341463414634147},
    // Pulley (0, 99, 25, 10) live from the built-in logger's period field of one second, read as a run
    // reads it: 0.20475 / 1 s × 99 / 25 / 100 m/s. The external logger's count scales: 99 / 25 / 100.
    {"PulleyLiveFromPeriod", Path::Live, 36, 0, 0, 0, 0, BuiltIn(), {}, 0.0081081, {0x01, 0x19, 0x40, 0x0F}, SampleFormat::PulleyPeriod},
    {"PulleyLiveExternal", Path::Live, 36, 1, 0, 0, 0, Model(9), {}, 0.0396},
    // Colorimeter (0, 50, 164, 1): 25000 / 164 = 152.4...; absorbance −10 log10(L / 1000), / 10.
    {"ColorimeterTransmittance", Path::Recorded, 37, 500, 0, 0, 0, Model(9), {}, 15.24390243902439},
    {"ColorimeterAbsorbance", Path::Recorded, 37, 500, 0, 0, 0, WithPreferences(kAbsorbance), {}, 0.8169038393756602},
    {"ColorimeterAbsorbanceOfNoLight", Path::Recorded, 37, 0, 0, 0, 0, WithPreferences(kAbsorbance), {}, 0.0},
    // Magnetic field ±10 mT (2048, 49, 100, 10): 49000 / 100 = 490, scaled by model.
    {"MagneticTeslaModel9", Path::Recorded, 39, 3048, 0, 2048, 0, Model(9), {}, 0.0049},
    {"MagneticGaussModel9", Path::Recorded, 39, 3048, 1, 2048, 0, Model(9), {}, 49.0},
    {"MagneticModel6", Path::Recorded, 39, 3048, 0, 2048, 0, Model(6), {}, 4.9},
    {"MagneticLiveModel9", Path::Live, 39, 3048, 0, 0, 0, Model(9), {}, 0.0049},
    {"MagneticLiveModel6", Path::Live, 39, 3048, 0, 0, 0, Model(6), {}, 4.9},
    // Pressure 0-700 kPa (208, 50, 28, 1): 50000 / 28, by quantity, / 10.
    {"HighPressurePascals", Path::Recorded, 41, 1208, 0, 208, 0, Model(9), {}, 178571.42857142858},
    {"HighPressureBar", Path::Recorded, 41, 1208, 1, 208, 0, Model(9), {}, 1.7857142857142858},
    {"HighPressureAtmospheres", Path::Recorded, 41, 1208, 2, 208, 0, Model(9), {}, 1.7623214285714286},
    {"HighPressureLive", Path::Live, 41, 1208, 0, 0, 0, Model(9), {}, 178571.42857142858},
    // Light 0-300 lx (0, 50, 68, 1): 50000 / 68 / 683 / 10.
    {"LightWattsModel9", Path::Recorded, 44, 1000, 1, 0, 0, Model(9), {}, 0.10765653259839807},
    // Dissolved oxygen mg/L (0, 25, 80, 10): quantity 0 from L = 312.5, quantities 1 and 2 from raw.
    {"OxygenGramsPerLitre", Path::Recorded, 45, 1000, 0, 0, 0, Model(9), {}, 0.003125},
    {"OxygenQuantityOne", Path::Recorded, 45, 1000, 1, 0, 0, Model(9), {}, 2.44140625},
    {"OxygenQuantityTwo", Path::Recorded, 45, 1000, 2, 0, 0, Model(9), {}, 0.48828125},
    {"OxygenModel6", Path::Recorded, 45, 1000, 0, 0, 0, Model(6), {}, 3.125},
    // Pressure 0-10 kPa (124, 1, 4, 10): 1000 / 4 = 250, by quantity, / 100; volume uses the diameter.
    {"LowPressurePascals", Path::Recorded, 49, 1124, 0, 124, 0, Model(9), {}, 2500.0},
    {"LowPressureBar", Path::Recorded, 49, 1124, 1, 124, 0, Model(9), {}, 0.025},
    {"LowPressureAtmospheres", Path::Recorded, 49, 1124, 2, 124, 0, Model(9), {}, 0.0246725},
    {"LowPressureCentimetresWater", Path::Recorded, 49, 1124, 3, 124, 0, Model(9), {}, 25.494600000000002},
    {"LowPressureVolume", Path::Recorded, 49, 1124, 4, 124, 0, Model(9), {2.0, 1.0, 0.0}, 0.08009364806621033},
    // Magnetic ±2000 gauss (2048, 99, 100, 0): 1000 / 100 × 99 = 990 gauss; quantity 1 in tesla.
    {"MagneticGauss", Path::Recorded, 50, 3048, 0, 2048, 0, Model(9), {}, 990.0},
    {"MagneticTesla", Path::Recorded, 50, 3048, 1, 2048, 0, Model(9), {}, 0.099},
    // The zero count: model 9 with 10-bit readings takes a quarter of the input's; model 6 takes the
    // table's from sensor 37 on (force ±10 N: 2048), other models the input's (here 2000).
    {"ZeroCountQuarteredOnTenBitModel9", Path::Recorded, 1, 612, 0, 2048, 0, Model(9, false), {}, 1.225},
    {"ZeroCountFromTableOnModel6", Path::Recorded, 38, 3048, 0, 1, 0, Model(6), {}, 5.952380952380952},
    {"ZeroCountFromInputOnModel9", Path::Recorded, 38, 3048, 0, 2000, 0, Model(9), {}, 6.238095238095238},
    // On model 6 the user-defined sensors sit at 37 to 46 and convert as user sensors: L − R, with
    // neither the colorimeter's absorbance nor the force sensor's sign. 37 (0, 50, 164, 1): 25000 /
    // 164 / 10; 38 (2048, 50, 84, 10): (595.238... − 200) / 100.
    {"UserSlot37OnModel6IsNoColorimeter", Path::Recorded, 37, 500, 0, 0, 0, WithPreferences(kAbsorbance, 6), {}, 15.24390243902439},
    {"UserSlot38OnModel6IsNoForceSensor", Path::Recorded, 38, 3048, 0, 0, 2.0, WithPreferences(kPullPositive, 6), {}, 3.9523809523809517},
    // Sensor 47 stays the force sensor ±80 N on model 6 (2048, 49, 12, 10): −(1000 × 49 / 12) / 100.
    {"Sensor47OnModel6IsTheForceSensor", Path::Recorded, 47, 3048, 0, 0, 0, WithPreferences(kPullPositive, 6), {}, -40.833333333333336},
    // No sensor and numbers beyond the table read 0.
    {"NoSensorLive", Path::Live, 0, 1000, 0, 0, 0, Model(9), {}, 0.0},
    {"NoSensorRecorded", Path::Recorded, 0, 1000, 0, 0, 0, Model(9), {}, 0.0},
    {"BeyondTableLive", Path::Live, 61, 1000, 0, 0, 0, Model(9), {}, 0.0},
    {"BeyondTableRecorded", Path::Recorded, 61, 1000, 0, 0, 0, Model(9), {}, 0.0},
    // An undefined user slot has divisor 0: no number, not infinity.
    {"UndefinedUserSlotLive", Path::Live, 55, 1000, 0, 0, 0, Model(9), {}, kMissing},
    {"UndefinedUserSlotRecorded", Path::Recorded, 55, 1000, 0, 0, 0, Model(9), {}, kMissing},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Formulas, ConversionTest, testing::ValuesIn(kCases),
                         [](const auto& p) { return p.param.name; });

class ConverterFixture : public testing::Test {
protected:
    CSensorTables tables;
    CReadingConverter converter{tables};
    std::int16_t shift = 0;

    double Record(int sensor, double raw, std::int32_t inputCode, double zeroOffset,
                  const ConversionEnvironment& env, int quantity = 0) {
        const ChannelReading channel{0, sensor, inputCode, zeroOffset};
        return converter.ConvertChannelValue(channel, raw, 0, shift, quantity, true, false, env, {});
    }
};

TEST_F(ConverterFixture, UserSlotUsesItsOwnCoefficientsAndSubtractsTheOffset) {
    tables.SetCoefficients(51, 100, 1, 2, 10);
    // The slot's own zero count 100 counts, not the input's: (1000 / 2 − 1.5 × 100) / 100.
    EXPECT_DOUBLE_EQ(Record(51, 1100, 2048, 1.5, Model(9)), 3.5);
    EXPECT_DOUBLE_EQ(converter.ConvertSensorValue(51, 1100, Model(9), {}), 5.0);
}

TEST_F(ConverterFixture, ConductivityRewriteStaysForTheLiveConversion) {
    EXPECT_DOUBLE_EQ(Record(30, 800, 152, 0.0, Model(10)), 0.009302325581395349);
    EXPECT_EQ(tables.m_spans[30], 50);
    EXPECT_EQ(tables.m_divisors[30], 43);
    EXPECT_EQ(tables.m_decimals[30], 10);
    // Live with the table's zero count 152: 648 × 50 / 43 × 0.001 / 100.
    EXPECT_DOUBLE_EQ(converter.ConvertSensorValue(30, 800, Model(10), {}), 0.007534883720930233);
}

TEST_F(ConverterFixture, ZeroSampleIntervalGivesNoFlowValue) {
    ConversionEnvironment env = Model(9);
    env.sampleInterval = 0.0;
    EXPECT_EQ(Record(22, 500, 0, 0.0, env), kConversionMissingValue);
    EXPECT_EQ(converter.ConvertSensorValue(22, 500, env, {}), kConversionMissingValue);
}

TEST_F(ConverterFixture, ChannelOutsideTheMapReadsZero) {
    const ChannelReading channel{8, 1, 2048, 0.0};
    EXPECT_EQ(converter.ConvertChannelValue(channel, 4095, 0, shift, 0, true, false, Model(9), {}), 0.0);
}

TEST(ScaleLinearTest, SwitchesToDivideFirstAtTheProductLimit) {
    CSensorTables tables;
    tables.SetCoefficients(51, 0, 3, 7, 0);
    // 21845 × 3 = 65535 stays below the limit: 65535 / 7. One more count divides first: 21846 / 7 × 3.
    EXPECT_DOUBLE_EQ(ScaleLinear(21845, 0, 51, tables), 65535.0 / 7.0);
    EXPECT_DOUBLE_EQ(ScaleLinear(21846, 0, 51, tables), 21846.0 / 7.0 * 3.0);
    EXPECT_DOUBLE_EQ(ScaleLinear(-10, 0, 51, tables), -30.0 / 7.0);
}

} // namespace
