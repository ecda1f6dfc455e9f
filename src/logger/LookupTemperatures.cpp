/*
 * Turns raw readings of the table-based temperature sensors into temperatures by linear
 * interpolation. LookupTemperature picks the segment with the search that fits the table's
 * direction, multiplies the distance from a table point by the segment's slope over the divisor,
 * and adds the segment's base temperature.
 */
#include "logger/LookupTemperatures.h"

#include <algorithm>
#include <cstddef>

namespace {

// Sensor 15's top band starts here on the 10-bit scale; its first segment runs from 0 °C down to
// -25 °C and is interpolated from the next point instead of its own.
constexpr double kSensor15TopBand = 895.0;
constexpr double kSensor15Lowest = -2500.0;
constexpr double kSensor15Highest = 11000.0;
constexpr double kSensor19Highest = 750.0;
constexpr double kSensor20Highest = 1200.0;

double At(std::span<const std::int32_t> table, int i) {
    return table[static_cast<std::size_t>(i)];
}

} // namespace

int FindSegmentAscending(std::span<const std::int32_t> table, double value) {
    const int count = static_cast<int>(table.size());
    for (int i = 0; i < count; ++i) {
        if (At(table, i) > value) {
            return i == 0 ? 0 : i - 1;
        }
    }
    return count > 0 ? count - 1 : 0;
}

int FindSegmentDescending(std::span<const std::int32_t> table, int topIndex, double value) {
    const int top = std::min(topIndex, static_cast<int>(table.size()) - 1);
    for (int i = top; i >= 0; --i) {
        if (At(table, i) > value) {
            return i;
        }
    }
    return 0;
}

std::optional<double> LookupTemperature(int sensor, double raw, const CSensorTables& tables, bool twelveBit) {
    const SegmentTable* segments = tables.SegmentsOf(sensor);
    // A single point makes no segment. The null test also comes before the sensor number is used
    // as an index into the divisors.
    if (segments == nullptr || segments->count < 2) {
        return std::nullopt;
    }
    const double divisor = tables.m_divisors[static_cast<std::size_t>(sensor)];
    if (divisor == 0.0) {
        return std::nullopt;
    }
    const std::span<const std::int32_t> points = segments->Points();
    const std::span<const std::int32_t> slopes = segments->Slopes();

    if (sensor == 15) {
        const int i = FindSegmentDescending(points, segments->count - 1, raw);
        // The table is searched with the unscaled reading; only the band test uses the 10-bit
        // scale, where a 12-bit 3580 becomes 895.
        const double tenBitReading = twelveBit ? raw * 0.25 : raw;
        double t = 0.0;
        if (tenBitReading >= kSensor15TopBand) {
            // The next point stands for 0 °C, so no base is added; the minimum keeps its index
            // inside the table.
            t = (At(points, std::min(i + 1, segments->count - 1)) - raw) * At(slopes, i) / divisor;
        } else {
            // Segments are 1000 hundredths apart: index 1 has base 0 and index 3 has base 2000, or
            // 20 °C.
            t = (At(points, i) - raw) * At(slopes, i) / divisor + (i * 1000.0 - 1000.0);
        }
        return std::clamp(t, kSensor15Lowest, kSensor15Highest);
    }

    const int i = FindSegmentAscending(points, raw);
    // Segments are 10 °C apart. Sensor 18's table starts below zero: index 0 is -200 °C, index 20
    // is 0 °C.
    const double base = sensor == 18 ? (i - 20) * 10.0 : i * 10.0;
    const double t = (raw - At(points, i)) * At(slopes, i) / divisor + base;
    if (sensor == 19) {
        return std::min(t, kSensor19Highest);
    }
    if (sensor == 20) {
        return std::min(t, kSensor20Highest);
    }
    return t;
}
