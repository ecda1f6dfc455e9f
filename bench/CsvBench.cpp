// Exporting and importing eight data series of 1,000,000 samples each as CSV (a time column in
// seconds and eight value columns): the export's text alone, the export as a file (written
// durably, as every save is), and the import of that file (read and parsed into columns).
// Throughput counts the file's bytes. Beside it, bench/csv_pandas.py times pandas' to_csv and
// read_csv on the same file: set QUARLINT_BENCH_CSV to a path to keep a copy of it there.

#include "data/DataSeries.h"
#include "files/CsvExport.h"
#include "files/CsvImport.h"
#include "platform/FileBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Times CSV writing and reading on one synthetic data set, built once and shared by the
// benchmarks. Path fixes one file name for the process, and FileBytes writes the file on first use
// and remembers its size. Each benchmark prepares its input before the timed loop and leaves the
// loop on an error; SetBytes then turns the iteration count into throughput. The remembered size
// stays valid because BM_CsvExportFile rewrites that path from the same series and time column.
constexpr int kSeries = 8;
constexpr std::size_t kSamples = 1'000'000;

struct Series {
    std::vector<std::unique_ptr<CDataSeries>> owned;
    std::vector<const CDataSet*> sets;
    Series() {
        for (int s = 0; s < kSeries; ++s) {
            auto x = std::make_shared<FloatArray>(kSamples);
            auto y = std::make_shared<FloatArray>(kSamples);
            // The phase is i * 0.001 + s radians: for s = 0 and i = 1000 it is 1, so y is about
            // 8.415. The one-radian shift per series makes the columns differ.
            for (std::size_t i = 0; i < kSamples; ++i) {
                (*x)[i] = static_cast<float>(i);
                (*y)[i] = 10.0f * std::sin(static_cast<float>(i) * 0.001f + static_cast<float>(s));
            }
            auto series = std::make_unique<CDataSeries>();
            series->m_name = "Input " + std::to_string(s + 1);
            series->m_unit = "V";
            series->m_rateCode = 7; // 100 samples per second
            series->m_inputCount = kSeries;
            series->m_decimals = 3;
            series->SetArrays(std::move(x), std::move(y));
            // The raw pointer must be taken before the move on the next line empties the local;
            // the object itself stays put, so sets remains valid as long as owned does.
            sets.push_back(series.get());
            owned.push_back(std::move(series));
        }
    }
    [[nodiscard]] CsvTimeColumn Time() const {
        return MakeCsvTimeColumn(*sets.front(), 3, false, "(s)", LoggerKind::External);
    }
};

const Series& TheSeries() {
    static const Series series;
    return series;
}

// An unset or empty variable selects the temporary folder, where the process id keeps simultaneous
// runs apart.
const std::string& Path() {
    static const std::string path = [] {
        const char* kept = std::getenv("QUARLINT_BENCH_CSV");
        return kept != nullptr && *kept != '\0'
                   ? std::string(kept)
                   : (std::filesystem::temp_directory_path() / ("quarlint-bench-" + std::to_string(::getpid()) + ".csv"))
                         .string();
    }();
    return path;
}

struct RemoveAtExit {
    ~RemoveAtExit() {
        if (std::getenv("QUARLINT_BENCH_CSV") == nullptr) {
            std::error_code ignored;
            std::filesystem::remove(Path(), ignored);
        }
    }
} g_removeAtExit;

// Aborts if the file can't be written, since neither the import nor the throughput would mean
// anything without it.
std::size_t FileBytes() {
    static const std::size_t bytes = [] {
        const CsvTimeColumn time = TheSeries().Time();
        if (!WriteCsvFile(Path(), TheSeries().sets, &time).ok()) {
            std::abort();
        }
        return static_cast<std::size_t>(std::filesystem::file_size(Path()));
    }();
    return bytes;
}

void SetBytes(benchmark::State& state) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(FileBytes()));
}

void BM_CsvExportText(benchmark::State& state) {
    const CsvTimeColumn time = TheSeries().Time();
    for (auto _ : state) {
        std::size_t bytes = 0;
        const auto written = WriteCsv(TheSeries().sets, &time, [&bytes](std::span<const std::uint8_t> piece) {
            bytes += piece.size();
            benchmark::DoNotOptimize(piece.data());
            return true;
        });
        benchmark::DoNotOptimize(bytes);
        if (!written.ok()) {
            state.SkipWithError("export failed");
            break;
        }
    }
    // Outside the timed loop, as the first call of FileBytes writes the whole file.
    SetBytes(state);
}
BENCHMARK(BM_CsvExportText)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_CsvExportFile(benchmark::State& state) {
    const CsvTimeColumn time = TheSeries().Time();
    for (auto _ : state) {
        if (!WriteCsvFile(Path(), TheSeries().sets, &time).ok()) {
            state.SkipWithError("export failed");
            break;
        }
    }
    SetBytes(state);
}
// Wall-clock time is used because CPU time would leave out waiting for the disk.
BENCHMARK(BM_CsvExportFile)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

// The file is created before timing starts, so this benchmark also works when it is run alone.
void BM_CsvImport(benchmark::State& state) {
    (void)FileBytes();
    CDateTimeValue today;
    // A fixed date gives the reader the same input on every run.
    DateTimeSet(today, 2026, 12, 17, 10, 57, 18);
    for (auto _ : state) {
        auto file = ReadFileBytes(Path());
        if (!file.ok() || !file.value().has_value()) {
            state.SkipWithError("read failed");
            break;
        }
        // Reading and parsing are both timed. The line count must be exactly 1,000,000, or a table
        // cut short would pass for a fast import.
        auto table = ReadCsvTable(*file.value(), LoggerKind::External, today);
        if (!table.ok() || !table.value().has_value() || table.value()->lines != kSamples) {
            state.SkipWithError("import failed");
            break;
        }
        benchmark::DoNotOptimize(table.value()->columns.data());
    }
    SetBytes(state);
}
BENCHMARK(BM_CsvImport)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
