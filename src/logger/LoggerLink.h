#pragma once

#include "logger/BuiltInIdentification.h"
#include "logger/ChannelInfo.h"
#include "logger/DownloadReceiver.h"
#include "logger/LinkConversions.h"
#include "logger/LinkNotices.h"
#include "logger/LinkServices.h"
#include "logger/LoggerRequests.h"
#include "logger/LoggerSearch.h"
#include "logger/ParserEvents.h"
#include "logger/ReceiveRing.h"
#include "logger/ResponseParser.h"
#include "logger/RunRecorder.h"
#include "logger/RunState.h"
#include "logger/SensorTableRefresh.h"
#include "logger/StatusDecoder.h"
#include "platform/HandheldModelQuery.h"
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

// The program's one connection to the data logger, in either dialect: the external logger at 19200
// baud, or the handheld's built-in logger at 57600. It owns the serial port and wires these
// collaborators, each in its own files:
//
//   CReceiveRing      the 132,000 bytes between the port and the parser, with the frame and block reads
//   CResponseParser   the state machine that frames each reply and hands it to the hooks below
//   CLoggerSearch     the search for the logger, the power cycle of one that doesn't answer
//   CLoggerRequests   the request queue, the senders of each request, the status query
//   CStatusDecoder    the logger's status as last reported, the channel map, the conversion tables
//   CLinkConversions  raw readings to values with the link's status, run and calibrations
//   CLinkNotices      the document that hears the link, and the link's status-bar text
//   CRunRecorder      a run's arrays and its frames, the timing results, the live values
//   CDownloadReceiver the download of a stored experiment in either dialect, landed as a run
//   RunState          the record of the current run and transfer that these share
//
// Everything runs on the UI thread, driven by the main view's timers: ResetTick and ConnectionTick
// every 100 ms, ProcessRequestQueue every 300 ms, PollPort every 20 ms, OnStatusTimer every second
// while the status query runs. None of them blocks. Exceptions from inside are caught at these entry
// points and written to the debug output.
//
// The parser reaches the link through IParserEvents: the receive hooks, whose defaults do nothing
// beyond keeping the parser in step until the run, download and identification handling fills them,
// and the few link operations it runs.
class CLoggerLink final : public IParserEvents {
public:
    static constexpr int kMaxPlots = RunState::kMaxPlots;

    // Reads nothing and opens nothing: the port stays closed until a search starts, and the
    // calibration and user-sensor files are read by LoadSensorFiles.
    explicit CLoggerLink(LinkServices services);
    ~CLoggerLink() override;
    CLoggerLink(const CLoggerLink&) = delete;
    CLoggerLink& operator=(const CLoggerLink&) = delete;

    // Reads the calibration file and the user-defined sensors file from the application folder,
    // writing either with its defaults when it is missing, and fills the sensor types' user slots
    // (RefreshSensorTables, then LoadSensorDefinitions); a failure goes to the debug output.
    void LoadSensorFiles();

    // --- Sensor types in use (CSensorTableRefresh) ---
    // Rebuilds the sensor types with the user-defined sensors in their slots for the logger model,
    // sorts them for the sensor lists and tells the document. Once LoadSensorFiles has run, the
    // calibration file is read again first. Called for a new logger model, after the user sensors
    // were edited, and when the conversion tables were refilled.
    void RefreshSensorTables() override;
    // The same rebuild by the logger's version, without the sorting and the notice.
    void LoadSensorDefinitions();
    void SortSensorNames() { m_sensorTableRefresh.SortSensorNames(); }
    // The sensor types in use (the first user slot plus the user sensors), the first user slot, and
    // the order in which sensor lists offer the types in use.
    [[nodiscard]] int GetSensorTypeCount() const { return m_sensorTableRefresh.SensorTypeCount(); }
    [[nodiscard]] int GetFirstUserSensor() const { return m_sensorTableRefresh.FirstUserSensor(); }
    [[nodiscard]] std::span<const std::uint8_t> GetSortedSensors() const {
        return m_sensorTableRefresh.SortedSensors();
    }

    // --- Search for the logger (CLoggerSearch) ---

