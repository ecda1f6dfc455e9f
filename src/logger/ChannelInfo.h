#pragma once

#include <cstdint>
#include <string>

// What one plot of a run shows: the name with its port label, the unit and unit prefix of the
// quantity, and which sensor and quantity it records.
struct ChannelInfo {
    std::string name;
    std::string unit;
    std::int16_t unitPrefix = 0;
    std::int16_t sensor = 0;
    std::int16_t quantity = 0;

    friend bool operator==(const ChannelInfo&, const ChannelInfo&) = default;
};
