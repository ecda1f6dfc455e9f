// The live path of a run: the logger's frames read from the port and parsed, each reading converted
// and appended to the run's data series, and the views' refresh requested once per 100 ms mark, for
// eight inputs at the fastest rate of each dialect (the external logger's 1076 samples per second,
// the built-in logger's 2500). One iteration is one 100 ms tick of the main view: five receive polls
// of 20 ms of data each after the redraw timer's mark. A tick is timed at minute 1 and at minute 60
// of the same run, so that the two show whether the cost grows with the run; the counters give the
// memory the series hold per sample. Beside it, the plain baseline: appending the same number of
// floats to sixteen vectors.
#include "SimulatedLogger.h"

#include "document/LinkTimerWork.h"
#include "document/QuarlintDoc.h"
#include "document/QuarlintViewBase.h"
#include "document/ViewTimerWork.h"
#include "graph/GraphViewBase.h"
#include "settings/AppSettings.h"
#include "support/FakeMetersView.h"
#include "support/FakeTableView.h"
#include "support/InMemoryLine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr int kInputs = 8;
constexpr int kTickMs = 100;
constexpr int kPollMs = 20;
constexpr int kTicksPerMinute = 60 * 1000 / kTickMs;

// A graph pane whose window is hidden: refresh requests are taken and no drawing is done.
class HiddenGraph final : public CGraphViewBase {
public:
    using CGraphViewBase::CGraphViewBase;
    [[nodiscard]] bool IsVisible() const override { return false; }

protected:
    void InvalidateWindow() override {}
};

class BenchView final : public CQuarlintViewBase {
public:
    explicit BenchView(CQuarlintDoc& doc) : graph(doc), m_doc(doc) {
        m_pGraph = &graph;
        m_pTable = &table;
        m_pMeters = &meters;
        doc.SetView(this);
    }
    ~BenchView() override { m_doc.SetView(nullptr); }
    HiddenGraph graph;
    FakeTableView table;
    FakeMetersView meters;

private:
    CQuarlintDoc& m_doc;
};

// One run of eight voltage inputs that goes on for as long as the bench asks, on the real document
// and link; the frames of each 20 ms come from the simulated logger's frame builders.
class LiveRun {
public:
    explicit LiveRun(bool builtIn) : m_builtIn(builtIn) {
        DocumentServices services;
        services.clock = &m_clock;
        services.settings = &m_settings;
        services.model = builtIn ? HandheldModelFlags{true, false} : kDesktopModelFlags;
        services.gpo = &m_gpo;
        auto port = std::make_unique<InMemoryLine>();
        m_port = port.get();
        services.port = std::move(port);
        m_doc = std::make_unique<CQuarlintDoc>(std::move(services));
        m_doc->OnNewDocument();
        while (!m_doc->IsReady()) {
            m_clock.now += 10;
            m_doc->PollTimedSteps();
        }
        m_view = std::make_unique<BenchView>(*m_doc);
        CLoggerLink& link = m_doc->m_session;
        link.Search().MarkConnected();
        StatusInfo& s = link.Decoder().Status();
        s.m_twelveBit = 1;
        if (builtIn) {
            s.m_builtInDialect = 1;
            s.m_builtInGain = 1.0;
            link.Parser().Restart(true);
        }
        s.m_inputSensors.fill(2);
        s.m_inputsUsed = kInputs;
        s.m_channelCount = kInputs;
        for (int k = 0; k < kInputs; ++k) {
            s.m_channelInput[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(k);
        }
        s.m_rateCode = 10;
        s.m_samples = builtIn ? 0 : 89;
        m_samplesPerSecond = builtIn ? 2500 : 1076;
        MakeFrames();
        m_port->incoming.reserve(m_frames.size());
        Receive(builtIn ? RunStartBytes() : StreamStartBytes());
    }
    ~LiveRun() { m_view.reset(); }

    // One 100 ms tick: the redraw mark, then five polls of 20 ms of frames.
    void Tick() {
        RunRedrawTimer(*m_doc);
        for (int poll = 0; poll < kTickMs / kPollMs; ++poll) {
            std::vector<std::uint8_t>& bytes = m_port->incoming;
            const long due = m_samplesPerSecond * (m_elapsedMs + kPollMs) / 1000;
            for (; m_sent < due; ++m_sent) {
                const std::size_t frame = static_cast<std::size_t>(m_sent % m_samplesPerSecond);
                bytes.insert(bytes.end(),
                             m_frames.begin() + static_cast<std::ptrdiff_t>(frame * m_frameBytes),
                             m_frames.begin() + static_cast<std::ptrdiff_t>((frame + 1) * m_frameBytes));
            }
            m_elapsedMs += kPollMs;
            m_clock.now += kPollMs;
            RunReceiveTimer(m_doc->m_session);
        }
    }
    void RunTicks(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            Tick();
        }
    }
    [[nodiscard]] long ElapsedMs() const { return m_elapsedMs; }
    [[nodiscard]] long SamplesPerTick() const { return m_samplesPerSecond * kTickMs / 1000; }
    // Samples recorded so far, and the bytes the run's X and Y arrays hold for them.
    [[nodiscard]] std::size_t Samples() const { return m_doc->m_runSeries[0]->XValues().size(); }
    [[nodiscard]] std::size_t ArrayBytes() const {
        std::size_t bytes = 0;
        for (int i = 0; i < m_doc->m_runSeriesCount; ++i) {
            const CDataSeries* series = m_doc->m_runSeries[static_cast<std::size_t>(i)];
            bytes += (series->GetXArray()->capacity() + series->GetYArray()->capacity()) * sizeof(float);
        }
        return bytes;
    }

private:
    // A second of frames, made once: the readings differ from sample to sample and input to input.
    void MakeFrames() {
        for (long sample = 0; sample < m_samplesPerSecond; ++sample) {
            std::vector<std::uint16_t> readings(kInputs);
            for (int k = 0; k < kInputs; ++k) {
                readings[static_cast<std::size_t>(k)] =
                    static_cast<std::uint16_t>((sample * 7 + k * 500) & 0x0FFF);
            }
            Bytes frame;
            if (m_builtIn) {
                Bytes payload;
                for (const std::uint16_t r : readings) {
                    payload.push_back(static_cast<std::uint8_t>(r >> 8));
                    payload.push_back(static_cast<std::uint8_t>(r));
                }
                frame = BuildBuiltInReply(0x09, payload);
            } else {
                frame = BuildWordFrame(readings);
            }
            m_frameBytes = frame.size();
            m_frames.insert(m_frames.end(), frame.begin(), frame.end());
        }
    }
    // The external logger's stream starts with a status whose frames are word frames (rate 10 on a
    // model 9); the built-in logger's run with its run-started frame.
    Bytes StreamStartBytes() const {
        SimStatus status;
        status.sequence = 1;
        status.inputsUsed = kInputs;
        status.sensors.fill(2);
        status.rateCode = 10;
        status.samples = 89;
        return BuildExternalReply(0x10, BuildLongStatusBody(status, 0, 2 * kInputs));
    }
    static Bytes RunStartBytes() { return BuildBuiltInReply(0x01, {}); }
    void Receive(const Bytes& bytes) {
        m_port->incoming.insert(m_port->incoming.end(), bytes.begin(), bytes.end());
        RunReceiveTimer(m_doc->m_session);
    }