    // Starts a search: empties the ring, sets the parser's start state for the dialect in use and
    // reopens the port; while a power cycle of the logger runs or is due, its end reopens the port
    // instead. The host receives the link's notices from now on and must outlive the link.
    void StartDetection(ILinkHost& document);
    // Closes the port, sets the probing state of the dialect and calls OpenPort.
    void ReopenPort();
    // Opens the port for a new search; a failure to open shows as ConnectionState::SearchFailed. The
    // result is always true.
    bool OpenPort();
    // Timer 2, while IsDetecting(): the connection state machine.
    void ConnectionTick();
    // Timer 2, before ConnectionTick: starts a requested power cycle, moves it on, and reopens the
    // port when it is over.
    void ResetTick();
    [[nodiscard]] bool IsDetecting() const { return m_search.IsDetecting(); }
    [[nodiscard]] bool IsPowerCycling() const { return m_search.IsPowerCycling(); }
    [[nodiscard]] bool IsConnected() const override { return m_search.IsConnected(); }
    [[nodiscard]] ConnectionState GetConnectionState() const { return m_search.State(); }
    // The logger's power and output lines.
    [[nodiscard]] CLoggerPower& Power() { return m_search.Power(); }
    // The user's reset: timer 2 power-cycles the logger and opens the port again.
    void RequestReset() { m_search.RequestReset(); }
    // The periodic status query while the built-in logger detects its sensors.
    void StartStatusTimer() override { m_requests.StartStatusTimer(); }
    void StopStatusTimer() { m_requests.StopStatusTimer(); }
    void OnStatusTimer();

    // --- Receive side (CReceiveRing, CResponseParser) ---

    // Timer 5, every 20 ms: moves the waiting bytes into the ring and runs the parser.
    void PollPort();
    // Runs the parser when its re-entry guard is clear and the ring holds what its state waits for.
    void DispatchReceived() { m_parser.Dispatch(); }
    // The parser: handles every complete reply in the ring, then returns.
    void ParseResponses() { m_parser.Parse(); }
    // Takes n bytes out of the ring and their additive sum. std::nullopt, taking nothing, when fewer
    // than n wait. In the external dialect a multi-byte read stops at a genuine reply header (EB 90
    // followed by a plausible status): the parser is set back to its start, the header stays unread
    // and the bytes taken so far are lost. The bytes stay valid until the next read.
    [[nodiscard]] std::optional<std::span<const std::uint8_t>> ReadFrameBytes(int n, std::int32_t& sum) {
        return m_parser.ReadFrame(n, sum);
    }
    // Like ReadFrameBytes into buffer[position...]: true when n bytes were copied and position
    // advanced by n. At a header inside a read of more than 4 bytes, with more than 4 waiting, false
    // with the bytes before it copied and counted in position. False without copying when fewer than
    // n wait or the buffer has no room for them.
    bool ReadBlockBytes(int n, std::span<std::uint8_t> buffer, std::size_t& position, std::int32_t& sum) {
        return m_parser.ReadBlock(n, buffer, position, sum);
    }
    // Drops n bytes when at least n (n >= 1) wait; otherwise nothing.
    void SkipReceivedBytes(int n) { m_ring.Skip(n); }
    [[nodiscard]] std::uint32_t GetReceivedCount() const { return m_ring.Count(); }
    [[nodiscard]] ParserState GetParserState() const { return m_parser.State(); }
    [[nodiscard]] std::int16_t GetExpectedBytes() const { return m_parser.ExpectedBytes(); }
    [[nodiscard]] const std::string& GetLoggerText() const { return m_parser.LoggerText(); }
    // Each byte as two upper-case hexadecimal digits and a blank.
    [[nodiscard]] static std::string HexDump(std::span<const std::uint8_t> bytes);
    // Writes one whole frame to the port; false (and a debug text) when the port is closed or the
    // frame did not go out whole.
    bool WriteFrame(std::span<const std::uint8_t> frame) { return m_port->WriteFrame(frame); }
    // The built-in logger's info block: firmware version, A/D gain and offset from the two reference
    // readings (a warning when they are out of tolerance), and the answered state of the search.
    void ApplyBuiltInLoggerInfo(std::span<const std::uint8_t> body) override;
    // Decodes one sample of the built-in logger's packed stream into the run's decoded sample, one raw
    // value per active channel by its sensor's sample format, and hands it on (AppendFrameValues) when
    // store is set. Once a counted run's samples are complete nothing is decoded and, unless noStop is
    // set, the logger is told to stop. Returns the bytes consumed: 0 when nothing was decoded, also
    // when the buffer holds less than a whole sample.
    std::int32_t DecodeSampleWords(std::span<const std::uint8_t> buffer, bool noStop, bool store);

