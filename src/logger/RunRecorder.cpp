/*
 * Turns the data a logger sends during a run into X/Y points and steers the run from its opening
 * to its close. MakeRunArrays opens a run and resets the per-channel state; sample frames are then
 * decoded into m_readings and handed on through the parser's events, while AppendFrameValues takes
 * a sample through each channel's history, the moving average and the conversion to AppendPoint.
 * Photogate results skip the history and open a one-plot run of their own. The shared gate is
 * m_run.m_arraysFresh: 0 lets samples in, and CloseRun sets it to 1 after draining what smoothing
 * held back. Plots are numbered by channel, then by selected quantity, so code that walks them
 * must count the same way.
 */
#include "logger/RunRecorder.h"

#include "format/LoggerKind.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"
#include "format/Units.h"
#include "logger/BigEndian.h"
#include "logger/ConversionInputs.h"
#include "logger/ExternalDataFrames.h"
#include "logger/LinkConversions.h"
#include "logger/LinkNotices.h"
#include "logger/RequestQueue.h"
#include "logger/ResponseParser.h"
#include "logger/RunState.h"
#include "logger/StatusInfo.h"
#include "platform/Clock.h"
#include "platform/DebugOutput.h"
#include "sensors/SensorTypeTable.h"
#include "settings/AppSettings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The per-channel arrays of the class have this fixed size, and the loops over ActiveChannels()
// index them directly, so they rely on that count staying at or below 8.
constexpr std::size_t kChannels = 8;
// The widest moving average a sensor type may ask for: a half-width beyond it is taken as this.
constexpr int kMaxSmoothingHalfWidth = 100;
// A channel's history drops the values the moving average no longer reads once this many gathered.
constexpr std::size_t kHistoryDropThreshold = 4096;
// Counts divided by this give seconds: 18432 counts are 1 ms.
constexpr double kBuiltInTimingClockHz = 18432000.0;
// In seconds, so a 16-bit count spans 0 to 6.5535 s.
constexpr double kExternalTimingUnit = 0.0001; // 0.1 ms
constexpr float kFloatMax = std::numeric_limits<float>::max();
// The most samples a skip of the status numbers stands for.
constexpr int kMaxLostSamples = 128;

// NaN, infinities and magnitudes beyond float's range become MissingValue before the cast, because
// converting a double that float cannot represent is undefined.
float StoredValue(double y) {
    if (!std::isfinite(y) || std::fabs(y) > static_cast<double>(kFloatMax)) {
        return MissingValue;
    }
    return static_cast<float>(y);
}

// The window of a sensor type's moving average: 2 × its half-width + 1.
int SmoothingWindow(const SensorType& type) {
    // A half-width of 3 gives 7 and one of 250 gives 201. Zero or a negative one gives 1, which
    // the callers treat as no smoothing.
    return 2 * std::clamp<int>(type.smoothingHalfWidth, 0, kMaxSmoothingHalfWidth) + 1;
}

// The result is also the number of plots the channel takes up, so AppendGap can step over a
// channel by adding it.
int SelectedQuantityCount(const SensorType& type) {
    const int quantities = std::clamp<int>(type.quantityCount, 0, SensorType::kMaxQuantities);
    int count = 0;
    for (int q = 0; q < quantities; ++q) {
        if (type.quantities[static_cast<std::size_t>(q)].selected != 0) {
            ++count;
        }
    }
    return count;
}

} // namespace

void CRunRecorder::ChannelHistory::Clear() {
    values.clear();
    first = 0;
}

// Erases only when the unused values number at least 4096 and at least half of what is stored, so
// a move never shifts more than about as many values as it frees. With first 0, 5100 values and
// index 5000, the first 5000 go and first becomes 5000. Early in a run index can be negative,
// which makes unused negative and returns at once. The index must not lie beyond Length(), as the
// difference is used as the count to erase.
void CRunRecorder::ChannelHistory::DropBefore(std::int64_t index) {
    const std::int64_t unused = index - first;
    if (unused < static_cast<std::int64_t>(kHistoryDropThreshold) ||
        unused < static_cast<std::int64_t>(values.size()) / 2) {
        return;
    }
    values.erase(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(unused));
    first = index;
}

