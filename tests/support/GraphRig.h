#pragma once

#include "data/DataSeries.h"
#include "format/DateTimeValue.h"
#include "support/FakeGraphHost.h"
#include "support/MakeSeries.h"
#include "support/TestGraphView.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

// A graph without a widget on a fake document whose current run records one sample a second. The
// plot area is laid out at kArea, 400 by 300 pixels, and the X range is 0..10 (40 pixels an X unit).
struct GraphRig {
    static constexpr PlotRect kArea{50, 20, 450, 320};

    GraphRig() {
        host.MakeCurrentRun(run);
        start = run.m_startTime;
        graph.m_plotRect = kArea;
        graph.SetAxisRange(-1, 0.0f, 10.0f, 0);
    }

    // A plotted series of the values y at X firstX, firstX + 1 ..., one sample a second, with a
    // visible line on the Y range lo..hi; the first plot becomes the selected one.
    CDataSeries& Plot(std::vector<float> y, float lo = 0.0f, float hi = 10.0f, std::string name = "series",
                      float firstX = 0.0f) {
        std::vector<float> x(y.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] = firstX + static_cast<float>(i);
        series.push_back(MakeSeries(std::move(x), std::move(y)));
        CDataSeries& s = *series.back();
        s.AttachTracker(host.tracker);
        s.m_name = std::move(name);
        s.m_unit = "m";
        s.m_rateCode = 4;
        s.m_inputCount = 1;
        s.m_startTime = start;
        s.m_visible = 1;
        s.m_decimals = 2;
        s.m_yMin = lo;
        s.m_yMax = hi;
        graph.AddPlot(&s);
        if (graph.GetPlotCount() == 1)
            graph.SelectPlot(&s, 0);
        return s;
    }

    // Values 0, 1, 2 ... n - 1 times `step`.
    static std::vector<float> Ramp(int n, float step = 1.0f) {
        std::vector<float> y(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            y[static_cast<std::size_t>(i)] = static_cast<float>(i) * step;
        return y;
    }

    // The pixels of an X value on the X range and of a Y value on the range lo..hi.
    [[nodiscard]] std::int32_t X(float v) const { return graph.ValueToPixelX(v, graph.m_xMin, graph.m_xMax); }
    [[nodiscard]] std::int32_t Y(float v, float lo = 0.0f, float hi = 10.0f) const {
        return graph.ValueToPixelY(v, lo, hi);
    }

    // Puts cursor 1 (and cursor 2 when i2 is not negative) on samples of set, as a placement does.
    void Cursors(CDataSet& set, std::int32_t i1, std::int32_t i2 = -1) {
        graph.m_pCursor1Set = &set;
        graph.m_cursor1Index = i1;
        graph.m_cursor1X = set.GetX(i1);
        graph.m_cursor1Y = set.GetY(i1);
        if (i2 >= 0) {
            graph.m_pCursor2Set = &set;
            graph.m_cursor2Index = i2;
            graph.m_cursor2X = set.GetX(i2);
            graph.m_cursor2Y = set.GetY(i2);
            graph.m_cursorSpacing = i2 - i1;
        }
    }

    std::vector<std::unique_ptr<CDataSeries>> series; // outlive the graph
    CDateTimeValue start;
    CDataSeries run;
    FakeGraphHost host;
    TestGraphView graph{host};
};
