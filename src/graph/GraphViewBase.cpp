/*
 * Keeps the graph's state: the plot list, the axis ranges, the selection, the cursors and the
 * pending redraw, with fitting, layout and pixel mapping left to helpers. Plots refer to series
 * that the graph does not own, so adding and removing them also maintains the series' m_bShown
 * flag, and a subscription to the host's tracker drops references to a destroyed series. Changes
 * to plots and ranges raise the host's change level. New data arrives through RefreshForNewData,
 * which autoscales where that is pending and then either draws the added samples or requests a
 * redraw through Redraw.
 */
#include "graph/GraphViewBase.h"

#include "data/DataSeries.h"
#include "data/DataSet.h"
#include "data/SavedGraph.h"
#include "format/TimeUnits.h"
#include "format/Units.h"
#include "graph/GraphAutoscaler.h"
#include "graph/GraphAxes.h"
#include "graph/PixelMapping.h"
#include "graph/PlotLayout.h"
#include "graph/TextMetrics.h"
#include "graph/XValueText.h"

#include <algorithm>
#include <cmath>

namespace {

// Tree images of a data series: plotted logged data, other plotted data, not plotted.
constexpr std::int32_t kImagePlottedSeries = 10;
constexpr std::int32_t kImagePlottedOther = 3;
constexpr std::int32_t kImageNotPlotted = 11;

constexpr std::int32_t kChangeRanges = 2;
constexpr std::int32_t kChangePlots = 3;
constexpr std::int32_t kChangeNewGraph = 4;

constexpr std::uint8_t kRunKindTiming = 3;
constexpr std::uint32_t kAxisColour = 0x000000; // black

// Reads the series' own flag and does not search the plot list; AppendPlot sets the flag,
// RemovePlot and RemoveAllPlots clear it.
bool Shown(const CDataSet* set) {
    return set != nullptr && set->m_bShown == 1;
}

} // namespace

CGraphViewBase::CGraphViewBase(IGraphHost& host) : m_autoscaler(std::make_unique<CGraphAutoscaler>(*this)) {
    // The host has to be set before InitState, which already calls it.
    SetDocument(host);
    InitState();
}

// The callback captures this graph, and the result of Subscribe is kept in m_destroyedSets.
// DataSetDestroyed then clears the raw series pointers held here before they can be used again.
void CGraphViewBase::SetDocument(IGraphHost& host) {
    m_pHost = &host;
    m_destroyedSets =
        host.GetDataSetTracker().Subscribe([this](const CDataSet& gone) { DataSetDestroyed(gone); });
}

// Defined here, where CGraphAutoscaler is a complete type, as deleting it through a unique_ptr
// requires.
CGraphViewBase::~CGraphViewBase() = default;

