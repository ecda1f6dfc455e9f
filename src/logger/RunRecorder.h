#pragma once

#include "data/FloatArray.h"
#include "logger/PhotogateTiming.h"
#include "platform/HandheldModelQuery.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

class CAppSettings;
class CLinkConversions;
class CLinkNotices;
class CRequestQueue;
class CResponseParser;
class CSensorTypeTable;
class IClock;
struct RunState;
struct StatusInfo;

// The byte with which the link reports a run start to the document.
enum class RunKind : std::uint8_t {
    LoggerRun = 1, // a run that the logger began
    Download = 2,  // the data of a download
    TimingRun = 3, // a photogate timing run
};

// The moving average the link smooths a sensor's raw readings with (the analyses' MovingAverageAt):
// the mean of values around index for a window of that many values.
using MovingAverageFunction = double (*)(std::span<const float> values, std::int64_t index,
                                         std::int32_t window);

// One selected quantity of the logger's channels, as the graph's channel list and the Format graph
// sheet show it.
struct PlotDescription {
    std::uint8_t channel = 0;
    std::string quantityName;
    std::string unit;
    std::int16_t unitPrefix = 0;
    std::int32_t reserved = 0;

    friend bool operator==(const PlotDescription&, const PlotDescription&) = default;
};

// The status texts of a run that a fault of the line ended: a frame cut short by the next reply,
// and a line that fell silent.
inline constexpr const char* kRunCutOffText = "Logger data was cut off. The run has ended.";
inline constexpr const char* kRunSilentText = "Logger not responding. The run has ended.";
// A run whose frames come in a layout this program cannot read (10-bit frames, and rates with no
// known frame layout): its folder opens, but no sample is recorded, and the user is told so.
inline constexpr const char* kRunUnreadableText =
    "The logger's data at this rate cannot be read. No samples are recorded.";
// A slow run's samples that never came (their status numbers were skipped): each is recorded as a
// gap, so that the samples after it keep their times.
inline constexpr const char* kSamplesLostText =
    "Logger data was lost. The samples that did not come are left empty.";

// What the recorder works with, all the link's; each must outlive the recorder.
struct RunRecorderContext {
    StatusInfo& status;
    RunState& run;
    CResponseParser& parser; // the fast stream's frame lengths, and the hooks' events
    CRequestQueue& queue;    // the reply mark of a timing result
    CLinkNotices& notices;   // the document
    const CSensorTypeTable& sensorTypes;
    CLinkConversions& conversions;
    CAppSettings& settings; // set-zero values, the timing method, the temperature unit
    const IClock& clock;    // the receive watchdog of a run
    HandheldModelFlags model;
    MovingAverageFunction movingAverage; // none: readings are recorded unsmoothed
};

// The link's run recorder: it opens a run's float arrays and tells the document, turns the
// external logger's sample frames, the built-in logger's decoded samples and the photogate timing
// results into points of the run's plots, serves the live values that feed the meters and the users'
// set-zero requests, and ends a run whose data stops coming.
//
// The arrays of plot p are shared with the document's data series of that plot (no copy): the
// recorder appends, the series read. X is the sample number, Y the converted value in its base unit;
// both arrays of a plot always have the same length. A run is open from MakeRunArrays until
// CloseRun or the document's end of the experiment; frames that come while none is open are not
// recorded. Appending costs amortised O(1) per point, and a channel's raw history keeps only what the
// moving average still reads.
//
// UI thread only, called from the parser's hooks and the link's timer work.
class CRunRecorder {
public:
    static constexpr int kMaxPlots = 50;
    // The value MakeRunArrays passes NotifyRunStarted: any other does not reach the document.
    static constexpr std::uint32_t kRunStartCheck = 0x5152554Eu;

    explicit CRunRecorder(const RunRecorderContext& context);
    CRunRecorder(const CRunRecorder&) = delete;
    CRunRecorder& operator=(const CRunRecorder&) = delete;

    // --- A run's start and end ---
    // A sample status that begins a run: the sample count starts again and the arrays of the selected
    // quantities (plots of them, as CollectSelectedQuantities counted) are made.
    void StartRun(std::int16_t plots);
    // New empty X and Y arrays for the first `plots` plots (at most kMaxPlots), the run's zero
    // offsets from the settings (loggers above version 6.0 only), counters at 0, the run's sample
    // interval, the stateful conversions started afresh; then the document hears of the run start.
    // On the handheld the built-in logger's experiment counter goes up by one.
    void MakeRunArrays(std::int16_t plots, RunKind kind);
    // Passes the run start on to the document only when check is kRunStartCheck.
    void NotifyRunStarted(std::uint32_t check, RunKind kind);
    // The second Stop: the document ends the experiment at once, the parser starts afresh, the head
    // request (the stop) counts as answered, and a pending exit closes the main window.
    void FinishRun();
    // The built-in logger ended its run: the document ends the experiment, and a pending exit closes
    // the main window.
    void EndBuiltInRun();
    // The document ended the experiment: values that the moving average still held back are
    // converted, and the run is closed, so that the next run start makes new arrays.
    void CloseRun();
    [[nodiscard]] bool IsRunOpen() const;

    [[nodiscard]] std::int16_t GetRunPlotCount() const;
    // The arrays of plot p of the current run; null outside the run's plots.
    [[nodiscard]] FloatArrayPtr GetPlotX(int plot) const;
    [[nodiscard]] FloatArrayPtr GetPlotY(int plot) const;
    // The selected quantities of the active channels; at most descriptions.size() are filled.
    // Returns the count filled.
    int GetPlotDescriptions(std::span<PlotDescription> descriptions) const;

