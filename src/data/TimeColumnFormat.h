#pragma once

#include "format/TimeUnits.h"

#include <cstdint>
#include <string>

// The format of the table's leading time column.
struct TimeColumnFormat {
    AxisTimeUnit timeUnit = AxisTimeUnit::Seconds;
    std::int32_t reservedWord = 0; // no known meaning; cleared by CTableLayout::Reset
    std::string unitText;          // text of the time unit
    std::int16_t decimals = 1;     // decimals of the time values
    std::int16_t scientific = 0;   // the exponent form; every interval's number format clears it
    std::string numberFormat;    // printf format of the time values
    std::string header;          // column header
};
