#pragma once

#include "format/LoggerKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The lists of the Setup sheet's Rate and Samples pages and the duration text below them, as plain
// functions of the logger kind, the rate and the number of active inputs.

// One entry of the rate list: its text, the rate code it stands for, and the sample period in the
// unit in which the duration is told ("Samples", "Hours", "min", "s" or "ms").
struct SetupRateEntry {
    std::string text;
    std::int16_t rateCode = 0;
    std::string unit;
    float period = 1.0f;

    friend bool operator==(const SetupRateEntry&, const SetupRateEntry&) = default;
};

// The thirteen fixed entries, "Manual" to "1000 samples per second", then, while at least one input
// is active, the highest rates for the active inputs: on the built-in logger the 10000 samples per
// second of rate code 15 when the highest rate is above it, then the highest rate (code 10); on the
// external logger the highest rate (code 10) and, with one active input, 20800 samples per second
// (code 14).
[[nodiscard]] std::vector<SetupRateEntry> BuildRateList(LoggerKind kind, int activeInputs);

// The unit and period of a rate code 0 to 15 as the rate list tells them; code 10's period needs 1
// to 8 active inputs. std::nullopt for any other code, and for code 10 without such a count.
[[nodiscard]] std::optional<SetupRateEntry> RateEntryForCode(int rateCode, LoggerKind kind, int activeInputs);

// Whether the rate leaves no room for recording until stopped: codes 8, 9, 10, 14 and 15 on the
// built-in logger, 7, 8, 9, 10 and 13 on the external one.
[[nodiscard]] bool IsContinuousForbidden(int rateCode, LoggerKind kind);

// The sample counts offered for a rate and number of active inputs, smallest first: 10 to 2000
// always, then up to 32000 as the inputs allow, and the continuous value last where the rate and
// the inputs allow it. Every list is a prefix of the sample-count table, so the position of a fixed
// count is its samples index. A count outside 0 to 8 gets the first eight values only.
[[nodiscard]] std::vector<std::int32_t> SamplesListValues(int rateCode, int activeInputs, LoggerKind kind);

// The text of a samples-list value: "Continuous" for the continuous value, else the count.
[[nodiscard]] std::string SamplesEntryText(std::int32_t value, LoggerKind kind);

// How long `samples` samples of `period` in `unit` take: "250ms", "5s", "08:20 MM:SS",
// "01:05:00 HH:MM:SS", "45min", "02:00 HH:MM", "12Hours", "2 Days 2 Hours". The product is taken
// in single precision; whole parts are truncated toward zero.
[[nodiscard]] std::string DurationText(const std::string& unit, float period, std::int32_t samples);

// The Samples page's duration label: "Manual sampling" for rate code 0, else "You will record "
// with the duration and a blank.
[[nodiscard]] std::string DurationLabel(int rateCode, const std::string& unit, float period,
                                        std::int32_t samples);