CRunRecorder::CRunRecorder(const RunRecorderContext& context)
    : m_status(context.status), m_run(context.run), m_parser(context.parser), m_queue(context.queue),
      m_notices(context.notices), m_sensorTypes(context.sensorTypes), m_conversions(context.conversions),
      m_settings(context.settings), m_clock(context.clock), m_model(context.model),
      m_movingAverage(context.movingAverage) {}

// --- A run's start and end ----------------------------------------------------------------------

void CRunRecorder::StartRun(std::int16_t plots) {
    m_run.m_sampleCounter = 0;
    MakeRunArrays(plots, RunKind::LoggerRun);
}

void CRunRecorder::MakeRunArrays(std::int16_t plots, RunKind kind) {
    // From here on IsRunOpen() is true, and samples are accepted.
    m_run.m_arraysFresh = 0;
    const int count = std::clamp<int>(plots, 0, kMaxPlots);
    for (int p = 0; p < kMaxPlots; ++p) {
        RunPlot& plot = m_plots[static_cast<std::size_t>(p)];
        // The arrays of the last run stay with its series; this run's plots get their own.
        plot = p < count ? RunPlot{MakeFloatArray(), MakeFloatArray()} : RunPlot{};
    }
    for (std::size_t k = 0; k < kChannels; ++k) {
        double offset = 0.0;
        if (m_status.m_loggerVersion > 6.0) {
            const std::size_t sensor = m_status.ChannelSensor(static_cast<int>(k));
            const std::vector<float>& offsets = m_settings.m_zeroOffsets[k];
            // The settings keep one offset per sensor id for each channel; an id with no slot
            // there starts the run with offset 0.
            offset = sensor < offsets.size() ? offsets[sensor] : 0.0;
        }
        m_run.m_zeroOffsets[k] = offset;
        m_rawIndex[k] = 0;
        m_history[k].Clear();
    }
    m_run.m_frameCounter = 0;
    m_run.m_sampleCounter = 0;
    m_run.m_runPlotCount = static_cast<std::int16_t>(count);
    // WatchdogLimitMs reads its interval from this descriptor, so it has to match the rate and
    // channel count of the run being opened.
    m_run.m_rate = GetRateDescriptor(m_status.m_rateCode, m_status.m_channelCount, LoggerKindOf(m_model));
    m_kind = kind;
    // The silence is measured from the run's opening; otherwise a quiet spell before it would
    // count against the new run.
    m_lastReceiveMs = m_clock.NowMs();
    // Without the reset the first frame would be compared with the last number of the previous run
    // and could record a false gap.
    m_lastSequence = -1;
    m_stopAsked = false;
    // The stateful conversions (derived quantities, heart rate, counters) start afresh with each run.
    m_conversions.ResetRunState();
    // Comes after the arrays, offsets and counters are set, so a host that looks at the run from
    // inside the call finds the new one complete.
    NotifyRunStarted(kRunStartCheck, kind);
    if (m_model.onHandheld) {
        ++m_run.m_builtInExperimentIndex;
    }
}

void CRunRecorder::NotifyRunStarted(std::uint32_t check, RunKind kind) {
    if (check != kRunStartCheck) {
        return;
    }
    m_notices.Host().OnRunStarted(static_cast<std::uint8_t>(kind));
}

void CRunRecorder::FinishRun() {
    m_notices.Host().OnExperimentEnded();
    m_run.m_fastRun = 0;
    m_parser.ReturnToStart();
    m_queue.MarkReplyReceived();
    m_notices.Host().CloseIfExitRequested();
}

void CRunRecorder::EndBuiltInRun() {
    m_status.m_builtInRunning = 0;
    m_notices.Host().OnExperimentEnded();
    // An exit asked for during the run waits for this end, as it waits for the external logger's.
    m_notices.Host().CloseIfExitRequested();
}

