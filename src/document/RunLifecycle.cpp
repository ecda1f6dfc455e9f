/*
 * Carries a run from the link's start notice to its end, working on members the document owns. At
 * the start the old data is cleared, reset or kept, a new run folder becomes the current run, and
 * a series is made for each recorded plot around the arrays the link fills, so later samples need
 * no copying here. While sampling goes on, a due flag set by a timer paces the view refresh, and
 * manual X values are appended to a series of their own. The end notice may come more than once,
 * so its cleanup is split into steps that can repeat and steps that need a running state.
 */
#include "document/RunLifecycle.h"

#include "data/DataMapView.h"
#include "document/MainFrameBase.h"
#include "document/ManualXValuePrompt.h"
#include "document/QuarlintDoc.h"
#include "document/QuarlintViewBase.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"
#include "format/Units.h"
#include "graph/GraphViewBase.h"
#include "platform/PlatformHelpers.h"
#include "platform/SuspendLock.h"
#include "settings/AppSettings.h"
#include "views/MetersView.h"
#include "views/TableView.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace {

constexpr std::uint8_t kTimingRunKind = 3;
// The sensor numbers for which SetSeriesRanges departs from the plain range or unit of the
// quantity table.
constexpr int kDistanceSensor = 25;
constexpr int kSpirometerSensor = 31;
constexpr int kColorimeterSensor = 37;

// Handheld model 3 records only some of a run's plots: with the built-in logger plots 0, 1, 4 and 5,
// on the desktop plots 0, 1 and 6 on.
bool SkippedOnModel3(int plot, bool onHandheld) {
    // The conditional operator binds more loosely than || and &&, so each branch is a whole test.
    // Plot 4 is kept on the handheld and skipped on the desktop, plot 6 the other way round.
    return onHandheld ? plot == 2 || plot == 3 || plot >= 6 : plot >= 2 && plot <= 5;
}

} // namespace

// --- The start of a run ---------------------------------------------------------------------------

