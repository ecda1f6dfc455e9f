#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// A timer record of the built-in logger. The set-up frame sends its mode, count, reload and extra;
// the rate code is the record's key.
struct RateRecord {
    std::uint8_t mode = 0;
    std::uint16_t count = 0;
    std::uint16_t reload = 0;
    std::uint8_t extra = 0;
    std::uint8_t rateCode = 0;

    friend bool operator==(const RateRecord&, const RateRecord&) = default;
};

inline constexpr std::size_t kRateRecordCount = 21;
using RateTable = std::array<RateRecord, kRateRecordCount>;

// The records a set-up falls back to when its rate has none (rate code 5), and that become current
// when the logger reports timer values no record has (rate code 8).
inline constexpr std::size_t kFallbackRateRecord = 14;
inline constexpr std::size_t kUnmatchedRateRecord = 10;

// The 21 records of the built-in logger's rates. Rate code 10, the highest rate for the number of
// active inputs, has one record per count: records 0 to 7 for 1 to 8 inputs.
[[nodiscard]] const RateTable& BuiltInRateTable();

// The first record whose rate code equals the given one; for rate code 10 the record of that many
// active inputs. std::nullopt when there is none (also for rate code 10 with fewer than 1 or more
// than 8 inputs): the caller then sends record kFallbackRateRecord.
[[nodiscard]] std::optional<std::size_t> FindRateRecord(const RateTable& table, int rateCode,
                                                        int activeInputs);

// The first record whose mode, count and reload all equal the given ones, else kUnmatchedRateRecord.
[[nodiscard]] std::size_t MatchRateRecord(const RateTable& table, std::uint8_t mode, std::uint16_t count,
                                          std::uint16_t reload);
