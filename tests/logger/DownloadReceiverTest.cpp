// The receiving end of a download on a link rig: blocks and chunks as the logger sends them, built
// from the status layout, and what the link writes back.
#include "LoggerReplies.h"
#include "logger/DownloadReceiver.h"
#include "support/FakePrompts.h"
#include "support/LinkRig.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

// Status code that opens each simulated block; it also counts towards the acknowledgement.
constexpr std::uint8_t kBlockStatus = 0x11;

// Prepares a connected link and a stored experiment of three inputs. Tests that need another
// experiment change `stored` before they build a block, because Block copies it at that moment.
class DownloadReceiverTest : public testing::Test {
protected:
    DownloadReceiverTest() {
        rig.port->open = true;
        rig.link->SetDocument(rig.host);
        rig.link->Search().MarkConnected();
        stored.inputsUsed = 3;
        stored.sensors = {2, 2, 2};
        stored.rateCode = 4;
        stored.samples = 33; // 3 x 3 x 33 / 2 = 148.5: 149 bytes in 2 blocks
    }
    // The download request goes out: the transfer is prepared.
    void RequestDownload() {
        // Queueing alone sends nothing the tests rely on; the queue is started and processed here
        // too. The written bytes are then cleared so that Written() holds only what the link
        // answers to blocks.
        rig.link->QueueDownload();
        rig.link->StartRequestQueue();
        rig.link->ProcessRequestQueue();
        rig.port->written.clear();
    }
    // Builds a block from the stored status with its own sequence number. The status body is kept
    // in lastBody for AckOf. The data length travels in one byte, so data must stay within 255
    // bytes.
    Bytes Block(int number, const Bytes& data) {
        SimStatus status = stored;
        status.sequence = static_cast<std::uint8_t>(number);
        lastBody = BuildLongStatusBody(status, 0, static_cast<std::uint8_t>(data.size()));
        return BuildExternalReply(kBlockStatus, lastBody, data);
    }
    // The acknowledgement is the low byte of the status code, the last body, the data and a fixed
    // offset added together. It uses lastBody, so call it after Block for the same block and
    // before the next one is built.
    [[nodiscard]] std::uint8_t AckOf(const Bytes& data) const {
        return static_cast<std::uint8_t>(kBlockStatus + std::accumulate(lastBody.begin(), lastBody.end(), 0u) +
                                         std::accumulate(data.begin(), data.end(), 0u) + kDownloadAckOffset);
    }
    [[nodiscard]] std::vector<Bytes> Written() const {
        std::vector<Bytes> bytes;
        for (const FakeSerialPort::Written& w : rig.port->written) {
            bytes.push_back(w.bytes);
        }
        return bytes;
    }
    // Number of X values recorded for plot 0, or 0 while the recorder has no such array.
    [[nodiscard]] std::size_t Samples() const {
        const FloatArrayPtr x = rig.link->Recorder().GetPlotX(0);
        return x ? x->size() : 0;
    }
    [[nodiscard]] bool Called(const std::string& call) const {
        return std::find(rig.host.calls.begin(), rig.host.calls.end(), call) != rig.host.calls.end();
    }

    LinkRig rig;
    FakePrompts prompts;
    SimStatus stored;
    Bytes lastBody;
};

// The layout needs 149 bytes and the first block brings 100, so 49 of the second are stored. The
// acknowledgement still covers all 100 bytes sent, and the run is delivered with its full 33
// samples.
TEST_F(DownloadReceiverTest, ALastBlockLongerThanTheBytesMissingStaysInsideTheBuffer) {
    RequestDownload();
    const Bytes first(100, 0x11);
    rig.Receive(Block(0, first));
    // Taken now, since building the next block replaces lastBody.
    const std::uint8_t firstAck = AckOf(first);
    const Bytes last(100, 0x22); // only 49 of them belong to the experiment
    rig.Receive(Block(1, last));
    EXPECT_EQ(Written(), (std::vector<Bytes>{{firstAck}, {AckOf(last)}}));
    EXPECT_EQ(Samples(), 33u);
    EXPECT_EQ(rig.host.progress.front(), (std::pair<int, int>{5, 2}));
    EXPECT_EQ(rig.host.progress.back(), (std::pair<int, int>{1, 0}));
    EXPECT_TRUE(Called("OnRunStarted(2)"));
    EXPECT_TRUE(Called("OnExperimentEnded"));
}

