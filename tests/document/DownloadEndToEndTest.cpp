// Downloads of stored experiments end to end: the document and its link on a pseudo-terminal, the
// simulated logger holding experiments on the other end, the timers on a fake clock. The values
// expected come from the stored raw readings and the sensors' formulas; the acknowledgements from the
// block bytes the test builds from the stored layout.
#include "logger/DownloadReceiver.h"
#include "support/LoggerOnPty.h"
#include "support/VoltageSensorValues.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

constexpr int kSamples = 5000;
constexpr int kSamplesIndex = 8; // the set-up's index of 5000 samples

// The raw 12-bit reading of input position k at sample s of experiment e.
std::uint16_t StoredReading(int experiment, int channel, int sample) {
    const int value = channel == 0 ? 37 * experiment + 7 * sample : 4000 - 11 * sample - 29 * experiment;
    return static_cast<std::uint16_t>(value & 0x0FFF);
}

std::vector<std::uint16_t> StoredReadings(int experiment, int samples) {
    std::vector<std::uint16_t> readings;
    for (int s = 0; s < samples; ++s) {
        readings.push_back(StoredReading(experiment, 0, s));
        readings.push_back(StoredReading(experiment, 1, s));
    }
    return readings;
}

// Two 12-bit values in three bytes: A = (byte 0 AND 0F) x 256 + byte 1, B = (byte 0 AND F0) x 16 +
// byte 2.
Bytes PackThreeBytesPerTwoValues(const std::vector<std::uint16_t>& values) {
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        bytes.push_back(static_cast<std::uint8_t>((values[i] >> 8) | (values[i + 1] >> 8) << 4));
        bytes.push_back(static_cast<std::uint8_t>(values[i]));
        bytes.push_back(static_cast<std::uint8_t>(values[i + 1]));
    }
    return bytes;
}

// The acknowledgement of each block as the logger checks it: (status byte + sum of the status body
// + sum of the block + the fixed offset) mod 256, the status 0x11 (long body, reply kind 1) carrying
// the block number in byte 0 and the block's length in its last byte.
std::vector<std::uint8_t> ExpectedAcks(SimStatus status, const Bytes& stored) {
    std::vector<std::uint8_t> acks;
    for (std::size_t start = 0, block = 0; start < stored.size(); start += 100, ++block) {
        const std::size_t length = std::min<std::size_t>(100, stored.size() - start);
        status.sequence = static_cast<std::uint8_t>(block);
        const Bytes body = BuildLongStatusBody(status, 0, static_cast<std::uint8_t>(length));
        const unsigned sum = std::accumulate(body.begin(), body.end(), 0u) +
                             std::accumulate(stored.begin() + static_cast<std::ptrdiff_t>(start),
                                             stored.begin() + static_cast<std::ptrdiff_t>(start + length), 0u);
        acks.push_back(static_cast<std::uint8_t>(0x11 + sum + kDownloadAckOffset));
    }
    return acks;
}

struct Dialect {
    const char* name;
    std::optional<std::string> handheldModel;
    std::array<std::uint8_t, 8> sensors; // sensor 2 (0 - 5 V) and sensor 1 (±25 V)
};