    // --- Sample frames ---
    // One frame of a slow run: decoded with 12-bit data (a 10-bit frame has no known layout and is
    // dropped), the manual X value asked for, the views refreshed when due, and a counted run ended
    // once all its samples came.
    void HandleSlowRunFrame(std::span<const std::uint8_t> frame);
    // One frame of a fast stream: word frames in a flagged fast run, else packed frames, with the run
    // end by the sample count and the next frame's length.
    void HandleFastRunFrame(std::span<const std::uint8_t> frame);
    // After a built-in data frame of run data: the manual X value asked for and the views refreshed
    // when due.
    void AfterBuiltInRunData();
    // True once, right after the last sample of a counted run came: the logger is to be told to stop.
    [[nodiscard]] bool TakeStopAtCount();
    // One decoded sample (raw values by active channel) appended to the run's plots; newFrame 0 adds
    // no sample and only converts values the moving average held back. Returns 1 while a channel
    // still holds values not yet converted, else 0.
    int AppendFrameValues(std::span<const double> values, int newFrame);

    // The photogate timing results: the external 10 bytes (the four timing parameters, then t1, t2,
    // t3 in 0.1 ms, big-endian) and the built-in 16 (four counts at 18.432 MHz). The first result of
    // a run opens a one-plot timing run; each becomes the point (result number, timing value).
    void HandleTimingResult(std::span<const std::uint8_t> frame);
    void HandleBuiltInTimingResult(std::span<const std::uint8_t> payload);
    // The result the settings' timing method asks for, with the link's timing parameters.
    [[nodiscard]] double CalcTimingValue(int method, const PhotogateTimes& times) const;

    // --- Live values ---
    // The external logger's live-values reply: two bytes per active channel, in channel order.
    void UpdateLiveValues(std::span<const std::uint8_t> reply);
    // The built-in logger's live-values answer, decoded into raw values by active channel.
    void UpdateBuiltInLiveValues(std::span<const double> decoded);
    // Asks for the current reading of channel k to become its zero: the next live-values answer
    // serves it. Channels outside 0 to 7 are ignored.
    void RequestSetZero(int channel);
    [[nodiscard]] bool HasSetZeroRequest() const;
    [[nodiscard]] bool IsSetZeroRequested(int channel) const;
    // The last live value of channel k for the meters (temperatures in the user's unit), and the
    // last set-zero capture of it; 0.0 outside 0 to 7.
    [[nodiscard]] double GetLiveValue(int channel) const;
    [[nodiscard]] double GetZeroReading(int channel) const;

    // --- The receive watchdog ---
    // The receive poll's count of bytes it took: while a run records at a fixed rate, a line silent
    // for two sample intervals and kWatchdogGraceMs more ends the run (kRunSilentText), keeping every
    // sample received, and asks the document to search again.
    void OnReceived(std::uint32_t bytes);
    static constexpr std::uint64_t kWatchdogGraceMs = 3000;

private:
    struct ChannelHistory {
        std::vector<float> values; // raw values from index `first` of the run on
        std::int64_t first = 0;
        [[nodiscard]] std::int64_t Length() const { return first + static_cast<std::int64_t>(values.size()); }
        [[nodiscard]] float At(std::int64_t index) const {
            return values[static_cast<std::size_t>(index - first)];
        }
        void Clear();
        // Drops the values before index once enough have gathered to make it worth a move.
        void DropBefore(std::int64_t index);
    };
    struct RunPlot {
        FloatArrayPtr x;
        FloatArrayPtr y;
    };

    void AppendPacked(std::span<const std::uint8_t> frame);
    void AppendReadings();
    // The values of this channel's next point: false when there is none this time.
    bool NextChannelValue(int channel, double raw, bool newFrame, int window, double& value);
    void AppendPoint(RunPlot& plot, float x, double y);
    // Records `samples` samples that never came as gaps on every plot of an unsmoothed channel.
    void AppendGap(int samples);
    // A slow run's status numbers count its samples (modulo 256): a skipped number is a lost sample.
    void CheckSequence();
    [[nodiscard]] bool IsCountComplete() const;
    // The timing run's start test, and one timing point.
    void StartTimingRunIfDue();
    void AppendTimingPoint(const PhotogateTimes& times);
    void ServeSetZero(int channel, double raw);
    // Set-zero captures, then the meters' values (only while the meters are shown), then the live
    // poll starts again. decodedDistances: time-of-flight readings are metres already.
    void ServeLiveValues(std::span<const double> raw, bool decodedDistances);
    void EndSilentRun();
    [[nodiscard]] std::uint64_t WatchdogLimitMs() const;

    StatusInfo& m_status;
    RunState& m_run;
    CResponseParser& m_parser;
    CRequestQueue& m_queue;
    CLinkNotices& m_notices;
    const CSensorTypeTable& m_sensorTypes;
    CLinkConversions& m_conversions;
    CAppSettings& m_settings;
    const IClock& m_clock;
    HandheldModelFlags m_model;
    MovingAverageFunction m_movingAverage;

    std::array<RunPlot, kMaxPlots> m_plots{};
    RunKind m_kind = RunKind::LoggerRun;
    std::array<ChannelHistory, 8> m_history;
    std::array<std::int64_t, 8> m_rawIndex{};
    std::array<int, 8> m_selectedCount{};
    // The readings of the last external frame, by active channel: a frame that carries fewer keeps
    // the others.
    std::array<double, 8> m_readings{};

    std::array<std::uint8_t, 8> m_setZeroRequests{};
    std::array<double, 8> m_zeroReadings{};
    std::array<double, 8> m_liveValues{};

    std::uint64_t m_lastReceiveMs = 0;
    int m_lastSequence = -1; // the status number of the run's last slow sample; -1 before the first
    bool m_stopAsked = false;
};