void CRunLifecycle::OnRunStarted(std::uint8_t kind) {
    CQuarlintDoc& doc = m_doc;
    CLoggerLink& link = doc.m_session;
    const std::int16_t rate = link.GetRateCode();
    const auto channels = static_cast<std::int16_t>(link.GetChannelCount());
    doc.m_lastRunKind = kind;
    // Graph, table and data map may each be absent, so every use of them below is guarded; the
    // data side of the run is built either way.
    CGraphViewBase* graph = doc.Graph();
    if (graph != nullptr) {
        graph->m_predictMode = 0;
        graph->m_predictErase = 0;
        graph->m_manualFitOn = 0;
    }
    const RateDescriptor descriptor = GetRateDescriptor(rate, channels, doc.GetLoggerKind());

    // The rate change was asked about before the run was queued.
    if (link.GetStoredRateCode() == 255) {
        // A stored code of 255 is simply replaced by the new rate; any other code that differs
        // from the rate clears the data.
        link.SetStoredRateCode(rate);
    } else if (link.GetStoredRateCode() != rate) {
        doc.ClearData(false);
    }
    ITableView* table = doc.Table();
    // 0 clears the data, 1 keeps it but resets the graph and table and takes over the new rate for
    // the table layout, and any other value leaves all three alone.
    switch (doc.Settings().m_bKeepData) {
    case 0:
        doc.ClearData(false);
        break;
    case 1:
        if (graph != nullptr) {
            graph->ResetGraph();
        }
        doc.m_tableLayout.m_rateCode = static_cast<std::uint16_t>(rate);
        doc.m_tableLayout.m_rate = descriptor;
        if (table != nullptr) {
            table->ResetTable();
        }
        break;
    default:
        break;
    }
    const int plots = link.GetRunPlotCount();

    // Stored only after the comparison above, which needs the previous code, and before
    // MakeManualXSeries is given the stored code below.
    link.SetStoredRateCode(rate);
    doc.m_bRunning = 1;
    if (rate != 0) {
        doc.Frame().SetRunButtonImages(true);
    }
    // OnExperimentEnded sets this back to true, on every end notice.
    doc.Globals().closeAllowed = false;
    doc.m_livePollTicks = 0;
    if (table != nullptr) {
        table->ResetTable();
    }

    std::unique_ptr<CDataSet> folder = doc.CreateFolder(doc.CreateRunName());
    folder->m_nodeKind = doc.IsPreview() ? kKindPreviewRunFolder : kKindRunFolder;
    folder->m_startTime = DateTimeNow();
    folder->m_rateCode = rate;
    // The plain pointer is taken before the move, which leaves the unique_ptr empty; from then on
    // the data root owns the folder.
    CDataSet* run = folder.get();
    doc.m_pDataRoot->AddChild(std::move(folder));
    // The slots still point at the previous run's series. They are indexed by plot number, so a
    // plot that is skipped or fails below must find its slot null.
    doc.m_runSeries.fill(nullptr);
    doc.m_runSeriesCount = 0;
    doc.SetCurrentRun(run);

    if (graph != nullptr) {
        // The X axis starts without a data set; MakeRunSeries assigns one when a series of this
        // run qualifies.
        graph->SetXAxisDataSet(nullptr, 0);
        graph->m_xAxisColour = doc.m_xLine.m_colour;
        graph->SetAxisRange(-1, doc.m_xLine.m_yMin, doc.m_xLine.m_yMax, doc.m_xLine.m_autoscale);
    }
    // Counted before the manual X series and the run's own series are added, so that all series of
    // this run get the same colour offset.
    const int plotsBefore = graph != nullptr ? graph->GetPlotCount() : 0;

    // Cleared first, so that MakeRunSeries and AskManualXValue cannot pick up the series of an
    // earlier run. The new one must exist before the loop, because MakeRunSeries puts it on the X
    // axis.
    doc.m_pManualXSet = nullptr;
    if (doc.m_bManualXAxis != 0 && rate == 0) {
        MakeManualXSeries(link.GetStoredRateCode(), channels);
    }
    // The second bound protects m_runSeries, which MakeRunSeries indexes with the plot number
    // without a check of its own.
    for (int i = 0; i < plots && i < CQuarlintDoc::kMaxRunSeries; ++i) {
        if (doc.ModelFlags().model3 && SkippedOnModel3(i, doc.ModelFlags().onHandheld)) {
            continue;
        }
        MakeRunSeries(i, kind, rate, channels, plotsBefore);
    }

    // The columns were added to the layout in the loop; the time unit and interval format must
    // also be in place before the table rebuilds its columns from it.
    doc.m_tableLayout.SetTimeUnit(static_cast<AxisTimeUnit>(descriptor.timeUnit));
    doc.m_tableLayout.SetIntervalFormat(descriptor.interval);
    if (table != nullptr) {
        table->RefreshColumns();
    }
    if (IDataMapView* map = doc.DataMap()) {
        map->CollapseAll();
        map->ExpandItem(map->FindDataItem(run));
    }
    // Raises the level to at least 3 without lowering a stronger request: 1 becomes 3, 5 stays 5.
    doc.m_graphChangeLevel = std::max(doc.m_graphChangeLevel, 3);
    doc.m_bDataChanged = 1;
    if (kind == kTimingRunKind && graph != nullptr) {
        graph->m_xAxisMode = XAxisMode::Timing;
    }
    doc.FillPlotLists(false);
}

