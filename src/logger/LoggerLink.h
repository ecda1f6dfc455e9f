#pragma once

#include "format/SamplingRates.h"
#include "logger/ChannelInfo.h"
#include "logger/LinkHost.h"
#include "logger/LoggerPower.h"
#include "logger/LoggerRequest.h"
#include "logger/RateRecord.h"
#include "logger/ReadingConverter.h"
#include "logger/RequestPlan.h"
#include "logger/RequestQueue.h"
#include "logger/SensorTables.h"
#include "logger/SerialPort.h"
#include "logger/StatusInfo.h"
#include "platform/Clock.h"
#include "platform/GpoDriver.h"
#include "platform/UsbBridgeService.h"
#include "platform/WallClock.h"
#include "sensors/SensorCalibrationFile.h"
#include "sensors/SensorTypeTable.h"
#include "sensors/SensorsDefinitionFile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The program's one connection to the data logger: the serial port, the search for the logger in
// either dialect (external logger at 19200 baud, the built-in logger of the handheld at 57600), the
// receive ring and the parser that frames every reply and hands its body on, and the logger's status
// as last reported.
//
// Everything runs on the UI thread, driven by the main view's timers: ResetTick and ConnectionTick
// every 100 ms, PollPort every 20 ms, OnStatusTimer every second while the status query runs. None
// of them blocks: the logger's power cycle is a timed state moved on by ResetTick and the clock.
// Exceptions from inside are caught at these entry points and written to the debug output.
//
// The parser's calls into decoders, the request queue and the run and download logic are the
// virtual receive hooks below; a hook's default does nothing beyond keeping the parser in step.
class CLoggerLink : private IRequestDispatch {
public:
    static constexpr std::uint32_t kRingSize = 132000;
    static constexpr int kMaxIdentifyAttempts = 15;

    // Connection states (m_connectionState).
    static constexpr std::int16_t kSearchFailed = 0;     // close and reset at the next tick
    static constexpr std::int16_t kExternalAnswered = 1; // the identify echo came
    static constexpr std::int16_t kProbingExternal = 3;
    static constexpr std::int16_t kProbingBuiltIn = 5;
    static constexpr std::int16_t kBuiltInAnswered = 6; // the info block came

    // Parser states (m_parserState): 1 to 14 the external dialect, 15 to 23 the built-in one.
    static constexpr std::int16_t kExternalStart = 1;
    static constexpr std::int16_t kBuiltInStart = 15;
    // A built-in frame whose few payload bytes are handled on the spot (acknowledgement, timing
    // result, download start) waits for them here.
    static constexpr std::int16_t kBuiltInPayload = 18;

    // Runs DetectHandheldModel, so that the model flags hold from here on. The port is closed. Reads
    // the calibration file and the user-defined sensors file, writing either with its defaults
    // when it is missing.
    CLoggerLink(const IClock& clock, IGpoDriver& gpo, std::unique_ptr<CSerialPort> port);
    virtual ~CLoggerLink();
    CLoggerLink(const CLoggerLink&) = delete;
    CLoggerLink& operator=(const CLoggerLink&) = delete;

    // --- Search for the logger ---

    // Starts a search: empties the ring, sets the parser's start state for the dialect in use and
    // reopens the port; while a power cycle of the logger runs or is due, its end reopens the port
    // instead. The host receives the link's notices from now on and must outlive the link.
    void StartDetection(ILinkHost& document);
    // Closes the port, sets the probing state of the dialect and calls OpenPort.
    void ReopenPort();
    // Opens the port for a new search (57600 baud on the handheld with the built-in logger). A
    // failure to open shows as connection state 0; the result is always true.
    bool OpenPort();
    // The connection state machine; timer 2 calls it every 100 ms while IsDetecting().
    void ConnectionTick();
    // Timer 2 calls it every 100 ms before ConnectionTick: starts a requested power cycle of the
    // logger, moves it on, and reopens the port when it is over.
    void ResetTick();
    [[nodiscard]] bool IsDetecting() const { return m_detecting != 0; }
    // True while a power cycle runs; no other link work may reach the logger then.
    [[nodiscard]] bool IsPowerCycling() const { return m_power.IsCycling(); }

