// Saving and opening a project of eight data series of 1,000,000 samples each (a file of 128 MB),
// beside the disk's own limit for the same number of bytes (RawFile), so that the difference is the
// cost of the format. Save and open apart, then both in turn. Throughput counts the file's bytes.

#include "data/DataNode.h"
#include "data/DataSeries.h"
#include "files/ProjectFile.h"
#include "platform/AtomicFile.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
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

// The disk's own limit, with the steps a save and an open cannot do without: one write of a buffer
// already in memory, made durable and renamed into place as every save is; one read of the file into
// a buffer of its size already in memory.
class RawFile {
public:
    RawFile() : m_bytes(ProjectBytes(), 0x5A), m_readBuffer(ProjectBytes(), 0), m_path(Folder() + "bench.raw") {}
    bool Write() const { return WriteFileAtomically(m_path, m_bytes).ok(); }
    bool Read() {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            return false;
        }
        std::size_t done = 0;
        while (done < m_readBuffer.size()) {
            const ssize_t got = ::read(fd, m_readBuffer.data() + done, m_readBuffer.size() - done);
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(m_readBuffer.data());
        return done == m_readBuffer.size();
    }

private:
    std::vector<std::uint8_t> m_bytes;
    std::vector<std::uint8_t> m_readBuffer;
    std::string m_path;
};

RawFile& TheRawFile() {
    static RawFile raw;
    return raw;
}

void SetBytes(benchmark::State& state, int passes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * passes *
                            static_cast<std::int64_t>(ProjectBytes()));
}

bool Save() {
    return WriteProjectFile(Folder(), "bench.wqd", TheProject().Source()).ok();
}

bool Open() {
    auto read = ReadProjectFile(Folder(), "bench.wqd", LoggerKind::External);
    if (!read.ok()) {
        return false;
    }
    benchmark::DoNotOptimize(read.value().folders.data());
    return true;
}

void BM_ProjectSave(benchmark::State& state) {
    for (auto _ : state) {
        if (!Save()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    SetBytes(state, 1);
}
BENCHMARK(BM_ProjectSave)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RawWrite(benchmark::State& state) {
    RawFile& raw = TheRawFile();
    for (auto _ : state) {
        if (!raw.Write()) {
            state.SkipWithError("write failed");
            break;
        }
    }
    SetBytes(state, 1);
}
BENCHMARK(BM_RawWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ProjectOpen(benchmark::State& state) {
    if (!Save()) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (!Open()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    SetBytes(state, 1);
}
BENCHMARK(BM_ProjectOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RawRead(benchmark::State& state) {
    RawFile& raw = TheRawFile();
    if (!raw.Write()) {
        state.SkipWithError("write failed");
        return;
    }
    for (auto _ : state) {
        if (!raw.Read()) {
            state.SkipWithError("read failed");
            break;
        }
    }
    SetBytes(state, 1);
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_ProjectSaveAndOpen(benchmark::State& state) {
    for (auto _ : state) {
        if (!Save() || !Open()) {
            state.SkipWithError("save or open failed");
            break;
        }
    }
    SetBytes(state, 2);
}
BENCHMARK(BM_ProjectSaveAndOpen)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_RawWriteAndRead(benchmark::State& state) {
    RawFile& raw = TheRawFile();
    for (auto _ : state) {
        if (!raw.Write() || !raw.Read()) {
            state.SkipWithError("write or read failed");
            break;
        }
    }
    SetBytes(state, 2);
}
BENCHMARK(BM_RawWriteAndRead)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

} // namespace
