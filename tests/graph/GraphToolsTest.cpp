/*
 * Exercises the graph's tools as a user meets them: switching tools, dragging the axis strips,
 * drawing a zoom box, and zooming in and out by command. Presses, moves and releases go through
 * the same handlers as real input, so a drag needs its press first: that fixes the strip or band
 * corner which later moves refer to. The plot area is 400 by 300 pixels, and with the usual X
 * range of 0 to 10 one X unit is 40 pixels. Expected ranges follow from that scale.
 */
#include "graph/GraphTools.h"

#include "support/CaseName.h"
#include "support/GraphRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

class GraphToolsTest : public testing::Test, protected GraphRig {
protected:
    static constexpr std::int32_t kLeft = kArea.left;
    static constexpr std::int32_t kTop = kArea.top;
    static constexpr std::int32_t kRight = kArea.right;
    static constexpr std::int32_t kBottom = kArea.bottom;

    void Press(std::int32_t x, std::int32_t y) { graph.HandleLButtonDown(x, y); }
    void Move(std::int32_t x, std::int32_t y) { graph.HandleMouseMove(x, y); }
    void Release(std::int32_t x, std::int32_t y) { graph.HandleLButtonUp(x, y); }
    // Returns a copy of the plot entry, so it has to be fetched again after each action to see new
    // ranges.
    [[nodiscard]] CPlotLine Entry(std::int16_t i) const { return graph.GetPlot(i); }
};

// --- Tool switch ---------------------------------------------------------------------------------

struct ToolCase {
    const char* name;
    std::int32_t predict; // 0 off, 1 on, 2 on in its erase sub-mode
    std::int32_t before;
    std::int32_t tool;
    std::int32_t on;
    std::int32_t after;
};

class SetToolTest : public GraphToolsTest, public testing::WithParamInterface<ToolCase> {};

// SetTool returns 1 in each of these cases, even when the request is ignored, so the tool left in
// m_tool is what tells them apart.
TEST_P(SetToolTest, SwitchesToTheToolOrFallsBack) {
    const ToolCase& c = GetParam();
    Plot(Ramp(20));
    graph.m_predictMode = c.predict != 0 ? 1 : 0;
    graph.m_predictErase = c.predict == 2 ? 1 : 0;
    graph.m_tool = c.before;
    EXPECT_EQ(graph.SetTool(c.tool, c.on), 1);
    EXPECT_EQ(graph.m_tool, c.after);
}

// Turning the zoom box off falls back to 0, or to 8 in predict mode and 9 while erasing. Asking
// for cursor 2 ends in tool 5 whether it is switched on or off. The cases that keep the tool start
// from 1, so a wrong fallback to 0 would show.
INSTANTIATE_TEST_SUITE_P(
    Tools, SetToolTest,
    testing::Values(ToolCase{"zoom box on", 0, 0, 1, 1, 1}, ToolCase{"zoom box off", 0, 1, 1, 0, 0},
                    ToolCase{"zoom box off in predict mode", 1, 1, 1, 0, 8},
                    ToolCase{"zoom box off while erasing predictions", 2, 1, 1, 0, 9},
                    ToolCase{"annotation mover on", 0, 0, 10, 1, 10},
                    ToolCase{"annotation mover off", 0, 10, 10, 0, 0}, ToolCase{"cursor 1 on", 0, 1, 5, 1, 5},
                    ToolCase{"cursor 1 off", 0, 5, 5, 0, 0}, ToolCase{"cursor 2 on", 0, 0, 6, 1, 5},
                    ToolCase{"cursor 2 off", 0, 0, 6, 0, 5},
                    ToolCase{"zoom in keeps the tool", 0, 1, 2, 0, 1},
                    ToolCase{"autoscale keeps the tool", 0, 1, 7, 0, 1},
                    ToolCase{"predict is not switched here", 0, 1, 8, 1, 1},
                    ToolCase{"predict erase is not switched here", 0, 1, 9, 1, 1},
                    ToolCase{"an unused value", 0, 1, 4, 1, 1}, ToolCase{"a value above 10", 0, 1, 11, 1, 1},
                    ToolCase{"a value below 1", 0, 1, 0, 1, 1}),
    CaseName());