    // The periodic status query while the built-in logger detects its sensors.
    void StartStatusTimer();
    void StopStatusTimer();
    void OnStatusTimer();

    // --- Receive side ---

    // Timer 5, every 20 ms: moves the waiting bytes into the ring and runs the parser.
    void PollPort();
    // Runs the parser when its re-entry guard is clear and the ring holds what its state waits for.
    void DispatchReceived();
    // The parser: handles every complete reply in the ring, then returns.
    void ParseResponses();
    // Takes n bytes out of the ring and their additive sum. Returns std::nullopt, and takes nothing,
    // when fewer than n wait. In the external dialect a multi-byte read stops at a genuine reply
    // header (EB 90 followed by a plausible status): the parser is set back to its start, the header
    // stays unread and the bytes taken so far are lost. The bytes stay valid until the next read:
    // frames arrive once per sample, so they share one buffer instead of one allocation each.
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> ReadFrameBytes(int n, std::int32_t& sum);
    // Like ReadFrameBytes into buffer[position...]: true when n bytes were copied and position
    // advanced by n. On a header inside, false with the bytes before it copied and counted in
    // position. False without copying when fewer than n wait or the buffer has no room for them.
    bool ReadBlockBytes(int n, std::span<std::uint8_t> buffer, std::size_t& position, std::int32_t& sum);
    // Drops n bytes when at least n (n >= 1) wait; otherwise nothing.
    void SkipReceivedBytes(int n);
    [[nodiscard]] std::uint32_t GetReceivedCount() const;
    // Each byte as two upper-case hexadecimal digits and a blank.
    [[nodiscard]] static std::string HexDump(std::span<const std::uint8_t> bytes);

    // Writes one whole frame to the port; false (and a debug text) when the port is closed or the
    // frame did not go out whole.
    bool WriteFrame(std::span<const std::uint8_t> frame);

    // The built-in logger's info block: firmware version, A/D gain and offset from the two reference
    // readings (a warning when they are out of tolerance), and the answered state of the search.
    void ApplyBuiltInLoggerInfo(std::span<const std::uint8_t> body);

    // --- Power and the USB-to-serial bridge ---

    // The logger's power and output lines.
    [[nodiscard]] CLoggerPower& Power() { return m_power; }
    // The bridge service (not owned; the application's own by default). The document's reset
    // records that the service held the line at start; the destructor then gives the line back.
    void SetBridgeService(IUsbBridgeService& bridge) { m_bridge = &bridge; }
    void SetBridgeWasActive() { m_bridgeWasActive = 1; }
    [[nodiscard]] bool BridgeWasActive() const { return m_bridgeWasActive != 0; }
    // The document that receives the link's notices (it must outlive the link); StartDetection
    // sets it too.
    void SetDocument(ILinkHost& document) { m_pDocument = &document; }

    // --- Conversion of raw readings ---

    // The live value of a sensor's first quantity (meters, trigger levels, event log); temperatures
    // in Celsius. 0.0 for a sensor number outside 1 to 60.
    [[nodiscard]] double ConvertSensorValue(std::int16_t sensor, double raw);
    // The live value of active channel k: the reading converted with the sensor of the channel's own
    // input. 0.0 for a channel outside the map.
    [[nodiscard]] double ConvertLiveChannelValue(int channel, double raw);
    // The recorded value of quantity q of the sensor on active channel c, with the run's zero offset
    // unless ignoreZeroOffset is set (see CReadingConverter::ConvertChannelValue).
    [[nodiscard]] double ConvertChannelValue(std::int16_t channel, double raw, std::int32_t sampleIndex,
                                             std::int16_t& shift, std::int16_t quantity, int updateHistory,
                                             std::uint8_t ignoreZeroOffset);
    [[nodiscard]] const CSensorTables& GetSensorTables() const { return m_tables; }