// Shows that zero is an ordinary acknowledgement value and not a sign that none was sent. The
// first block is answered once and its repeat three times, four zeros in all, while the block
// count stays at 1.
TEST_F(DownloadReceiverTest, ARepeatedBlockWhoseAcknowledgementIsZeroSendsZeroThreeTimes) {
    RequestDownload();
    Bytes data(100, 0);
    // Called only to fill lastBody, which AckOf needs; the block itself is discarded. The data
    // keeps its length afterwards, so the body stays the same.
    Block(0, data);
    // All data bytes are zero up to here, so adding the complement in one of them brings the sum
    // to a multiple of 256. If the acknowledgement were 0x30, this byte would be 0xD0.
    data[0] = static_cast<std::uint8_t>(256 - AckOf(data)); // the acknowledgement comes to 0
    rig.Receive(Block(0, data));
    rig.Receive(Block(0, data));
    EXPECT_EQ(Written(), (std::vector<Bytes>{{0}, {0}, {0}, {0}}));
    EXPECT_EQ(rig.link->Download().BlocksReceived(), 1);
}

// Cancelling does not end the transfer at once: the link stops answering, and the watchdog closes
// it after the silence. No message is shown because the user asked for the stop, and the
// experiment ends without a run having started.
TEST_F(DownloadReceiverTest, AfterCancelBlocksAreNotAcknowledgedAndTheWatchdogEndsSilently) {
    RequestDownload();
    rig.Receive(Block(0, Bytes(100, 1)));
    *rig.link->DownloadCancelFlag() = 1;
    rig.Receive(Block(1, Bytes(100, 2)));
    EXPECT_EQ(Written().size(), 1u) << "only the first block was acknowledged";
    // One millisecond past the 2000 ms that the watchdog tolerates.
    rig.clock.Advance(2001);
    rig.link->ReceiveWatchdog();
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_FALSE(rig.link->IsDownloading());
    EXPECT_FALSE(Called("OnRunStarted(2)"));
    EXPECT_TRUE(Called("OnExperimentEnded"));
}

// Pins the limit from both sides: at 2000 ms the transfer and its buffer survive, at 2001 ms both
// are gone. The failure is shown once, and the parser waits for a header again, ready for the next
// reply.
TEST_F(DownloadReceiverTest, TheWatchdogWaitsOutExactly2000MsAndEndsTheTransferAfterThat) {
    RequestDownload();
    rig.Receive(Block(0, Bytes(100, 1)));
    rig.clock.Advance(2000);
    rig.link->ReceiveWatchdog();
    EXPECT_TRUE(rig.link->IsDownloading());
    EXPECT_TRUE(rig.link->Download().HasBuffer());
    rig.clock.Advance(1);
    rig.link->ReceiveWatchdog();
    EXPECT_FALSE(rig.link->IsDownloading());
    EXPECT_FALSE(rig.link->Download().HasBuffer());
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, kDownloadFailedText);
    // The same closing progress as after a completed download, so the display is put back on
    // failure as well.
    EXPECT_EQ(rig.host.progress.back(), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(rig.link->GetParserState(), ParserState::ExternalHeader);
}

// No inputs means zero bytes to fetch. The first block is refused without an acknowledgement, and
// the host is still told that the experiment ended.
TEST_F(DownloadReceiverTest, AnExperimentOfNoInputsIsRefusedBeforeAnythingIsAllocated) {
    stored.inputsUsed = 0;
    stored.sensors = {};
    RequestDownload();
    rig.Receive(Block(0, Bytes(100, 1)));
    EXPECT_TRUE(Written().empty()) << "nothing acknowledged";
    EXPECT_FALSE(rig.link->Download().HasBuffer());
    EXPECT_EQ(rig.link->GetStatusText(), kNothingStoredText);
    EXPECT_TRUE(Called("OnExperimentEnded"));
}

