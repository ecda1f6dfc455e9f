#pragma once

#include "logger/ParserEvents.h"
#include "logger/ReceiveRing.h"
#include "platform/Clock.h"
#include "platform/HandheldModelQuery.h"
#include "platform/WallClock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

class CLinkNotices;
class CRequestQueue;
struct RunState;
struct StatusInfo;

// What the parser waits for next. The external dialect's replies are EB 90, a status byte, a status
// body of 39 or 45 bytes and what the status announces; the built-in dialect's frames are 3D B7, a
// length byte, a type byte and the payload.
enum class ParserState : std::uint8_t {
    ExternalHeader,           // EB, the start of an external reply
    ExternalHeaderSecondByte, // 90
    StatusByte,               // body kind (high nibble) and reply kind (low nibble)
    StatusBody,               // the short or long status body
    DownloadBlock,            // the download block a status announced
    SlowRunFrame,             // one sample frame of a slow run
    FastRunFrame,             // the frames of a fast run's stream, one at a time
    TextBlock,                // the logger's 700-byte text
    ExperimentCount,          // the logger's experiment count
    AutoDetectByte,           // the logger's auto-detect setting
    TimingParameters,         // the timing module's four parameters
    TimingResult,             // one 10-byte timing result
    LiveValues,               // 16 bytes of live values
    AveragingByte,            // the logger's averaging
    BuiltInHeader,            // 3D, the start of a built-in frame
    BuiltInHeaderSecondByte,  // B7
    BuiltInLengthAndType,     // the length byte and the type byte, read together
    BuiltInPayload,          // a payload handled on the spot (acknowledgement, timing result, download start)
    Identification,          // the identification block
    InfoBlock,               // the info block
    BuiltInDataFrame,        // a data frame (live answer or run data)
    DownloadChunk,           // the chunks of a built-in download
    DetectingIdentification, // the identification block while the logger detects its sensors
};

[[nodiscard]] constexpr bool IsBuiltInState(ParserState state) {
    return state >= ParserState::BuiltInHeader;
}

// The link's records and services that the parser reads and writes besides the ring. Each must
// outlive the parser.
struct ParserContext {
    StatusInfo& status;          // the status fields a reply carries
    RunState& run;               // the fast-run flag, the fresh-arrays test, the selective-download mark
    CRequestQueue& queue;        // the current request and its reply mark
    CLinkNotices& notices;       // the document's notices and the link's status text
    const IClock& clock;         // the pause after a built-in run
    const IWallClock& wallClock; // the logger clock a built-in run starts with
    HandheldModelFlags model;
};

// The response parser: frames every reply of either dialect that the receive ring holds, keeps the
// request queue's reply mark, tells the document what the logger answered and hands each body to its
// receive hook (IParserEvents). It stays in the dialect it was started in, but that a reply header
// found inside a multi-byte read always sends it to the external start.
//
// UI thread only. A message box opened by a hook runs a nested event loop in which the receive poll
// keeps firing; the parser's re-entry guard makes those ticks only fill the ring.
class CResponseParser {
public:
    CResponseParser(CReceiveRing& ring, const ParserContext& context, IParserEvents& events);
    CResponseParser(const CResponseParser&) = delete;
    CResponseParser& operator=(const CResponseParser&) = delete;

    // The start of a search: the start state of the dialect, and no frame, sum or pause left over.
    void Restart(bool builtIn);
    // Runs Parse when the re-entry guard is clear, no pause holds and the ring holds what the state
    // waits for.
    void Dispatch();
    // Handles every complete reply in the ring, then returns. An exception ends it (debug output).
    void Parse();
    // The pause after the built-in logger ended its run is over, with replies waiting for it.
    [[nodiscard]] bool IsPauseOver() const;
    // The parser takes nothing for ms milliseconds and then goes on in its state.
    void PauseFor(std::uint64_t ms);