// Makes the empty series that AskManualXValue fills, one entry per sample. If it cannot be
// created, m_pManualXSet stays null and the run goes on without manual X values.
void CRunLifecycle::MakeManualXSeries(std::int16_t rateCode, std::int16_t channels) {
    CQuarlintDoc& doc = m_doc;
    if (doc.m_pEditedFolder == nullptr) {
        if (IDataMapView* map = doc.DataMap()) {
            map->CreateEditedDataFolder();
        }
    }
    // Checked again because there may be no data map, or it may have set no folder. The folder is
    // then made here, owned by the data root, while the document keeps only a plain pointer.
    if (doc.m_pEditedFolder == nullptr) {
        std::unique_ptr<CDataSet> edited = doc.CreateFolder("Edited data");
        edited->m_bProtected = 1;
        doc.m_pEditedFolder = edited.get();
        doc.m_pDataRoot->AddChild(std::move(edited));
    }
    DataSeriesParams params;
    params.folder = doc.m_pEditedFolder;
    params.x = MakeFloatArray();
    params.y = MakeFloatArray();
    params.loggerModel = doc.m_session.GetLoggerModel();
    params.name = doc.m_manualXName;
    params.rateCode = rateCode;
    params.inputCount = channels;
    params.unit = doc.m_manualXUnit;
    params.startTime = DateTimeNow();
    params.nodeKind = kKindManualColumn;
    CDataSeries* series = doc.CreateDataSet(std::move(params), 0);
    if (series == nullptr) {
        return;
    }
    doc.m_pManualXSet = series;
    // Hidden, yet still added to the graph, unlike a hidden run series, which MakeRunSeries leaves
    // out.
    series->SetShown(0);
    if (CGraphViewBase* graph = doc.Graph()) {
        graph->AddPlot(series);
    }
    if (ITableView* table = doc.Table()) {
        table->AddColumn(series, -1);
    }
    if (IDataMapView* map = doc.DataMap()) {
        map->ShowNode(series);
    }
}

// Takes the limits from the sensor's quantity entry, adapts them and the unit to the user's
// settings, and then sets the full range and the visible Y range. It reads m_autoscale, so the
// line settings must already be in the series.
void CRunLifecycle::SetSeriesRanges(CDataSeries& series, const ChannelInfo& info) {
    CQuarlintDoc& doc = m_doc;
    const CAppSettings& settings = doc.Settings();
    const CSensorTypeTable& types = doc.m_session.GetSensorTypes();
    const int sensor = info.sensor;
    const SensorQuantity& quantity = types.GetQuantity(sensor, info.quantity);
    float low = quantity.displayMin;
    float high = quantity.displayMax;
    // The table may list the limits in descending order; the steps below rely on low being the
    // smaller.
    if (low > high) {
        std::swap(low, high);
    }
    if (sensor == kDistanceSensor && settings.m_distanceDirection == 1) {
        // Mirrors the range and keeps it ascending. With 0.4 to 6, exchange sets high to -0.4 and
        // returns the old 6, so low becomes -6.
        low = -std::exchange(high, -low);
    } else if (IsTemperatureSensor(sensor)) {
        // The table's limits are in Celsius, so they are converted together with the unit text.
        low = CelsiusToUserUnit(low, -1, settings.m_temperatureUnit);
        high = CelsiusToUserUnit(high, -1, settings.m_temperatureUnit);
        series.m_unit = TemperatureUnitText(settings.m_temperatureUnit);
    } else if (sensor == kSpirometerSensor) {
        if (settings.m_spirometerUnit == 1) {
            series.m_unit = "L/sec";
            // This unit has its own limits in quantity 1, whichever quantity the channel reports.
            // They replace the pair ordered above, so they are ordered again here.
            const SensorQuantity& second = types.GetQuantity(sensor, 1);
            low = std::min(second.displayMin, second.displayMax);
            high = std::max(second.displayMin, second.displayMax);
        } else {
            series.m_unit = "L/min";
        }
    } else if (sensor == kColorimeterSensor && settings.m_colorimeterMode == 1) {
        series.m_unit = std::string(1, '%'); // g++ 12 warns falsely at the one-character literal
        low = 0.0f;
        high = 4.0f;
    }
    series.m_rangeMin = low;
    series.m_rangeMax = high;
    series.m_yMin = low;
    series.m_yMax = high;
    series.m_autoscaleFloor = low;
    if (series.m_autoscale != 0) {
        // An autoscaled series starts narrow around the middle of its range; autoscale widens it.
        const float mid = (low + high) / 2.0f;
        // For a range of 0 to 100, mid is 50 and d is 15, so the axis starts at 35 to 65 while
        // m_rangeMin and m_rangeMax keep 0 to 100.
        const float d = 0.3f * (mid - low);
        series.m_yMin = std::max(low, mid - d);
        series.m_yMax = mid + d;
    }
}

