// Saving and opening a project of eight data series of 1,000,000 samples each, beside writing and
// reading the same number of bytes raw through the same atomic file writer and file reader, so that
// the difference is the cost of the format. Throughput counts the file's bytes.

#include "data/DataNode.h"
#include "data/DataSeries.h"
#include "files/ProjectFile.h"
#include "platform/AtomicFile.h"
#include "platform/FileBytes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSeries = 8;
constexpr std::size_t kSamples = 1'000'000;

struct Project {
    CDataNode root;
    CDataSet computed;
    CDataSet graphs;
    Project() {
        auto run = std::make_unique<CDataSet>();
        run->m_name = "Exp. 1";
        for (int s = 0; s < kSeries; ++s) {
            auto x = std::make_shared<FloatArray>(kSamples);
            auto y = std::make_shared<FloatArray>(kSamples);
            for (std::size_t i = 0; i < kSamples; ++i) {
                (*x)[i] = static_cast<float>(i);
                (*y)[i] = std::sin(static_cast<float>(i) * 0.001f + static_cast<float>(s));
            }
            auto series = std::make_unique<CDataSeries>();
            series->m_name = "Input " + std::to_string(s + 1);
            series->SetArrays(std::move(x), std::move(y));
            run->AddChild(std::move(series));
        }
        root.AddChild(std::move(run));
    }
    [[nodiscard]] ProjectSource Source() const { return {&root, &computed, &graphs, {}, 0}; }
};

const Project& TheProject() {
    static const Project project;
    return project;
}

// A folder of its own under the temporary folder for the benchmark's files, removed at exit.
struct BenchFolder {
    std::string path;
    BenchFolder() {
        path = (std::filesystem::temp_directory_path() / "quarlint-bench-XXXXXX").string();
        if (mkdtemp(path.data()) == nullptr) {
            std::abort();
        }
        path += "/";
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

const std::string& Folder() {
    static const BenchFolder folder;
    return folder.path;
}

std::size_t ProjectBytes() {
    static const std::size_t bytes = [] {
        if (!WriteProjectFile(Folder(), "size.wqd", TheProject().Source()).ok()) {
            std::abort();
        }
        return std::filesystem::file_size(Folder() + "size.wqd");
    }();
    return bytes;
}

void BM_ProjectSaveAndOpen(benchmark::State& state) {
    const Project& project = TheProject();
    for (auto _ : state) {
        if (!WriteProjectFile(Folder(), "bench.wqd", project.Source()).ok()) {
            state.SkipWithError("write failed");
            break;
        }
        auto read = ReadProjectFile(Folder(), "bench.wqd", LoggerKind::External);
        if (!read.ok()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(read.value().folders.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * ProjectBytes()));
}
BENCHMARK(BM_ProjectSaveAndOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RawWriteAndRead(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes(ProjectBytes(), 0x5A);
    const std::string path = Folder() + "bench.raw";
    for (auto _ : state) {
        if (!WriteFileAtomically(path, bytes).ok()) {
            state.SkipWithError("write failed");
            break;
        }
        auto read = ReadFileBytes(path);
        if (!read.ok() || !read.value().has_value()) {
            state.SkipWithError("read failed");
            break;
        }
        benchmark::DoNotOptimize(read.value()->data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * 2 * bytes.size()));
}
BENCHMARK(BM_RawWriteAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
