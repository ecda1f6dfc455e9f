/*
 * Receives a stored experiment from the external or the built-in logger and lands it as a run or
 * an event report. An external transfer goes from OnBlockStatus to ReceiveBlock, which collects
 * blocks in m_buffer until the last one leads to FinishExternal; a built-in one goes from
 * StartBuiltIn through repeated ReceiveChunk calls on m_sampleBlock to FinishBuiltIn. Both share
 * m_finished, the time of the last receipt and the run's stop flag, by which Watchdog ends a
 * silent transfer. The block counters must be reset between external downloads, since m_lastBlock
 * survives the end of one.
 */
#include "logger/DownloadReceiver.h"

#include "logger/BigEndian.h"
#include "logger/BuiltInFrames.h"
#include "logger/LinkNotices.h"
#include "logger/ReceiveRing.h"
#include "logger/ResponseParser.h"
#include "logger/RunRecorder.h"
#include "logger/RunState.h"
#include "logger/StatusInfo.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "platform/PlatformHelpers.h"

#include <algorithm>
#include <array>

namespace {

constexpr int kRepeatedAckSends = 3;
constexpr std::uint64_t kChunkPauseMs = 50;
constexpr const char* kCaption = "Quarlint";

} // namespace

CDownloadReceiver::CDownloadReceiver(const DownloadContext& context) : m_context(context) {}

void CDownloadReceiver::PrepareDownload() {
    // A fresh time keeps Watchdog from counting the silence before the request. The block counters
    // are not touched here.
    m_lastReceiveMs = m_context.clock.NowMs();
    m_context.run.m_downloading = 1;
    m_context.run.m_stopSent = 0;
    if (m_finished) {
        ReleaseBuffers();
    }
    m_finished = false;
}

void CDownloadReceiver::ResetTransferFields() {
    ReleaseBuffers();
    m_finished = true;
    m_blocksReceived = 0;
    m_lastBlock = -1;
    m_stored = 0;
    m_lastAck = 0;
    m_builtInTotal = 0;
    m_builtInReceived = 0;
    m_context.run.m_downloading = 0;
    m_context.run.m_selectiveArmed = 0;
}

void CDownloadReceiver::ResetDownloadCounters() {
    m_blocksReceived = 0;
    // With -1 here, block 0 differs from the last number and is taken as new, not as a repeat.
    m_lastBlock = -1;
    m_stored = 0;
}

// Empty buffers also mean that no transfer is running: ReceiveBlock and ReceiveChunk drop their
// bytes when they find them so.
void CDownloadReceiver::ReleaseBuffers() {
    m_buffer = {};
    m_sampleBlock = {};
}

// --- External blocks ------------------------------------------------------------------------------

void CDownloadReceiver::OnBlockStatus() {
    StatusInfo& status = m_context.status;
    const int blockNumber = status.m_sequence;
    // Block 0 or a number below the last one marks a restart. With block 5 taken, a status for 5
    // or 6 returns here and one for 0 goes on.
    if (blockNumber != 0 && blockNumber >= m_lastBlock) {
        return;
    }
    // The run itself is made once the whole transfer is in (FinishExternal).
    m_context.run.m_sampleCounter = 0;
    status.m_experimentCount = status.m_experimentIndex;
    // The flag works once, so a repeated block 0 does not reset the counters again and is still
    // recognised by its number.
    if (m_context.run.m_selectiveArmed != 0) {
        // The experiment count came before this transfer: its first block starts the count afresh.
        m_context.run.m_selectiveArmed = 0;
        ResetDownloadCounters();
    }
}

void CDownloadReceiver::ReceiveBlock() {
    CResponseParser& parser = m_context.parser;
    const int length = std::max<int>(parser.ExpectedBytes(), 0);
    // The state returns to the header before any early return, and skipBlock drops the block's
    // bytes, so a block that is not stored cannot be read as a header.
    parser.SetState(ParserState::ExternalHeader, 1);
    const auto skipBlock = [&] {
        if (length > 0) {
            m_context.ring.Skip(length);
        }
    };
    // A cancelled transfer gets no acknowledgement and no new receive time, so Watchdog ends it
    // after the silence limit, without a failure warning.
    if (m_context.run.m_stopSent != 0) {
        skipBlock();
        return;
    }
    const int blockNumber = m_context.status.m_sequence;
    // A late repeat of a finished transfer's last block carries the same number, so it starts
    // nothing and is dropped by the empty-buffer test. That test also catches a start that found
    // nothing to fetch.
    if (blockNumber != m_lastBlock && m_blocksReceived == 0) {
        StartBlocks();
    }
    if (m_buffer.empty()) {
        skipBlock();
        return;
    }
    m_lastReceiveMs = m_context.clock.NowMs();
    if (blockNumber == m_lastBlock) {
        // The logger missed the acknowledgement: it hears it again, and the block is not counted twice.
        skipBlock();
        for (int i = 0; i < kRepeatedAckSends; ++i) {
            m_context.send(std::span(&m_lastAck, 1));
        }
        return;
    }
    TakeNewBlock(blockNumber, length);
}