    // --- What the document keeps in the link ---
    [[nodiscard]] CSensorCalibrationFile& GetCalibration() { return m_calibration; }
    [[nodiscard]] const CSensorTypeTable& GetSensorTypes() const { return m_sensorTypes; }
    // The rate code of the data the document holds; 255 while it holds none.
    [[nodiscard]] std::int16_t GetStoredRateCode() const { return m_storedRateCode; }
    void SetStoredRateCode(std::int16_t rateCode) { m_storedRateCode = rateCode; }
    // The built-in logger's experiment counter, 0-based.
    void SetBuiltInExperimentIndex(std::int32_t index) { m_builtInExperimentIndex = index; }

    // --- The plots of a run ---

    static constexpr int kMaxPlots = 50;
    // Lists the selected (channel, quantity) pairs: for each active channel, each quantity of its
    // input's sensor type whose selected flag is set, at most kMaxPlots in all. Returns the count.
    int CollectSelectedQuantities();
    // Describes plot `plot` of the list, rebuilt first. Mode 3 marks a photogate timing run, whose
    // plot is named by the settings' timing method ("Time", "Speed", "Acceleration"; another method
    // keeps the name and unit that info holds). False, and info unchanged, for a plot beyond the list.
    bool GetChannelInfo(int plot, std::uint8_t mode, ChannelInfo& info);

    // --- Accessors ---
    [[nodiscard]] std::uint8_t GetLoggerModel() const { return m_status.m_loggerModel; }
    [[nodiscard]] int GetChannelCount() const { return m_status.m_channelCount; }
    // The rate code in effect for the current data: 6 during a flagged fast run.
    [[nodiscard]] std::int16_t GetRateCode() const;
    // The logger's current experiment, 0-based.
    [[nodiscard]] std::int16_t GetExperimentIndex() const;
    [[nodiscard]] std::int16_t GetRunPlotCount() const { return m_runPlotCount; }
    [[nodiscard]] bool IsConnected() const { return m_connected != 0; }
    [[nodiscard]] std::int16_t GetConnectionState() const { return m_connectionState; }
    [[nodiscard]] const std::string& GetStatusText() const { return m_statusText; }
    [[nodiscard]] const StatusInfo& GetStatus() const { return m_status; }
    [[nodiscard]] std::int16_t GetParserState() const { return m_parserState; }
    [[nodiscard]] std::int16_t GetExpectedBytes() const { return m_expectedBytes; }
    [[nodiscard]] bool IsReplyReceived() const { return m_queue.ReplyReceived(); }