// A logger of either dialect, found and set up for 5000 samples of two inputs, that holds
// experiments recorded with that set-up.
class Download : public testing::TestWithParam<Dialect> {
protected:
    Download() : pty(GetParam().handheldModel) {
        if (BuiltIn()) {
            identification = std::make_unique<BuiltInIdentification>(pty);
        }
        pty.sim.Status().inputWords = {0, 0, 2048};
        pty.sim.BuiltIn().zeroReadings = {0, 2048, 0, 0, 0, 0, 0, 0};
        pty.RunFor(2000);
        pty.ApplySetup(GetParam().sensors, 4, kSamplesIndex);
    }
    [[nodiscard]] bool BuiltIn() const { return GetParam().handheldModel.has_value(); }
    // Stores experiments 1 to count, each of `samples` samples.
    void Store(int count, int samples = kSamples) {
        for (int e = 1; e <= count; ++e) {
            SimStatus setup = pty.sim.Status();
            setup.samples = static_cast<std::uint16_t>(samples);
            pty.sim.StoreExperiment({setup, StoredReadings(e, samples)});
        }
    }
    [[nodiscard]] SimStatus StoredSetup(int experiment) {
        SimStatus setup = pty.sim.Status();
        setup.samples = kSamples;
        setup.experimentIndex = static_cast<std::uint8_t>(experiment - 1);
        return setup;
    }
    void RunUntilDownloaded(std::uint64_t maxMs) {
        for (std::uint64_t t = 0; t < maxMs; t += 100) {
            pty.RunFor(100);
            if (pty.doc().m_runSeriesCount > 0 && pty.doc().m_bRunning == 0 && !pty.sim.IsDownloading()) {
                return;
            }
        }
    }
    // Both series hold the stored readings of the experiment, converted, at X = 0, 1, 2 ...
    void ExpectDownloaded(int experiment, int samples = kSamples) {
        ASSERT_EQ(pty.doc().m_runSeriesCount, 2);
        ASSERT_EQ(pty.X(0).size(), static_cast<std::size_t>(samples));
        ASSERT_EQ(pty.Y(1).size(), static_cast<std::size_t>(samples));
        int wrong = 0;
        for (int i = 0; i < samples && wrong < 5; ++i) {
            const auto at = static_cast<std::size_t>(i);
            const bool same = pty.X(0)[at] == static_cast<float>(i) && pty.X(1)[at] == static_cast<float>(i) &&
                              pty.Y(0)[at] == static_cast<float>(Volts0To5(StoredReading(experiment, 0, i))) &&
                              pty.Y(1)[at] == static_cast<float>(VoltsPlusMinus25(StoredReading(experiment, 1, i)));
            EXPECT_TRUE(same) << "sample " << i << ": " << pty.Y(0)[at] << ", " << pty.Y(1)[at];
            wrong += same ? 0 : 1;
        }
    }
    // What a failed or cancelled download must leave as it was.
    struct DocumentState {
        std::int32_t folders;
        CDataSet* currentRun;
        std::int32_t runSeries;
        std::int32_t dataChanged;
        friend bool operator==(const DocumentState&, const DocumentState&) = default;
    };
    [[nodiscard]] DocumentState State() {
        const CQuarlintDoc& doc = pty.doc();
        return {doc.m_pDataRoot->GetChildCount(), doc.m_pCurrentRun, doc.m_runSeriesCount, doc.m_bDataChanged};
    }
    [[nodiscard]] std::vector<std::string> Warnings() const {
        std::vector<std::string> texts;
        for (const FakePrompts::Shown& box : pty.prompts.shown) {
            texts.push_back(box.text);
        }
        return texts;
    }
    void ExpectEndedAndClosed() {
        EXPECT_FALSE(pty.link().IsDownloading());
        EXPECT_EQ(pty.dialogs.progressLog.back(), "closed");
        EXPECT_EQ(pty.doc().m_bProgressOpen, 0);
        EXPECT_EQ(pty.doc().m_bCommandsEnabled, 1);
    }

    LoggerOnPty pty;
    std::unique_ptr<BuiltInIdentification> identification;
};

TEST_P(Download, AStoredExperimentLandsAsARunOfItsConvertedReadings) {
    Store(1);
    pty.doc().OnDownload();
    RunUntilDownloaded(20000);
    ExpectDownloaded(1);
    EXPECT_EQ(pty.doc().m_lastRunKind, 2);
    EXPECT_EQ(pty.doc().m_bRunning, 0);
    EXPECT_TRUE(pty.prompts.shown.empty());
    pty.RunFor(2500); // the watchdog's next look after the line fell silent ends the transfer
    ExpectEndedAndClosed();
    // The window showed the start, intermediate figures and the whole.
    const std::vector<std::string>& log = pty.dialogs.progressLog;
    EXPECT_EQ(log.front(), "opened");
    EXPECT_EQ(log[1], "0%");
    EXPECT_EQ(log[log.size() - 2], "100%");
    EXPECT_GT(log.size(), 6u);
    if (BuiltIn()) {
        // 5000 samples of two 2-byte readings and the sum, 256 bytes to a chunk.
        EXPECT_EQ(pty.sim.ChunkRequests(), (20002 + 255) / 256);
    } else {
        const Bytes stored = PackThreeBytesPerTwoValues(StoredReadings(1, kSamples));
        EXPECT_EQ(stored.size(), 15000u);
        EXPECT_EQ(pty.sim.AcksReceived(), ExpectedAcks(StoredSetup(1), stored));
    }
}

TEST_P(Download, AStallEndsByTheWatchdogWithTheDocumentUnchanged) {
    Store(1);
    const DocumentState before = State();
    pty.sim.DownloadFaults().stallAt = 20;
    pty.doc().OnDownload();
    pty.RunFor(1500);
    ASSERT_TRUE(pty.link().IsDownloading());
    pty.RunFor(4000);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{kDownloadFailedText}));
    ExpectEndedAndClosed();
}