// Walks through one sequence in which each step builds on the last. Cursor 2 lands on (6 + 10) / 2
// = 8, halfway to the visible right end and not to the series' end at 100.
TEST_F(GraphToolsTest, TheCursorToolsPlaceAndRemoveTheCursors) {
    CDataSeries& s = Plot(Ramp(101));
    graph.m_pictureComplete = 1;

    graph.SetTool(kToolCursors, 1);
    ASSERT_EQ(graph.m_pCursor1Set, &s);
    EXPECT_EQ(graph.m_cursor1Index, 6) << "the middle of the visible 0..10, one on";
    EXPECT_EQ(graph.m_cursor1X, 6.0f);
    EXPECT_EQ(graph.m_cursor1Y, 6.0f);
    ASSERT_EQ(host.selectedInList.size(), 1u);
    EXPECT_EQ(host.selectedInList.back(), &s);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::CursorsOnly);

    graph.SetTool(kToolCursor2, 1);
    ASSERT_EQ(graph.m_pCursor2Set, &s);
    EXPECT_EQ(graph.m_cursor2Index, 8) << "halfway from cursor 1 to the right end";
    EXPECT_EQ(graph.m_cursorSpacing, 2);

    graph.SetTool(kToolCursor2, 0);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.m_pCursor1Set, &s);
    EXPECT_EQ(graph.m_cursorSpacing, 0);

    // Cursor 2 is put back first, so that switching cursor 1 off has both cursors to remove.
    graph.SetTool(kToolCursor2, 1);
    host.running = true;
    graph.SetTool(kToolCursors, 0);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.m_cursor1Index, -1);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::ModeChange) << "while a run records";
}

// An empty plot gets no cursor and no selection in the list. For the second plot the samples end
// at 4, before the axis does, so the middle is (0 + 4) / 2 = 2 and one on is 3; the middle of the
// axis would lie beyond the data.
TEST_F(GraphToolsTest, CursorOneByCommandNeedsAShownPlotWithSamples) {
    CDataSeries& empty = Plot({});
    graph.SetTool(kToolCursors, 1);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_TRUE(host.selectedInList.empty());
    empty.m_bShown = 0;
    CDataSeries& second = Plot(Ramp(5));
    graph.SetTool(kToolCursors, 1);
    EXPECT_EQ(graph.m_pCursor1Set, &second);
    EXPECT_EQ(graph.m_cursor1Index, 3) << "the middle of the samples 0..4 in view, one on";
}

// --- Strips --------------------------------------------------------------------------------------

struct StripCase {
    const char* name;
    std::int32_t dx; // from the plot area's left edge; the Y strip's width is subtracted when yStrip
    bool yStrip;
    std::int32_t dy; // from the plot area's top edge; 300 is its bottom
    std::int32_t selected;
    // -1 stands for the X strip and -9 for no strip. -100 is a marker of this table that the test
    // replaces with the selected plot's index.
    std::int32_t expected; // -100: the selected plot
};

class HitTestAxisStripTest : public GraphToolsTest, public testing::WithParamInterface<StripCase> {};

TEST_P(HitTestAxisStripTest, NamesTheStripUnderThePoint) {
    const StripCase& c = GetParam();
    Plot(Ramp(20));
    Plot(Ramp(20));
    graph.m_selectedPlot = c.selected;
    // The Y strip's width is asked from the graph, so the cases at its left edge hold whatever
    // that width is.
    const std::int32_t x = kLeft + c.dx - (c.yStrip ? graph.GetYLabelStripWidth() : 0);
    EXPECT_EQ(graph.HitTestAxisStrip(x, kTop + c.dy), c.expected == -100 ? c.selected : c.expected);
}

// Left and top edges belong to a strip, right and bottom edges do not. The X strip therefore
// covers columns 0 to 399 and rows 300 to 324, and the Y strip ends at row 299. Without a selected
// plot the Y strip has nothing to name and gives -9.
INSTANTIATE_TEST_SUITE_P(Points, HitTestAxisStripTest,
                         testing::Values(StripCase{"Y strip left edge", 0, true, 0, 1, -100},
                                         StripCase{"Y strip right column", -1, false, 150, 1, -100},
                                         StripCase{"left of the Y strip", -1, true, 150, 1, -9},
                                         StripCase{"Y strip at the plot bottom", -1, false, 300, 1, -9},
                                         StripCase{"Y strip without a selected plot", -1, false, 150, -1, -9},
                                         StripCase{"X strip top left", 0, false, 300, 1, -1},
                                         StripCase{"X strip bottom right", 399, false, 324, 1, -1},
                                         StripCase{"below the X strip", 10, false, 325, 1, -9},
                                         StripCase{"right of the X strip", 400, false, 310, 1, -9},
                                         StripCase{"inside the plot area", 10, false, 10, 1, -9}),
                         CaseName());