    // --- Request queue ---
    // Everything the program asks of the logger, but the search's identify frames and the status
    // query, goes through one queue. Each Queue... appends one request; the caller then starts the
    // queue. Timer 3 calls ProcessRequestQueue every 300 ms: the head is sent up to 7 times until the
    // logger answers and dropped on the 8th tick, with the request's status text in the status bar.
    void QueueRun();
    void QueueRequest2();
    void QueueSetup(const ExperimentSetup& setup);
    void QueueDownload();
    void QueueStop();
    void QueueClearMemory();
    void QueueGetExperimentCount();
    void QueueSelectiveDownload(std::uint8_t experimentNumber);
    void QueueSetAutoDetect(int flag);
    void QueueGetTimingParameters();
    void QueueSetTimingParameters(const std::array<std::uint8_t, 4>& parameters);
    void QueueTimingRun();
    // Only while a channel is active.
    void QueueGetLiveValues();
    void QueueGetAveraging();
    // Sends the averaging value the link holds when the request goes out.
    void QueueSetAveraging();
    void QueueManualSample();
    void QueueSetBuiltInAutoDetect(int flag);
    // Only while connected: one request per user-defined sensor, each sending its definition.
    void QueueUserSensorUpdates();
    void StartRequestQueue();
    void ProcessRequestQueue();
    // The experiment chooser after the logger reported its experiment count, and the averaging
    // dialog after it reported its averaging value; each queues its result.
    void SelectExperimentToDownload();
    void EditAveraging();
    // The status request of the dialect in use (EB 92 F0, or BC 9E 03 04 once the built-in logger
    // has identified itself); nothing while not connected.
    void SendStatusRequest();
    [[nodiscard]] const CRequestQueue& GetRequestQueue() const { return m_queue; }
    [[nodiscard]] bool IsRunPending() const { return m_runPending != 0; }
    // The clock whose local time the external set-up frame carries; the system's by default.
    void SetWallClock(const IWallClock& clock) { m_wallClock = &clock; }
    [[nodiscard]] CSensorTypeTable& GetSensorTypes() { return m_sensorTypes; }
    [[nodiscard]] CSensorsDefinitionFile& GetUserSensors() { return m_userSensors; }
    [[nodiscard]] const RateRecord& GetCurrentRate() const { return m_currentRate; }
    // Makes current the built-in logger's rate record with the timer values it reported (mode,
    // count, reload); the record of rate code 8 when no record has them.
    void SelectRateRecord(std::uint8_t mode, std::uint16_t count, std::uint16_t reload);
    [[nodiscard]] const std::string& GetLoggerText() const { return m_loggerText; }
    [[nodiscard]] std::int16_t GetExperimentCount() const { return m_experimentCount; }

protected:
    // --- Receive hooks ---
    // The parser calls these with the bytes it framed; spans hold exactly the frame's bytes.

    // Status bodies: 39 bytes (short) or 45 bytes (long).
    virtual void DecodeShortStatus(std::span<const std::uint8_t> body);
    virtual void DecodeLongStatus(std::span<const std::uint8_t> body);
    // Rebuilds the conversion tables for the logger's model after a status or info block, and then,
    // when they were refilled, the sensor tables (RefreshSensorTables).
    void BuildSensorTables();
    // Reloads the calibrations and rebuilds the sensor types and the user-defined slots.
    virtual void RefreshSensorTables();
    // Maps the active channels to the inputs of the n sensor numbers that carry a sensor, up to the
    // inputs in use, and takes each mapped input's zero count from its big-endian word.
    void BuildChannelMap(std::span<const std::uint8_t> words, std::span<const std::uint8_t> sensors, int n);
    // Decodes one sample of the built-in logger's packed stream into m_decodedSamples, one raw value
    // per active channel by its sensor's sample format, and hands it on when store is set. Once the
    // run's samples are complete (a counted run) nothing is decoded and, unless noStop is set, the
    // logger is told to stop. Returns the bytes consumed: 0 when nothing was decoded, also when the
    // buffer holds less than a whole sample.
    std::int32_t DecodeSampleWords(std::span<const std::uint8_t> buffer, bool noStop, bool store);
    // What the conversions read of the link's state and the user's preferences.
    [[nodiscard]] ConversionEnvironment ConversionState() const;
    // The gain, offset and parameter of a sensor number's calibration.
    [[nodiscard]] CalibrationValues CalibrationOf(int sensor) const;
    // A status of reply kind 0 starts a new run: the counters and the run's arrays.
    virtual void StartRunFromStatus();
    // A status of reply kind 1 announces a download block: the block-counter reset test.
    virtual void OnDownloadBlockStatus();
    // The download block of m_expectedBytes bytes after a kind-1 status. Must take the block's bytes
    // out of the ring and set the next parser state; the default drops the block.
    virtual void ReceiveDownloadBlock();
    // One data frame of a slow run, and one of a fast run's stream (12-bit data only). The fast-run
    // handler sets the next frame length or leaves the stream.
    virtual void HandleSlowRunFrame(std::span<const std::uint8_t> frame);
    virtual void HandleFastRunFrame(std::span<const std::uint8_t> frame);
    // The 10 bytes of an external timing result.
    virtual void HandleTimingResult(std::span<const std::uint8_t> frame);
    // The 16 bytes of an external live-values reply.
    virtual void UpdateLiveValues(std::span<const std::uint8_t> values);
    // The built-in identification block, at least 47 bytes.
    virtual void ParseBuiltInIdentify(std::span<const std::uint8_t> body);
    // A built-in data frame (live answer or run data), a built-in timing result, the word count that
    // starts a built-in download (it may set the parser to its chunk state), and the chunk state's
    // work, which must take the chunk's bytes; the default drops them.
    virtual void HandleBuiltInDataFrame(std::span<const std::uint8_t> frame);
    // Hands one decoded sample (values by active channel) to the run's data series; newFrame 0 only
    // converts values still waiting. Returns 1 while a channel holds values not yet converted.
    virtual int AppendFrameValues(std::span<const double> values, int newFrame);
    virtual void HandleBuiltInTimingResult(std::span<const std::uint8_t> payload);
    virtual void StartBuiltInDownload(std::span<const std::uint8_t> wordCount);
    virtual void ReceiveBuiltInChunk();
    // The built-in logger reported the end of its run.
    virtual void EndBuiltInRun();
    // The set-up echo: confirms the request when the status matches it.
    virtual void OnSetupEcho();
    // The download echo: the transfer's counters start again.
    virtual void ResetDownloadCounters();
    // The download's working fields at the start of a search.
    virtual void ResetTransferFields();

