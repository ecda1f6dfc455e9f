#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CDataSet;
class CGraphViewBase;
class CPlotLine;
class ITextMetrics;

// One labelled tick of an axis: its pixel (y for the Y axis, x for the X axis), its value and the
// label text. A grid line runs across the plot area at each of them.
struct AxisTick {
    std::int32_t pixel = 0;
    float value = 0.0f;
    std::string text;
};

// What to draw of one axis: labelled ticks, minor ticks half a step before each of them (each with
// a minor grid line), the colour of ticks and labels, and, for the X axis, its title.
struct AxisPlan {
    bool shown = false; // false: nothing to draw
    std::uint32_t colour = 0;
    std::vector<AxisTick> major;
    std::vector<std::int32_t> minor;
    std::string title;
    // The X range that the graph takes for the empty axis (0..11), which the ticks were placed in.
    std::optional<std::pair<float, float>> xRange;
};

// The graph's axes worked out from its state: the Y axis of a plot (linear or logarithmic) or of
// the empty graph, the X axis in its three modes, and the width that the Y labels need. Tick loops
// count their ticks, so that no range (zero width, huge values, a tiny step) can keep them going.
class CGraphAxes {
public:
    CGraphAxes(const CGraphViewBase& graph, const ITextMetrics& metrics)
        : m_graph(graph), m_metrics(metrics) {}

    // The Y axis of plot plotIndex, or of the empty graph for a negative index (the time base's
    // range 0..11 in black). Not shown for an index without a series.
    [[nodiscard]] AxisPlan PlanYAxis(std::int16_t plotIndex) const;
    // The width in pixels that those labels need (the widest possible label, plus 5); 0 without a
    // series.
    [[nodiscard]] std::int32_t MeasureYAxis(std::int16_t plotIndex) const;
    // The X axis. Without a current run (or while the logger keeps its samples during a run) it is
    // the time base's 0..11, which the drawing then makes the graph's X range (xRange).
    [[nodiscard]] AxisPlan PlanXAxis() const;
    // The width of the Y label strip (CGraphViewBase::MeasureYLabelStrip).
    [[nodiscard]] std::int16_t MeasureYLabelStrip() const;

private:
    struct LinearScale;
    [[nodiscard]] LinearScale LinearYScale(std::int16_t plotIndex) const;
    [[nodiscard]] AxisPlan PlanLogYAxis(const CPlotLine& entry, const CDataSet& set) const;
    [[nodiscard]] std::int32_t MeasureLogYAxis(const CPlotLine& entry, const CDataSet& set) const;
    [[nodiscard]] const CDataSet* XTimeBase() const;
    [[nodiscard]] std::string XTickText(float value) const;

    const CGraphViewBase& m_graph;
    const ITextMetrics& m_metrics;
};