    // The ring's reads with the header rule of the dialect in use: a header inside sends the parser
    // to the external start (see CLoggerLink::ReadFrameBytes and ReadBlockBytes).
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> ReadFrame(int n, std::int32_t& sum);
    bool ReadBlock(int n, std::span<std::uint8_t> buffer, std::size_t& position, std::int32_t& sum);

    void SetState(ParserState state, int expectedBytes);
    // The start state of the dialect the parser is in.
    void ReturnToStart();
    [[nodiscard]] ParserState State() const { return m_state; }
    [[nodiscard]] std::int16_t ExpectedBytes() const { return m_expectedBytes; }
    // The length byte of the last built-in frame.
    [[nodiscard]] std::int16_t FrameLength() const { return m_frameLength; }
    // The additive sum of the bytes of the last body or frame the parser read.
    [[nodiscard]] std::int32_t LastFrameSum() const { return m_lastFrameSum; }

    // What the parser keeps of the replies: the logger's 700-byte text with control characters
    // blanked, the external logger's auto-detect byte, and whether the next built-in data frame
    // answers a live-values request.
    [[nodiscard]] const std::string& LoggerText() const { return m_loggerText; }
    [[nodiscard]] std::uint8_t AutoDetectAnswer() const { return m_autoDetectAnswer; }
    [[nodiscard]] bool IsLiveAnswerExpected() const { return m_liveAnswer != 0; }
    // The external logger's auto-detection as the user last chose it: what the parser asks for again
    // when the logger answers an auto-detect request with its own state.
    void SetAutoDetectWanted(int flag) { m_autoDetectWanted = flag != 0 ? 1 : 0; }
    [[nodiscard]] int AutoDetectWanted() const { return m_autoDetectWanted; }
    // The live-values answer has come: the next built-in data frame is run data.
    void ClearLiveAnswer() { m_liveAnswer = 0; }

    // The link routes the events to itself; a test may put a recording handler in between.
    void RouteEventsTo(IParserEvents& events) { m_events = &events; }
    [[nodiscard]] IParserEvents& Events() const { return *m_events; }

private:
    enum class Step { Continue, Return };
    Step RunCurrentState();
    Step ExternalHeaderByte(std::uint8_t wanted, ParserState next);
    Step ReadStatusByte();
    Step ReadStatusBody();
    void ActOnReplyKind(std::uint8_t kind, int dataLength);
    void ActOnSampleData(int dataLength);
    void ActOnEcho();
    void ReportRunEnded();
    Step ExternalTail();
    Step BuiltInHeaderByte(std::uint8_t wanted, ParserState next);
    Step ReadBuiltInTypeByte();
    Step ReadBuiltInBody();
    Step ReadBuiltInPayload();
    void MarkReply();
    [[nodiscard]] bool IsReplyMarked() const;
    // Tells the user that the run's frames cannot be read and nothing of it is recorded.
    void TellRunUnreadable();
    [[nodiscard]] HeaderStop HeaderRule(HeaderStop external) const;

    CReceiveRing& m_ring;
    StatusInfo& m_status;
    RunState& m_run;
    CRequestQueue& m_queue;
    CLinkNotices& m_notices;
    const IClock& m_clock;
    const IWallClock& m_wallClock;
    HandheldModelFlags m_model;
    IParserEvents* m_events;

    ParserState m_state = ParserState::ExternalHeader;
    std::int16_t m_expectedBytes = 1;
    std::int16_t m_frameLength = 0;
    std::int32_t m_lastFrameSum = 0;
    bool m_parsing = false;
    // The parser waits until then after the built-in logger ended its run.
    std::uint64_t m_pausedUntilMs = 0;

    std::string m_loggerText;
    std::uint8_t m_autoDetectAnswer = 0;
    std::uint8_t m_liveAnswer = 0;
    // Handheld model 3 on the desktop: an auto-detect-off request and a set-up without sensors are each
    // still to be sent once, the first after the first status, the second after the first
    // auto-detect echo.
    std::int32_t m_autoDetectWanted = 0;
    std::int32_t m_autoDetectOffPending = 1;
    std::int32_t m_bareSetupPending = 1;
};