    // --- Requests (CLoggerRequests) ---
    // Each Queue... appends one request; the caller then starts the queue. Timer 3 calls
    // ProcessRequestQueue every 300 ms.
    void QueueRun() override { m_requests.QueueRun(); }
    void QueueRequest2() { m_requests.QueueRequest2(); }
    void QueueSetup(const ExperimentSetup& setup) { m_requests.QueueSetup(setup); }
    void QueueDownload() override { m_requests.QueueDownload(); }
    void QueueStop() { m_requests.QueueStop(); }
    void QueueClearMemory() override { m_requests.QueueClearMemory(); }
    void QueueGetExperimentCount() { m_requests.QueueGetExperimentCount(); }
    void QueueSelectiveDownload(std::uint8_t experimentNumber) {
        m_requests.QueueSelectiveDownload(experimentNumber);
    }
    void QueueSetAutoDetect(int flag) override { m_requests.QueueSetAutoDetect(flag); }
    void QueueGetTimingParameters() { m_requests.QueueGetTimingParameters(); }
    void QueueSetTimingParameters(const std::array<std::uint8_t, 4>& parameters) {
        m_requests.QueueSetTimingParameters(parameters);
    }
    void QueueTimingRun() { m_requests.QueueTimingRun(); }
    // Only while a channel is active.
    void QueueGetLiveValues() { m_requests.QueueGetLiveValues(); }
    void QueueGetAveraging() { m_requests.QueueGetAveraging(); }
    // Sends the averaging value the status holds when the request goes out.
    void QueueSetAveraging() { m_requests.QueueSetAveraging(); }
    void QueueManualSample() { m_requests.QueueManualSample(); }
    void QueueSetBuiltInAutoDetect(int flag) { m_requests.QueueSetBuiltInAutoDetect(flag); }
    // The auto-detection the user chose, which the link keeps asking the external logger for.
    void SetAutoDetectFlag(int flag) { m_parser.SetAutoDetectWanted(flag); }
    // Only while connected: one request per user-defined sensor, each sending its definition.
    void QueueUserSensorUpdates() { m_requests.QueueUserSensorUpdates(); }
    void StartRequestQueue() override { m_requests.StartRequestQueue(); }
    void ProcessRequestQueue();
    // The experiment chooser after the logger reported its experiment count, and the averaging
    // dialog after it reported its averaging value; each queues its result.
    void SelectExperimentToDownload() override { m_requests.SelectExperimentToDownload(); }
    void EditAveraging() override { m_requests.EditAveraging(); }
    // The status request of the dialect in use (EB 92 F0, or BC 9E 03 04 once the built-in logger
    // has identified itself); nothing while not connected.
    void SendStatusRequest() { m_requests.SendStatusRequest(); }
    [[nodiscard]] const CRequestQueue& GetRequestQueue() const { return m_queue; }
    [[nodiscard]] bool IsReplyReceived() const { return m_queue.ReplyReceived(); }
    [[nodiscard]] bool IsRunPending() const { return m_run.m_runPending != 0; }
    [[nodiscard]] const RateRecord& GetCurrentRate() const { return m_requests.CurrentRate(); }
    // Makes current the built-in logger's rate record with the timer values it reported (mode,
    // count, reload); the record of rate code 8 when no record has them.
    void SelectRateRecord(std::uint8_t mode, std::uint16_t count, std::uint16_t reload) {
        m_requests.SelectRateRecord(mode, count, reload);
    }

    // --- Status (CStatusDecoder) ---
    [[nodiscard]] const StatusInfo& GetStatus() const { return m_decoder.Status(); }
    [[nodiscard]] const std::string& GetStatusText() const { return m_notices.StatusText(); }
    [[nodiscard]] std::uint8_t GetLoggerModel() const { return GetStatus().m_loggerModel; }
    // The machine the link was built for: the dialect, the port speed and the rate table follow it.
    [[nodiscard]] HandheldModelFlags GetModelFlags() const { return m_model; }
    [[nodiscard]] int GetChannelCount() const { return GetStatus().m_channelCount; }
    // The rate code in effect for the current data: 6 during a flagged fast run.
    [[nodiscard]] std::int16_t GetRateCode() const;
    // The logger's current experiment, 0-based.
    [[nodiscard]] std::int16_t GetExperimentIndex() const;
    [[nodiscard]] std::int16_t GetExperimentCount() const { return GetStatus().m_experimentCount; }
    [[nodiscard]] std::int16_t GetRunPlotCount() const { return m_run.m_runPlotCount; }
    [[nodiscard]] const CSensorTables& GetSensorTables() const { return m_decoder.Tables(); }