// Null means that the link has no description for the plot or that the document made no series;
// the plot's slot then stays null and the other plots are not affected. The current run must be
// set before the call, as its folder and start time are used.
CDataSeries* CRunLifecycle::MakeRunSeries(int plot, std::uint8_t kind, std::int16_t rateCode,
                                          std::int16_t channels, int plotsBefore) {
    CQuarlintDoc& doc = m_doc;
    ChannelInfo info;
    if (!doc.m_session.GetChannelInfo(plot, kind, info)) {
        return nullptr;
    }
    CDataSet* run = doc.m_pCurrentRun;
    DataSeriesParams params;
    params.folder = run;
    // The arrays the link fills, shared: the series shows every sample as it is appended.
    params.x = doc.m_session.Recorder().GetPlotX(plot);
    params.y = doc.m_session.Recorder().GetPlotY(plot);
    params.loggerModel = doc.m_session.GetLoggerModel();
    params.name = info.name;
    params.rateCode = rateCode;
    params.inputCount = channels;
    params.unit = info.unit;
    params.unitPrefix = info.unitPrefix;
    params.startTime = run->m_startTime;
    params.nodeKind = kKindLoggedSeries;
    params.tag = -1;
    params.sensorNumber = info.sensor;
    CDataSeries* series = doc.CreateDataSet(std::move(params), info.quantity);
    if (series == nullptr) {
        return nullptr;
    }
    // Plots from kInputs on wrap around and share the line settings of the first channels.
    const CPlotLineInfo& line = doc.m_channelLines[static_cast<std::size_t>(plot % CQuarlintDoc::kInputs)];
    series->m_colour = line.m_colour;
    series->m_visible = line.m_visible;
    series->m_lineWord1 = line.m_lineWord1;
    series->m_lineWidth = line.m_lineWidth;
    series->m_lineWord3 = line.m_lineWord3;
    series->m_lineWord4 = line.m_lineWord4;
    series->m_markers = line.m_markers;
    series->m_autoscale = line.m_autoscale;
    series->m_decimals = line.m_decimals;
    series->m_scientific = line.m_scientific;
    series->m_displayPrefix = line.m_displayPrefix;
    series->m_numberFormat = line.m_numberFormat;
    // Must follow the copy of m_autoscale above, which decides whether the Y range starts
    // narrowed.
    SetSeriesRanges(*series, info);
    // Comes after SetSeriesRanges so that the fixed 0 to 3 range replaces the sensor's. The rate
    // code is set to 0 in the folder as well as in the series.
    if (kind == kTimingRunKind) {
        series->m_rateCode = 0;
        run->m_rateCode = 0;
        series->m_nodeKind = kKindTimingResult;
        series->m_rangeMin = series->m_yMin = 0.0f;
        series->m_rangeMax = series->m_yMax = 3.0f;
    }
    // A new run goes on with the colours of the plots already shown.
    series->m_colour =
        doc.m_channelLines[static_cast<std::size_t>((plot + plotsBefore) % CQuarlintDoc::kInputs)].m_colour;
    CGraphViewBase* graph = doc.Graph();
    // A series with neither line nor markers stays off the graph but still gets its table column
    // and its slot.
    if (line.m_visible == 0 && line.m_markers == 0) {
        series->SetShown(0);
    } else if (graph != nullptr) {
        graph->AddPlot(series);
    }
    doc.m_tableLayout.AddColumn(series, -1);
    // The slot is the plot number, while the count is of series made. On the desktop with model 3
    // and eight plots, slots 0, 1, 6 and 7 are filled and the count is 4, so the count is no upper
    // bound for the slots.
    doc.m_runSeries[static_cast<std::size_t>(plot)] = series;
    ++doc.m_runSeriesCount;

    if (graph != nullptr) {
        // Manual X values take precedence over the remembered X sensor. Without them, the last
        // series made with a matching sensor number ends up on the X axis.
        if (doc.m_bManualXAxis != 0 && doc.m_pManualXSet != nullptr && rateCode == 0) {
            graph->SetXAxisDataSet(doc.m_pManualXSet, 0);
            graph->SetAxisRange(-1, 0.0f, 10.0f, 1);
            graph->UpdateXAxisTitle();
        } else if (doc.m_xLine.m_xSensorNumber == info.sensor) {
            graph->SetXAxisDataSet(series, 0);
            graph->SetAxisRange(-1, doc.m_xLine.m_yMin, doc.m_xLine.m_yMax, doc.m_xLine.m_autoscale);
            graph->UpdateXAxisTitle();
        }
    }
    return series;
}

