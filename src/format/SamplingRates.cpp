/*
 * Turns a rate code into a sample interval, a name or a samples-per-second figure, and converts
 * sample counts to and from table indexes. Codes 10 and 15 are computed from the active-input
 * count through SamplesPerSecondFor; other codes are looked up in one fixed table, so a code's
 * interval and name come from the same row. The logger kind selects the rate table and the value
 * that means continuous recording. The tables are constant, and the functions keep no state
 * between calls.
 */
#include "format/SamplingRates.h"

#include <array>
#include <iterator>

namespace {

// Indexed by active inputs minus one, so 3 inputs read 6666. The two built-in tables differ in
// their first entry only: one input gives 20000 under code 10 and 10000 under code 15.
constexpr std::array<std::int32_t, 8> kBuiltInCode10 = {20000, 10000, 6666, 5000, 4000, 3333, 2857, 2500};
constexpr std::array<std::int32_t, 8> kBuiltInCode15 = {10000, 10000, 6666, 5000, 4000, 3333, 2857, 2500};
constexpr std::array<std::int32_t, 8> kExternal = {11200, 3701, 2631, 2041, 1667, 1409, 1220, 1076};

// One table row. The name may be empty but not null, because GetRateName builds a std::string from
// it.
struct FixedRate {
    std::int16_t code;
    RateDescriptor descriptor;
    const char* name; // empty for the codes the Setup sheet does not offer by name
};

using U = RateTimeUnit;

// Codes 10 and 15 are computed; every other code a logger or a file may carry is a fixed row. The
// intervals of 108, 110, 111, 113 and 115 are six-decimal numbers while their display values are
// exact; stored data relies on both as they stand.
constexpr FixedRate kFixedRates[] = {
    {0, {1.0, 1.0, U::Manual}, "Manual"},
    {1, {3600.0, 1.0, U::Hours}, "Every hour"},
    {2, {60.0, 1.0, U::Minutes}, "Every minute"},
    {3, {10.0, 10.0, U::Seconds}, "Every 10 seconds"},
    {4, {1.0, 1.0, U::Seconds}, "Every second"},
    {5, {0.1, 0.1, U::Seconds}, "10 samples per second"},
    {6, {0.04, 40.0, U::Milliseconds}, "25 samples per second"},
    {7, {0.01, 10.0, U::Milliseconds}, "100 samples per second"},
    {8, {0.002, 2.0, U::Milliseconds}, "500 samples per second"},
    {9, {0.001, 1.0, U::Milliseconds}, "2000 samples per second"},
    {11, {1800.0, 30.0, U::Minutes}, "Every 30 minutes"},
    {12, {600.0, 10.0, U::Minutes}, "Every 10 minutes"},
    {13, {0.02, 20.0, U::Milliseconds}, "50 samples per second"},
    {14, {4.807692307692308e-05, 0.04807692307692308, U::Milliseconds}, ""},
    {100, {1200.0, 20.0, U::Minutes}, ""},
    {101, {900.0, 15.0, U::Minutes}, ""},
    {102, {300.0, 5.0, U::Minutes}, ""},
    {103, {30.0, 30.0, U::Seconds}, ""},
    {104, {20.0, 20.0, U::Seconds}, ""},
    {105, {15.0, 15.0, U::Seconds}, ""},
    {106, {5.0, 5.0, U::Seconds}, ""},
    {107, {0.05, 50.0, U::Milliseconds}, ""},
    {108, {0.033333, 33.333333333333336, U::Milliseconds}, ""},
    {109, {0.025, 25.0, U::Milliseconds}, ""},
    {110, {0.016667, 16.666666666666668, U::Milliseconds}, ""},
    {111, {0.014286, 14.285714285714286, U::Milliseconds}, ""},
    {112, {0.0125, 12.5, U::Milliseconds}, ""},
    {113, {0.011111, 11.11111111111111, U::Milliseconds}, ""},
    {114, {0.008, 8.0, U::Milliseconds}, ""},
    {115, {0.006667, 6.666666666666667, U::Milliseconds}, ""},
    {116, {0.005, 5.0, U::Milliseconds}, ""},
    {117, {0.0025, 2.5, U::Milliseconds}, ""},
    {200, {0.0016666666666666668, 0.0016666666666666668, U::Seconds}, ""},
    {255, {1.0, 1.0, U::Manual}, ""},
};
// The count is 10 + 4 + 18 + 2. Codes must also be unique, since the search returns the first
// match.
static_assert(std::size(kFixedRates) == 34, "codes 0-9, 11-14, 100-117, 200 and 255");

// The result points into the static table and stays valid. Codes 10 and 15 have no row and give
// null, so callers test IsInputDependent first.
const FixedRate* FindFixedRate(std::int16_t code) {
    for (const FixedRate& rate : kFixedRates) {
        if (rate.code == code) {
            return &rate;
        }
    }
    return nullptr;
}

bool IsInputDependent(std::int16_t code) {
    return code == 10 || code == 15;
}

// r as the descriptor and the name use it: the samples per second taken as a signed 16-bit number.
std::int16_t HighestRate(std::int16_t activeInputs, std::int16_t code, LoggerKind kind) {
    // The largest table entry is 20000, below the 16-bit limit of 32767, so the narrowing changes
    // no value.
    return static_cast<std::int16_t>(SamplesPerSecondFor(activeInputs, code, kind));
}

// The order must stay ascending, because SampleIndexByCount stops at the first entry not below the
// count. An entry's position is its index.
constexpr std::array<std::int32_t, 16> kSampleCounts = {
    10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 15000, 20000, 32000, 40000, 52000, 104000};

} // namespace

