// The download of a stored experiment of 50,000 samples of two inputs (model 9, 150,000 bytes in
// 1500 blocks): the link reads every block from the port, acknowledges it, and at the last one
// unpacks and converts the whole experiment into the run's arrays. The counter line_s is the time
// the external logger's 19200-baud line takes to carry the same blocks and acknowledgements (ten
// bits a byte); the program's time per download is to be read against it. Beside it, the plain
// baseline: unpacking the same bytes without the link.
#include "SimulatedLogger.h"

#include "logger/DownloadFormat.h"
#include "logger/DownloadReceiver.h"
#include "logger/LoggerLink.h"
#include "settings/AppSettings.h"
#include "support/FakeWallClock.h"
#include "support/InMemoryLine.h"
#include "support/TestLinkServices.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kSamples = 50000;
constexpr double kLineBitsPerByte = 10.0;
constexpr double kBaud = 19200.0;

SimStatus StoredSetup() {
    SimStatus setup;
    setup.inputsUsed = 2;
    setup.sensors = {2, 0, 1};
    setup.inputWords = {0, 0, 2048};
    setup.rateCode = 4;
    setup.samples = kSamples;
    return setup;
}

std::vector<std::uint16_t> Readings() {
    std::vector<std::uint16_t> readings;
    for (int s = 0; s < kSamples; ++s) {
        readings.push_back(static_cast<std::uint16_t>((7 * s) & 0x0FFF));
        readings.push_back(static_cast<std::uint16_t>((4000 - 11 * s) & 0x0FFF));
    }
    return readings;
}

// Every block as the logger sends it, back to back.
const Bytes& LineBytes() {
    static const Bytes line = [] {
        const Bytes stored = BuildStoredExperiment(StoredSetup(), Readings());
        Bytes all;
        for (std::size_t start = 0, block = 0; start < stored.size(); start += kDownloadBlockBytes, ++block) {
            const std::size_t length = std::min<std::size_t>(kDownloadBlockBytes, stored.size() - start);
            SimStatus status = StoredSetup();
            status.sequence = static_cast<std::uint8_t>(block);
            const Bytes reply = BuildExternalReply(
                0x11, BuildLongStatusBody(status, 0, static_cast<std::uint8_t>(length)),
                Bytes(stored.begin() + static_cast<std::ptrdiff_t>(start),
                      stored.begin() + static_cast<std::ptrdiff_t>(start + length)));
            all.insert(all.end(), reply.begin(), reply.end());
        }
        return all;
    }();
    return line;
}

void BM_DownloadThroughTheLink(benchmark::State& state) {
    const Bytes& line = LineBytes();
    for (auto _ : state) {
        state.PauseTiming();
        ManualClock clock;
        QuietGpo gpo;
        FakeWallClock wallClock;
        CAppSettings settings{std::string{}};
        auto port = std::make_unique<InMemoryLine>();
        InMemoryLine* in = port.get();
        auto link = std::make_unique<CLoggerLink>(
            TestLinkServices(clock, gpo, std::move(port), settings, kDesktopModelFlags, wallClock));
        link->Search().MarkConnected();
        link->QueueDownload();
        link->StartRequestQueue();
        link->ProcessRequestQueue();
        in->incoming = line;
        state.ResumeTiming();
        while (in->BytesWaiting() > 0 || link->GetReceivedCount() > 0) {
            clock.now += 20;
            link->PollPort();
        }
        state.PauseTiming();
        const FloatArrayPtr x = link->Recorder().GetPlotX(0);
        if (!x || x->size() != static_cast<std::size_t>(kSamples)) {
            throw std::runtime_error("the download did not land whole");
        }
        link.reset();
        state.ResumeTiming();
    }
    const double blocks = static_cast<double>(MakeDownloadLayout(9, 4, 0, 2, kSamples).blocks);
    state.counters["line_s"] = (static_cast<double>(line.size()) + blocks) * kLineBitsPerByte / kBaud;
    state.counters["samples"] = kSamples;
}
BENCHMARK(BM_DownloadThroughTheLink)->Unit(benchmark::kMillisecond);

void BM_UnpackOnly(benchmark::State& state) {
    const Bytes stored = BuildStoredExperiment(StoredSetup(), Readings());
    for (auto _ : state) {
        std::vector<double> values = UnpackDownload(StoredFormat::Pack3Of2, stored, 2 * kSamples);
        benchmark::DoNotOptimize(values.data());
    }
}
BENCHMARK(BM_UnpackOnly)->Unit(benchmark::kMillisecond);

} // namespace