// Overwrites the series pointers and empties the plot list without touching the flags of the
// series themselves. A graph already in use needs ResetGraph, which clears m_bShown and
// m_xAxisFlag on the series it lets go.
void CGraphViewBase::InitState() {
    m_xAxisMode = XAxisMode::Time;
    m_plotRect = {};
    // With both flags pending, the first RefreshForNewData autoscales before it draws.
    m_yAutoScalePending = 1;
    m_xAutoScalePending = 1;
    m_tool = 0;
    m_xLineShown = 1;
    m_xMin = 0.0f;
    m_xMax = 10.0f;
    m_dragXMin = m_dragXMax = 0.0f;
    m_xAutoScale = 1;
    m_pXDataSet = nullptr;
    m_xAxisColour = kAxisColour;
    m_anchor = m_dragPoint = {};
    // The value of kStripNone: moves over an axis strip do nothing until a press has grabbed one.
    m_dragStrip = -2;
    m_bandRect = m_prevBandRect = {};
    m_bandActive = 0;
    m_cursorLayerShown = 1;
    m_annotationLayerShown = 1;
    m_pCursor1Set = m_pCursor2Set = nullptr;
    m_cursor1Pos = m_cursor2Pos = {};
    m_cursor1X = m_cursor1Y = m_cursor2X = m_cursor2Y = 0.0f;
    m_cursorDrag = 0;
    m_cursorDragWhich = 0;
    // An index of -1 stands for no sample, together with the null series pointers above.
    m_cursor1Index = m_cursor2Index = -1;
    m_cursorSpacing = 0;
    m_playbackMode = 0;
    m_title.clear();
    m_plots.clear();
    m_lastMouse = {};
    m_playbackLimit = -1;
    m_pictureComplete = 0;
    // At -1 RefreshForNewData asks for a whole redraw instead of adding to the picture.
    m_lastDrawnSample = -1;
    m_pSelectedSet = nullptr;
    m_selectedPlot = -1;
    m_fitText.clear();
    m_fitTextShown = 0;
    m_redrawReason = RedrawReason::Full;
    m_selAnnotation = -1;
    m_annotationDrag = 0;
    m_pSelAnnotationSet = nullptr;
    m_annotationHover = 0;
    m_annotationsShown = 1;
    m_pShownSavedGraph = nullptr;
    m_predictMode = 0;
    m_predictErase = 0;
    m_predictionCount = 0;
    m_predictAdd = 0;
    m_printRect = {};
    m_manualFitOn = 0;
    m_fitKind = 0;
    std::fill(std::begin(m_fitRanges), std::end(m_fitRanges), 0.0);
    std::fill(std::begin(m_fitCoefficients), std::end(m_fitCoefficients), 0.0);
    m_pManualFitSet = nullptr;

    m_pTimeBase = std::make_unique<CDataSeries>();
    m_pTimeBase->m_rateCode = 4; // every second
    m_pTimeBase->m_inputCount = 1;
    m_pTimeBase->m_loggerModel = 8;
    m_pTimeBase->m_startTime = DateTimeNow();
    m_pTimeBase->m_yMin = 0.0f;
    m_pTimeBase->m_yMax = 11.0f;
    m_pTimeBase->m_decimals = 0;

    Host().SetAnnotationsExist(false);
}

void CGraphViewBase::ResetGraph() {
    // Clears the series' m_xAxisFlag, which needs the pointer still in place.
    ForgetXDataSet();
    RemoveAllPlots();
    // Set outright, not raised, so that it also replaces a higher level such as 99.
    Host().SetGraphChangeLevel(kChangeNewGraph);
    RemoveCursors();
    m_playbackLimit = -1;
    // The host refills its list from the shown plots, so this has to follow their removal.
    Host().FillGraphPlotList();
    m_pictureComplete = 0;
    Host().SetAnnotationsExist(false);
    m_annotationsShown = 1;
    m_predictionCount = 0;
    m_title.clear();
    Host().EnableSmoothingCommands();
    m_xAxisMode = XAxisMode::Time;
    m_fitTextShown = 0;
}

// Plot list ------------------------------------------------------------------------------------

CPlotLine CGraphViewBase::AppendPlot(CDataSet& set, CPlotLine entry) {
    // A full list is reported by an entry without owner, and callers test m_pOwner before they go
    // on. The check comes before m_bShown is set, so a refused series is not marked as shown. A
    // series already in the list is not looked for, so it would get a second entry.
    if (m_plots.size() >= kMaxPlots)
        return CPlotLine();
    set.m_bShown = 1;
    m_plots.push_back(entry);
    RaiseGraphChangeLevel(kChangePlots);
    return entry;
}

CPlotLine CGraphViewBase::AddPlot(CDataSet* set) {
    if (set == nullptr)
        return CPlotLine();
    CPlotLine entry = AppendPlot(*set, CPlotLine(set));
    if (entry.m_pOwner != nullptr)
        ShowPlottedImage(*set);
    return entry;
}

