#pragma once

#include <cstdint>
#include <string>

// Unit prefixes, time-unit factors and the user's temperature unit.
//
// Converted sensor values are held in the base unit of their quantity; a unit prefix only scales
// what is shown. Temperatures are Celsius inside the logger link and shown in the user's unit.

// Unit-prefix codes. Any other code means no prefix.
enum UnitPrefix : std::int16_t {
    kPrefixNone = 0,
    kPrefixKilo = 1,
    kPrefixMilli = 2,
    kPrefixMicro = 3,
};

// The factor that turns a value with prefix `from` into one with prefix `to` (from none to kilo:
// 0.001). A code outside 0 to 3 on either side gives 1.
[[nodiscard]] float UnitFactor(std::int16_t from, std::int16_t to);

// "k", "m", the micro sign "µ", or the empty string for no prefix and any other code.
[[nodiscard]] std::string UnitPrefixText(std::int16_t prefix);

// The factor that turns a time in unit `from` (2 ms, 3 s, 4 min, 5 h) into one in unit `to` (2 ms
// or 3 s). Any other code on either side gives 1. The codes are those of RateTimeUnit and of
// AxisTimeUnit, which agree on 2 and 3.
[[nodiscard]] double TimeUnitFactor(std::int16_t from, std::int16_t to);

// Temperature-unit preference codes. Any other code behaves as Celsius.
enum TemperatureUnit : std::int16_t {
    kCelsius = 0,
    kFahrenheit = 1,
    kKelvin = 2,
};

// Sensor numbers 14 to 20.
[[nodiscard]] bool IsTemperatureSensor(int sensorNumber);
// Sensor number 25.
[[nodiscard]] bool IsDistanceSensor(std::uint16_t sensorNumber);

// A Celsius value in the preferred unit, and back. A positive sensor number that is not a
// temperature sensor leaves the value unchanged; 0 or a negative number (callers pass -1 for a value
// known to be a temperature) always converts. Computed in double, rounded to float.
[[nodiscard]] float CelsiusToUserUnit(float value, int sensorNumber, std::int16_t temperatureUnit);
[[nodiscard]] float UserUnitToCelsius(float value, int sensorNumber, std::int16_t temperatureUnit);

// "°F", "K" or "°C".
[[nodiscard]] std::string TemperatureUnitText(std::int16_t temperatureUnit);