    bool m_builtIn;
    ManualClock m_clock;
    QuietGpo m_gpo;
    CAppSettings m_settings{std::string{}};
    InMemoryLine* m_port = nullptr;
    std::unique_ptr<CQuarlintDoc> m_doc;
    std::unique_ptr<BenchView> m_view;
    long m_samplesPerSecond = 0;
    long m_elapsedMs = 0;
    long m_sent = 0;
    std::vector<std::uint8_t> m_frames;
    std::size_t m_frameBytes = 0;
};

// The run of each dialect, shared by its benchmarks so that minute 60 follows minute 1.
LiveRun& RunOf(bool builtIn) {
    static const bool home = [] {
        // The link writes its default calibration and user-sensor files into the application folder.
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / "quarlint-live-bench";
        std::filesystem::create_directories(folder);
        return setenv("QUARLINT_HOME", folder.c_str(), 1) == 0;
    }();
    (void)home;
    static std::map<bool, std::unique_ptr<LiveRun>> runs;
    std::unique_ptr<LiveRun>& run = runs[builtIn];
    if (!run) {
        run = std::make_unique<LiveRun>(builtIn);
    }
    return *run;
}

void BM_LiveTick(benchmark::State& state) {
    const bool builtIn = state.range(0) != 0;
    const long minute = state.range(1);
    LiveRun& run = RunOf(builtIn);
    // Up to the minute, untimed.
    const long ticksBefore = (minute - 1) * kTicksPerMinute - run.ElapsedMs() / kTickMs;
    if (ticksBefore > 0) {
        run.RunTicks(static_cast<int>(ticksBefore));
    }
    for (auto _ : state) {
        run.Tick();
    }
    state.counters["samples_per_tick"] = static_cast<double>(run.SamplesPerTick());
    state.counters["run_seconds"] = static_cast<double>(run.ElapsedMs()) / 1000.0;
    state.counters["bytes_per_sample"] =
        static_cast<double>(run.ArrayBytes()) / static_cast<double>(run.Samples());
    state.counters["bytes_per_point"] =
        static_cast<double>(run.ArrayBytes()) / static_cast<double>(run.Samples() * kInputs);
}
// One minute of ticks at minute 1 and at minute 60 of the same run, per dialect.
BENCHMARK(BM_LiveTick)
    ->ArgNames({"built_in", "minute"})
    ->Args({0, 1})
    ->Args({0, 60})
    ->Args({1, 1})
    ->Args({1, 60})
    ->Iterations(kTicksPerMinute)
    ->Unit(benchmark::kMicrosecond);

// The baseline: the appends alone, sixteen arrays (X and Y of eight series) growing by the samples
// of one tick of the built-in logger.
void BM_PlainAppendTick(benchmark::State& state) {
    constexpr int kSamplesPerTick = 250;
    std::vector<std::vector<float>> arrays(2 * kInputs);
    float t = 0.0f;
    for (auto _ : state) {
        for (int s = 0; s < kSamplesPerTick; ++s) {
            for (auto& array : arrays) {
                array.push_back(t);
            }
            t += 1.0f;
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PlainAppendTick)->Iterations(60 * kTicksPerMinute)->Unit(benchmark::kMicrosecond);

} // namespace
