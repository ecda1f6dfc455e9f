#pragma once

#include <cstdint>
#include <string>

// One measured quantity of a sensor type. Texts are UTF-8; ranges are in units of prefix and unit.
struct SensorQuantity {
    std::string name;
    std::string unit;            // without the prefix letter
    std::int16_t unitPrefix = 0; // a UnitPrefix code
    std::string rangeText;       // shown to the user
    std::string resolutionText;  // shown to the user; follows the logger's A/D resolution
    float displayMin = 0.0f;
    float displayMax = 0.0f;
    float defaultMin = 0.0f; // what the display properties restore
    float defaultMax = 0.0f;
    std::int32_t selected = 0; // 1: recorded and plotted for an input carrying the type

    friend bool operator==(const SensorQuantity&, const SensorQuantity&) = default;
};
