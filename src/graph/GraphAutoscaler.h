#pragma once

#include <cstdint>

class CGraphViewBase;

// Fits the graph's ranges to its data: a plot's Y range with margins of half the data span on each
// side, never narrower than a tenth of its series' nominal range, shared with the series derived
// from it; the X range over the recorded samples, or while recording seven times the last X value.
// It works on the graph through the graph's own operations; the graph's AutoScalePlot, AutoScaleX
// and AutoScaleAll forward here. UI thread only.
class CGraphAutoscaler {
public:
    explicit CGraphAutoscaler(CGraphViewBase& graph) : m_graph(graph) {}

    // Plot `plot`'s Y range over its series' values first .. end - 1 (end 0: all); see
    // CGraphViewBase::AutoScalePlot.
    void FitPlot(std::int16_t plot, std::int32_t first, std::int32_t end, std::int32_t alone,
                 std::int32_t force);
    // The X range; live while a run records or playback runs.
    void FitX(std::int32_t live);
    // The Autoscale command: every shown plot, forced, then X (whose autoscale comes on unless live).
    void FitAll(std::int32_t live);

private:
    void FitXNormal();
    void FitXLive();

    CGraphViewBase& m_graph;
};
