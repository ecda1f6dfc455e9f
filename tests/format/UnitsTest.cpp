/*
 * Checks unit conversion factors, prefix and unit texts, and the sensor numbers that count as
 * temperature or distance. Factors are multipliers from the first unit to the second, and an
 * unknown code yields 1, which leaves a value unchanged. The temperature conversion also depends
 * on the sensor number, and the tests run it in both directions over the same rows.
 */
#include "format/Units.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(UnitFactor, ScalesBetweenEveryPairOfPrefixes) {
    // Rows: from none, kilo, milli, micro; columns: to the same.
    const float expected[4][4] = {
        {1.0f, 0.001f, 1000.0f, 1000000.0f},
        {1000.0f, 1.0f, 1000000.0f, 1000000000.0f},
        {0.001f, 0.000001f, 1.0f, 1000.0f},
        {0.000001f, 0.000000001f, 0.001f, 1.0f},
    };
    for (std::int16_t from = 0; from < 4; ++from) {
        for (std::int16_t to = 0; to < 4; ++to) {
            // Exact comparison: each factor must be the float nearest to its power of ten, which a
            // product of two already rounded factors could miss.
            EXPECT_EQ(UnitFactor(from, to), expected[from][to]) << from << " to " << to;
        }
    }
}

TEST(UnitFactor, AnUnknownPrefixOnEitherSideMeansNoConversion) {
    // Each side is tried with an unknown code while the other is valid; 4 is the first code past
    // the known prefixes.
    const std::int16_t pairs[][2] = {{5, 0}, {0, 7}, {-1, 2}, {2, -1}, {4, 4}, {32767, 1}};
    for (const auto& pair : pairs) {
        EXPECT_EQ(UnitFactor(pair[0], pair[1]), 1.0f) << pair[0] << " to " << pair[1];
    }
}

TEST(UnitPrefixText, NamesTheThreePrefixes) {
    EXPECT_EQ(UnitPrefixText(kPrefixNone), "");
    EXPECT_EQ(UnitPrefixText(kPrefixKilo), "k");
    EXPECT_EQ(UnitPrefixText(kPrefixMilli), "m");
    EXPECT_EQ(UnitPrefixText(kPrefixMicro), "\xC2\xB5"); // the micro sign alone, U+00B5
    EXPECT_EQ(UnitPrefixText(4), "");
    EXPECT_EQ(UnitPrefixText(-1), "");
}

TEST(TimeUnitFactor, TurnsMillisecondsToHoursIntoMillisecondsOrSeconds) {
    struct Case {
        std::int16_t from, to;
        double factor;
    };
    // Source codes 2 to 5 are milliseconds, seconds, minutes and hours, while only 2 and 3 work as
    // targets. Hours to seconds, 5 to 3, gives 3600.
    const Case cases[] = {
        {2, 2, 1},
        {2, 3, 0.001},
        {3, 2, 1000},
        {3, 3, 1},
        {4, 2, 60000},
        {4, 3, 60},
        {5, 2, 3600000},
        {5, 3, 3600},
        // Minutes and hours are no target unit; codes outside 2..5 are no source.
        {3, 4, 1},
        {3, 5, 1},
        {2, 7, 1},
        {1, 3, 1},
        {6, 2, 1},
        {7, 3, 1},
        {0, 2, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeUnitFactor(c.from, c.to), c.factor) << c.from << " to " << c.to;
    }
}

TEST(SensorClasses, TemperatureSensorsAre14To20AndTheDistanceSensorIs25) {
    // Zero and negative numbers are not temperature sensors here, although the conversions below
    // treat them as "no sensor given" and do convert.
    for (int n = -1; n <= 61; ++n) {
        EXPECT_EQ(IsTemperatureSensor(n), n >= 14 && n <= 20) << n;
    }
    EXPECT_TRUE(IsDistanceSensor(25));
    EXPECT_FALSE(IsDistanceSensor(24));
    EXPECT_FALSE(IsDistanceSensor(26));
}

struct TemperatureCase {
    float celsius;
    int sensorNumber;
    std::int16_t unit;
    float shown;
};

// The Fahrenheit rows follow value * 1.8 + 32: 37 gives 66.6 + 32 = 98.6. At -40 both scales
// agree, so that row checks the sign handling but cannot show that a conversion took place.
constexpr TemperatureCase kTemperatureCases[] = {
    {100.0f, 15, kFahrenheit, 212.0f},
    {100.0f, 3, kFahrenheit, 100.0f}, // not a temperature sensor
    {100.0f, 0, kFahrenheit, 212.0f}, // no sensor number: always converted
    {-40.0f, 14, kFahrenheit, -40.0f},
    {37.0f, 20, kFahrenheit, 98.6f},
    {100.0f, -1, kKelvin, 373.15f},
    {0.0f, 18, kKelvin, 273.15f},
    {-273.15f, 16, kKelvin, 0.0f},
    {100.0f, 21, kKelvin, 100.0f},
    {25.0f, 14, kCelsius, 25.0f},
    {25.0f, 14, 3, 25.0f}, // an unknown preference behaves as Celsius
    {25.0f, -1, -1, 25.0f},
};

// Within float precision: a float near 373 is only good to about 3e-5.
TEST(Temperature, ConvertsCelsiusToTheUserUnitAndBack) {
    for (const TemperatureCase& c : kTemperatureCases) {
        SCOPED_TRACE(testing::Message()
                     << c.celsius << " for sensor " << c.sensorNumber << ", unit " << c.unit);
        EXPECT_NEAR(CelsiusToUserUnit(c.celsius, c.sensorNumber, c.unit), c.shown, 1e-4);
        // The way back needs the same sensor number and unit; for sensor 3 both directions must
        // leave 100 alone.
        EXPECT_NEAR(UserUnitToCelsius(c.shown, c.sensorNumber, c.unit), c.celsius, 1e-4);
    }
}

TEST(Temperature, UnitTextsNameThePreferredUnit) {
    EXPECT_EQ(TemperatureUnitText(kCelsius), "\u00B0C");
    EXPECT_EQ(TemperatureUnitText(kFahrenheit), "\u00B0F");
    EXPECT_EQ(TemperatureUnitText(kKelvin), "K"); // not "k", which reads as the kilo prefix
    // Unknown preferences get the Celsius text, matching the conversion, which leaves their values
    // in Celsius, so number and unit agree.
    EXPECT_EQ(TemperatureUnitText(3), "\u00B0C");
    EXPECT_EQ(TemperatureUnitText(-1), "\u00B0C");
}

} // namespace
