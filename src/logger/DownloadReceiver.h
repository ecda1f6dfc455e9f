#pragma once

#include "logger/DownloadFormat.h"
#include "platform/HandheldModelQuery.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

class CLinkNotices;
class CReceiveRing;
class CResponseParser;
class CRunRecorder;
class IClock;
struct RunState;
struct StatusInfo;

// The fixed offset the external logger adds into each block's acknowledgement.
inline constexpr std::uint8_t kDownloadAckOffset = 0x21;
// Silence of a transfer longer than this ends it.
inline constexpr std::uint64_t kDownloadSilenceMs = 2000;
// The progress window is shown a new count at most this often, and at the last one.
inline constexpr std::uint64_t kProgressEveryMs = 100;
// Decoding stops when the free memory falls below this.
inline constexpr std::uint64_t kDownloadLowMemoryBytes = 2000000;

inline constexpr const char* kDownloadFailedText = "Download failed";
inline constexpr const char* kUndefinedSensorText =
    "Download failed.\nDownload contains data from an undefined sensor.\nMake sure the sensor you are using is defined.";
inline constexpr const char* kDownloadLowMemoryText = "Memory is getting low!\n Please save and clear your data.";
// The status text of a transfer refused before anything was allocated: the logger's figures give
// no data to fetch.
inline constexpr const char* kNothingStoredText = "Download failed: the logger reports no stored data.";

// What the receiver works with, all the link's; each must outlive the receiver.
struct DownloadContext {
    StatusInfo& status;
    RunState& run; // m_downloading, m_stopSent (the progress window's cancel flag), m_selectiveArmed
    CReceiveRing& ring;
    CResponseParser& parser; // the block length, the status body's sum, the next state
    CLinkNotices& notices;   // the document: progress window, memory mark, run start and end
    CRunRecorder& recorder;  // the run the finished download lands in
    const IClock& clock;
    HandheldModelFlags model;
    std::function<bool(std::span<const std::uint8_t>)> send; // one write to the logger
    std::function<int()> collectSelectedQuantities;         // the plots of the run
    std::function<int()> sensorTypeCount;                   // sensor numbers at or above it are undefined
    // The built-in logger's stored samples, appended to the run as its data frames are.
    std::function<void(std::span<const std::uint8_t>)> decodeSampleBlock;
    // The event-log report of a finished event-log transfer; none writes it to the debug output.
    std::function<void(const std::string&)> reportEventLog;
    // The heading of the event-log report (sensor and trigger level).
    std::function<std::string()> eventLogHeading;
};

// The receiving end of a download in both dialects, owned by the logger link: the external
// logger's 100-byte blocks, each announced by a status and answered by a one-byte acknowledgement,
// and the built-in logger's chunks with the 16-bit sum at the end; the progress window, the receive
// watchdog, and the landing of the finished data as a run.
//
// The run's arrays are made only once the whole transfer is in and checked, so a download that is
// cancelled, fails its sum or stalls leaves the document's data as it was. The samples go through
// the run recorder's path of a recorded run, so a downloaded experiment gives the values a recorded
// run of the same readings gives.
//
// Every figure from the logger is bounded before use: the layout caps inputs and samples, block
// bytes never reach past the buffer, chunk bytes beyond the announced total are dropped.
//
// UI thread only: the parser's hooks and timer 1.
class CDownloadReceiver {
public:
    explicit CDownloadReceiver(const DownloadContext& context);
    CDownloadReceiver(const CDownloadReceiver&) = delete;
    CDownloadReceiver& operator=(const CDownloadReceiver&) = delete;

    // The first attempt of a download request: the watchdog and the transfer's flags start afresh.
    void PrepareDownload();
    // The start of a search: no transfer, no buffers.
    void ResetTransferFields();
    // The download echo: the block counters start again.
    void ResetDownloadCounters();
    // A status announcing a block (before its bytes are read): the counters' restart test.
    void OnBlockStatus();
    // The block the status announced, of the parser's expected bytes: stored and acknowledged, or
    // answered again when it repeats the last one; the last block lands the experiment.
    void ReceiveBlock();
    // The built-in word count that starts a chunked transfer.
    void StartBuiltIn(std::span<const std::uint8_t> wordCount);
    // The chunk state's work: takes what waits, asks for more or ends the transfer.
    void ReceiveChunk();
    // Timer 1, every 500 ms while a download runs: more than kDownloadSilenceMs of silence ends it.
    void Watchdog();

    [[nodiscard]] bool IsFinished() const { return m_finished; }
    [[nodiscard]] const DownloadLayout& Layout() const { return m_layout; }
    [[nodiscard]] std::int32_t BlocksReceived() const { return m_blocksReceived; }
    [[nodiscard]] std::int32_t LastBlockNumber() const { return m_lastBlock; }
    [[nodiscard]] std::uint8_t LastAck() const { return m_lastAck; }
    [[nodiscard]] std::int32_t BuiltInTotal() const { return m_builtInTotal; }
    [[nodiscard]] std::int32_t BuiltInReceived() const { return m_builtInReceived; }
    [[nodiscard]] bool HasBuffer() const { return !m_buffer.empty() || !m_sampleBlock.empty(); }

private:
    void StartBlocks();
    void TakeNewBlock(int blockNumber, int length);
    void FinishExternal();
    void DecodeExternal();
    void FinishBuiltIn();
    // The progress window at the count done; only every kProgressEveryMs unless last.
    void ShowProgress(std::int32_t done, bool last);
    void EndTransfer();
    void ReleaseBuffers();
    [[nodiscard]] bool ChannelsDefined() const;

    DownloadContext m_context;

    bool m_finished = true; // no transfer in progress
    std::uint64_t m_lastReceiveMs = 0;
    std::uint64_t m_lastProgressMs = 0;

    DownloadLayout m_layout;
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_stored = 0;
    std::int32_t m_blocksReceived = 0;
    std::int32_t m_lastBlock = -1;
    std::uint8_t m_lastAck = 0;

    std::int32_t m_builtInTotal = 0;
    std::int32_t m_builtInReceived = 0;
    std::vector<std::uint8_t> m_sampleBlock;
    bool m_chunkPauseDone = false;
};
