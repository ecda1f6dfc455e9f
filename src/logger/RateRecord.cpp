/*
 * Holds the built-in logger's timer records and finds them in both directions, by rate code or by
 * timer values. Both searches return an index into the table, so the order of the records matters.
 */
#include "logger/RateRecord.h"

const RateTable& BuiltInRateTable() {
    static const RateTable table{{
        {0, 0, 921, 13, 10},   {0, 0, 1842, 7, 10},   {0, 0, 2764, 3, 10},    {0, 0, 3684, 2, 10},
        {0, 0, 4605, 1, 10},   {1, 9, 5529, 1, 10},   {1, 9, 6447, 1, 10},    {1, 9, 7368, 1, 10},
        {0, 0, 1842, 13, 15},  {0, 0, 18420, 0, 9},   {0, 0, 36840, 0, 8},    {2, 0, 46077, 0, 7},
        {3, 0, 46080, 0, 13},  {4, 0, 46079, 0, 6},   {5, 0, 57599, 0, 5},    {5, 9, 57599, 0, 4},
        {5, 99, 57599, 0, 3},  {5, 594, 57599, 0, 2}, {255, 9, 57599, 0, 12}, {255, 9, 57599, 0, 11},
        {255, 9, 57599, 0, 1},
    }};
    return table;
}

std::optional<std::size_t> FindRateRecord(const RateTable& table, int rateCode, int activeInputs) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].rateCode != rateCode) {
            continue;
        }
        // The position stands for the input count: three inputs accept only index 2, the record
        // with reload 2764.
        if (rateCode == 10 && static_cast<int>(i) != activeInputs - 1) {
            continue;
        }
        return i;
    }
    return std::nullopt;
}

std::size_t MatchRateRecord(const RateTable& table, std::uint8_t mode, std::uint16_t count,
                            std::uint16_t reload) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The last three records share these three values, so 255, 9 and 57599 give index 18, with
        // rate code 12.
        if (table[i].mode == mode && table[i].count == count && table[i].reload == reload) {
            return i;
        }
    }
    return kUnmatchedRateRecord;
}