// --- While the run goes on ------------------------------------------------------------------------

void CRunLifecycle::RefreshViewsIfDue() {
    CQuarlintDoc& doc = m_doc;
    CGraphViewBase* graph = doc.Graph();
    const bool playback = graph != nullptr && graph->m_playbackMode != 0;
    // Playback counts like a run. Outside both, a due request is left standing, so the first call
    // after a run starts can refresh at once.
    if (doc.m_bRefreshDue == 0 || (doc.m_bRunning == 0 && !playback)) {
        return;
    }
    if (graph != nullptr) {
        graph->RefreshForNewData();
    }
    if (ITableView* table = doc.Table()) {
        table->UpdateRowCount();
    }
    if (IMetersView* meters = doc.Meters()) {
        meters->Refresh();
    }
    doc.m_bRefreshDue = 0;
}

void CRunLifecycle::UpdateLiveChannels() {
    CQuarlintDoc& doc = m_doc;
    const CLoggerLink& link = doc.m_session;
    // Filled only while the list is empty, so that repeated polls do not rebuild it.
    if (CQuarlintViewBase* view = doc.GetView(); view != nullptr && view->m_meterPlotList.GetCount() == 0) {
        doc.FillPlotLists(true);
    }
    const CAppSettings& settings = doc.Settings();
    const StatusInfo& status = link.GetStatus();
    // The per-channel members read below are indexed by channel, so the link's count is capped at
    // kInputs.
    const int channels = std::min(link.GetChannelCount(), CQuarlintDoc::kInputs);
    for (int k = 0; k < channels; ++k) {
        const auto c = static_cast<std::size_t>(k);
        CDataSet* set = doc.m_channelSets[c].get();
        if (set == nullptr) {
            continue;
        }
        // The channel's own input gives the sensor, as the link converted the value with it.
        const int sensor = status.ChannelSensor(k);
        const SensorQuantity& quantity = link.GetSensorTypes().GetQuantity(sensor, 0);
        const double value = link.GetLiveValue(k) * static_cast<double>(UnitFactor(0, quantity.unitPrefix));
        FloatArray& y = *set->GetYArray();
        // The array holds just the latest reading: 3.1 followed by 3.2 leaves only 3.2. A value
        // that is not finite becomes a gap.
        y.assign(1, std::isfinite(value) ? static_cast<float>(value) : MissingValue);

        CPlotLineInfo& plot = doc.m_channelPlots[c].m_info;
        // Copied from the table on every update, so that the temperature conversion below always
        // starts from Celsius and never converts a limit twice.
        plot.m_yMin = quantity.displayMin;
        plot.m_yMax = quantity.displayMax;
        set->m_unit = quantity.unit;
        set->m_name = quantity.name + " I/O-" + std::to_string(k + 1) + " ";
        set->m_rangeMin = quantity.displayMin;
        set->m_rangeMax = quantity.displayMax;
        set->m_unitPrefix = quantity.unitPrefix;
        if (IsTemperatureSensor(sensor)) {
            plot.m_yMin = CelsiusToUserUnit(plot.m_yMin, -1, settings.m_temperatureUnit);
            plot.m_yMax = CelsiusToUserUnit(plot.m_yMax, -1, settings.m_temperatureUnit);
            set->m_unit = TemperatureUnitText(settings.m_temperatureUnit);
        }
        plot.m_colour = settings.m_inputDisplays[c].colour;
    }
    if (IMetersView* meters = doc.Meters()) {
        meters->Refresh();
    }
    doc.m_livePollTicks = 0;
}