void CDownloadReceiver::StartBlocks() {
    const StatusInfo& status = m_context.status;
    ReleaseBuffers();
    m_layout = MakeDownloadLayout(status.m_loggerModel, status.m_rateCode, status.m_triggerType,
                                  status.InputsInUse(), status.m_samples);
    m_stored = 0;
    if (m_layout.bytes <= 0) {
        // Nothing to allocate and nothing to fetch: the transfer ends here rather than storing blocks
        // into no buffer.
        m_context.notices.ShowStatusText(kNothingStoredText);
        EndTransfer();
        return;
    }
    // The buffer gets its full size at once: TakeNewBlock fills it without growing it, and a part
    // that no block fills stays zero.
    m_buffer.assign(static_cast<std::size_t>(m_layout.bytes), 0);
    m_lastProgressMs = m_context.clock.NowMs();
    m_context.notices.Host().UpdateProgressWindow(5, m_layout.blocks);
}

void CDownloadReceiver::TakeNewBlock(int blockNumber, int length) {
    // The block's length is known, so a reply header inside it is data: stopping there would drop the
    // rest of the block and read sample bytes as a status.
    const FrameBytes read = m_context.ring.ReadFrame(length, HeaderStop::Never);
    // A failed read leaves m_lastBlock and the count alone and sends no acknowledgement, so the
    // same block counts as new when it comes again. A block of length 0 goes on and is counted.
    if (length > 0 && read.result != RingRead::Taken) {
        return;
    }
    m_lastBlock = blockNumber;
    // A last block longer than the bytes still missing keeps only what the buffer has room for.
    const std::size_t room = m_buffer.size() - m_stored;
    // With 250 bytes in the layout, two blocks of 100 leave room for 50, so a third block of 100
    // keeps its first 50.
    const std::size_t copied = std::min(room, read.bytes.size());
    std::copy_n(read.bytes.begin(), copied, m_buffer.begin() + static_cast<std::ptrdiff_t>(m_stored));
    m_stored += copied;

    // Kept in a member so that a repeat is answered with the same byte. The cast keeps the low
    // eight bits: if the first three terms add up to 0x1F0, the total is 0x211 and 0x11 is sent.
    m_lastAck = static_cast<std::uint8_t>(m_context.status.m_lastReplyType + m_context.parser.LastFrameSum() +
                                          read.sum + kDownloadAckOffset);
    // The acknowledgement goes out before FinishExternal, whose decoding would otherwise hold it
    // back.
    m_context.send(std::span(&m_lastAck, 1));
    ++m_blocksReceived;
    // The end is judged by the count of blocks taken, not by their numbers or sizes.
    const bool last = m_blocksReceived >= m_layout.blocks;
    ShowProgress(m_blocksReceived, last);
    if (last) {
        FinishExternal();
    }
    if (m_context.notices.Host().IsLowMemory()) {
        ShowWarning(kDownloadLowMemoryText, kCaption);
    }
}

void CDownloadReceiver::ShowProgress(std::int32_t done, bool last) {
    const std::uint64_t now = m_context.clock.NowMs();
    // With the last update at 1000 ms, a count at 1060 is dropped and one at 1100 is shown.
    // Dropped counts do not move m_lastProgressMs, so frequent calls cannot put off the next
    // update.
    if (!last && now - m_lastProgressMs < kProgressEveryMs) {
        return;
    }
    m_lastProgressMs = now;
    m_context.notices.Host().UpdateProgressWindow(3, done);
}