TEST_P(Download, CancelStopsTheTransferSilentlyWithTheDocumentUnchanged) {
    Store(1);
    const DocumentState before = State();
    pty.doc().OnDownload();
    for (int i = 0; i < 100 && pty.dialogs.progressLog.size() < 3; ++i) {
        pty.RunFor(20);
    }
    ASSERT_EQ(pty.dialogs.progressLog.back().back(), '%') << "the window is open and showing";
    pty.dialogs.progress->Cancel();
    pty.RunFor(5000);
    EXPECT_EQ(State(), before);
    EXPECT_TRUE(pty.prompts.shown.empty()) << "a cancel is not a failure";
    ExpectEndedAndClosed();
}

INSTANTIATE_TEST_SUITE_P(Dialects, Download,
                         testing::Values(Dialect{"external", std::nullopt, {2, 0, 1}},
                                         Dialect{"built_in", std::string("7"), {2, 1}}),
                         [](const testing::TestParamInfo<Dialect>& p) { return std::string(p.param.name); });

class ExternalDownload : public Download {};

TEST_P(ExternalDownload, ARepeatedBlockIsAnsweredAgainAndNotCountedTwice) {
    Store(1);
    pty.sim.DownloadFaults().repeatBlock = 7;
    pty.doc().OnDownload();
    RunUntilDownloaded(20000);
    ExpectDownloaded(1);
    std::vector<std::uint8_t> acks = ExpectedAcks(StoredSetup(1), PackThreeBytesPerTwoValues(StoredReadings(1, kSamples)));
    acks.insert(acks.begin() + 8, 3, acks[7]); // the repeat's acknowledgement, three times
    EXPECT_EQ(pty.sim.AcksReceived(), acks);
    EXPECT_EQ(pty.sim.BlocksSent(), 151);
}

TEST_P(ExternalDownload, ASelectiveDownloadTakesTheChosenExperiment) {
    Store(3, 600);
    pty.dialogs.experimentChoice = 2;
    pty.doc().OnSelectiveDownload();
    RunUntilDownloaded(20000);
    EXPECT_EQ(pty.dialogs.experimentCounts, (std::vector<int>{3}));
    ExpectDownloaded(2, 600);
    const Bytes select{0xEB, 0x92, 0x5A, 2};
    EXPECT_NE(std::find(pty.sim.Commands().begin(), pty.sim.Commands().end(), select), pty.sim.Commands().end());
}

TEST_P(ExternalDownload, ACancelledChooserDownloadsNothing) {
    Store(3, 600);
    const DocumentState before = State();
    pty.dialogs.experimentChoice = 0;
    pty.doc().OnSelectiveDownload();
    pty.RunFor(3000);
    EXPECT_EQ(pty.dialogs.experimentCounts, (std::vector<int>{3}));
    EXPECT_EQ(pty.sim.BlocksSent(), 0);
    EXPECT_EQ(State(), before);
}

TEST_P(ExternalDownload, AHangUpEndsTheTransferAsFailed) {
    Store(1);
    const DocumentState before = State();
    pty.sim.DownloadFaults().hangUpAt = 30;
    pty.doc().OnDownload();
    pty.RunFor(6000);
    EXPECT_EQ(State(), before);
    ASSERT_FALSE(Warnings().empty());
    EXPECT_EQ(Warnings().front(), kDownloadFailedText);
    ExpectEndedAndClosed();
}

INSTANTIATE_TEST_SUITE_P(Dialects, ExternalDownload, testing::Values(Dialect{"external", std::nullopt, {2, 0, 1}}),
                         [](const testing::TestParamInfo<Dialect>& p) { return std::string(p.param.name); });

class BuiltInDownload : public Download {};

TEST_P(BuiltInDownload, AWrongSumIsReportedAndLeavesTheDocumentUnchanged) {
    Store(1);
    const DocumentState before = State();
    pty.sim.DownloadFaults().corruptSum = true;
    pty.doc().OnDownload();
    pty.RunFor(8000);
    EXPECT_EQ(State(), before);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{kDownloadFailedText}));
    ExpectEndedAndClosed();
}

INSTANTIATE_TEST_SUITE_P(Dialects, BuiltInDownload, testing::Values(Dialect{"built_in", std::string("7"), {2, 1}}),
                         [](const testing::TestParamInfo<Dialect>& p) { return std::string(p.param.name); });

} // namespace
