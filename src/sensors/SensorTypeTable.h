#pragma once

#include "sensors/SensorType.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The two preferences that change the sensor-type table: the counter sensor that type 33 stands for
// (0 rain gauge, 1 drop counter, 2 volume, 3 generic counter) and the rain gauge's unit (0
// millimetres, 1 inches).
struct SensorTablePreferences {
    std::int16_t counterSensor = 0;
    std::int16_t rainUnit = 0;
};

class CAppSettings;
// The two preferences as the settings object holds them (m_counterSensor, m_rainUnit).
[[nodiscard]] SensorTablePreferences SensorTablePreferencesFrom(const CAppSettings& settings);

// The 61 sensor types by sensor number: 0 "Empty", 1 to 50 built in, 51 to 60 the slots of the
// user-defined sensors. Built from constants; the counter preferences and the logger's A/D
// resolution change some texts. Not thread-safe; the logger link owns it.
//
// Sensor numbers come from files and from the logger, so every lookup is bounded: a number outside
// 0 to 60 reads as type 0 ("Empty") and writes nothing.
class CSensorTypeTable {
public:
    static constexpr int kTypeCount = 61;
    static constexpr int kFirstUserSlot = 51;
    static constexpr int kLastBuiltIn = 50;

    // Builds the table with the preferences and sets the default range of quantity 0 of every type
    // 0 to 50 to its display range (the other default ranges stay 0 to 0). Without preferences, with
    // those of a settings object whose file has not been read (the rain gauge in millimetres).
    CSensorTypeTable();
    explicit CSensorTypeTable(SensorTablePreferences preferences);
    virtual ~CSensorTypeTable() = default;
    CSensorTypeTable(const CSensorTypeTable&) = default;
    CSensorTypeTable& operator=(const CSensorTypeTable&) = default;

    // Fills types 0 to 50 from the constants with their 10-bit resolution texts and only quantity 0
    // selected, type 33 by the preferences, and the identification ranges of the user slots.
    // Default ranges, smoothing half-widths, quantities beyond a type's count and what was copied
    // into the user slots keep their values. An unknown counter preference keeps type 33's names,
    // texts and range from the previous build.
    void BuildSensorTypeTable(SensorTablePreferences preferences);

    // 0 restores the 10-bit resolution texts, any other value sets the 12-bit ones, with the range
    // texts of the counters (types 32 and 34, and 33 while it is the rain gauge).
    void SetResolutionTexts(int twelveBit);

    // Copies a user-defined sensor into a slot (51 to 60; 37 to 46 for the oldest logger
    // generation): the type and its one quantity take the name, the quantity the unit, no prefix,
    // empty range and resolution texts, the display range firstValue to secondValue, and is
    // selected. The slot keeps its identification range and sample format. False, and nothing
    // changes, for a number outside 1 to 60.
    bool SetUserDefinedSensor(int sensorNumber, std::string_view name, std::string_view unit,
                              float firstValue, float secondValue);

    [[nodiscard]] static bool IsValidSensorNumber(int sensorNumber) {
        return sensorNumber >= 0 && sensorNumber < kTypeCount;
    }
    // The type of a sensor number; type 0 for a number outside 0 to 60.
    [[nodiscard]] const SensorType& GetType(int sensorNumber) const;
    // Quantity q of a type; quantity 0 of type 0 when either index is outside the table.
    [[nodiscard]] const SensorQuantity& GetQuantity(int sensorNumber, int quantity) const;
    // The type to change, or nullptr for a number outside 0 to 60.
    [[nodiscard]] SensorType* FindType(int sensorNumber);
    [[nodiscard]] std::span<const SensorType, kTypeCount> Types() const { return m_types; }

private:
    std::array<SensorType, kTypeCount> m_types;
    // The counter preference of the last build: type 33's range text follows the A/D resolution
    // only while it is the rain gauge.
    std::int16_t m_counterSensor = 0;
};

// The order in which sensor lists offer the first typeCount types (clamped to 0 to 61): sensor
// numbers sorted by name, ignoring ASCII letter case, equal names in ascending number; "Empty"
// (number 0) stays first. Names Empty, b, A, a give 0, 2, 3, 1.
[[nodiscard]] std::vector<std::uint8_t> SortSensorNames(const CSensorTypeTable& table, int typeCount);