// The new maximum is the old one times the stylus's distance from the left edge at the press,
// divided by its distance now: 10 * 100 / 50 = 20, and 10 * 100 / 200 = 5. The minimum stays at 0.
TEST_F(GraphToolsTest, DraggingTheXStripStretchesTheRangeFromItsMinimum) {
    Plot(Ramp(20));
    Press(kLeft + 100, kBottom + 10);
    EXPECT_EQ(graph.m_dragStrip, kStripX);
    Move(kLeft + 50, kBottom + 10);
    EXPECT_EQ(graph.m_xMin, 0.0f);
    EXPECT_EQ(graph.m_xMax, 20.0f);
    Move(kLeft + 100, kBottom + 10);
    EXPECT_EQ(graph.m_xMax, 10.0f) << "back where it started";
    Move(kLeft + 200, kBottom + 12);
    EXPECT_EQ(graph.m_xMax, 5.0f);
    Release(kLeft + 200, kBottom + 12);
    EXPECT_EQ(graph.m_dragStrip, kStripNone);
    EXPECT_EQ(graph.m_dragXMax, 5.0f);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Full);
}

// Here the distance from the top edge counts, and the ratio is the other way round: moving from
// 100 to 200 gives 10 * 200 / 100 = 20. After the release a new drag starts from that range, so
// 100 to 150 gives 20 * 150 / 100 = 30.
TEST_F(GraphToolsTest, DraggingAYStripStretchesThePlotFromItsMinimumAndReturnsWithTheStylus) {
    Plot(Ramp(20));
    const std::int32_t strip = kLeft - 5;
    Press(strip, kTop + 100);
    EXPECT_EQ(graph.m_dragStrip, 0);
    Move(strip, kTop + 200);
    EXPECT_EQ(Entry(0).m_info.m_yMin, 0.0f);
    EXPECT_EQ(Entry(0).m_info.m_yMax, 20.0f);
    Move(strip, kTop + 100);
    EXPECT_EQ(Entry(0).m_info.m_yMax, 10.0f) << "back at the press, back at the range it began with";
    Move(strip, kTop + 200);
    Release(strip, kTop + 200);
    EXPECT_EQ(graph.m_dragStrip, kStripNone);

    Press(strip, kTop + 100);
    Move(strip, kTop + 150);
    EXPECT_EQ(Entry(0).m_info.m_yMax, 30.0f) << "the second drag starts from 0..20";
}

struct EdgeCase {
    const char* name;
    bool xStrip;
    std::int32_t to; // the stylus's distance from the left (X) or top (Y) edge, after a press at 100
};

class AxisDragEdgeTest : public GraphToolsTest, public testing::WithParamInterface<EdgeCase> {};