void CDownloadReceiver::FinishExternal() {
    // Set before the decoding, so that Watchdog no longer treats the transfer as failed.
    // m_lastBlock is kept to recognise a late repeat.
    m_finished = true;
    ILinkHost& host = m_context.notices.Host();
    if (m_layout.format == StoredFormat::EventLog) {
        host.UpdateProgressWindow(1, 0);
        const std::vector<LoggedEvent> events = DecodeEventLog(m_buffer);
        const std::string report =
            FormatEventTable(m_context.eventLogHeading ? m_context.eventLogHeading() : std::string(), events);
        if (m_context.reportEventLog) {
            m_context.reportEventLog(report);
        } else {
            DebugOutput(report);
        }
    } else {
        DecodeExternal();
    }
    host.UpdateProgressWindow(1, 0);
    ReleaseBuffers();
    m_blocksReceived = 0;
    host.OnExperimentEnded();
}

// Sensor numbers must lie below the count of types: with 40 types, 39 passes and 40 fails. Without
// active channels the answer is true.
bool CDownloadReceiver::ChannelsDefined() const {
    const int types = m_context.sensorTypeCount();
    const int channels = m_context.status.ActiveChannels();
    for (int k = 0; k < channels; ++k) {
        if (m_context.status.ChannelSensor(k) >= types) {
            return false;
        }
    }
    return true;
}

void CDownloadReceiver::DecodeExternal() {
    ILinkHost& host = m_context.notices.Host();
    // Tested before MakeRunArrays, so a download that cannot be converted leaves the present run
    // in place.
    if (!ChannelsDefined()) {
        host.UpdateProgressWindow(1, 0);
        ShowWarning(kUndefinedSensorText, kCaption);
        return;
    }
    const std::size_t inputs = static_cast<std::size_t>(m_layout.inputs);
    const std::vector<double> values =
        UnpackDownload(m_layout.format, m_buffer, inputs * static_cast<std::size_t>(m_layout.samples));
    m_buffer = {};
    // The readings' width decides how the conversions scale them.
    m_context.status.m_twelveBit = IsTwelveBit(m_layout.format) ? 1 : 0;
    m_context.recorder.MakeRunArrays(static_cast<std::int16_t>(m_context.collectSelectedQuantities()),
                                     RunKind::Download);
    // With no inputs the loop below would advance by 0 and never end.
    if (inputs == 0) {
        return;
    }
    // Each pass records one sample across all inputs, and an incomplete last sample is dropped: 20
    // values at 3 inputs give 6 samples, with 2 values left out.
    for (std::size_t at = 0; at + inputs <= values.size(); at += inputs) {
        // Low memory does not discard the current sample: it is still recorded, then the loop ends
        // and the run keeps what it has.
        if (host.FreeMemoryBytes() < kDownloadLowMemoryBytes) {
            host.SetLowMemory();
        }
        m_context.recorder.AppendFrameValues(std::span(values).subspan(at, inputs), 1);
        if (host.IsLowMemory()) {
            break;
        }
    }
}

// --- Built-in chunks ------------------------------------------------------------------------------

void CDownloadReceiver::StartBuiltIn(std::span<const std::uint8_t> wordCount) {
    if (wordCount.size() < 2) {
        return;
    }
    // The count is in 16-bit words: bytes 0x01 0x02 give 258 words, so 516 bytes.
    const std::int32_t total = 2 * static_cast<std::int32_t>(BigEndian16(wordCount, 0));
    ReleaseBuffers();
    // An image shorter than its own sum holds nothing to check or decode.
    if (total < 2) {
        m_context.notices.ShowStatusText(kNothingStoredText);
        EndTransfer();
        return;
    }
    m_builtInTotal = total;
    m_builtInReceived = 0;
    m_sampleBlock.assign(static_cast<std::size_t>(total), 0);
    m_context.run.m_stopSent = 0;
    m_lastProgressMs = m_context.clock.NowMs();
    m_context.notices.Host().UpdateProgressWindow(5, m_builtInTotal);
    m_context.parser.SetState(ParserState::DownloadChunk, 1);
    m_chunkPauseDone = false;
    m_lastReceiveMs = m_context.clock.NowMs();
    m_context.run.m_downloading = 1;
    m_finished = false;
    // The request goes out last, when the buffer, the parser state and the receive time are ready
    // for its reply.
    m_context.send(BuiltInFrame(BuiltInCommand::NextChunk));
}