void CRunRecorder::CloseRun() {
    // Makes a second call harmless, which EndSilentRun needs because the document's end of the
    // experiment may have closed the run already.
    if (!IsRunOpen()) {
        return;
    }
    // Each call converts at least one held-back value per channel that has one.
    const std::array<double, 8> none{};
    // The widest window, 201 values, holds back 100 readings, so these at most 202 rounds are
    // enough to drain them, and the bound ends the loop in any case. With newFrame 0 the zeros in
    // none are not recorded as a sample.
    for (int guard = 0; guard <= 2 * kMaxSmoothingHalfWidth + 1; ++guard) {
        if (AppendFrameValues(none, 0) == 0) {
            break;
        }
    }
    // Has to follow the loop, because AppendFrameValues converts nothing once the run is closed.
    m_run.m_arraysFresh = 1;
}

bool CRunRecorder::IsRunOpen() const {
    // The flag reads the other way round: 0 while the run is open, 1 once it is closed.
    return m_run.m_arraysFresh == 0;
}

std::int16_t CRunRecorder::GetRunPlotCount() const {
    return m_run.m_runPlotCount;
}

FloatArrayPtr CRunRecorder::GetPlotX(int plot) const {
    // The arrays stay available after CloseRun, until the next MakeRunArrays replaces them.
    return plot >= 0 && plot < m_run.m_runPlotCount ? m_plots[static_cast<std::size_t>(plot)].x : nullptr;
}

FloatArrayPtr CRunRecorder::GetPlotY(int plot) const {
    return plot >= 0 && plot < m_run.m_runPlotCount ? m_plots[static_cast<std::size_t>(plot)].y : nullptr;
}

int CRunRecorder::GetPlotDescriptions(std::span<PlotDescription> descriptions) const {
    std::size_t filled = 0;
    const int channels = m_status.ActiveChannels();
    for (int k = 0; k < channels; ++k) {
        const int sensor = m_status.ChannelSensor(k);
        // Such channels are left out before the type lookup, so GetType is not asked for an id
        // outside the table.
        if (sensor == 0 || sensor >= CSensorTypeTable::kTypeCount) {
            continue;
        }
        const SensorType& type = m_sensorTypes.GetType(sensor);
        const int quantities = std::clamp<int>(type.quantityCount, 0, SensorType::kMaxQuantities);
        // Channel first, then quantity, is also the order in which AppendFrameValues numbers the
        // plots. A full span ends the filling without an error.
        for (int q = 0; q < quantities && filled < descriptions.size(); ++q) {
            const SensorQuantity& quantity = type.quantities[static_cast<std::size_t>(q)];
            if (quantity.selected != 0) {
                descriptions[filled++] = {static_cast<std::uint8_t>(k), quantity.name, quantity.unit,
                                          quantity.unitPrefix, 0};
            }
        }
    }
    return static_cast<int>(filled);
}

// --- Sample frames --------------------------------------------------------------------------------

bool CRunRecorder::IsCountComplete() const {
    // The continuous value stands for a run without a limit, which never completes here. Samples
    // that AppendGap filled in count too: a run of 100 samples with 97 received and 3 skipped is
    // complete.
    const std::int32_t samples = m_status.m_samples;
    return samples != GetContinuousSamplesValue(LoggerKindOf(m_model)) && m_run.m_sampleCounter >= samples;
}

void CRunRecorder::AppendReadings() {
    // Hands the sample to the parser's event of this name instead of calling this class's own
    // method; the 1 marks it as a new sample.
    m_parser.Events().AppendFrameValues(m_readings, 1);
}

void CRunRecorder::AppendPacked(std::span<const std::uint8_t> frame) {
    // A frame the decoder refuses adds no sample.
    if (DecodePackedFrame(frame, m_status.InputsInUse(), m_readings)) {
        AppendReadings();
    }
}

void CRunRecorder::CheckSequence() {
    const int sequence = m_status.m_sequence & 0xFF;
    if (m_lastSequence >= 0) {
        // The mask carries the count across the wrap: from 254 to 2 it gives 3, for the lost 255,
        // 0 and 1. A repeated number gives 255, which the limit below rejects.
        const int lost = (sequence - m_lastSequence - 1) & 0xFF;
        // A number repeated or going back is no loss: only a short skip forward counts.
        if (lost > 0 && lost < kMaxLostSamples) {
            AppendGap(lost);
            m_notices.ShowStatusText(kSamplesLostText);
        }
    }
    // Taken over even when the step was ignored, so the next frame is compared with this one.
    m_lastSequence = sequence;
}