// At the edge the distance is 0, which would make the X ratio divide by zero and shrink the Y
// range to nothing. The range must stay finite, with its maximum above its minimum.
TEST_P(AxisDragEdgeTest, AStylusAtOrBeyondTheEdgeGivesAFiniteRange) {
    const EdgeCase& c = GetParam();
    Plot(Ramp(20));
    if (c.xStrip) {
        Press(kLeft + 100, kBottom + 5);
        Move(kLeft + c.to, kBottom + 5);
        // Goes one pixel further, so a case starting at 0 also tries -1, and one starting at 1
        // also tries 0.
        graph.DragAxis(kStripX, kLeft + c.to - 1, kBottom + 5);
        EXPECT_TRUE(std::isfinite(graph.m_xMax));
        EXPECT_GT(graph.m_xMax, graph.m_xMin);
    } else {
        Press(kLeft - 5, kTop + 100);
        Move(kLeft - 5, kTop + c.to);
        graph.DragAxis(0, kLeft - 5, kTop + c.to - 1);
        EXPECT_TRUE(std::isfinite(Entry(0).m_info.m_yMax));
        EXPECT_GT(Entry(0).m_info.m_yMax, Entry(0).m_info.m_yMin);
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, AxisDragEdgeTest,
                         testing::Values(EdgeCase{"X at the left edge", true, 0},
                                         EdgeCase{"X one pixel in", true, 1},
                                         EdgeCase{"Y at the top edge", false, 0},
                                         EdgeCase{"Y one pixel in", false, 1}),
                         CaseName());

// Plots that derive from one another share a scale change through the whole chain. The middle one
// is selected, yet the drag grabs the source as plot 0 and reaches the third through the second.
// The ratio 200 / 100 takes each maximum from 10 to 20.
TEST_F(GraphToolsTest, AYStripDragsTheSourcePlotAndEveryPlotDerivedFromIt) {
    CDataSeries& source = Plot(Ramp(20));
    CDataSeries& derived = Plot(Ramp(20));
    CDataSeries& derivedAgain = Plot(Ramp(20));
    ASSERT_TRUE(source.AddDependent(derived));
    ASSERT_TRUE(derived.AddDependent(derivedAgain));
    for (std::int16_t i = 0; i < 3; ++i)
        graph.SetAxisRange(i, 0.0f, 10.0f, 1);
    graph.SelectPlot(&derived, 1);

    Press(kLeft - 5, kTop + 100);
    EXPECT_EQ(graph.m_dragStrip, 0) << "the source's plot is grabbed";
    Move(kLeft - 5, kTop + 200);
    for (std::int16_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Entry(i).m_info.m_yMin, 0.0f) << i;
        EXPECT_EQ(Entry(i).m_info.m_yMax, 20.0f) << i;
        // Holds for the source too, whose flag is cleared here with a derived plot selected.
        EXPECT_EQ(Entry(i).m_info.m_autoscale, 0) << i;
    }
}

// The dependent is scaled by the same ratio, not given the same range: 150 / 100 takes 10 to 15
// and 4 to 6. The dependent's autoscale is turned off, while the grabbed plot keeps its own.
TEST_F(GraphToolsTest, TheGrabbedPlotKeepsItsAutoscaleAndItsDependentsFollow) {
    CDataSeries& source = Plot(Ramp(20));
    CDataSeries& derived = Plot(Ramp(20));
    ASSERT_TRUE(source.AddDependent(derived));
    graph.SetAxisRange(0, 0.0f, 10.0f, 1);
    graph.SetAxisRange(1, 0.0f, 4.0f, 1);

    Press(kLeft - 5, kTop + 100);
    Move(kLeft - 5, kTop + 150);
    EXPECT_EQ(Entry(0).m_info.m_yMax, 15.0f);
    EXPECT_EQ(Entry(0).m_info.m_autoscale, 1);
    EXPECT_EQ(Entry(1).m_info.m_yMax, 6.0f);
    EXPECT_EQ(Entry(1).m_info.m_autoscale, 0);
}

// Without a current run, presses on the X strip, the Y strip and the plot must start nothing, with
// the zoom box tool as well.
TEST_F(GraphToolsTest, TapsWithoutACurrentRunAreIgnored) {
    Plot(Ramp(20));
    host.currentRun = nullptr;
    Press(kLeft + 100, kBottom + 10);
    EXPECT_EQ(graph.m_dragStrip, kStripNone);
    Press(kLeft - 5, kTop + 100);
    EXPECT_EQ(graph.m_dragStrip, kStripNone);
    Press(X(5), Y(5));
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    graph.m_tool = kToolZoomBox;
    Press(X(5), Y(5));
    EXPECT_EQ(graph.m_bandActive, 0);
}

// --- Zoom box ------------------------------------------------------------------------------------