void CRunLifecycle::AskManualXValue() {
    CQuarlintDoc& doc = m_doc;
    // Kept to compare with the document's pointer after the question, before anything is written
    // through it.
    CDataSeries* set = doc.m_pManualXSet;
    if (set == nullptr) {
        return;
    }
    // Set before the grid is redrawn and held until the question is answered; cleared below
    // whether or not a value was stored.
    doc.m_bAskingManualX = 1;
    if (ITableView* table = doc.Table()) {
        table->RedrawGrid();
    }
    const std::optional<double> value = doc.ManualXPrompt().AskValue(doc.m_manualXUnit);
    // A skipped value, or one no float holds, is a gap: the sample still gets its X entry.
    float stored = MissingValue;
    // The size test comes before the cast because converting a double beyond float's range is
    // undefined; 1e39 is such a value.
    if (value && std::isfinite(*value) && std::fabs(*value) <= std::numeric_limits<float>::max()) {
        stored = static_cast<float>(*value);
    }
    // The manual X series may have gone while the question was open.
    if (doc.m_pManualXSet == set) {
        // Y goes first, so its size already counts this sample: the first sample gets X entry 1,
        // the third 3. Both arrays must stay equally long.
        set->GetYArray()->push_back(stored);
        set->GetXArray()->push_back(static_cast<float>(set->GetYArray()->size()));
        if (CGraphViewBase* graph = doc.Graph()) {
            graph->AutoScaleX(1);
        }
    }
    doc.m_bAskingManualX = 0;
}

// --- The end of a run -----------------------------------------------------------------------------

void CRunLifecycle::ReleaseSuspendLock() {
    // The flag lets this run on every end notice without unlocking twice. The warning is closed
    // even when no lock was held.
    if (m_suspendLocked) {
        m_doc.SuspendLock().Unlock();
        m_suspendLocked = false;
    }
    if (CQuarlintViewBase* view = m_doc.GetView()) {
        view->CloseSuspendWarning();
    }
}

void CRunLifecycle::LockSuspend() {
    if (!m_suspendLocked) {
        // Keeps the result of Lock, so after a failed attempt the next call tries again.
        m_suspendLocked = m_doc.SuspendLock().Lock();
    }
}

void CRunLifecycle::OnExperimentEnded() {
    CQuarlintDoc& doc = m_doc;
    doc.m_stopPresses = 0;
    doc.Globals().closeAllowed = true;
    doc.m_session.CloseRunArrays();
    doc.m_bRunRequested = 0;
    doc.m_livePollTicks = 0;
    // The steps above and the release of the lock are repeatable; everything below happens once
    // per run, because m_bRunning is cleared next.
    if (doc.m_bRunning == 0) {
        ReleaseSuspendLock();
        return;
    }
    doc.m_bRunning = 0;
    doc.Frame().SetRunButtonImages(false);
    doc.m_bRefreshDue = 1;
    RefreshViewsIfDue();
    CGraphViewBase* graph = doc.Graph();
    if (graph != nullptr) {
        graph->m_lastDrawnSample = -1;
    }
    if (doc.m_bPreview != 0) {
        // Preview mode lasts for one run only, and is cleared before the setup is sent.
        doc.m_bPreview = 0;
        doc.SendPreviewSetup(false);
    }
    doc.BeginWaitCursor();
    ITableView* table = doc.Table();
    if (table != nullptr) {
        table->UpdateRowCount();
    }
    if (graph != nullptr) {
        graph->UpdateXAxisTitle();
        graph->AutoScale(0);
    }
    CompactHeap();
    if (IMetersView* meters = doc.Meters()) {
        meters->Refresh();
    }
    if (graph != nullptr) {
        graph->Redraw(RedrawReason::ModeChange);
        if (const CQuarlintViewBase* view = doc.GetView();
            view != nullptr && view->GetViewMode() != kViewGraph) {
            graph->m_pictureComplete = 0;
        }
    }
    if (table != nullptr) {
        // Relies on the row count updated above, so that the last row includes the final samples.
        table->ScrollToLastRow();
    }
    // The lock and a stale suspend question go before any message box waits for the user.
    ReleaseSuspendLock();
    doc.EndWaitCursor();
    if (doc.Globals().lowMemory) {
        ShowWarning("Memory is getting low!\n Please save and clear your data.", "Quarlint");
    }
    // Only a run whose status shows rate code 0 gets this notice. Both messages come last, after
    // the wait cursor has ended.
    if (doc.m_session.GetStatus().m_rateCode == 0) {
        ShowWarning("Experiment Ended.", "Quarlint");
    }
}
