#pragma once

#include "data/FloatArray.h"

#include <cstdint>
#include <string>

// What one plot of a run shows: the name with its port label, the unit and unit prefix of the
// quantity, which sensor and quantity it records, and the run's X and Y arrays of it, which the
// link fills and the document's data series shares.
struct ChannelInfo {
    std::string name;
    std::string unit;
    std::int16_t unitPrefix = 0;
    std::int16_t sensor = 0;
    std::int16_t quantity = 0;
    FloatArrayPtr x;
    FloatArrayPtr y;

    friend bool operator==(const ChannelInfo&, const ChannelInfo&) = default;
};