    // The request queue as the parser and the search use it.
    [[nodiscard]] RequestCode CurrentRequestCode() const;
    // The on/off argument of the current request (auto-detect).
    [[nodiscard]] int CurrentRequestFlag() const;
    // The first attempt of a download: the receive watchdog and the transfer's flags start afresh.
    virtual void PrepareDownload();

    void MarkReply() { m_queue.MarkReplyReceived(); }

    // --- Senders ---
    // Each writes its whole frame in one write, and nothing while the link is not connected; false
    // when nothing went out.
    bool SendBytes(std::span<const std::uint8_t> frame);
    // The external set-up frame with the local time; false also when a value is out of range.
    bool SendSetup(const LoggerRequest& request);
    // The built-in set-up frame; its rate record becomes current and the settings keep the set-up.
    bool SendBuiltInSetup(const LoggerRequest& request);
    // The external stop burst: the stop frame written kExternalStopRepeats times, each write a frame
    // of its own; the parser then waits for a fresh reply.
    bool SendStop(std::span<const std::uint8_t> stopFrame);
    // The definition of user-defined sensor index with its logger coefficients.
    bool SendUserSensor(std::uint8_t index);
    // The host given to StartDetection, or one that does nothing before it.
    [[nodiscard]] ILinkHost& Host() const;

    // --- State ---
    const IClock& m_clock;
    std::unique_ptr<CSerialPort> m_port;
    CLoggerPower m_power;
    ILinkHost* m_pDocument = nullptr;
    IUsbBridgeService* m_bridge = &SystemUsbBridgeService();
    std::int16_t m_storedRateCode = 255;

    StatusInfo m_status;
    std::string m_statusText;

    // Search.
    std::int32_t m_connected = 0; // never cleared once the logger answered
    std::int16_t m_connectionState = kSearchFailed;
    std::int32_t m_connectAttempts = 0;
    std::int32_t m_detecting = 0;
    std::int32_t m_resetRequested = 0;
    std::int32_t m_statusTimerActive = 0;
    std::int32_t m_liveSetupStage = 0;

    // Request queue and transfers.
    CRequestQueue m_queue;
    const IWallClock* m_wallClock = &SystemWallClock();
    std::int32_t m_busy = 0;
    std::int32_t m_runPending = 0;
    std::int32_t m_stopSent = 0;
    std::int32_t m_downloading = 0;
    std::int32_t m_selectiveArmed = 0;
    std::int16_t m_experimentCount = 0; // the logger's experiment count; -1 after StartDetection

