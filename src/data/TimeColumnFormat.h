#pragma once

#include "format/TimeUnits.h"

#include <cstdint>
#include <string>

// The format of the table's leading time column.
struct TimeColumnFormat {
    AxisTimeUnit timeUnit = AxisTimeUnit::Seconds;
    std::int32_t word = 0;       // cleared by CTableLayout::Reset
    std::string unitText;        // text of the time unit
    std::int16_t decimals = 1;   // decimals of the time values
    std::int16_t secondWord = 0; // set to 0 with every number format
    std::string numberFormat;    // printf format of the time values
    std::string header;          // column header
};