CPlotLine CGraphViewBase::AddPlotWithSettings(CPlotLine entry) {
    // The series named in the settings wins over the entry's owner; the owner serves only when the
    // settings name none.
    CDataSet* set = entry.m_info.m_pDataSet != nullptr ? entry.m_info.m_pDataSet : entry.m_pOwner;
    if (set == nullptr)
        return CPlotLine();
    // Rebuilt from the settings alone, then given the chosen series as owner, so nothing else of
    // the passed entry is carried over.
    CPlotLine settings(entry.m_info);
    settings.m_pOwner = set;
    CPlotLine added = AppendPlot(*set, settings);
    if (added.m_pOwner != nullptr)
        ShowPlottedImage(*set);
    return added;
}

CPlotLine CGraphViewBase::AddPlotLike(CDataSet* newSet, const CDataSet* model) {
    if (newSet == nullptr)
        return CPlotLine();
    const CPlotLine modelPlot = FindPlot(model);
    CPlotLine entry(newSet);
    // A null model, or one that is not plotted, leaves the new series with the settings of a fresh
    // entry.
    if (model != nullptr && modelPlot.m_pOwner != nullptr) {
        entry.m_info = modelPlot.m_info;
        // The copied settings still name the model's series and have to be pointed at the new one.
        entry.m_info.m_pDataSet = newSet;
    }
    return AppendPlot(*newSet, entry);
}

// Takes out every entry of the series. Losing the series of cursor 1 removes both cursors. The
// change level is raised even when the series had no plot.
void CGraphViewBase::RemovePlot(CDataSet* set) {
    const auto removed = std::remove_if(m_plots.begin(), m_plots.end(),
                                        [set](const CPlotLine& p) { return p.m_pOwner == set; });
    if (removed != m_plots.end() && set != nullptr) {
        m_plots.erase(removed, m_plots.end());
        set->m_bShown = 0;
        Host().SetDataItemImage(*set, kImageNotPlotted);
    }
    if (set != nullptr && m_pCursor1Set == set)
        RemoveCursors();
    // Must follow the erase, since it looks up the selected series' new index in the shortened
    // list.
    SelectedPlotMayHaveMoved();
    RaiseGraphChangeLevel(kChangePlots);
}

// Clears the flag and tree image of each series before its entry goes. The change level is not
// touched here; ResetGraph sets it afterwards.
void CGraphViewBase::RemoveAllPlots() {
    while (!m_plots.empty()) {
        if (CDataSet* set = m_plots.back().m_pOwner) {
            set->m_bShown = 0;
            Host().SetDataItemImage(*set, kImageNotPlotted);
        }
        m_plots.pop_back();
    }
    m_plots.shrink_to_fit();
    if (m_pCursor1Set != nullptr)
        RemoveCursors();
    // The list is empty by now, so this clears the selection.
    SelectedPlotMayHaveMoved();
}

std::int32_t CGraphViewBase::GetShownPlotCount() const {
    return static_cast<std::int32_t>(
        std::count_if(m_plots.begin(), m_plots.end(), [](const CPlotLine& p) { return Shown(p.m_pOwner); }));
}

CDataSet* CGraphViewBase::GetPlotDataSet(std::int16_t i) const {
    if (i < 0 || i >= GetPlotCount())
        return nullptr;
    return m_plots[static_cast<std::size_t>(i)].m_pOwner;
}

// Returns a copy: a change to it reaches the graph only through SetPlot. An index out of range
// gives an entry without owner.
CPlotLine CGraphViewBase::GetPlot(std::int16_t i) const {
    if (i < 0 || i >= GetPlotCount())
        return CPlotLine();
    return m_plots[static_cast<std::size_t>(i)];
}

void CGraphViewBase::SetPlot(CPlotLine entry, std::int16_t i) {
    if (i < 0 || i >= GetPlotCount())
        return;
    // Replaces the entry as a whole, without raising the change level or updating any series'
    // m_bShown.
    m_plots[static_cast<std::size_t>(i)] = std::move(entry);
}

CPlotLine CGraphViewBase::FindPlot(const CDataSet* set) const {
    return FindPlotIndex(set, nullptr);
}