void CDownloadReceiver::ReceiveChunk() {
    CResponseParser& parser = m_context.parser;
    if (m_sampleBlock.empty()) {
        m_context.ring.Skip(static_cast<int>(m_context.ring.Count()));
        parser.SetState(ParserState::BuiltInHeader, 1);
        return;
    }
    // The logger is given a moment to send the whole chunk before it is taken.
    if (!m_chunkPauseDone) {
        // Each chunk takes two calls: the first only sets the pause, the second reads and clears
        // the flag so that the next chunk waits too.
        m_chunkPauseDone = true;
        parser.PauseFor(kChunkPauseMs);
        return;
    }
    m_chunkPauseDone = false;
    const std::uint32_t waiting = m_context.ring.Count();
    const auto room = static_cast<std::uint32_t>(m_builtInTotal - m_builtInReceived);
    // With 516 bytes announced and 500 received, 30 waiting bytes are split into 16 taken and 14
    // skipped.
    const std::uint32_t taken = std::min(waiting, room);
    if (taken > 0) {
        std::size_t position = static_cast<std::size_t>(m_builtInReceived);
        std::int32_t sum = 0;
        (void)m_context.ring.ReadBlock(static_cast<int>(taken), m_sampleBlock, position, sum, HeaderStop::Never);
        m_builtInReceived = static_cast<std::int32_t>(position);
    }
    // Bytes beyond the announced total have no place in the image.
    if (waiting > taken) {
        m_context.ring.Skip(static_cast<int>(waiting - taken));
    }
    m_lastReceiveMs = m_context.clock.NowMs();
    const bool complete = m_builtInReceived >= m_builtInTotal;
    ShowProgress(m_builtInReceived, complete);
    // The next chunk is requested only after this one is stored. A cancel leads straight to
    // FinishBuiltIn, whether or not the image is full.
    if (!complete && m_context.run.m_stopSent == 0) {
        m_context.send(BuiltInFrame(BuiltInCommand::NextChunk));
        return;
    }
    FinishBuiltIn();
}

void CDownloadReceiver::FinishBuiltIn() {
    ILinkHost& host = m_context.notices.Host();
    m_context.run.m_downloading = 0;
    const bool cancelled = m_context.run.m_stopSent != 0;
    if (!cancelled) {
        if (!BuiltInDownloadSumMatches(m_sampleBlock)) {
            ShowWarning(kDownloadFailedText, kCaption);
        } else {
            m_context.recorder.MakeRunArrays(static_cast<std::int16_t>(m_context.collectSelectedQuantities()),
                                             RunKind::Download);
            // The closing sum is not sample data: an image of 516 bytes passes on 514. The minimum
            // of 2 bytes in StartBuiltIn keeps this subtraction from going below zero.
            m_context.decodeSampleBlock(std::span<const std::uint8_t>(m_sampleBlock).first(m_sampleBlock.size() - 2));
        }
    }
    // A cancelled transfer is partly unreceived: none of it is decoded.
    ReleaseBuffers();
    host.UpdateProgressWindow(1, 0);
    host.OnExperimentEnded();
    m_context.status.m_builtInRunning = 0;
    m_context.parser.SetState(ParserState::BuiltInHeader, 1);
    m_finished = true;
}

// --- The watchdog and the end ---------------------------------------------------------------------

void CDownloadReceiver::Watchdog() {
    if (m_context.clock.NowMs() - m_lastReceiveMs <= kDownloadSilenceMs) {
        return;
    }
    if (!m_finished) {
        // The parser may still be waiting inside a block or chunk, so it is put back to the header
        // state of the dialect in use.
        m_context.parser.SetState(m_context.model.onHandheld ? ParserState::BuiltInHeader : ParserState::ExternalHeader,
                                  1);
        ReleaseBuffers();
        m_finished = true;
        m_blocksReceived = 0;
        if (m_context.run.m_stopSent == 0) {
            ShowWarning(kDownloadFailedText, kCaption);
        }
        ILinkHost& host = m_context.notices.Host();
        host.UpdateProgressWindow(1, 0);
        host.OnExperimentEnded();
        // Set only after the test above, so a timeout is still reported. From here on ReceiveBlock
        // skips late blocks, until PrepareDownload clears the flag.
        m_context.run.m_stopSent = 1;
    }
    // Reached for finished transfers too: FinishExternal does not clear m_downloading itself, so
    // it is cleared here once the line has been silent.
    m_context.run.m_downloading = 0;
    m_context.run.m_selectiveArmed = 0;
}

// Ends a transfer that has nothing to fetch. The callers show the reason beforehand, and
// m_finished keeps Watchdog from adding a failure warning.
void CDownloadReceiver::EndTransfer() {
    ReleaseBuffers();
    m_finished = true;
    m_blocksReceived = 0;
    m_context.run.m_downloading = 0;
    m_context.notices.Host().UpdateProgressWindow(1, 0);
    m_context.notices.Host().OnExperimentEnded();
}