    // --- Conversion of raw readings (CLinkConversions) ---
    [[nodiscard]] double ConvertSensorValue(std::int16_t sensor, double raw) {
        return m_conversions.ConvertSensorValue(sensor, raw);
    }
    [[nodiscard]] double ConvertLiveChannelValue(int channel, double raw) {
        return m_conversions.ConvertLiveChannelValue(channel, raw);
    }
    [[nodiscard]] double ConvertChannelValue(std::int16_t channel, double raw, std::int32_t sampleIndex,
                                             std::int16_t& shift, std::int16_t quantity, int updateHistory,
                                             std::uint8_t ignoreZeroOffset) {
        return m_conversions.ConvertChannelValue(channel, raw, sampleIndex, shift, quantity, updateHistory,
                                                 ignoreZeroOffset);
    }
    // The stateful conversions of every channel start again: the run start calls it.
    void ResetConversionState() { m_conversions.ResetRunState(); }
    [[nodiscard]] const CLinkConversions& Conversions() const { return m_conversions; }

    // --- The plots of a run ---
    // Lists the selected (channel, quantity) pairs: for each active channel, each quantity of its
    // input's sensor type whose selected flag is set, at most kMaxPlots in all. Returns the count.
    int CollectSelectedQuantities();
    // Describes plot `plot` of the list, rebuilt first. Mode 3 marks a photogate timing run, whose
    // plot is named by the settings' timing method ("Time", "Speed", "Acceleration"; another method
    // keeps the name and unit that info holds) and is described whatever the inputs carry. False, and
    // info unchanged, for a plot beyond the list. The plot's arrays are the recorder's (GetPlotX and
    // GetPlotY of Recorder()).
    bool GetChannelInfo(int plot, std::uint8_t mode, ChannelInfo& info);

    // --- A run (CRunRecorder) ---
    // The arrays of a run's plots, the document's notice of it; see CRunRecorder.
    void MakeRunArrays(std::int16_t plots, RunKind kind) { m_recorder.MakeRunArrays(plots, kind); }
    void NotifyRunStarted(std::uint32_t check, RunKind kind) { m_recorder.NotifyRunStarted(check, kind); }
    // The second Stop while the first waits: the experiment ends at once.
    void FinishRun() { m_recorder.FinishRun(); }
    // The document ended the experiment: the run's last values are converted and its arrays closed, so
    // that the next run start makes new ones.
    void CloseRunArrays() { m_recorder.CloseRun(); }
    [[nodiscard]] bool IsRunOpen() const { return m_recorder.IsRunOpen(); }
    int GetPlotDescriptions(std::span<PlotDescription> descriptions) const {
        return m_recorder.GetPlotDescriptions(descriptions);
    }
    // The photogate result of the settings' method or another one, with the link's timing parameters.
    [[nodiscard]] double CalcTimingValue(int method, double t1, double t2, double t3) const {
        return m_recorder.CalcTimingValue(method, {t1, t2, t3});
    }
    // The live values of the active channels and the set-zero requests they serve.
    [[nodiscard]] double GetLiveValue(int channel) const { return m_recorder.GetLiveValue(channel); }
    void RequestSetZero(int channel) { m_recorder.RequestSetZero(channel); }
    [[nodiscard]] bool HasSetZeroRequest() const { return m_recorder.HasSetZeroRequest(); }
    [[nodiscard]] CRunRecorder& Recorder() { return m_recorder; }
    [[nodiscard]] const CRunRecorder& Recorder() const { return m_recorder; }

    // --- A download (CDownloadReceiver) ---
    // Timer 1, every 500 ms while IsDownloading(): ends a transfer silent for more than 2000 ms.
    void ReceiveWatchdog();
    [[nodiscard]] bool IsDownloading() const { return m_run.m_downloading != 0; }
    // The flag the progress window's Cancel sets: the transfer is being stopped, blocks are no longer
    // acknowledged and nothing more is asked for.
    [[nodiscard]] std::int32_t* DownloadCancelFlag() { return &m_run.m_stopSent; }
    // The built-in logger's stored sample words, appended to the open run sample by sample.
    void DecodeSampleBlock(std::span<const std::uint8_t> block);
    [[nodiscard]] const CDownloadReceiver& Download() const { return m_download; }