void CRunRecorder::AppendGap(int samples) {
    const int channels = m_status.ActiveChannels();
    int plot = 0;
    for (int k = 0; k < channels; ++k) {
        const auto c = static_cast<std::size_t>(k);
        const SensorType& type = m_sensorTypes.GetType(m_status.ChannelSensor(k));
        const int selected = SelectedQuantityCount(type);
        // A smoothed channel's held-back readings have no place for a gap; it goes on without one.
        if (SmoothingWindow(type) == 1) {
            // Each selected quantity of the channel gets the same gap, at the X values the lost
            // samples would have had. With m_rawIndex 10 and 3 samples these are 10, 11 and 12,
            // and the next reading lands on 13.
            for (int q = 0; q < selected && plot + q < m_run.m_runPlotCount; ++q) {
                RunPlot& target = m_plots[static_cast<std::size_t>(plot + q)];
                for (int i = 0; i < samples; ++i) {
                    AppendPoint(target, static_cast<float>(m_rawIndex[c] + i), MissingValue);
                }
            }
            m_rawIndex[c] += samples;
            // The history has to grow with m_rawIndex. If it fell behind, Length() would no longer
            // match the index, and DropBefore would be asked to erase more values than there are.
            for (int i = 0; i < samples; ++i) {
                m_history[c].values.push_back(MissingValue);
            }
        }
        // Counts a smoothed channel's plots as well, so the channels after it still find their
        // own.
        plot += selected;
    }
    // Lost samples use up the run's sample count, so a counted run does not wait for readings that
    // will not come.
    m_run.m_sampleCounter += samples;
}

void CRunRecorder::HandleSlowRunFrame(std::span<const std::uint8_t> frame) {
    // The first recorded frame clears the indices and histories in AppendFrameValues, so a gap
    // written before it would be wiped. Until then the number is just noted as the starting point.
    if (IsRunOpen() && m_kind == RunKind::LoggerRun && m_run.m_frameCounter != 0) {
        // Must run before the frame is appended, so that the gap lies ahead of the sample that
        // revealed it.
        CheckSequence();
    } else {
        m_lastSequence = m_status.m_sequence & 0xFF;
    }
    if (m_status.m_twelveBit != 0) {
        AppendPacked(frame);
    }
    ILinkHost& host = m_notices.Host();
    // Only a sample that was recorded asks for its X value.
    if (IsRunOpen() && host.IsManualXAxis()) {
        host.AskManualXValue();
    }
    host.RefreshViewsIfDue();
    if (IsRunOpen() && IsCountComplete()) {
        host.OnExperimentEnded();
    }
}

void CRunRecorder::HandleFastRunFrame(std::span<const std::uint8_t> frame) {
    const int inputs = m_status.InputsInUse();
    // In this branch neither the sample count nor the parser's state is touched; the packed branch
    // below handles both.
    if (m_run.m_fastRun != 0) {
        if (DecodeWordFrame(frame, inputs, m_readings)) {
            AppendReadings();
        }
    } else {
        AppendPacked(frame);
        if (IsRunOpen() && IsCountComplete()) {
            // The logger's end-of-run status follows the last frame: the parser waits for its header.
            m_parser.SetState(ParserState::ExternalHeader, 1);
            m_notices.Host().OnExperimentEnded();
            m_notices.Host().RefreshViewsIfDue();
            return;
        }
        const bool continuous = m_status.m_samples == GetContinuousSamplesValue(LoggerKindOf(m_model));
        // The length of the frame just taken helps to choose the next one, so it is read before
        // SetState.
        const int next = NextPackedFrameLength(inputs, continuous, m_parser.ExpectedBytes());
        if (next > 0) {
            m_parser.SetState(ParserState::FastRunFrame, next);
        } else {
            // No further frame length means the stream is over or unknown to the helper, so the
            // parser goes back to waiting for a one-byte header.
            m_parser.SetState(ParserState::ExternalHeader, 1);
        }
    }
    m_notices.Host().RefreshViewsIfDue();
}

