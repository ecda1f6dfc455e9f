#pragma once

#include "format/MissingValue.h"

#include <cstdint>

class CAppSettings;

// Results of the recording conversion that are not values. A pending value stores no point (a
// derived quantity has too few samples yet); keep-last repeats the series' previous value (the heart
// rate found no new beat).
inline constexpr double PendingValue = -999999999.0;
inline constexpr double KeepLastValue = -888888888.0;
// The conversions answer the missing value where the coefficients cannot give a number (a zero
// divisor, a zero sample interval).
inline constexpr double kConversionMissingValue = MissingValue;

// The preferences that change a conversion, with the settings object's codes.
struct ConversionPreferences {
    std::int16_t temperatureUnit = 0;   // 0 Celsius, 1 Fahrenheit, 2 Kelvin
    std::int16_t forceDirection = 0;    // 0 push positive, 1 pull positive
    std::int16_t distanceDirection = 0; // 0 outgoing, 1 incoming
    std::int16_t spirometerUnit = 0;    // 0 L/min, 1 L/sec
    std::int16_t counterSensor = 0;     // 0 rain, 1 drop counter, 2 volume, 3 generic counter
    std::int16_t rainUnit = 0;          // 0 millimetres, 1 inches
    std::int16_t colorimeterMode = 0;   // 0 transmittance, 1 absorbance
};

// The preferences as the settings object holds them.
[[nodiscard]] ConversionPreferences ConversionPreferencesFrom(const CAppSettings& settings);

// What a conversion takes from a sensor number's two-point calibration: the real value of a converted
// reading x is gain × x + offset, both in the quantity's final unit (Celsius for temperatures). The
// parameter is the pulley radius (48), the drop volume (33) or the diameter (49).
struct CalibrationValues {
    double parameter = 0.0;
    double gain = 1.0;
    double offset = 0.0;
};

// The link's state that the conversions read, taken from the link and the settings at each conversion.
struct ConversionEnvironment {
    std::uint8_t loggerModel = 9;
    bool builtInDialect = false;
    // The readings are 12-bit (0..4095); clear for 10-bit readings (0..1023).
    bool twelveBit = false;
    // The run's sample interval in seconds.
    double sampleInterval = 0.0;
    // The sensor number on the first input (the pH reading is compensated by a temperature sensor there).
    int firstInputSensor = 0;
    ConversionPreferences preferences;
};

// One active channel as the recording conversion sees it.
struct ChannelReading {
    int channel = 0;            // 0..7: the position in the channel map, which keys the channel's state
    int sensor = 0;             // sensor number of the channel's input
    std::int32_t inputCode = 0; // the input's raw zero count as the logger reported it
    double zeroOffset = 0.0;    // the run's zero offset of the channel, in final units
};