// *index is 0 both for the first plot and for a series that is not found, so callers have to test
// the returned entry's m_pOwner before they use it. The entry is a copy.
CPlotLine CGraphViewBase::FindPlotIndex(const CDataSet* set, std::int32_t* index) const {
    if (index != nullptr)
        *index = 0;
    if (set == nullptr)
        return CPlotLine();
    for (std::size_t i = 0; i < m_plots.size(); ++i) {
        if (m_plots[i].m_pOwner == set) {
            if (index != nullptr)
                *index = static_cast<std::int32_t>(i);
            return m_plots[i];
        }
    }
    return CPlotLine();
}

bool CGraphViewBase::IsPlotShown(const CDataSet* set) const {
    return Shown(set);
}

CDataSet* CGraphViewBase::GetFirstShownPlot() const {
    for (const CPlotLine& p : m_plots) {
        if (Shown(p.m_pOwner))
            return p.m_pOwner;
    }
    return nullptr;
}

CDataSet* CGraphViewBase::GetLongestShownPlot() const {
    CDataSet* longest = nullptr;
    std::int32_t most = 0;
    // Runs from the last plot to the first and replaces only on a strictly larger count, so the
    // later of two equal plots wins: with 100, 250 and 250 samples it is the third. Shown plots
    // without samples do not count, and null is returned when there are no others.
    for (auto it = m_plots.rbegin(); it != m_plots.rend(); ++it) {
        CDataSet* set = it->m_pOwner;
        if (Shown(set) && set->GetXCount() > most) {
            most = set->GetXCount();
            longest = set;
        }
    }
    return longest;
}

// Axes -----------------------------------------------------------------------------------------

void CGraphViewBase::SetAxisRange(std::int16_t index, float a, float b, std::int32_t autoScale) {
    // The X axis takes its ends in either order, so 8 and 2 give 2 .. 8, and accepts equal ones. A
    // plot's Y range needs a < b and is otherwise left as it was, autoscale flag included.
    // Infinite or NaN ends are refused for both. The change level is raised even when the range
    // was refused.
    const bool finite = std::isfinite(a) && std::isfinite(b);
    if (index == -1 && finite) {
        m_xAutoScale = autoScale;
        m_xMin = std::min(a, b);
        m_xMax = std::max(a, b);
    } else if (index >= 0 && index < GetPlotCount() && finite && a < b) {
        CPlotLine& entry = m_plots[static_cast<std::size_t>(index)];
        entry.m_info.m_yMin = a;
        entry.m_info.m_yMax = b;
        entry.m_info.m_autoscale = autoScale;
    }
    RaiseGraphChangeLevel(kChangeRanges);
}

void CGraphViewBase::SetXAxisDataSet(CDataSet* set, std::int32_t keep) {
    if (set != nullptr) {
        // The previous X series gives up its flag first; without this two series could be marked
        // as the X axis.
        if (m_pXDataSet != set)
            ForgetXDataSet();
        m_pXDataSet = set;
        m_xAxisMode = XAxisMode::DataSeries;
        set->m_xAxisFlag = 1;
        // A series that serves as the X axis is not plotted against itself. This also takes the
        // cursors away if cursor 1 was on it.
        RemovePlot(set);
    } else if (keep == 0) {
        // Reached only without a series and with keep at 0; a null series with keep set changes
        // nothing.
        m_xAxisMode = XAxisMode::Time;
        ForgetXDataSet();
    }
}

void CGraphViewBase::ForgetXDataSet() {
    if (m_pXDataSet != nullptr)
        m_pXDataSet->m_xAxisFlag = 0;
    m_pXDataSet = nullptr;
}

