/*
 * Builds the choices of the Rate and Samples pages and puts a recording's length into words. A
 * rate is carried as a code with a unit and a period in that unit; BuildRateList offers such
 * entries and RateEntryForCode finds one again from its code. SamplesListValues takes the code and
 * the number of active inputs to decide which counts are offered, and DurationText multiplies the
 * chosen count by the period. The functions keep no state between calls, so the logger kind and
 * input count must be passed alike to those that belong together.
 */
#include "sensors/SetupLists.h"

#include "format/NumberFormat.h"
#include "format/SamplingRates.h"

#include <array>
#include <cmath>

namespace {

// The period is the time from one sample to the next, counted in the entry's unit. "Every 30
// minutes" is 0.5 Hours, so 10 samples make 5 hours.
struct FixedRate {
    const char* text;
    std::int16_t rateCode;
    const char* unit;
    float period;
};

// Code 9 records 1000 samples per second, one every millisecond, on every logger model: that is the
// interval its recorded data is timed with, so the duration told here agrees with it.
constexpr std::array<FixedRate, 13> kFixedRates{{
    {"Manual", 0, "Samples", 1.0f},
    {"Every hour", 1, "Hours", 1.0f},
    {"Every 30 minutes", 11, "Hours", 0.5f},
    {"Every 10 minutes", 12, "min", 10.0f},
    {"Every minute", 2, "min", 1.0f},
    {"Every 10 seconds", 3, "s", 10.0f},
    {"Every second", 4, "s", 1.0f},
    {"10 samples per second", 5, "s", 0.1f},
    {"25 samples per second", 6, "s", 0.04f},
    {"50 samples per second", 13, "ms", 20.0f},
    {"100 samples per second", 7, "ms", 10.0f},
    {"500 samples per second", 8, "ms", 2.0f},
    {"1000 samples per second", 9, "ms", 1.0f},
}};

// The period belonging to this rate is 1000 / 10000 = 0.1 ms; the two constants must change
// together.
constexpr std::int32_t kBuiltInCode15Rate = 10000;
constexpr float kCode15Period = 0.1f;
constexpr std::int32_t kCode14Rate = 20800;
// The float nearest to 1 / 20.8 ms.
constexpr float kCode14Period = 0.0480769f;

// The unit is fixed to "ms", so the period must be given in milliseconds.
SetupRateEntry MaxRateEntry(std::int32_t samplesPerSecond, std::int16_t rateCode, float period) {
    return {std::to_string(samplesPerSecond) + " samples per second", rateCode, "ms", period};
}

// Needs an active input count of 1 to 8, which RateEntryForCode checks first. BuildRateList uses
// the same formula, so an entry looked up by code equals the listed one.
float Code10Period(int activeInputs, LoggerKind kind) {
    return 1000.0f / static_cast<float>(SamplesPerSecondFor(static_cast<std::int16_t>(activeInputs), 10, kind));
}

// Pads one digit only: 5 becomes "05", while 125 stays "125".
std::string TwoDigits(long value) {
    std::string text = std::to_string(value);
    return text.size() < 2 ? "0" + text : text;
}

} // namespace

std::vector<SetupRateEntry> BuildRateList(LoggerKind kind, int activeInputs) {
    std::vector<SetupRateEntry> list;
    for (const FixedRate& rate : kFixedRates) {
        list.push_back({rate.text, rate.rateCode, rate.unit, rate.period});
    }
    // Without an active input there is no highest rate to work out, so the list ends with the
    // fixed entries.
    if (activeInputs == 0) {
        return list;
    }
    const std::int32_t highest = SamplesPerSecondFor(static_cast<std::int16_t>(activeInputs), 10, kind);
    // Code 15 goes in before code 10 because its rate is the lower one here, which keeps these two
    // in rising order. When the highest rate is 10000 or less, the entry is left out.
    if (kind == LoggerKind::BuiltIn && highest > kBuiltInCode15Rate) {
        list.push_back(MaxRateEntry(kBuiltInCode15Rate, 15, kCode15Period));
    }
    list.push_back(MaxRateEntry(highest, 10, 1000.0f / static_cast<float>(highest)));
    if (kind == LoggerKind::External && activeInputs == 1) {
        list.push_back(MaxRateEntry(kCode14Rate, 14, kCode14Period));
    }
    return list;
}

std::optional<SetupRateEntry> RateEntryForCode(int rateCode, LoggerKind kind, int activeInputs) {
    // The table is in the order of the list, not of the codes, so the code has to be searched for
    // and cannot serve as an index.
    for (const FixedRate& rate : kFixedRates) {
        if (rate.rateCode == rateCode) {
            return SetupRateEntry{rate.text, rate.rateCode, rate.unit, rate.period};
        }
    }
    switch (rateCode) {
    case 10:
        // The rate of code 10 depends on the number of inputs, so without a usable count there is
        // no entry. Codes 14 and 15 have fixed rates and are answered for either logger kind and
        // any count.
        if (activeInputs < 1 || activeInputs > 8) {
            return std::nullopt;
        }
        return MaxRateEntry(SamplesPerSecondFor(static_cast<std::int16_t>(activeInputs), 10, kind), 10,
                            Code10Period(activeInputs, kind));
    case 14:
        return MaxRateEntry(kCode14Rate, 14, kCode14Period);
    case 15:
        return MaxRateEntry(kBuiltInCode15Rate, 15, kCode15Period);
    default:
        return std::nullopt;
    }
}

