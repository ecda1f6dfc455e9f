/*
 * Turns the graph's state into the arguments of PlanPlotPath, which works out the drawing. The
 * pixel area and value ranges come from PlotGeometryFor, the samples and unit factors from
 * ValuesOf, and the style from the plot entry and the axis mode. PlanPlot takes a geometry made
 * beforehand, while PlanDataSetCurve makes its own.
 */
#include "graph/GraphPlots.h"

#include "data/DataSet.h"
#include "data/PlotLine.h"
#include "format/Units.h"
#include "graph/AxisSteps.h"
#include "graph/GraphViewBase.h"
#include "graph/LineStyle.h"

#include <algorithm>

namespace {

// xAxis and xAxisFactor keep their defaults unless the graph has an X series.
PlotValues ValuesOf(const CGraphViewBase& graph, const CDataSet& set) {
    PlotValues v;
    v.x = set.XValues();
    v.y = set.YValues();
    v.yFactor = UnitFactor(kPrefixNone, set.m_unitPrefix);
    v.sampleCount = set.GetXCount();
    if (const CDataSet* xSet = graph.GetXDataSet(); xSet != nullptr) {
        v.xAxis = xSet->YValues();
        v.xAxisFactor = UnitFactor(kPrefixNone, xSet->m_unitPrefix);
    }
    return v;
}

bool Live(const CGraphViewBase& graph) {
    return graph.Host().IsRunning() || graph.m_playbackMode != 0;
}

} // namespace

PlotGeometry PlotGeometryFor(const CGraphViewBase& graph, const CPlotLine& entry) {
    PlotGeometry g;
    g.rect = graph.m_plotRect;
    g.xMin = graph.m_xMin;
    g.xMax = graph.m_xMax;
    g.logY = IsLogarithmic(entry.m_info);
    if (g.logY && entry.m_pOwner != nullptr) {
        const DecadeRange decades =
            LogDecadeRange(entry.m_pOwner->YValues(), UnitFactor(kPrefixNone, entry.m_pOwner->m_unitPrefix),
                           entry.m_info.m_yMax);
        g.yMin = decades.lo;
        g.yMax = decades.hi;
    } else {
        g.yMin = entry.m_info.m_yMin;
        g.yMax = entry.m_info.m_yMax;
    }
    return g;
}

// With m_xMin 50 and first 0 drawing starts at sample 40; with m_xMin 5 the bound is -5 and first
// wins. On a data-series axis the sample number says nothing about the X position, so first
// stands.
std::int32_t PlotStartSample(const CGraphViewBase& graph, std::int32_t first) {
    if (graph.m_xAxisMode == XAxisMode::DataSeries)
        return first;
    return std::max(first, TruncateToInt32(static_cast<double>(graph.m_xMin) - 10.0));
}

PlotPath PlanPlot(const CGraphViewBase& graph, const CPlotLine& entry, const PlotGeometry& geometry,
                  std::int32_t first, std::int32_t last, bool reduce) {
    // GetPlot answers an index out of range with an entry without owner, which gives an empty path
    // here.
    if (entry.m_pOwner == nullptr)
        return {};
    PlotStyle style;
    style.mode = graph.m_xAxisMode;
    style.line = entry.m_info.m_visible != 0;
    style.markers = entry.m_info.m_markers != 0;
    style.lineWidth = LineWidth(entry.m_info);
    style.live = Live(graph);
    return PlanPlotPath(geometry, ValuesOf(graph, *entry.m_pOwner), style, first, last, reduce);
}

PlotPath PlanDataSetCurve(const CGraphViewBase& graph, CDataSet& set, std::int32_t first, std::int32_t last) {
    if (graph.m_xAxisMode == XAxisMode::Timing)
        return {};
    // A temporary entry carries the settings, so the curve needs no place in the plot list.
    const CPlotLine entry(&set);
    PlotStyle style;
    style.mode = graph.m_xAxisMode;
    style.line = true;
    style.markers = false;
    style.lineWidth = LineWidth(entry.m_info);
    style.live = Live(graph);
    return PlanPlotPath(PlotGeometryFor(graph, entry), ValuesOf(graph, set), style, first, last, true);
}
