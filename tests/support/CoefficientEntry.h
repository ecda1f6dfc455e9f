#pragma once

#include "logger/SensorTables.h"

#include <cstddef>
#include <cstdint>

// One sensor number's four entries of the conversion's coefficient tables.
struct CoefficientEntry {
    std::int32_t zeroCount, span, divisor, decimal;
    bool operator==(const CoefficientEntry&) const = default;
};

inline CoefficientEntry EntryOf(const CSensorTables& tables, int n) {
    const auto i = static_cast<std::size_t>(n);
    return {tables.m_zeroCounts[i], tables.m_spans[i], tables.m_divisors[i], tables.m_decimals[i]};
}