// The blocks bring 100 + 49 = 149 bytes, the complete experiment, so the failure comes from the
// sensor number and not from missing data.
TEST_F(DownloadReceiverTest, AnUndefinedSensorFailsTheDownloadWithoutARun) {
    // The test depends on type 60 being undefined; a larger sensor table would make the stored
    // experiment valid.
    ASSERT_LT(rig.link->GetSensorTypeCount(), 60) << "the last user slot holds no sensor";
    stored.sensors = {2, 2, 60};
    RequestDownload();
    rig.Receive(Block(0, Bytes(100, 1)));
    rig.Receive(Block(1, Bytes(49, 1)));
    ASSERT_EQ(prompts.shown.size(), 1u);
    EXPECT_EQ(prompts.shown[0].text, kUndefinedSensorText);
    EXPECT_FALSE(Called("OnRunStarted(2)"));
    EXPECT_TRUE(Called("OnExperimentEnded"));
}

// The built-in logger: 3D B7 06 AA and the word count, then raw chunks on request.
class BuiltInDownloadReceiverTest : public testing::Test {
protected:
    // The parser is restarted for built-in replies before anything arrives, and the link is marked
    // connected without a search.
    BuiltInDownloadReceiverTest() : rig(std::string("7")) {
        rig.port->open = true;
        rig.link->Parser().Restart(true);
        rig.link->SetDocument(rig.host);
        rig.link->Search().MarkConnected();
    }
    // Announces the size of the image as a 16-bit word count, high byte first. A word is two
    // bytes, so 100 words, sent as 00 64, announce 200 bytes.
    void Start(std::uint16_t words) {
        rig.Receive(BuildBuiltInReply(0xAA, {static_cast<std::uint8_t>(words >> 8), static_cast<std::uint8_t>(words)}));
    }
    // Chunks carry no header or length, so the link takes in what has arrived once the pause is
    // over. That is why the clock moves on before the port is polled.
    void Chunk(const Bytes& bytes) {
        rig.Receive(bytes);
        rig.clock.Advance(60); // the pause the link gives each chunk
        rig.link->PollPort();
    }
    LinkRig rig;
    FakePrompts prompts;
};

// The image ends in a two-byte sum, so an announced size of zero bytes cannot hold even that.
TEST_F(BuiltInDownloadReceiverTest, AnImageShorterThanItsSumIsRefused) {
    Start(0);
    EXPECT_FALSE(rig.link->Download().HasBuffer());
    EXPECT_EQ(rig.link->GetStatusText(), kNothingStoredText);
    EXPECT_TRUE(rig.port->written.empty()) << "no chunk asked for";
}

// Two words are four bytes: 1 and 2, then their sum 00 03. The six bytes after them must neither
// enter the image, where they would spoil the sum, nor stay in the receive buffer, where they
// would be read as the start of the next reply.
TEST_F(BuiltInDownloadReceiverTest, BytesBeyondTheAnnouncedTotalAreDropped) {
    Start(2);
    ASSERT_EQ(rig.port->written.size(), 1u);
    // The request for the first chunk goes out as soon as the size is known.
    EXPECT_EQ(rig.port->written[0].bytes, (Bytes{0xBC, 0x9E, 0x03, 0xBB}));
    Chunk({1, 2, 0x00, 0x03, 9, 9, 9, 9, 9, 9});
    EXPECT_EQ(rig.link->Download().BuiltInReceived(), 4);
    EXPECT_TRUE(prompts.shown.empty()) << "the four bytes of the image carry their sum";
    EXPECT_EQ(rig.link->GetReceivedCount(), 0u);
    EXPECT_EQ(rig.link->GetParserState(), ParserState::BuiltInHeader);
    EXPECT_EQ(rig.port->written.size(), 1u) << "a complete image asks for nothing more";
}

// Only 50 of the announced 200 bytes arrive, after the flag was set. The chunk ends the transfer
// by itself, without waiting for the watchdog, and the incomplete image is neither reported nor
// turned into a run.
TEST_F(BuiltInDownloadReceiverTest, ACancelledTransferDecodesNothingAndIsNoFailure) {
    Start(100);
    *rig.link->DownloadCancelFlag() = 1;
    Chunk(Bytes(50, 1));
    EXPECT_FALSE(rig.link->IsDownloading());
    EXPECT_TRUE(prompts.shown.empty());
    EXPECT_EQ(std::count(rig.host.calls.begin(), rig.host.calls.end(), "OnRunStarted(2)"), 0);
    EXPECT_EQ(rig.port->written.size(), 1u) << "no further chunk asked for";
}

} // namespace