    // --- What the document keeps in the link ---
    // The document that receives the link's notices (it must outlive the link); StartDetection sets
    // it too.
    void SetDocument(ILinkHost& document) { m_notices.SetHost(document); }
    // The document's reset records that the bridge service held the line at start; the destructor
    // then gives the line back.
    void SetBridgeWasActive() { m_bridgeWasActive = 1; }
    [[nodiscard]] bool BridgeWasActive() const { return m_bridgeWasActive != 0; }
    [[nodiscard]] CSensorCalibrationFile& GetCalibration() { return m_calibration; }
    [[nodiscard]] CSensorTypeTable& GetSensorTypes() { return m_sensorTypes; }
    [[nodiscard]] const CSensorTypeTable& GetSensorTypes() const { return m_sensorTypes; }
    [[nodiscard]] CSensorsDefinitionFile& GetUserSensors() { return m_userSensors; }
    // The rate code of the data the document holds; 255 while it holds none.
    [[nodiscard]] std::int16_t GetStoredRateCode() const { return m_storedRateCode; }
    void SetStoredRateCode(std::int16_t rateCode) { m_storedRateCode = rateCode; }
    // The built-in logger's experiment counter, 0-based.
    void SetBuiltInExperimentIndex(std::int32_t index) { m_run.m_builtInExperimentIndex = index; }

    // --- The collaborators, for the link's own parts and for tests ---
    [[nodiscard]] CReceiveRing& Ring() { return m_ring; }
    [[nodiscard]] CResponseParser& Parser() { return m_parser; }
    [[nodiscard]] CLoggerSearch& Search() { return m_search; }
    [[nodiscard]] CRequestQueue& Queue() { return m_queue; }
    [[nodiscard]] CStatusDecoder& Decoder() { return m_decoder; }
    [[nodiscard]] RunState& Run() { return m_run; }

private:
    // --- Receive hooks (IParserEvents) ---
    void DecodeShortStatus(std::span<const std::uint8_t> body) override;
    void DecodeLongStatus(std::span<const std::uint8_t> body) override;
    void StartRunFromStatus() override;
    void OnDownloadBlockStatus() override;
    void ReceiveDownloadBlock() override;
    void HandleSlowRunFrame(std::span<const std::uint8_t> frame) override;
    void HandleFastRunFrame(std::span<const std::uint8_t> frame) override;
    void HandleTimingResult(std::span<const std::uint8_t> frame) override;
    void UpdateLiveValues(std::span<const std::uint8_t> values) override;
    void OnSetupEcho() override;
    void ResetDownloadCounters() override;
    void ParseBuiltInIdentify(std::span<const std::uint8_t> body) override;
    void HandleBuiltInDataFrame(std::span<const std::uint8_t> frame) override;
    void HandleBuiltInTimingResult(std::span<const std::uint8_t> payload) override;
    void StartBuiltInDownload(std::span<const std::uint8_t> wordCount) override;
    void ReceiveBuiltInChunk() override;
    void EndBuiltInRun() override;
    int AppendFrameValues(std::span<const double> values, int newFrame) override;
    void BuildSensorTables() override;
    void OnExternalLoggerAnswered() override;
    // Hooks the parser doesn't call: the download's working fields at the start of a search, and the
    // first attempt of a download, where the receive watchdog and the transfer's flags start afresh.
    void ResetTransferFields();
    void PrepareDownload();
    // One sample of the built-in logger into the decoded sample, without the run's completion test
    // (the live values come after a run as well); the bytes taken, 0 for a buffer too short.
    std::size_t DecodeSample(std::span<const std::uint8_t> buffer);
    // Every whole sample of the bytes through DecodeSampleWords, appended to the run.
    void DecodeSamples(std::span<const std::uint8_t> bytes, bool noStop);
    // The receive hooks as the parser's events reach them, so that a handler a test put in between
    // sees also the hooks the link calls itself.
    [[nodiscard]] IParserEvents& Hooks() const { return m_parser.Events(); }

    CAppSettings& m_settings;
    HandheldModelFlags m_model;
    IUsbBridgeService& m_bridge;
    std::unique_ptr<CSerialPort> m_port;
    CSensorTypeTable m_sensorTypes;
    CSensorCalibrationFile m_calibration;
    CSensorsDefinitionFile m_userSensors;
    CLinkNotices m_notices;
    CStatusDecoder m_decoder;
    RunState m_run;
    CRequestQueue m_queue;
    CReceiveRing m_ring;
    CLoggerSearch m_search;
    CResponseParser m_parser;
    CLoggerRequests m_requests;
    CLinkConversions m_conversions;
    CSensorTableRefresh m_sensorTableRefresh;
    CBuiltInIdentification m_identification;
    // The calibration and user-sensor files were read: a refresh reads the calibration file again.
    bool m_sensorFilesLoaded = false;
    CRunRecorder m_recorder;
    CDownloadReceiver m_download;
    std::int16_t m_storedRateCode = 255;
    std::int32_t m_bridgeWasActive = 0;
};
