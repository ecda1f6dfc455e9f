// Converting the raw readings of a run: ten million readings of an eight-input set-up through the
// recording conversion, beside a plain loop that does only the linear scaling of each reading.

#include "logger/ReadingConverter.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr std::size_t kReadings = 10'000'000;
constexpr int kInputs = 8;

// Voltage, light, force, temperature, pressure, force ±10 N, low pressure, current: linear formulas of
// several families, with a zero offset on the force inputs.
constexpr std::array<int, kInputs> kSensors = {1, 5, 9, 14, 23, 38, 49, 10};
constexpr std::array<double, kInputs> kZeroOffsets = {0.0, 0.0, 0.5, 0.0, 0.0, -0.25, 0.0, 0.0};

const std::vector<std::uint16_t>& Readings() {
    static const std::vector<std::uint16_t> readings = [] {
        std::vector<std::uint16_t> values(kReadings);
        std::mt19937 random(42);
        std::uniform_int_distribution<int> counts(0, 4095);
        for (auto& v : values) {
            v = static_cast<std::uint16_t>(counts(random));
        }
        return values;
    }();
    return readings;
}

void BM_RecordingConversion(benchmark::State& state) {
    const auto& readings = Readings();
    CSensorTables tables;
    CReadingConverter converter(tables);
    ConversionEnvironment env;
    env.twelveBit = true;
    env.sampleInterval = 0.01;
    std::array<ChannelReading, kInputs> channels{};
    for (int k = 0; k < kInputs; ++k) {
        channels[static_cast<std::size_t>(k)] = {
            k, kSensors[static_cast<std::size_t>(k)],
            CSensorTables::NominalZeroCount(kSensors[static_cast<std::size_t>(k)]),
            kZeroOffsets[static_cast<std::size_t>(k)]};
    }
    const CalibrationValues calibration;
    for (auto _ : state) {
        double sum = 0.0;
        std::int16_t shift = 0;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const ChannelReading& channel = channels[i % kInputs];
            sum += converter.ConvertChannelValue(channel, readings[i], static_cast<std::int32_t>(i / kInputs),
                                                 shift, 0, true, false, env, calibration);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kReadings));
}
BENCHMARK(BM_RecordingConversion)->Unit(benchmark::kMillisecond);

// The baseline: (raw − zero) × span / divisor / decimal for the same readings and sensors.
void BM_PlainLinearLoop(benchmark::State& state) {
    const auto& readings = Readings();
    const CSensorTables tables;
    std::array<double, kInputs> zero{}, span{}, divisor{}, decimal{};
    for (std::size_t k = 0; k < kInputs; ++k) {
        const auto n = static_cast<std::size_t>(kSensors[k]);
        zero[k] = tables.m_zeroCounts[n];
        span[k] = tables.m_spans[n];
        divisor[k] = tables.m_divisors[n];
        decimal[k] = tables.m_decimals[n] != 0 ? 10.0 * tables.m_decimals[n] : 1.0;
    }
    for (auto _ : state) {
        double sum = 0.0;
        for (std::size_t i = 0; i < readings.size(); ++i) {
            const std::size_t k = i % kInputs;
            sum += (readings[i] - zero[k]) * span[k] / divisor[k] / decimal[k];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(kReadings));
}
BENCHMARK(BM_PlainLinearLoop)->Unit(benchmark::kMillisecond);

} // namespace