bool IsContinuousForbidden(int rateCode, LoggerKind kind) {
    // Codes do not rise with speed: 13 means 50 samples per second and 7 means 100. They are
    // therefore listed one by one and not compared with a limit.
    switch (rateCode) {
    case 8:
    case 9:
    case 10:
        return true;
    case 14:
    case 15:
        return kind == LoggerKind::BuiltIn;
    case 7:
    case 13:
        return kind == LoggerKind::External;
    default:
        return false;
    }
}

std::vector<std::int32_t> SamplesListValues(int rateCode, int activeInputs, LoggerKind kind) {
    std::vector<std::int32_t> values{10, 20, 50, 100, 200, 500, 1000, 2000};
    // The count is the index into the nine tails below, so it must be 0 to 8 before the table is
    // read.
    if (activeInputs < 0 || activeInputs > 8) {
        return values;
    }
    // For each input count: the fixed counts always offered beyond 2000, and those offered only
    // together with recording until stopped.
    struct Tail {
        std::vector<std::int32_t> always;
        std::vector<std::int32_t> withContinuous;
        bool continuous;
    };
    static const std::array<Tail, 9> kTails{{
        {{5000, 10000, 15000, 20000, 32000}, {}, true},
        {{5000, 10000, 15000, 20000, 32000}, {}, true},
        {{5000, 10000, 15000}, {20000}, true},
        {{5000, 10000}, {15000}, true},
        {{5000}, {10000}, true},
        {{5000}, {}, false},
        {{5000}, {}, true},
        {{}, {5000}, true},
        {{}, {5000}, true},
    }};
    const Tail& tail = kTails[static_cast<std::size_t>(activeInputs)];
    values.insert(values.end(), tail.always.begin(), tail.always.end());
    // With three inputs and code 4 the list runs on with 5000, 10000, 15000 and the continuous
    // value; with code 9 it stops at 10000. The continuous value is appended last so that the
    // fixed counts keep their positions.
    if (!IsContinuousForbidden(rateCode, kind)) {
        values.insert(values.end(), tail.withContinuous.begin(), tail.withContinuous.end());
        if (tail.continuous) {
            values.push_back(GetContinuousSamplesValue(kind));
        }
    }
    return values;
}

std::string SamplesEntryText(std::int32_t value, LoggerKind kind) {
    // The continuous value depends on the logger kind, so pass the kind the list was built with.
    return value == GetContinuousSamplesValue(kind) ? "Continuous" : std::to_string(value);
}

std::string DurationText(const std::string& unit, float period, std::int32_t samples) {
    const float d = static_cast<float>(samples) * period;
    // Whole parts, truncated toward zero; the durations are never negative.
    const auto whole = [](double v) { return static_cast<long>(std::trunc(v)); };
    // 10000 samples of 20 ms are 200000 ms, told as "03:20 MM:SS". This branch has no form with
    // hours, so the minutes may go beyond 59.
    if (unit == "ms") {
        if (d < 1000.0f) {
            return FormatFixed(d, 0) + "ms";
        }
        if (d < 60000.0f) {
            return FormatFixed(d * 0.001f, 2) + "s";
        }
        return TwoDigits(whole(d / 60000.0f)) + ":" + TwoDigits(whole(std::fmod(d, 60000.0f) / 1000.0f)) +
               " MM:SS";
    }
    if (unit == "s") {
        // Exactly 60 s is still told in seconds, whereas 60000 ms above already becomes minutes.
        // Below one second it changes to milliseconds: 10 samples of 0.04 s give "400ms".
        if (d <= 60.0f) {
            return d < 1.0f ? FormatFixed(d * 1000.0f, 0) + "ms" : FormatFixed(d, 0) + "s";
        }
        if (d <= 3600.0f) {
            return TwoDigits(whole(d / 60.0f)) + ":" + TwoDigits(whole(std::fmod(d, 60.0f))) + " MM:SS";
        }
        // 500 samples of 10 s are 5000 s: 1 whole hour, 1400 s left for 23 minutes, and 20 s, so
        // "01:23:20 HH:MM:SS".
        return TwoDigits(whole(d / 3600.0f)) + ":" + TwoDigits(whole(std::fmod(d, 3600.0f) / 60.0f)) + ":" +
               TwoDigits(whole(std::fmod(d, 60.0f))) + " HH:MM:SS";
    }
    if (unit == "min") {
        if (d <= 60.0f) {
            return FormatFixed(d, 0) + "min";
        }
        // Here the period is in minutes, so dividing by 60 gives hours: 200 minutes become "03:20
        // HH:MM".
        return TwoDigits(whole(d / 60.0f)) + ":" + TwoDigits(whole(std::fmod(d, 60.0f))) + " HH:MM";
    }
    // Any unit not matched above is treated as hours. Up to and including 24 they are told as
    // hours; 100 samples of 0.5 hours are 50 hours, which gives "2 Days 2 Hours".
    if (d <= 24.0f) {
        return FormatFixed(d, 0) + "Hours";
    }
    return std::to_string(whole(d / 24.0f)) + " Days " + std::to_string(whole(std::fmod(d, 24.0f))) + " Hours";
}

std::string DurationLabel(int rateCode, const std::string& unit, float period, std::int32_t samples) {
    // Manual sampling has no time between samples. Its unit "Samples" would otherwise reach the
    // last branch of DurationText and be told as hours.
    if (rateCode == 0) {
        return "Manual sampling";
    }
    return "You will record " + DurationText(unit, period, samples) + " ";
}