void CGraphViewBase::UpdateXAxisTitle() {
    IGraphHost& host = Host();
    std::string title;
    if (m_pXDataSet != nullptr) {
        title = m_pXDataSet->m_name + "(" + UnitPrefixText(m_pXDataSet->m_displayPrefix) +
                m_pXDataSet->m_unit + ")";
        // The series keeps the title too, besides the host, which gets it below.
        m_pXDataSet->m_axisTitle = title;
    } else {
        const CDataSet* run = host.GetCurrentRun();
        // The axis shows time only if the last run was not a timing run, the logger does not
        // sample manually, and neither does the current run. The logger's rate code counts only
        // while it is connected. With the default title and seconds the result is "Time(s)";
        // otherwise it is "Samples".
        const bool timeAxis = host.GetLastRunKind() != kRunKindTiming &&
                              (host.GetLoggerRateCode() != 0 || !host.IsLoggerConnected()) &&
                              (run == nullptr || run->m_rateCode != 0);
        title = timeAxis ? host.GetXLineTimeTitle() + GetTimeUnitSuffix(host.GetXLineTimeUnit()) : "Samples";
    }
    host.SetXAxisTitle(title);
}

std::string CGraphViewBase::GetTimeUnitSuffix(std::int16_t timeUnit) {
    const char* name = nullptr;
    switch (static_cast<AxisTimeUnit>(timeUnit)) {
    case AxisTimeUnit::SecondsLegacy:
    case AxisTimeUnit::Seconds:
        name = "s";
        break;
    case AxisTimeUnit::Microseconds:
        name = "\u00B5"; // the micro sign alone, without "s"
        break;
    case AxisTimeUnit::Milliseconds:
        name = "ms";
        break;
    case AxisTimeUnit::MinutesClock:
        name = "mm:ss";
        break;
    case AxisTimeUnit::HoursClock:
        name = "hh:mm:ss";
        break;
    case AxisTimeUnit::Date:
        name = "Date";
        break;
    // An unknown unit code adds no suffix, not even empty brackets.
    default:
        return {};
    }
    return std::string("(") + name + ")";
}

std::string CGraphViewBase::FormatXValue(const CDateTimeValue& start, const RateDescriptor& rd, float value,
                                         std::int32_t suppress, std::int16_t mode, float from,
                                         float to) const {
    // The visible X range goes along with the host's number settings, so the text can depend on
    // the zoom as well as on the value.
    const IGraphHost& host = Host();
    const XValueFormat format{host.GetXLineTimeUnit(), host.GetXLineDecimals(), host.GetXLineExponentForm(),
                              m_xMin, m_xMax};
    return FormatXValueText(format, start, rd, value, suppress, mode, from, to);
}

float CGraphViewBase::RangeWidth(float a, float b) {
    return std::fabs(b - a);
}

// Layout ---------------------------------------------------------------------------------------

std::int16_t CGraphViewBase::MeasureYLabelStrip() const {
    return CGraphAxes(*this, ScreenTextMetrics()).MeasureYLabelStrip();
}

void CGraphViewBase::ComputePlotRect(const ITextMetrics& metrics, bool printing) {
    PlotLayoutInputs in;
    in.lineHeight = metrics.LineHeight();
    in.yStripWidth = GetYLabelStripWidth();
    // The manual fit's panel takes up height only while the fit is on.
    in.fitPanelHeight = m_manualFitOn != 0 ? FitPanelHeight() : 0;
    in.hasPlots = GetPlotCount() > 0;
    in.dataSeriesX = m_xAxisMode == XAxisMode::DataSeries;
    in.hasTitle = !m_title.empty();
    in.printing = printing;
    // The current area is an input as well as the result, so the layout starts from the previous
    // rectangle.
    m_plotRect = LayOutPlotArea(m_plotRect, in);
}

const ITextMetrics& CGraphViewBase::ScreenTextMetrics() const {
    // One object shared by all calls, so the returned reference stays valid after the function
    // returns.
    static const CFixedTextMetrics metrics(7, 16);
    return metrics;
}

// Redraw requests ------------------------------------------------------------------------------

void CGraphViewBase::Redraw(RedrawReason reason) {
    // An invisible graph drops the request: neither the reason nor an invalidation is kept.
    if (!IsVisible())
        return;
    // A pending ModeChange outlasts later requests: a CursorsOnly that follows it leaves
    // ModeChange in place. Other reasons are replaced by the newest.
    if (m_redrawReason != RedrawReason::ModeChange)
        m_redrawReason = reason;
    // Redrawing the cursors alone needs a finished picture beneath them, so without one the
    // request becomes a full redraw.
    if (m_redrawReason == RedrawReason::CursorsOnly && m_pictureComplete == 0)
        m_redrawReason = RedrawReason::Full;
    InvalidateWindow();
}

