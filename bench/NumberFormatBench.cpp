/*
 * Times FormatNumber and PrintfBaseline over the same 1024 floats at 3 decimals, so the two item
 * rates compare directly. The list is built before the timed loop, and DoNotOptimize keeps the
 * unused strings from being optimised away.
 */
#include "format/NumberFormat.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// FormatNumber runs for every table cell, axis label and exported value. The baseline is the
// printf/strtol form of the same rule, which also reads the global locale.

namespace {

std::vector<float> Values() {
    std::vector<float> values;
    for (int i = 0; i < 1024; ++i) {
        // The scale cycles through 10^-3 to 10^3, so both branches of the baseline run: i = 22
        // gives sin(22) * 0.01, about -0.0000885, below the exponent limit of 0.0001.
        values.push_back(static_cast<float>(std::sin(i) * std::pow(10.0, i % 7 - 3)));
    }
    return values;
}

std::string PrintfBaseline(float value, int decimals) {
    char text[512];
    char format[16];
    const double v = value;
    const double a = std::fabs(v);
    if (v != 0.0 && decimals <= 6 && a < std::pow(10.0, -(std::max(decimals, 2) + 1))) {
        std::snprintf(format, sizeof format, "%%.%de", decimals);
        std::snprintf(text, sizeof text, format, v);
        return text;
    }
    std::snprintf(text, sizeof text, "%.0f", v * std::pow(10.0, decimals));
    long k = std::strtol(text, nullptr, 10);
    int m = decimals;
    // Trailing zeros of the scaled integer are decimals to drop: 1.25 at 3 decimals gives 1250,
    // then 125 with m = 2, printed as "1.25". Zero stops at m = 0.
    while (m > 0 && k % 10 == 0) {
        k /= 10;
        --m;
    }
    std::snprintf(format, sizeof format, "%%.%df", m);
    std::snprintf(text, sizeof text, format, v);
    return text;
}

void BM_FormatNumber(benchmark::State& state) {
    const std::vector<float> values = Values();
    for (auto _ : state) {
        for (float v : values) {
            benchmark::DoNotOptimize(FormatNumber(v, 3));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_FormatNumber);

void BM_PrintfBaseline(benchmark::State& state) {
    const std::vector<float> values = Values();
    for (auto _ : state) {
        for (float v : values) {
            benchmark::DoNotOptimize(PrintfBaseline(v, 3));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(values.size()));
}
BENCHMARK(BM_PrintfBaseline);

} // namespace
