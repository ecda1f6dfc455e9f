/*
 * Converts values between unit prefixes, time units and temperature units, and supplies the texts
 * shown beside them. Factors come from constant tables indexed by the codes after a range check,
 * so an unknown code leaves a value unscaled. The two temperature functions share one sensor test
 * and undo each other, up to rounding, when given the same sensor number and unit.
 */
#include "format/Units.h"

#include <array>

namespace {

// Rows: from none, kilo, milli, micro; columns: to the same.
constexpr std::array<std::array<float, 4>, 4> kPrefixFactors = {{
    {1.0f, 0.001f, 1000.0f, 1000000.0f},
    {1000.0f, 1.0f, 1000000.0f, 1000000000.0f},
    {0.001f, 0.000001f, 1.0f, 1000.0f},
    {0.000001f, 0.000000001f, 0.001f, 1.0f},
}};

// Rows: from ms, s, min, h; columns: to ms, s.
constexpr std::array<std::array<double, 2>, 4> kTimeFactors = {{
    {1.0, 0.001},
    {1000.0, 1.0},
    {60000.0, 60.0},
    {3600000.0, 3600.0},
}};

// Both directions must use this one test, or a value could be converted one way and not back.
// Sensor 25 gives false, -1 gives true.
bool Converts(int sensorNumber) {
    return sensorNumber <= 0 || IsTemperatureSensor(sensorNumber);
}

} // namespace

float UnitFactor(std::int16_t from, std::int16_t to) {
    if (from < 0 || from > 3 || to < 0 || to > 3) {
        return 1.0f;
    }
    // Milli to micro reads row 2, column 3, which is 1000.
    return kPrefixFactors[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)];
}

std::string UnitPrefixText(std::int16_t prefix) {
    switch (prefix) {
    case kPrefixKilo:
        return "k";
    case kPrefixMilli:
        return "m";
    case kPrefixMicro:
        // The escape keeps the micro sign independent of the source file's encoding.
        return "\u00B5";
    default:
        return {};
    }
}

double TimeUnitFactor(std::int16_t from, std::int16_t to) {
    if (from < 2 || from > 5 || to < 2 || to > 3) {
        return 1.0;
    }
    // Codes start at 2, hence the shift: minutes to seconds reads row 2, column 1, which is 60.
    return kTimeFactors[static_cast<std::size_t>(from - 2)][static_cast<std::size_t>(to - 2)];
}

bool IsTemperatureSensor(int sensorNumber) {
    return sensorNumber >= 14 && sensorNumber <= 20;
}

bool IsDistanceSensor(std::uint16_t sensorNumber) {
    return sensorNumber == 25;
}

float CelsiusToUserUnit(float value, int sensorNumber, std::int16_t temperatureUnit) {
    if (!Converts(sensorNumber)) {
        return value;
    }
    switch (temperatureUnit) {
    case kFahrenheit:
        // 25 degrees Celsius gives 25 * 1.8 + 32 = 77.
        return static_cast<float>(static_cast<double>(value) * 1.8 + 32.0);
    case kKelvin:
        return static_cast<float>(static_cast<double>(value) + 273.15);
    default:
        return value;
    }
}

float UserUnitToCelsius(float value, int sensorNumber, std::int16_t temperatureUnit) {
    if (!Converts(sensorNumber)) {
        return value;
    }
    switch (temperatureUnit) {
    case kFahrenheit:
        // The offset comes off before scaling, the reverse of the order above: 77 gives 45 * 5 / 9
        // = 25.
        return static_cast<float>((static_cast<double>(value) - 32.0) * 0.5555555555555556);
    case kKelvin:
        return static_cast<float>(static_cast<double>(value) - 273.15);
    default:
        return value;
    }
}

std::string TemperatureUnitText(std::int16_t temperatureUnit) {
    switch (temperatureUnit) {
    case kFahrenheit:
        return "\u00B0F";
    case kKelvin:
        // The kelvin symbol is a capital K; a small k would read as the kilo prefix.
        return "K";
    default:
        return "\u00B0C";
    }
}