void CGraphViewBase::RefreshForNewData() {
    // Both flags are read first because they decide the drawing below as well as the scaling.
    const bool yDue = m_yAutoScalePending != 0;
    const bool xDue = m_xAutoScalePending != 0;
    if (yDue) {
        AutoScaleFlaggedPlots();
        // New ranges move the samples already drawn, so adding only the new ones would leave the
        // old curve at the wrong scale.
        m_lastDrawnSample = -1;
    }
    if (xDue) {
        // The X range is fitted only if X autoscale is still on, but the pending flag forces a
        // whole redraw either way.
        if (m_xAutoScale != 0)
            AutoScaleX(Host().IsRunning() || m_playbackMode != 0 ? 1 : 0);
        m_lastDrawnSample = -1;
    }
    // Playback adds samples only when no scaling was due; otherwise it asks for ModeChange, which
    // later requests cannot weaken.
    if (m_playbackMode != 0) {
        if (!yDue && !xDue) {
            DrawNewSamples();
            return;
        }
        m_yAutoScalePending = m_xAutoScalePending = 0;
        Redraw(RedrawReason::ModeChange);
        return;
    }
    m_yAutoScalePending = m_xAutoScalePending = 0;
    // Outside playback -1 can also come from an earlier AutoScale or a fresh graph, so a full
    // redraw may happen with no scaling due in this call.
    if (m_lastDrawnSample == -1)
        Redraw(RedrawReason::Full);
    else
        DrawNewSamples();
}

void CGraphViewBase::UpdateCursorValues() {
    // Comes first because the reads below use the cursor indices.
    KeepCursorsOnSamples();
    if (m_pCursor1Set != nullptr)
        m_cursor1Y = m_pCursor1Set->GetY(m_cursor1Index);
    if (m_pCursor2Set != nullptr)
        m_cursor2Y = m_pCursor2Set->GetY(m_cursor2Index);
}

void CGraphViewBase::SetPlaybackPosition(std::int32_t sample) {
    // The limit is stored at every step, while the views refresh only when their interval has
    // passed, so they show the latest position and may skip some.
    m_playbackLimit = sample;
    Host().RefreshViewsIfDue();
}

// Pixel/value mapping --------------------------------------------------------------------------

float CGraphViewBase::PixelToValueX(std::int32_t px, float min, float max) const {
    // The leading :: picks the free function; the plain name would find this member instead.
    return ::PixelToValueX(m_plotRect, px, min, max);
}

float CGraphViewBase::PixelToValueY(std::int32_t py, float min, float max) const {
    return ::PixelToValueY(m_plotRect, py, min, max);
}

std::int32_t CGraphViewBase::ValueToPixelX(float v, float min, float max) const {
    return ::ValueToPixelX(m_plotRect, v, min, max);
}

std::int32_t CGraphViewBase::ValueToPixelY(float v, float min, float max) const {
    return ::ValueToPixelY(m_plotRect, v, min, max);
}

// Autoscale ------------------------------------------------------------------------------------

void CGraphViewBase::AutoScalePlot(std::int16_t plot, std::int32_t first, std::int32_t end,
                                   std::int32_t alone, std::int32_t force) {
    m_autoscaler->FitPlot(plot, first, end, alone, force);
}

void CGraphViewBase::AutoScaleX(std::int32_t live) {
    m_autoscaler->FitX(live);
}

void CGraphViewBase::AutoScaleAll(std::int32_t live) {
    m_autoscaler->FitAll(live);
}

void CGraphViewBase::AutoScaleFlaggedPlots() {
    for (std::int16_t i = 0; i < GetPlotCount(); ++i) {
        const CDataSet* set = m_plots[static_cast<std::size_t>(i)].m_pOwner;
        if (Shown(set) && set->m_autoscale == 1)
            AutoScalePlot(i, 0, 0, 0, 0);
    }
}

