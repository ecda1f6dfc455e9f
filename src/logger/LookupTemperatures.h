#pragma once

#include "logger/SensorTables.h"

#include <cstdint>
#include <optional>
#include <span>

// The segment of an ascending table that holds value: the index before the first entry above it; 0
// when even the first entry is above it (readings below the table extend its first segment), the
// last index when no entry is above it. An empty table gives 0.
[[nodiscard]] int FindSegmentAscending(std::span<const std::int32_t> table, double value);

// The segment of a descending table: from topIndex down to 0, the first index whose entry is above
// value; 0 when none is. topIndex is held inside the table.
[[nodiscard]] int FindSegmentDescending(std::span<const std::int32_t> table, int topIndex, double value);

// The temperature a temperature sensor that reads through a converter lookup table (15, 18, 19, 20)
// gives for a raw reading, interpolated in the reading's segment: for 18, 19 and 20 in degrees
// Celsius (19 held at 750 and 20 at 1200 above their range); for 15 in hundredths of a degree,
// held inside -2500 to 11000. twelveBit says that the readings are 12-bit (0..4095), which moves the
// top band of sensor 15 with them. std::nullopt for any other sensor number and where the table's
// divisor is 0.
[[nodiscard]] std::optional<double> LookupTemperature(int sensor, double raw, const CSensorTables& tables,
                                                      bool twelveBit);