std::int32_t SamplesPerSecondFor(std::int16_t activeInputs, std::int16_t rateCode, LoggerKind kind) {
    // This check must precede the subtraction below, which then keeps slot within 0 to 7.
    if (activeInputs < 1 || activeInputs > 8) {
        return 1;
    }
    const auto slot = static_cast<std::size_t>(activeInputs - 1);
    // An external logger uses one table whatever the rate code, so code 4 with two inputs still
    // gives 3701.
    if (kind == LoggerKind::External) {
        return kExternal[slot];
    }
    if (rateCode == 10) {
        return kBuiltInCode10[slot];
    }
    if (rateCode == 15) {
        return kBuiltInCode15[slot];
    }
    return 1;
}

RateDescriptor GetRateDescriptor(std::int16_t rateCode, std::int16_t activeInputs, LoggerKind kind) {
    if (IsInputDependent(rateCode)) {
        // r is at least 1 for any input count, so neither division is by zero. Code 10 with two
        // inputs on the built-in logger gives r = 10000, an interval of 0.0001 s shown as 0.1 ms.
        const double r = HighestRate(activeInputs, rateCode, kind);
        return {1.0 / r, 1000.0 / r, RateTimeUnit::Milliseconds};
    }
    if (const FixedRate* rate = FindFixedRate(rateCode)) {
        return rate->descriptor;
    }
    // The member defaults of RateDescriptor supply the manual-sampling result.
    return {};
}

std::string GetRateName(std::int16_t rateCode, std::int16_t activeInputs, LoggerKind kind) {
    if (IsInputDependent(rateCode)) {
        return std::to_string(HighestRate(activeInputs, rateCode, kind)) + " samples per second";
    }
    // Rows above code 15 all have empty names, so returning early gives the same text as a search.
    if (rateCode < 0 || rateCode > 15) {
        return {};
    }
    const FixedRate* rate = FindFixedRate(rateCode);
    return rate != nullptr ? rate->name : "";
}

std::int32_t GetContinuousSamplesValue(LoggerKind kind) {
    return kind == LoggerKind::BuiltIn ? 0 : 89;
}

std::int32_t SampleCountByIndex(std::uint8_t index, LoggerKind kind) {
    if (index < kSampleCounts.size()) {
        return kSampleCounts[index];
    }
    // The table has 16 entries, so index 16 is the first one past its end.
    return index == kSampleCounts.size() ? GetContinuousSamplesValue(kind) : 0;
}

std::uint8_t SampleIndexByCount(std::int32_t count, std::int16_t loggerModel, LoggerKind kind) {
    // This must come before the other tests: the built-in value 0 would otherwise give index 0,
    // and the external value 89 would round up to 100, index 3.
    if (count == GetContinuousSamplesValue(kind)) {
        return 16;
    }
    if (count <= 0) {
        return 0;
    }
    // Indexes 0 to 13 take the smallest table entry not below the count.
    for (std::uint8_t index = 0; index <= 13; ++index) {
        // A count between two entries rounds up: 300 passes 200 and stops at 500, index 5.
        if (count <= kSampleCounts[index]) {
            return index;
        }
    }
    // The two largest counts have their own bounds; model 9 stores up to 179999 samples at index 15.
    const bool model9 = loggerModel == 9;
    // The bounds differ from the table entries here: 45000 gives 14, but 15 on model 9.
    if (count <= (model9 ? 42000 : 50000)) {
        return 14;
    }
    if (count <= (model9 ? 179999 : 104000)) {
        return 15;
    }
    return 0;
}