TEST_F(GraphToolsTest, AZoomBoxSetsTheXRangeAndEveryShownPlotsYRange) {
    Plot(Ramp(20));
    Plot(Ramp(20), 0.0f, 30.0f);
    graph.SetAxisRange(0, 0.0f, 10.0f, 1);
    graph.SetTool(kToolZoomBox, 1);

    Press(kLeft + 100, kTop + 50);
    EXPECT_EQ(graph.m_bandActive, 1);
    Move(kLeft + 300, kTop + 250);
    EXPECT_EQ(graph.m_bandRect, (PlotRect{kLeft + 100, kTop + 50, kLeft + 300, kTop + 250}));
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::RubberBand);
    Release(kLeft + 300, kTop + 250);

    EXPECT_FLOAT_EQ(graph.m_xMin, 2.5f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 7.5f);
    EXPECT_EQ(graph.m_xAutoScale, 0);
    EXPECT_FLOAT_EQ(Entry(0).m_info.m_yMin, 10.0f / 6.0f);
    EXPECT_FLOAT_EQ(Entry(0).m_info.m_yMax, 50.0f / 6.0f);
    EXPECT_EQ(Entry(0).m_info.m_autoscale, 1) << "its own autoscale flag";
    EXPECT_FLOAT_EQ(Entry(1).m_info.m_yMin, 5.0f);
    EXPECT_FLOAT_EQ(Entry(1).m_info.m_yMax, 25.0f);
    EXPECT_EQ(graph.m_bandActive, 0);
    EXPECT_EQ(graph.m_bandRect, PlotRect{});
    EXPECT_EQ(graph.m_tool, kToolZoomBox) << "the tool stays";
}

TEST_F(GraphToolsTest, AZoomBoxNarrowerThanOneXUnitChangesOnlyTheYRanges) {
    Plot(Ramp(20));
    graph.SetTool(kToolZoomBox, 1);
    Press(kLeft + 100, kTop + 50);
    Move(kLeft + 130, kTop + 250); // 0.75 X units
    Release(kLeft + 130, kTop + 250);
    EXPECT_EQ(graph.m_xMin, 0.0f);
    EXPECT_EQ(graph.m_xMax, 10.0f);
    EXPECT_FLOAT_EQ(Entry(0).m_info.m_yMax, 50.0f / 6.0f);
}

// The band is cut to the plot area and its corners are put in order, so after a drag up and right
// the press point is its lower left corner. Returning to the press point leaves an empty band, and
// its release must not zoom to a range without width.
TEST_F(GraphToolsTest, TheRubberBandStaysInThePlotAreaAndAClickZoomsNothing) {
    Plot(Ramp(20));
    graph.SetTool(kToolZoomBox, 1);
    Press(kLeft + 100, kTop + 50);
    Move(kRight + 40, kTop - 15);
    EXPECT_EQ(graph.m_bandRect, (PlotRect{kLeft + 100, kTop, kRight, kTop + 50}));
    Move(kLeft + 100, kTop + 50);
    Release(kLeft + 100, kTop + 50);
    EXPECT_EQ(graph.m_xMax, 10.0f);
    EXPECT_EQ(Entry(0).m_info.m_yMax, 10.0f);

    Press(kRight + 20, kTop + 50); // outside the plot area
    EXPECT_EQ(graph.m_bandActive, 0);
}

// --- Zoom in and out -----------------------------------------------------------------------------

struct ZoomCase {
    const char* name;
    // Prepares the graph after the common plot and X range are in place, so it can override
    // either.
    std::function<void(GraphRig&)> setUp;
    std::function<void(CGraphViewBase&)> zoom;
    float xMin, xMax;
    float yMin, yMax;
};

class ZoomTest : public GraphToolsTest, public testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, GivesTheRanges) {
    const ZoomCase& c = GetParam();
    Plot(Ramp(20));
    graph.SetAxisRange(-1, 0.0f, 8.0f, 1);
    // The conversion to GraphRig compiles because the test body belongs to a class derived from
    // the protected base; the lambdas then use the rig's public members.
    c.setUp(*this);
    c.zoom(graph);
    EXPECT_FLOAT_EQ(graph.m_xMin, c.xMin);
    EXPECT_FLOAT_EQ(graph.m_xMax, c.xMax);
    EXPECT_FLOAT_EQ(Entry(0).m_info.m_yMin, c.yMin);
    EXPECT_FLOAT_EQ(Entry(0).m_info.m_yMax, c.yMax);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Full);
}

