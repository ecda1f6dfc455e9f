/*
 * Pins how much of a window is left for the plots once the texts around them have their room, and
 * how a printed graph is placed on its page. The table drives LayOutPlotArea with hand-made inputs
 * that mostly differ from the empty graph in one setting. The last test lets a graph object gather
 * such inputs from its own state and expects the same margins, so changing a margin means changing
 * the numbers in both places.
 */
#include "graph/PlotLayout.h"

#include "graph/GraphViewBase.h"
#include "graph/TextMetrics.h"
#include "support/FakeGraphHost.h"
#include "support/MakeSeries.h"
#include "support/TestGraphView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct LayoutCase {
    const char* name;
    PlotLayoutInputs in;
    PlotRect area;
};

class LayOutPlotAreaTest : public testing::TestWithParam<LayoutCase> {};

// A 400 x 300 window, lines 16 pixels high, a 30-pixel strip.
TEST_P(LayOutPlotAreaTest, LeavesRoomForTheTextsAroundThePlots) {
    EXPECT_EQ(LayOutPlotArea({0, 0, 400, 300}, GetParam().in), GetParam().area) << GetParam().name;
}

// Gives a case the common inputs plus its own difference. The change runs last, so it could also
// override the line height or the strip width. It is a plain function pointer, so the lambdas
// passed here cannot capture anything.
PlotLayoutInputs With(void (*change)(PlotLayoutInputs&)) {
    PlotLayoutInputs in;
    in.lineHeight = 16;
    in.yStripWidth = 30;
    change(in);
    return in;
}

// The sums behind the cases: a text line takes 16 + 5 = 21 pixels, so three of them leave 300 - 63
// = 237 as the bottom, and a title moves the top from 0 to 21. A fit panel of 90 comes off the
// bottom as well: 237 - 90 = 147.
INSTANTIATE_TEST_SUITE_P(
    Cases, LayOutPlotAreaTest,
    testing::Values(LayoutCase{"empty graph: three lines below, strip left, margin right",
                               With([](PlotLayoutInputs&) {}),
                               {30, 0, 395, 237}},
                    LayoutCase{"plots start 5 pixels lower",
                               With([](PlotLayoutInputs& i) { i.hasPlots = true; }),
                               {30, 5, 395, 237}},
                    LayoutCase{"a title takes a line",
                               With([](PlotLayoutInputs& i) { i.hasTitle = true; }),
                               {30, 21, 395, 237}},
                    LayoutCase{"printing adds the legend line",
                               With([](PlotLayoutInputs& i) { i.printing = true; }),
                               {30, 26, 395, 237}},
                    LayoutCase{"a data series as X axis keeps its end labels inside",
                               With([](PlotLayoutInputs& i) { i.dataSeriesX = true; }),
                               {34, 0, 391, 237}},
                    LayoutCase{"the manual-fit panel shortens the area",
                               With([](PlotLayoutInputs& i) { i.fitPanelHeight = 90; }),
                               {30, 0, 395, 147}}));

TEST(PrintDrawRect, APrintedGraphIsThePageWidthLessMarginsAtTheWindowsProportions) {
    // A 240 x 320 window on a page 1000 pixels wide: 960 wide and 1280 high.
    EXPECT_EQ(PrintDrawRect(240, 320, {0, 0, 1000, 1400}), (PlotRect{20, 0, 980, 1280}));
    // Margins of 20 on both sides leave 760 of the 800 pixels; the height is 760 * 200 / 400 =
    // 380, counted from the page's top at 50, not from 0.
    EXPECT_EQ(PrintDrawRect(400, 200, {100, 50, 900, 1000}), (PlotRect{120, 50, 880, 430}));
    // A window without width has no proportions to keep: the height becomes 0 rather than the
    // result of a division by zero.
    EXPECT_EQ(PrintDrawRect(0, 200, {100, 50, 900, 1000}), (PlotRect{120, 50, 880, 50}));
}

TEST(ComputePlotRect, TheGraphLaysItsAreaOutFromItsOwnState) {
    FakeGraphHost host;
    TestGraphView graph(host);
    const CFixedTextMetrics metrics(7, 16);
    // The member is input and output at once: it holds the window before the call and the plot
    // area after it. That is why it is set again before the second call, which would otherwise
    // start from the area already reduced.
    graph.m_plotRect = {0, 0, 400, 300};
    graph.ComputePlotRect(metrics, false);
    // The empty graph's strip: "10" (14) + 10 + 8.
    EXPECT_EQ(graph.m_plotRect, (PlotRect{32, 0, 395, 237}));

    auto series = MakeTimeSeries({1, 2, 3});
    graph.AddPlot(series.get());
    graph.m_title = "Falling ball";
    graph.m_manualFitOn = 1; // the panel of a graph without a window has no height
    graph.m_plotRect = {0, 0, 400, 300};
    graph.ComputePlotRect(metrics, true);
    // The top adds up 5 for having a plot, 21 for the title and 26 for the legend line, which the
    // true argument brings in as printing does in the table.
    EXPECT_EQ(graph.m_plotRect, (PlotRect{32, 5 + 21 + 26, 395, 237}));
}

} // namespace
