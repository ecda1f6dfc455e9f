#pragma once

#include "format/LoggerKind.h"
#include "format/TimeUnits.h"

#include <cstdint>
#include <string>

// What each sampling-rate code means, and the sample counts that the Setup sheet and the logger's
// set-up frames exchange by index.
//
// Rate codes: 0 manual, 1 every hour, 2 every minute, 3 every 10 s, 4 every second, 5 to 9 and 13
// fixed rates, 11 and 12 every 30 and 10 minutes, 14 the fixed 20800 samples per second, 10 and 15
// the highest rate for the number of active inputs, 100 to 117 and 200 further intervals a logger
// may report, 255 manual.
//
// Every function here takes the logger kind, which the caller has from the model flags main
// detected. The logger model byte that callers hold plays no part in any rate, so it is not taken.

// A rate code's sample interval, handed around by value.
struct RateDescriptor {
    double interval = 1.0;     // seconds between two samples
    double displayValue = 1.0; // the same interval in timeUnit
    RateTimeUnit timeUnit = RateTimeUnit::Manual;

    friend bool operator==(const RateDescriptor&, const RateDescriptor&) = default;
};

// The highest samples per second of rate codes 10 and 15 for 1 to 8 active inputs. With 0, a
// negative count or more than 8 inputs the result is 1; on the built-in logger a code other than 10
// and 15 also gives 1.
[[nodiscard]] std::int32_t SamplesPerSecondFor(std::int16_t activeInputs, std::int16_t rateCode,
                                               LoggerKind kind);

// The descriptor of a rate code. The active-input count matters for codes 10 and 15 only, which
// give 1 / r seconds shown as 1000 / r milliseconds (r from SamplesPerSecondFor). A code that no
// logger uses (16 to 99, 118 to 199, 201 to 254, negative codes) is described as manual sampling,
// like 255: interval 1 s, display value 1, unit Manual.
[[nodiscard]] RateDescriptor GetRateDescriptor(std::int16_t rateCode, std::int16_t activeInputs,
                                               LoggerKind kind);

// The name the Setup sheet shows for a rate code: fixed names for codes 0 to 9 and 11 to 13,
// "<r> samples per second" for 10 and 15, and the empty string for 14 and every code outside 0..15.
[[nodiscard]] std::string GetRateName(std::int16_t rateCode, std::int16_t activeInputs, LoggerKind kind);

// The samples value that means "record until stopped": 0 on the built-in logger, 89 on an external
// logger.
[[nodiscard]] std::int32_t GetContinuousSamplesValue(LoggerKind kind);

// The number of samples index 0 to 15 stands for (10 ... 104000); index 16 gives the continuous
// value, any larger index 0.
[[nodiscard]] std::int32_t SampleCountByIndex(std::uint8_t index, LoggerKind kind);

// The index 0 to 16 of a sample count: the continuous value gives 16, a count of 0 or less gives 0,
// otherwise the smallest entry not below the count. Above 40000 the bounds depend on the logger
// model (model 9: up to 42000 gives 14, up to 179999 gives 15; others: up to 50000 and up to
// 104000); a larger count gives 0.
[[nodiscard]] std::uint8_t SampleIndexByCount(std::int32_t count, std::int16_t loggerModel, LoggerKind kind);
