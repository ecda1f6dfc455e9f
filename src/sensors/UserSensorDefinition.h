#pragma once

#include <array>
#include <cstdint>
#include <string>

// One user-defined sensor: a name, a unit and the straight line through two points from output
// voltage to measured value, with the four integer coefficients by which the logger converts it.
// Copied by value.
struct UserSensorDefinition {
    std::string name;
    std::string unit;
    double firstVoltage = 0.0;  // V
    double secondVoltage = 0.0; // V
    double firstValue = 0.0;    // in the unit, at the first voltage
    double secondValue = 0.0;   // at the second voltage
    // [0] numerator p and [1] denominator q of the scaling fraction (1..255), [2] the decimal scale
    // divided by 10 (0, 1, 10 or 100), [3] the zero term. See ComputeLoggerCoefficients.
    std::array<std::int32_t, 4> coefficients{};
    std::int32_t edited = 0; // 1 after SetEntry, 0 for the built-in definitions; not saved

    friend bool operator==(const UserSensorDefinition&, const UserSensorDefinition&) = default;
};