// Calling an empty std::function throws, so cases without preparation pass this.
const auto kNothing = [](GraphRig&) {};
const auto kZoomIn = [](CGraphViewBase& g) { g.ZoomIn(); };
const auto kZoomOut = [](CGraphViewBase& g) { g.ZoomOut(); };

// Zooming in halves a range about its middle, or about cursor 1: with the cursor at X 3, 0 to 8
// becomes 1 to 5. Zooming out adds half the span at both ends, so 2 to 6 becomes 0 to 8. With two
// cursors on different samples the ranges run from one to the other. With cursor 1 on, zooming out
// fits the data first: Y 0 to 19 then gains 9.5 at both ends, while X stays at 0 to 19.
INSTANTIATE_TEST_SUITE_P(
    Ranges, ZoomTest,
    testing::Values(ZoomCase{"zoom in", kNothing, kZoomIn, 2, 6, 2.5f, 7.5f},
                    ZoomCase{"zoom out of 2..6", [](GraphRig& r) { r.graph.SetAxisRange(-1, 2, 6, 0); },
                             kZoomOut, 0, 8, -5, 15},
                    ZoomCase{"zoom out twice", [](GraphRig& r) { r.graph.SetAxisRange(-1, 2, 6, 0); },
                             [](CGraphViewBase& g) {
                                 g.ZoomOut();
                                 g.ZoomOut();
                             },
                             -4, 12, -15, 25},
                    ZoomCase{"zoom in on cursor 1",
                             [](GraphRig& r) {
                                 r.Cursors(*r.series[0], 3);
                                 // Moved away from the sample's own value 3, so the result shows
                                 // that Y is centred on the cursor's stored Y: 1 - 2.5 to 1 + 2.5.
                                 r.graph.m_cursor1Y = 1.0f;
                             },
                             kZoomIn, 1, 5, -1.5f, 3.5f},
                    ZoomCase{"zoom in between the cursors",
                             [](GraphRig& r) { r.Cursors(*r.series[0], 2, 7); }, kZoomIn, 2, 7, 2, 7},
                    ZoomCase{"two cursors on one sample keep the X range",
                             [](GraphRig& r) { r.Cursors(*r.series[0], 4, 4); }, kZoomIn, 0, 8, 0, 10},
                    ZoomCase{"a plot without its line keeps its Y range",
                             [](GraphRig& r) {
                                 // GetPlot's result is held as a copy, so the change takes effect
                                 // through SetPlot.
                                 CPlotLine entry = r.graph.GetPlot(0);
                                 entry.m_info.m_visible = 0;
                                 r.graph.SetPlot(entry, 0);
                             },
                             kZoomIn, 2, 6, 0, 10},
                    ZoomCase{"zoom out with cursor 1 autoscales: 0..19 with half the span either side",
                             [](GraphRig& r) { r.Cursors(*r.series[0], 3); }, kZoomOut, 0, 19, -9.5f, 28.5f}),
    CaseName());

// Near 1000000 neighbouring floats are 1/16 apart, so a range 1 wide is down to that step after
// four halvings, and a further one could make both ends equal. The Y range reaches its own limit
// later in the loop.
TEST_F(GraphToolsTest, ZoomInTurnsAutoscaleOffAndNeverLeavesTheXAxisWithoutWidth) {
    Plot(Ramp(20));
    graph.SetAxisRange(-1, 1000000.0f, 1000001.0f, 1);
    graph.SetAxisRange(0, 0.0f, 10.0f, 1);
    graph.ZoomIn();
    EXPECT_EQ(graph.m_xAutoScale, 0);
    EXPECT_EQ(Entry(0).m_info.m_autoscale, 0);
    for (int i = 0; i < 40; ++i) {
        graph.ZoomIn();
        // The count in the message is i + 2 because one zoom came before the loop and i starts at
        // 0.
        ASSERT_LT(graph.m_xMin, graph.m_xMax) << "after " << i + 2 << " zooms";
        ASSERT_LT(Entry(0).m_info.m_yMin, Entry(0).m_info.m_yMax);
    }
    const float width = graph.m_xMax - graph.m_xMin;
    // A range at its narrowest must not be a dead end, so one zoom out has to widen it measurably.
    graph.ZoomOut();
    EXPECT_GT(graph.m_xMax - graph.m_xMin, width) << "zoom out still widens it";
}

} // namespace
