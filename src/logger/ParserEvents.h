#pragma once

#include <cstdint>
#include <span>

// What the response parser hands on and asks for, in the order of the replies' bytes. The logger link
// implements it; a test hands the parser a recording implementation instead. Spans hold exactly the
// bytes the parser framed and are valid during the call only. UI thread only.
class IParserEvents {
public:
    virtual ~IParserEvents() = default;

    // --- Receive hooks ---
    // Each has a default in the link that only keeps the parser in step, until the run, download and
    // identification handling fills it.

    // The status bodies: 39 bytes (short) or 45 bytes (long).
    virtual void DecodeShortStatus(std::span<const std::uint8_t> body) = 0;
    virtual void DecodeLongStatus(std::span<const std::uint8_t> body) = 0;
    // A status of sample data that starts a new run: the counters and the run's arrays.
    virtual void StartRunFromStatus() = 0;
    // A status announcing a download block: the block-counter reset test.
    virtual void OnDownloadBlockStatus() = 0;
    // The download block the status announced, of the parser's expected bytes. Must take the block's
    // bytes out of the ring and set the parser's next state; the default drops the block.
    virtual void ReceiveDownloadBlock() = 0;
    // One data frame of a slow run, and one of a fast run's stream (12-bit data only). The fast-run
    // handler sets the next frame length or leaves the stream.
    virtual void HandleSlowRunFrame(std::span<const std::uint8_t> frame) = 0;
    virtual void HandleFastRunFrame(std::span<const std::uint8_t> frame) = 0;
    // The 10 bytes of an external timing result, and the 16 of an external live-values reply.
    virtual void HandleTimingResult(std::span<const std::uint8_t> frame) = 0;
    virtual void UpdateLiveValues(std::span<const std::uint8_t> values) = 0;
    // The set-up echo: confirms the request when the status matches it.
    virtual void OnSetupEcho() = 0;
    // The download echo: the transfer's counters start again.
    virtual void ResetDownloadCounters() = 0;
    // The built-in identification block, at least 47 bytes.
    virtual void ParseBuiltInIdentify(std::span<const std::uint8_t> body) = 0;
    // A built-in data frame (live answer or run data), a built-in timing result, and the word count
    // that starts a built-in download (it may set the parser to its chunk state).
    virtual void HandleBuiltInDataFrame(std::span<const std::uint8_t> frame) = 0;
    virtual void HandleBuiltInTimingResult(std::span<const std::uint8_t> payload) = 0;
    virtual void StartBuiltInDownload(std::span<const std::uint8_t> wordCount) = 0;
    // The chunk state's work: must take the chunk's bytes out of the ring; the default drops them.
    virtual void ReceiveBuiltInChunk() = 0;
    // The built-in logger reported the end of its run.
    virtual void EndBuiltInRun() = 0;
    // Not called by the parser, but by the link's own sample decoding and table rebuild, through the
    // parser's events so that one handler sees every hook: one decoded sample (values by active
    // channel) for the run's data series, newFrame 0 only converting values still waiting, answering 1
    // while a channel holds values not yet converted; and the reload of the calibrations, sensor types
    // and user-defined slots after the conversion tables were refilled.
    virtual int AppendFrameValues(std::span<const double> values, int newFrame) = 0;
    virtual void RefreshSensorTables() = 0;

    // --- The link's operations the parser runs ---

    // Rebuilds the conversion tables for the logger's model after a status or the info block.
    virtual void BuildSensorTables() = 0;
    // The built-in logger's info block (13 bytes or more): its firmware, A/D correction, and the
    // answer to the search.
    virtual void ApplyBuiltInLoggerInfo(std::span<const std::uint8_t> body) = 0;
    // The external logger echoed the identify command: the search has its answer.
    virtual void OnExternalLoggerAnswered() = 0;
    [[nodiscard]] virtual bool IsConnected() const = 0;
    virtual void QueueRun() = 0;
    virtual void QueueDownload() = 0;
    virtual void QueueClearMemory() = 0;
    virtual void QueueSetAutoDetect(int flag) = 0;
    virtual void StartRequestQueue() = 0;
    // The experiment chooser after the experiment count came, the averaging dialog after the
    // averaging value came; each queues its result.
    virtual void SelectExperimentToDownload() = 0;
    virtual void EditAveraging() = 0;
    // The periodic status query while the built-in logger detects its sensors.
    virtual void StartStatusTimer() = 0;
};