bool CRunRecorder::TakeStopAtCount() {
    if (m_stopAsked || !IsRunOpen() || !IsCountComplete()) {
        return false;
    }
    // Stays set until MakeRunArrays clears it, so repeated polling yields a single stop request
    // per run.
    m_stopAsked = true;
    return true;
}

void CRunRecorder::AfterBuiltInRunData() {
    ILinkHost& host = m_notices.Host();
    if (IsRunOpen() && host.IsManualXAxis()) {
        host.AskManualXValue();
    }
    host.RefreshViewsIfDue();
}

bool CRunRecorder::NextChannelValue(int channel, double raw, bool newFrame, int window, double& value) {
    const auto k = static_cast<std::size_t>(channel);
    ChannelHistory& history = m_history[k];
    // The reading whose turn it is. The caller advances m_rawIndex after a true result, so a false
    // one leaves the same reading waiting.
    const std::int64_t index = m_rawIndex[k];
    // Unsmoothed readings are stored too, to keep Length() in step with the index, but the value
    // goes out at double precision rather than through the float history.
    if (window <= 1 || m_movingAverage == nullptr) {
        if (newFrame) {
            history.values.push_back(static_cast<float>(raw));
            value = raw;
            return true;
        }
        if (index >= history.Length()) {
            return false;
        }
        value = history.At(index);
        return true;
    }
    if (newFrame) {
        history.values.push_back(static_cast<float>(raw));
    } else if (index >= history.Length()) {
        return false;
    }
    // Holds a reading back until half a window of later ones has come. With a window of 7,
    // readings 1 to 3 return false; the fourth makes the length 4 = 0 + 3 + 1 and releases index
    // 0. From then on each new reading releases one, so the lag stays at 3 without a test once
    // index reaches the window. CloseRun fetches the last three with newFrame false.
    if (newFrame && index < window && index + window / 2 + 1 != history.Length()) {
        return false;
    }
    // The history starts at first, not at 0, so the index is shifted to a position in it. With a
    // window of 7 the first drop comes at index 4099: first becomes 4096 and the position passed
    // is 3, just enough for the three earlier values.
    value = m_movingAverage(history.values, index - history.first, window);
    return true;
}

void CRunRecorder::AppendPoint(RunPlot& plot, float x, double y) {
    // PendingValue adds no point at all, not even an X, which keeps both arrays the same length.
    if (!plot.x || !plot.y || y == PendingValue) {
        return;
    }
    float stored = 0.0f;
    // Repeats the last stored Y, or 0 at the start of a plot. Right after a gap the last Y is
    // MissingValue, so that is what gets repeated.
    if (y == KeepLastValue) {
        stored = plot.y->empty() ? 0.0f : plot.y->back();
    } else {
        stored = StoredValue(y);
    }
    plot.x->push_back(x);
    plot.y->push_back(stored);
}

