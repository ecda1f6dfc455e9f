#pragma once

#include "sensors/SensorQuantity.h"

#include <array>
#include <cstdint>
#include <string>

// How a sensor type's raw samples are decoded.
enum class SampleFormat : std::uint16_t {
    None = 0,              // "Empty"
    AnalogWord = 0x1000,   // 12-bit analog word, 2 bytes
    PulleyPeriod = 0x2000, // 4 bytes
    Count32 = 0x3000,      // 32-bit count, 4 bytes
    TimeOfFlight = 0x4000, // 4 bytes
};

// One sensor type; its index in the sensor-type table is its sensor number.
struct SensorType {
    static constexpr int kMaxQuantities = 8;

    std::string name;               // offered in sensor lists
    std::int16_t quantityCount = 0; // 0 to 8; only the first quantityCount quantities mean anything
    std::array<SensorQuantity, kMaxQuantities> quantities;
    std::int16_t smoothingHalfWidth = 0;
    std::int16_t idCodeLow = 0;  // inclusive range of the built-in logger's identification
    std::int16_t idCodeHigh = 0; // codes; 0 to 0 when the type has none
    SampleFormat sampleFormat = SampleFormat::None;
    std::int32_t zeroPoint = 0; // 1: the built-in logger's measured zero reading is used

    [[nodiscard]] bool HasIdRange() const { return idCodeLow != 0 || idCodeHigh != 0; }

    friend bool operator==(const SensorType&, const SensorType&) = default;
};