    // Sensor types and the built-in logger's rate record in effect.
    CSensorTypeTable m_sensorTypes;
    // Read from the application folder at construction, and written with their defaults there
    // when missing.
    CSensorCalibrationFile m_calibration;
    CSensorsDefinitionFile m_userSensors;
    RateRecord m_currentRate;

    // Runs and live values.
    std::int32_t m_fastRun = 0;
    std::int32_t m_frameCounter = 0; // -1 before a timing run's first result
    std::int32_t m_runArraysFresh = 1;
    std::int16_t m_runPlotCount = 0;
    std::int32_t m_builtInExperimentIndex = 0;
    std::uint8_t m_averaging = 0;
    std::uint8_t m_liveAnswer = 0;
    std::int32_t m_autoDetectWanted = 0;
    std::uint8_t m_autoDetectAnswer = 0;
    std::int32_t m_autoDetectOffPending = 1;
    std::int32_t m_bareSetupPending = 1;
    std::int32_t m_bridgeWasActive = 0;
    std::string m_loggerText; // the 700-byte text block, control characters blanked
    std::array<double, StatusInfo::kInputs> m_zeroOffsets{}; // per channel for the current run, final units
    std::array<double, StatusInfo::kInputs>
        m_decodedSamples{};           // the built-in logger's last sample, by channel
    std::int32_t m_sampleCounter = 0; // samples appended in the current run
    std::int16_t m_plotCount = 0;     // the selected (channel, quantity) pairs
    std::array<std::int16_t, kMaxPlots> m_plotChannel{};
    std::array<std::int16_t, kMaxPlots> m_plotQuantity{};
    RateDescriptor m_runRate{}; // the sample interval of the current run

    // Conversion.
    CSensorTables m_tables;
    CReadingConverter m_converter{m_tables};

    // Receive ring and parser.
    std::vector<std::uint8_t> m_ring;
    std::vector<std::uint8_t> m_frameBytes; // the last frame ReadFrameBytes took
    std::uint32_t m_ringRead = 0;
    std::uint32_t m_ringWrite = 0;
    std::int16_t m_expectedBytes = 1;
    std::int16_t m_parserState = kExternalStart;
    std::int16_t m_frameLength = 0;
    bool m_parsing = false;
    std::int32_t m_lastFrameSum = 0;
    // The parser waits until then after the built-in logger ended its run.
    std::uint64_t m_parserPausedUntilMs = 0;

private:
    // The request queue's calls on a tick.
    void DispatchRequest(const LoggerRequest& request, std::uint8_t attempt) override;
    void ShowStatusText() override;
    void OnRequestTimedOut(const LoggerRequest& current) override;
    void RunSender(const RequestAttemptPlan& plan, const LoggerRequest& request);

    enum class Step { Continue, Return };
    Step RunParserState();
    Step ExternalHeaderByte(std::uint8_t wanted, std::int16_t next);
    Step ReadStatusByte();
    Step ReadStatusBody();
    void ActOnReplyKind(std::uint8_t kind, int dataLength);
    void ActOnEcho();
    Step ExternalTail();
    Step BuiltInHeaderByte(std::uint8_t wanted, std::int16_t next);
    Step ReadBuiltInTypeByte();
    Step ReadBuiltInBody();
    Step ReadBuiltInPayload();
    void SetParser(std::int16_t state, std::int16_t expected);
    void ResetParserToStart();
    [[nodiscard]] bool IsBuiltInState() const { return m_parserState >= kBuiltInStart; }
    [[nodiscard]] std::optional<std::uint8_t> ReadByte();
    [[nodiscard]] std::uint8_t PeekByte(std::uint32_t offset) const;
    [[nodiscard]] bool IsGenuineHeaderAhead(int n) const;
    void SendIdentifyFrame();
    void RecordLoggerFound();
};
