#pragma once

#include "graph/GraphViewBase.h"

#include <array>
#include <vector>

// The graph without a widget: a window whose visibility the test sets, that counts invalidations
// and incremental draws, and that records what the refresh asked autoscale to fit.
class TestGraphView final : public CGraphViewBase {
public:
    using CGraphViewBase::CGraphViewBase;

    [[nodiscard]] bool IsVisible() const override { return visible; }
    void AutoScalePlot(std::int16_t plot, std::int32_t first, std::int32_t end, std::int32_t alone,
                       std::int32_t force) override {
        autoScalePlotCalls.push_back({plot, first, end, alone, force});
        CGraphViewBase::AutoScalePlot(plot, first, end, alone, force);
    }
    void AutoScaleX(std::int32_t live) override {
        autoScaleXLive.push_back(live);
        CGraphViewBase::AutoScaleX(live);
    }

    bool visible = true;
    int invalidations = 0;
    int incrementalDraws = 0;
    // plot, first, end, alone, force of each AutoScalePlot call.
    std::vector<std::array<std::int32_t, 5>> autoScalePlotCalls;
    std::vector<std::int32_t> autoScaleXLive;

protected:
    void InvalidateWindow() override { ++invalidations; }
    void DrawNewSamples() override { ++incrementalDraws; }
};