int CRunRecorder::AppendFrameValues(std::span<const double> values, int newFrame) {
    if (!IsRunOpen()) {
        return 0;
    }
    const int channels = m_status.ActiveChannels();
    // Runs once per run, as MakeRunArrays puts the frame counter back to 0.
    if (m_run.m_frameCounter == 0 && channels > 0) {
        for (int k = 0; k < channels; ++k) {
            const auto c = static_cast<std::size_t>(k);
            m_selectedCount[c] = SelectedQuantityCount(m_sensorTypes.GetType(m_status.ChannelSensor(k)));
            m_rawIndex[c] = 0;
            m_history[c].Clear();
        }
        m_run.m_frameCounter = 1;
    }
    const bool isNew = newFrame != 0;
    int plot = 0;
    int pending = 0;
    for (int k = 0; k < channels; ++k) {
        const auto c = static_cast<std::size_t>(k);
        const SensorType& type = m_sensorTypes.GetType(m_status.ChannelSensor(k));
        // A channel the caller supplied no value for is recorded from a raw 0.
        const double raw = c < values.size() ? values[c] : 0.0;
        const int window = SmoothingWindow(type);
        double value = 0.0;
        const bool hasValue = NextChannelValue(k, raw, isNew, window, value);
        const int quantities = std::clamp<int>(type.quantityCount, 0, SensorType::kMaxQuantities);
        int selected = 0;
        for (int q = 0; q < quantities; ++q) {
            if (type.quantities[static_cast<std::size_t>(q)].selected == 0) {
                continue;
            }
            ++selected;
            // Quantities past the run's plots are not converted, though they are still counted.
            if (hasValue && plot < m_run.m_runPlotCount) {
                std::int16_t shift = 0;
                const std::int32_t index = static_cast<std::int32_t>(m_rawIndex[c]);
                // The flag after the quantity is 1 for the channel's last selected quantity,
                // judged by the count taken at the first frame.
                const double y = m_conversions.ConvertChannelValue(static_cast<std::int16_t>(k), value, index,
                                                                   shift, static_cast<std::int16_t>(q),
                                                                   selected == m_selectedCount[c] ? 1 : 0, 0);
                // The conversion can move the point through shift: index 10 with shift -1 is
                // plotted at X = 9.
                AppendPoint(m_plots[static_cast<std::size_t>(plot)], static_cast<float>(index + shift), y);
            }
            // Advances even when the channel has no value this time. With two quantities on
            // channel 0 and one on channel 1, the latter stays on plot 2 while channel 0 is still
            // held back.
            ++plot;
        }
        if (hasValue) {
            ++m_rawIndex[c];
        }
        if (m_rawIndex[c] < m_history[c].Length()) {
            pending = 1;
        }
        // Keeps the half window before the next index, which the moving average still reads: with
        // a window of 7, three values.
        m_history[c].DropBefore(m_rawIndex[c] - (window - 1) / 2);
    }
    if (isNew) {
        // Counts frames, not converted points, so readings still held back by smoothing are
        // already included.
        ++m_run.m_sampleCounter;
    }
    return pending;
}

// --- Photogate timing -----------------------------------------------------------------------------

double CRunRecorder::CalcTimingValue(int method, const PhotogateTimes& times) const {
    const PhotogateGeometry geometry{m_status.m_timingParams[2], m_status.m_timingParams[3],
                                     m_model.onHandheld};
    // The leading :: selects the free function; without it the name would resolve to this member.
    return ::CalcTimingValue(method, times, geometry);
}

void CRunRecorder::StartTimingRunIfDue() {
    const bool newRun = (m_status.m_sequence == 1 && m_status.m_prevSequence != 0) || !IsRunOpen();
    // Each result's status carries the sequence again; only a change of it starts another run.
    m_status.m_prevSequence = m_status.m_sequence;
    if (!newRun) {
        return;
    }
    m_run.m_sampleCounter = 0;
    MakeRunArrays(1, RunKind::TimingRun);
    m_status.m_experimentCount = m_status.m_experimentIndex;
}

void CRunRecorder::AppendTimingPoint(const PhotogateTimes& times) {
    // A result that arrives while another kind of run is open must not end up in that run's first
    // plot.
    if (m_run.m_runPlotCount >= 1 && m_kind == RunKind::TimingRun) {
        const double value = CalcTimingValue(m_settings.m_timerWizardChoice, times);
        AppendPoint(m_plots[0], static_cast<float>(m_run.m_frameCounter), value);
        // Goes up even when AppendPoint adds nothing, so X remains the number of the result and
        // can have holes.
        ++m_run.m_frameCounter;
    }
    m_notices.Host().RefreshViewsIfDue();
    if (!m_queue.ReplyReceived()) {
        m_queue.MarkReplyReceived();
    }
}

void CRunRecorder::HandleTimingResult(std::span<const std::uint8_t> frame) {
    if (frame.size() < 10) {
        return;
    }
    StartTimingRunIfDue();
    // Must precede AppendTimingPoint, since CalcTimingValue takes its geometry from elements 2 and
    // 3.
    std::copy_n(frame.begin(), 4, m_status.m_timingParams.begin());
    // The bytes 04 D2 are 1234, which gives 0.1234 s.
    const PhotogateTimes times{BigEndian16(frame, 4) * kExternalTimingUnit,
                               BigEndian16(frame, 6) * kExternalTimingUnit,
                               BigEndian16(frame, 8) * kExternalTimingUnit};
    AppendTimingPoint(times);
}

