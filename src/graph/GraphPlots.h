#pragma once

#include "graph/PlotPath.h"

#include <cstdint>

class CDataSet;
class CGraphViewBase;
class CPlotLine;

// The drawing of the graph's plots worked out from its state, for the widget to paint.

// Where plot entry `entry`'s values land: the plot area, the X range and the entry's Y range, or on
// a logarithmic plot the decades from its series' smallest positive value to the larger of its
// largest value and the entry's Y maximum (the same decades as its axis).
[[nodiscard]] PlotGeometry PlotGeometryFor(const CGraphViewBase& graph, const CPlotLine& entry);

// The first sample worth drawing of a plot asked to start at `first`: on a time axis nothing more
// than ten X units left of the visible range.
[[nodiscard]] std::int32_t PlotStartSample(const CGraphViewBase& graph, std::int32_t first);

// Plot entry `entry`'s samples first .. last - 1 (see PlanPlotPath) with the entry's line and
// marker settings; while a run records or playback runs, points beyond the ranges ask for an
// autoscale.
[[nodiscard]] PlotPath PlanPlot(const CGraphViewBase& graph, const CPlotLine& entry,
                                const PlotGeometry& geometry, std::int32_t first, std::int32_t last,
                                bool reduce);

// A data series drawn as a joined line with its own line settings and no markers (the manual
// curve fit); nothing on the timing axis.
[[nodiscard]] PlotPath PlanDataSetCurve(const CGraphViewBase& graph, CDataSet& set, std::int32_t first,
                                        std::int32_t last);
