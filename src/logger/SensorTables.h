#pragma once

#include "sensors/SensorTypeTable.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// Sensor numbers run from 0 (no sensor) to 60; every per-sensor table has one entry for each. Numbers
// above 50 are the user-defined slots, which have no built-in defaults.
inline constexpr int kSensorNumberCount = CSensorTypeTable::kTypeCount;
inline constexpr int kLastBuiltInSensor = CSensorTypeTable::kLastBuiltIn;

// A sensor number that names a sensor: 1 to 60.
[[nodiscard]] constexpr bool IsSensorNumber(int sensor) {
    return sensor >= 1 && sensor < kSensorNumberCount;
}

// Versions 9.0, 9.5 and 11.0: the model-9 generation, whose status carries no distance range and
// whose tables keep their own distance coefficients.
[[nodiscard]] constexpr bool IsModel9Generation(double loggerVersion) {
    return loggerVersion == 9.0 || loggerVersion == 9.5 || loggerVersion == 11.0;
}

// A temperature sensor's converter lookup table: raw-count points and the slope that belongs to each
// point. Sensor 15's points descend, those of 18, 19 and 20 ascend.
struct SegmentTable {
    static constexpr int kMaxPoints = 136;
    std::array<std::int32_t, kMaxPoints> points{};
    std::array<std::int32_t, kMaxPoints> slopes{};
    int count = 0;

    [[nodiscard]] std::span<const std::int32_t> Points() const {
        return {points.data(), static_cast<std::size_t>(count)};
    }
    [[nodiscard]] std::span<const std::int32_t> Slopes() const {
        return {slopes.data(), static_cast<std::size_t>(count)};
    }
};

// The link's working coefficient tables of the conversions: the four per-sensor tables, the segment
// tables of the lookup-table temperature sensors and the converter's full scale, refilled from their
// defaults whenever the logger model or the ten-bit mode changes.
//
// The tables hold the defaults from construction on, so that a logger whose model has no tables of its
// own (model 6 and the unknown ones) still converts with the 12-bit coefficients instead of dividing
// by zero. The conversions change some entries in place (the conductivity rewrite, the spirometer's
// band); a rebuild undoes that. Used on the UI thread only.
class CSensorTables {
public:
    using Table = std::array<std::int32_t, kSensorNumberCount>;

    CSensorTables();

    // The raw count that reads zero, the linear multiplier and divisor, and the decimal entry (a
    // non-zero entry e divides the converted value by 10 × e).
    Table m_zeroCounts{};
    Table m_spans{};
    Table m_divisors{};
    Table m_decimals{};
    SegmentTable m_sensor15Segments;
    SegmentTable m_sensor18Segments;
    SegmentTable m_sensor19Segments;
    SegmentTable m_sensor20Segments;
    // 4096, or 1024 in ten-bit mode.
    std::int32_t m_adcFullScale = 4096;

    // The segment table of sensor 15, 18, 19 or 20; nullptr for any other sensor number.
    [[nodiscard]] const SegmentTable* SegmentsOf(int sensor) const;

    // Refills the tables for a status of this model, rate code and logger version when the model or
    // the ten-bit condition (model 9 at rate code 14) differs from the last rebuild. Returns true when
    // the tables were refilled, after which the caller refreshes the sensor-type tables; false when
    // nothing changed or the model has no tables (7, 8, 9, 10 and 12 have them).
    [[nodiscard]] bool Rebuild(std::uint8_t model, std::int16_t rateCode, double loggerVersion);

    // The distance sensor's range as a status reported it: long range gives sensor 25 the zero count,
    // span, divisor and decimal entries 0, 62, 25, 100, short range 0, 51, 50, 10; std::nullopt
    // leaves the entries alone. A rebuild that follows for a logger of another generation than
    // model 9 (versions 9.0, 9.5 and 11.0) keeps the range.
    void SetDistanceRange(std::optional<bool> longRange);

    // Writes one sensor number's four coefficients (the user-defined slots).
    void SetCoefficients(int sensor, std::int32_t zeroCount, std::int32_t span, std::int32_t divisor,
                         std::int32_t decimal);

    // The default zero count of a sensor number, before any ten-bit scaling; 0 outside 0 to 60.
    [[nodiscard]] static std::int32_t NominalZeroCount(int sensor);

    [[nodiscard]] std::uint8_t LastModel() const { return m_lastModel; }
    [[nodiscard]] bool TenBitMode() const { return m_tenBitMode; }

private:
    void FillDefaults();
    void WriteDistanceRange(bool longRange);

    std::uint8_t m_lastModel = 0;
    bool m_tenBitMode = false;
    std::optional<bool> m_distanceRange;
};