void CRunRecorder::HandleBuiltInTimingResult(std::span<const std::uint8_t> payload) {
    if (payload.size() < 16) {
        return;
    }
    StartTimingRunIfDue();
    // The counts run round every 233 s; a difference taken modulo 2^32 stays right across the wrap.
    const auto since = [&](std::size_t later, std::size_t earlier) {
        // An earlier count of FFFFFF00 and a later one of 00000100 give 512 counts, about 27.8 µs.
        return static_cast<std::uint32_t>(BigEndian32(payload, later) - BigEndian32(payload, earlier)) /
               kBuiltInTimingClockHz;
    };
    // The first interval runs from count 1 to count 2. The third and fourth counts are used just
    // for the parameter value tested below; otherwise t2 and t3 stay 0.
    PhotogateTimes times{since(4, 0), 0.0, 0.0};
    if (m_status.m_timingParams[1] == 2) {
        times.t2 = since(8, 0);
        times.t3 = since(12, 8);
    }
    AppendTimingPoint(times);
}

// --- Live values ----------------------------------------------------------------------------------

void CRunRecorder::RequestSetZero(int channel) {
    if (channel >= 0 && channel < static_cast<int>(kChannels)) {
        // A flag, not a counter: several requests before the next answer are served by one
        // capture.
        m_setZeroRequests[static_cast<std::size_t>(channel)] = 1;
    }
}

bool CRunRecorder::HasSetZeroRequest() const {
    return std::ranges::any_of(m_setZeroRequests, [](std::uint8_t r) { return r != 0; });
}

bool CRunRecorder::IsSetZeroRequested(int channel) const {
    return channel >= 0 && channel < static_cast<int>(kChannels) &&
           m_setZeroRequests[static_cast<std::size_t>(channel)] != 0;
}

double CRunRecorder::GetLiveValue(int channel) const {
    return channel >= 0 && channel < static_cast<int>(kChannels)
               ? m_liveValues[static_cast<std::size_t>(channel)]
               : 0.0;
}

double CRunRecorder::GetZeroReading(int channel) const {
    return channel >= 0 && channel < static_cast<int>(kChannels)
               ? m_zeroReadings[static_cast<std::size_t>(channel)]
               : 0.0;
}

void CRunRecorder::ServeSetZero(int channel, double raw) {
    const auto k = static_cast<std::size_t>(channel);
    std::int16_t shift = 0;
    // Captures the channel's first quantity, whether or not it is selected for recording.
    const double value =
        m_conversions.ConvertChannelValue(static_cast<std::int16_t>(channel), raw, 0, shift, 0, 0, 1);
    m_zeroReadings[k] = value;
    const std::size_t sensor = m_status.ChannelSensor(channel);
    std::vector<float>& offsets = m_settings.m_zeroOffsets[k];
    // A sensor id without a slot in the settings still gets its zero reading, but nothing is
    // stored or saved.
    if (sensor < offsets.size()) {
        // MakeRunArrays copies the offsets when it opens a run; this line does not change those of
        // a run already under way.
        offsets[sensor] = StoredValue(value);
        if (const auto saved = m_settings.SaveSettings(); !saved) {
            DebugPrintf("Can't save the set-zero value: %s\n", saved.error().c_str());
        }
    }
    // Cleared even when saving failed, so the capture is not repeated with each following answer.
    m_setZeroRequests[k] = 0;
}

void CRunRecorder::UpdateLiveValues(std::span<const std::uint8_t> reply) {
    const int channels = m_status.ActiveChannels();
    // One mask for the set-zero and the meters: a 10-bit logger's readings have two bits above the
    // low byte.
    const int highMask = m_status.m_twelveBit != 0 ? 0x0F : 0x03;
    std::array<double, 8> raw{};
    for (int k = 0; k < channels; ++k) {
        const auto at = static_cast<std::size_t>(2 * k);
        // A reply that ends early leaves the remaining channels at 0.
        if (at + 1 < reply.size()) {
            // The bytes A7 3C give 73C, or 1852, with 12-bit data, and 33C, or 828, with 10-bit
            // data.
            raw[static_cast<std::size_t>(k)] = (reply[at] & highMask) << 8 | reply[at + 1];
        }
    }
    ServeLiveValues(std::span(raw).first(static_cast<std::size_t>(channels)), false);
}

