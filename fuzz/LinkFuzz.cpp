// The logger link's receive path over any bytes from the line, in both dialects, while searching,
// connected and during a run whose data series are being filled. Beyond not crashing: every run's
// series keep X and Y of equal length, and what the link keeps grows no faster than the bytes that
// came (a bound on its memory).
//
// Input: byte 0 chooses the dialect (bit 0: built-in) and the phase (bits 1-2: 0 searching,
// 1 connected, 2 and 3 recording, 3 with the meters shown and a smoothed sensor); byte 1 the size
// of the pieces the line delivers (1 to 64 bytes each, one receive poll per piece, 20 ms apart);
// the rest is what the logger sends.
#include "FuzzCheck.h"

#include "analysis/MovingAverage.h"
#include "document/LinkTimerWork.h"
#include "logger/LoggerLink.h"
#include "platform/UsbBridgeService.h"
#include "platform/WallClock.h"
#include "settings/AppSettings.h"
#include "support/InMemoryLine.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class FixedWallClock final : public IWallClock {
public:
    [[nodiscard]] LocalClockReading LocalNow() const override {
        return {.year = 2025, .month = 3, .day = 9, .hour = 14, .minute = 5, .second = 30, .weekday = 0};
    }
};

// The document's part: each run's series take the link's arrays, and the end of an experiment
// closes the run as the document does.
class RunHost final : public ILinkHost {
public:
    explicit RunHost(bool meters) : m_meters(meters) {}
    void SetStatusText(const std::string&) override {}
    void OnRunStarted(std::uint8_t kind) override {
        running = true;
        for (int i = 0; i < link->GetRunPlotCount(); ++i) {
            ChannelInfo info;
            if (link->GetChannelInfo(i, kind, info)) {
                series.push_back({link->Recorder().GetPlotX(i), link->Recorder().GetPlotY(i)});
            }
        }
    }
    void OnExperimentEnded() override {
        running = false;
        link->CloseRunArrays();
    }
    [[nodiscard]] bool IsRunning() const override { return running; }
    [[nodiscard]] bool AreMetersShown() const override { return m_meters; }

    CLoggerLink* link = nullptr;
    bool running = false;
    std::vector<std::pair<FloatArrayPtr, FloatArrayPtr>> series;

private:
    bool m_meters;
};

// A point per plot and sample: a lost-sample gap of up to 127 samples on 50 plots comes from one
// 45-byte status, and a run's start holds back up to a smoothing window per channel.
constexpr std::size_t kPointsPerByte = 150;
constexpr std::size_t kPointsPerRun = 8 * 2 * 100 + 50 * 128;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool builtIn = (data[0] & 0x01) != 0;
    const int phase = (data[0] >> 1) & 0x03;
    const std::size_t piece = static_cast<std::size_t>(data[1] % 64) + 1;
    const std::span<const std::uint8_t> stream(data + 2, size - 2);

    ManualClock clock;
    QuietGpo gpo;
    FixedWallClock wallClock;
    CAppSettings settings(std::string{});
    auto port = std::make_unique<InMemoryLine>();
    InMemoryLine& line = *port;
    const HandheldModelFlags model = builtIn ? HandheldModelFlags{true, false} : kDesktopModelFlags;
    CLoggerLink link(LinkServices{.clock = clock,
                                  .gpo = gpo,
                                  .port = std::move(port),
                                  .settings = settings,
                                  .model = model,
                                  .wallClock = wallClock,
                                  .bridge = SystemUsbBridgeService(),
                                  .appFolder = {},
                                  .movingAverage = &MovingAverageAt});
    RunHost host(phase == 3);
    host.link = &link;
    link.StartDetection(host);

    if (phase >= 1) {
        link.Search().MarkConnected();
        StatusInfo& s = link.Decoder().Status();
        s.m_builtInDialect = builtIn ? 1 : 0;
        s.m_twelveBit = 1;
    }
    if (phase >= 2) {
        // Three channels on inputs 1, 2 and 4 of sensors with one, two and three quantities.
        StatusInfo& s = link.Decoder().Status();
        s.m_inputSensors = {2, 5, 0, 25};
        s.m_channelInput = {0, 1, 3};
        s.m_channelCount = 3;
        s.m_inputsUsed = 3;
        s.m_rateCode = 5;
        s.m_samples = builtIn ? 0 : 89;
        s.m_builtInGain = 1.0;
        if (phase == 3) {
            link.GetSensorTypes().FindType(2)->smoothingHalfWidth = 2;
        }
        link.MakeRunArrays(static_cast<std::int16_t>(link.CollectSelectedQuantities()), RunKind::LoggerRun);
    }

    std::size_t fed = 0;
    for (std::size_t at = 0; at < stream.size(); at += piece) {
        const std::span<const std::uint8_t> bytes = stream.subspan(at, std::min(piece, stream.size() - at));
        line.incoming.insert(line.incoming.end(), bytes.begin(), bytes.end());
        fed += bytes.size();
        clock.now += 20;
        RunReceiveTimer(link);
        if (phase == 0) {
            RunResetAndSearchTimer(link);
        }
        std::size_t points = 0;
        for (const auto& [x, y] : host.series) {
            FUZZ_CHECK(x && y);
            FUZZ_CHECK(x->size() == y->size());
            points += x->size();
        }
        FUZZ_CHECK(points <= kPointsPerByte * fed + kPointsPerRun * (host.series.size() + 1));
        FUZZ_CHECK(link.GetReceivedCount() <= 132000);
    }
    return 0;
}