// Fits the flagged plots, and X only while its autoscale is on. Requests no redraw itself, so
// ZoomOut does that afterwards.
void CGraphViewBase::AutoScale(std::int32_t live) {
    AutoScaleFlaggedPlots();
    if (m_xAutoScale != 0)
        AutoScaleX(live);
    m_lastDrawnSample = -1;
}

void CGraphViewBase::ResetXRange() {
    RemoveCursors();
    // The 0 .. 10 range set here is provisional: the next RefreshForNewData fits X again if its
    // autoscale is on. No redraw is requested here.
    m_yAutoScalePending = m_xAutoScalePending = 1;
    m_xMin = 0.0f;
    m_xMax = 10.0f;
    UpdateXAxisTitle();
}

// The index is taken as given and not checked against the series, so callers have to pass a
// matching pair. SelectedPlotMayHaveMoved later corrects the index from the series, not the other
// way round.
void CGraphViewBase::SelectPlot(CDataSet* set, std::int32_t plotIndex) {
    m_pSelectedSet = set;
    m_selectedPlot = plotIndex;
    RedrawSelection();
}

// Helpers --------------------------------------------------------------------------------------

void CGraphViewBase::ShowPlottedImage(const CDataSet& set) {
    Host().SetDataItemImage(set, set.m_nodeKind == 3 ? kImagePlottedSeries : kImagePlottedOther);
}

void CGraphViewBase::RaiseGraphChangeLevel(std::int32_t level) {
    // The level only rises here: after a plot change (3) a range change (2) leaves it at 3, and at
    // 99 these changes leave it alone.
    if (Host().GetGraphChangeLevel() < level)
        Host().SetGraphChangeLevel(level);
}

// The cursors' X and Y values stay behind. A null series pointer is what marks a cursor as absent,
// so readers must test that first.
void CGraphViewBase::RemoveCursors() {
    m_pCursor1Set = nullptr;
    m_pCursor2Set = nullptr;
    m_cursor1Index = m_cursor2Index = -1;
    m_cursorSpacing = 0;
    m_cursorDrag = 0;
}

// Plot indices shift when an entry goes; the selection follows its series or goes with it.
void CGraphViewBase::SelectedPlotMayHaveMoved() {
    // With plots A, B and C and C selected at index 2, removing A moves the selection to index 1,
    // while removing C clears it to null and -1.
    std::int32_t index = 0;
    if (m_pSelectedSet != nullptr && FindPlotIndex(m_pSelectedSet, &index).m_pOwner != nullptr) {
        m_selectedPlot = index;
        return;
    }
    m_pSelectedSet = nullptr;
    m_selectedPlot = -1;
}

// Compares addresses only and reads nothing from the series, which is being destroyed. Unlike
// RemovePlot it therefore clears no flag, sets no tree image and leaves the change level alone.
void CGraphViewBase::DataSetDestroyed(const CDataSet& set) {
    std::erase_if(m_plots, [&set](const CPlotLine& p) { return p.m_pOwner == &set; });
    // Cursors go as a pair, so losing the series of either one removes both.
    if (m_pCursor1Set == &set || m_pCursor2Set == &set)
        RemoveCursors();
    if (m_pXDataSet == &set) {
        // Cleared directly instead of through ForgetXDataSet, which would write m_xAxisFlag into
        // the dying series. Without an X series the axis has to go back to time.
        m_pXDataSet = nullptr;
        m_xAxisMode = XAxisMode::Time;
    }
    if (m_pSelAnnotationSet == &set) {
        m_pSelAnnotationSet = nullptr;
        m_selAnnotation = -1;
    }
    if (m_pShownSavedGraph == &set)
        m_pShownSavedGraph = nullptr;
    if (m_pManualFitSet == &set)
        m_pManualFitSet = nullptr;
    // Runs last, once the entry is out of the list: a destroyed selected series is then not found
    // and the selection is cleared.
    SelectedPlotMayHaveMoved();
}