void CRunRecorder::UpdateBuiltInLiveValues(std::span<const double> decoded) {
    ServeLiveValues(decoded, true);
}

void CRunRecorder::ServeLiveValues(std::span<const double> raw, bool decodedDistances) {
    const int channels = std::min(m_status.ActiveChannels(), static_cast<int>(raw.size()));
    // Set-zero requests are served whether or not the meters are shown.
    for (int k = 0; k < channels; ++k) {
        if (m_setZeroRequests[static_cast<std::size_t>(k)] != 0) {
            ServeSetZero(k, raw[static_cast<std::size_t>(k)]);
        }
    }
    ILinkHost& host = m_notices.Host();
    // While the meters are hidden, m_liveValues keeps its old contents, and GetLiveValue returns
    // those.
    if (host.AreMetersShown() && channels > 0) {
        for (int k = 0; k < channels; ++k) {
            // Each channel by the sensor of its own input, as its recording converts it.
            const int sensor = m_status.ChannelSensor(k);
            const double reading = raw[static_cast<std::size_t>(k)];
            double value = 0.0;
            if (decodedDistances &&
                m_sensorTypes.GetType(sensor).sampleFormat == SampleFormat::TimeOfFlight) {
                // The built-in logger's time of flight is decoded into metres already.
                value = reading;
            } else {
                value = m_conversions.ConvertSensorValue(static_cast<std::int16_t>(sensor), reading);
            }
            if (IsTemperatureSensor(sensor)) {
                // Comes after the sensor conversion, because the unit change expects degrees
                // Celsius.
                value = CelsiusToUserUnit(static_cast<float>(value), -1, m_settings.m_temperatureUnit);
            }
            m_liveValues[static_cast<std::size_t>(k)] = value;
        }
        host.UpdateLiveChannels();
    }
    // Outside the meter test on purpose: each answer has to start the next poll, or a later
    // set-zero request would find no answer to serve it.
    host.RestartLivePoll();
}

// --- The receive watchdog -------------------------------------------------------------------------

std::uint64_t CRunRecorder::WatchdogLimitMs() const {
    // The interval is in seconds, so 2000 times it is two intervals in milliseconds: 0.5 s gives
    // 1000 + 3000 = 4000 ms. Negative and NaN intervals count as 0, and the cap of 1.0e7 keeps the
    // cast to an integer within range.
    const double interval = std::max(0.0, m_run.m_rate.interval);
    return kWatchdogGraceMs + static_cast<std::uint64_t>(std::ceil(2000.0 * std::min(interval, 1.0e7)));
}

void CRunRecorder::OnReceived(std::uint32_t bytes) {
    const std::uint64_t now = m_clock.NowMs();
    if (bytes > 0) {
        m_lastReceiveMs = now;
        return;
    }
    // A manual run, a timing run and a triggered or event-logging run wait for the user or the
    // experiment, not for the clock.
    const bool paced = m_kind == RunKind::LoggerRun && m_status.m_rateCode != 0 &&
                       m_status.m_rateCode != 255 && m_status.m_triggerType == 0;
    if (!IsRunOpen() || !paced || !m_notices.Host().IsRunning()) {
        // Moves the mark along while nothing is watched, so that the time spent waiting is not
        // taken for silence once the watch applies again.
        m_lastReceiveMs = now;
        return;
    }
    if (now - m_lastReceiveMs > WatchdogLimitMs()) {
        EndSilentRun();
    }
}

void CRunRecorder::EndSilentRun() {
    // Starts the silence afresh, so the next empty poll does not find the same limit exceeded.
    m_lastReceiveMs = m_clock.NowMs();
    m_run.m_fastRun = 0;
    m_parser.ReturnToStart();
    ILinkHost& host = m_notices.Host();
    host.OnExperimentEnded();
    // Converts the readings that smoothing still held back if the document's end did not close the
    // run, so they are not lost.
    CloseRun();
    m_notices.ShowStatusText(kRunSilentText);
    host.SearchAgain();
}
