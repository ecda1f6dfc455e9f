/*
 * Drives the graph's two cursors through taps, drags, steps and commands, and checks the index, X,
 * Y and spacing they end up with. Most tests plot a ramp whose X equals the sample index, so
 * expected values can be read off the index. Cursor 1 comes first: cursor 2 is placed relative to
 * it, and stepping without it does nothing. The later tests change or destroy the series under the
 * cursors and check that the stored indices are brought back into range or reset to -1.
 */
#include "graph/GraphCursors.h"

#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/GraphRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class GraphCursorsTest : public testing::Test, protected GraphRig {
protected:
    // Press and release at one point, with no move between them, so that the graph sees a tap and
    // not a drag.
    void Tap(std::int32_t x, std::int32_t y) {
        graph.HandleLButtonDown(x, y);
        graph.HandleLButtonUp(x, y);
    }
};

// --- Placing by a tap ----------------------------------------------------------------------------

struct SnapCase {
    const char* name;
    float tappedX;
    std::int32_t index;
};

class TapSnapTest : public GraphCursorsTest, public testing::WithParamInterface<SnapCase> {};

// The cursor must take the sample's own X and Y, not the tapped position: a tap at 3.7 gives index
// 4, X 4 and Y 2. The tap also selects the cursor tool and the plot's entry in the list.
TEST_P(TapSnapTest, ATapBetweenSamplesSnapsCursorOneToTheNearerOne) {
    const SnapCase& c = GetParam();
    CDataSeries& s = Plot(Ramp(11, 0.5f));
    Tap(X(c.tappedX), Y(2.0f));
    ASSERT_EQ(graph.m_pCursor1Set, &s);
    EXPECT_EQ(graph.m_cursor1Index, c.index);
    EXPECT_EQ(graph.m_cursor1X, s.GetX(c.index)) << "the sample's own X";
    EXPECT_EQ(graph.m_cursor1Y, s.GetY(c.index));
    EXPECT_EQ(graph.m_tool, kToolCursors);
    // Calling back() on an empty vector is undefined, so the test stops here if nothing was
    // selected.
    ASSERT_FALSE(host.selectedInList.empty());
    EXPECT_EQ(host.selectedInList.back(), &s);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapSnapTest,
                         testing::Values(SnapCase{"a little right of sample 3", 3.3f, 3},
                                         SnapCase{"a little left of sample 4", 3.7f, 4},
                                         SnapCase{"on sample 0", 0.0f, 0},
                                         SnapCase{"right of the last sample", 10.8f, 10}),
                         CaseName());

struct PickCase {
    const char* name;
    float tappedValue;
    std::int32_t plot;
};

class TapPickTest : public GraphCursorsTest, public testing::WithParamInterface<PickCase> {};

// The lines lie flat at 10 and 50 on equal axes, so only the height of the tap decides. At 45 it
// is 5 from B and 35 from A; at 30 it is 20 from both, and the plot added first wins.
TEST_P(TapPickTest, ATapPutsCursorOneOnThePlotNearestToItVertically) {
    const PickCase& c = GetParam();
    Plot(std::vector<float>(20, 10.0f), 0.0f, 60.0f, "A");
    Plot(std::vector<float>(20, 50.0f), 0.0f, 60.0f, "B");
    Tap(X(5), Y(c.tappedValue, 0.0f, 60.0f));
    EXPECT_EQ(graph.m_pCursor1Set, series[static_cast<std::size_t>(c.plot)].get()) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Heights, TapPickTest,
                         testing::Values(PickCase{"at 45 on B", 45.0f, 1}, PickCase{"at 15 on A", 15.0f, 0},
                                         PickCase{"above both on B", 59.0f, 1},
                                         PickCase{"halfway takes the first", 30.0f, 0}),
                         CaseName());

// Two separate conditions are tried: first a hidden plot with a run present, then a shown plot
// with no run.
TEST_F(GraphCursorsTest, ATapFindsNoPlotWithoutAShownOneOrACurrentRun) {
    CDataSeries& s = Plot(Ramp(20));
    s.m_bShown = 0;
    Tap(X(5), Y(5));
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    s.m_bShown = 1;
    host.currentRun = nullptr;
    EXPECT_EQ(graph.FindPlotAtPoint({X(5), Y(5)}, nullptr), nullptr);
}

TEST_F(GraphCursorsTest, APlotThatStartsRightOfTheTapIsStillFound) {
    CDataSeries& late = Plot(Ramp(5), 0.0f, 10.0f, "late", 6.0f);
    std::int32_t index = -1;
    // The samples lie at X 6 to 10. From 8.5, X 7 is 1.5 away and too far, while X 8 and X 9 are
    // both 0.5 away, so the earlier one is taken.
    EXPECT_EQ(graph.FindPlotAtPoint({X(8.5f), Y(1)}, &index), &late);
    EXPECT_EQ(index, 2) << "the first sample within one X unit: X 8";
}

// --- Cursor 2 ------------------------------------------------------------------------------------

TEST_F(GraphCursorsTest, CursorTwoByCommandGoesHalfwayToTheRightEndOfTheVisibleRange) {
    CDataSeries& s = Plot(Ramp(200));
    graph.SetAxisRange(-1, 0.0f, 100.0f, 0);
    Cursors(s, 20);
    graph.PlaceCursor2(0);
    ASSERT_EQ(graph.m_pCursor2Set, &s);
    EXPECT_EQ(graph.m_cursor2Index, 60) << "(20 + 100) / 2";
    EXPECT_EQ(graph.m_cursor2X, 60.0f);
    EXPECT_EQ(graph.m_cursorSpacing, 40);
}

// Moving cursor 1 to another plot takes cursor 2 along. The spacing 70 - 20 = 50 is kept, so with
// cursor 1 at 30 cursor 2 lands on 30 + 50 = 80. A drag along the same plot leaves cursor 2 in
// place and changes the spacing instead.
TEST_F(GraphCursorsTest, CursorTwoFollowsCursorOneOntoAnotherPlotAtItsSpacing) {
    CDataSeries& a = Plot(std::vector<float>(200, 10.0f), 0.0f, 60.0f, "A");
    CDataSeries& b = Plot(std::vector<float>(200, 50.0f), 0.0f, 60.0f, "B");
    graph.SetAxisRange(-1, 0.0f, 100.0f, 0);
    Cursors(a, 20, 70);
    // Sets the state that a press on cursor 1 would leave, because DragCursor is called directly
    // here.
    graph.m_cursorDrag = 1;
    graph.m_cursorDragWhich = 1;
    graph.DragCursor(X(30), Y(50.0f, 0.0f, 60.0f));
    EXPECT_EQ(graph.m_pCursor1Set, &b);
    EXPECT_EQ(graph.m_cursor1Index, 30);
    EXPECT_EQ(graph.m_pCursor2Set, &b);
    EXPECT_EQ(graph.m_cursor2Index, 80) << "fifty samples right of cursor 1 again";
    EXPECT_EQ(graph.m_cursorSpacing, 50);
}

// --- Grabbing and dragging -----------------------------------------------------------------------

struct GrabCase {
    const char* name;
    std::int32_t dx; // from the sample's pixel
    std::int32_t dy;
    bool atCursor2;
    std::int16_t grabbed; // 0: none
};

class GrabTest : public GraphCursorsTest, public testing::WithParamInterface<GrabCase> {};

// The zones are pixel offsets from the sample, with their limits included. Cursor 1 can be grabbed
// from 20 above to 10 below, cursor 2 from 5 above to 20 below, as their arrows lie on opposite
// sides. Five pixels to the side still count; six do not.
TEST_P(GrabTest, APressNearACursorsArrowGrabsIt) {
    const GrabCase& c = GetParam();
    CDataSeries& s = Plot(Ramp(20, 0.5f));
    Cursors(s, 2, 8);
    const std::int32_t i = c.atCursor2 ? 8 : 2;
    graph.HandleLButtonDown(X(s.GetX(i)) + c.dx, Y(s.GetY(i)) + c.dy);
    EXPECT_EQ(graph.m_cursorDrag, c.grabbed != 0 ? 1 : 0);
    // Without a grab m_cursorDragWhich carries no meaning for the test, so it is left unchecked.
    if (c.grabbed != 0) {
        EXPECT_EQ(graph.m_cursorDragWhich, c.grabbed);
    }
}

INSTANTIATE_TEST_SUITE_P(Zones, GrabTest,
                         testing::Values(GrabCase{"on cursor 1", 0, 0, false, 1},
                                         GrabCase{"on its arrow's top", -5, -20, false, 1},
                                         GrabCase{"ten below cursor 1", 5, 10, false, 1},
                                         GrabCase{"beside cursor 1", 6, 0, false, 0},
                                         GrabCase{"above cursor 1's arrow", 0, -21, false, 0},
                                         GrabCase{"below cursor 1", 0, 11, false, 0},
                                         GrabCase{"on cursor 2", 0, 0, true, 2},
                                         GrabCase{"on its arrow's foot", 5, 20, true, 2},
                                         GrabCase{"five above cursor 2", 0, -5, true, 2},
                                         GrabCase{"above cursor 2", 0, -6, true, 0},
                                         GrabCase{"below cursor 2's arrow", 0, 21, true, 0}),
                         CaseName());

// Cursor 2 stays at 8 while cursor 1 moves from 2 to 5, so the spacing shrinks from 6 to 8 - 5 =
// 3. Only the cursor layer needs redrawing during the drag.
TEST_F(GraphCursorsTest, ADragMovesTheGrabbedCursorToTheSampleUnderTheStylus) {
    CDataSeries& s = Plot(Ramp(20, 0.5f));
    Cursors(s, 2, 8);
    graph.HandleLButtonDown(X(2), Y(1));
    graph.HandleMouseMove(X(5.2f), Y(1));
    EXPECT_EQ(graph.m_cursor1Index, 5);
    EXPECT_EQ(graph.m_cursor1X, 5.0f);
    EXPECT_EQ(graph.m_cursor1Y, 2.5f);
    EXPECT_EQ(graph.m_cursorSpacing, 3);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::CursorLayer);
    // Cursor 1 may pass cursor 2: 9.9 snaps to sample 10, right of cursor 2 at 8.
    graph.HandleMouseMove(X(9.9f), Y(1));
    EXPECT_EQ(graph.m_cursor1Index, 10);
    graph.HandleLButtonUp(X(9.9f), Y(1));
    EXPECT_EQ(graph.m_cursorDrag, 0);
    EXPECT_EQ(graph.m_cursorLayerShown, 1);

    graph.HandleMouseMove(X(3), Y(1));
    EXPECT_EQ(graph.m_cursor1Index, 10) << "released: moves drag nothing";
}

// The series ends at X 4, so the stylus at X 9 has no sample near it. The cursor keeps its place
// and is not pulled to the last sample.
TEST_F(GraphCursorsTest, ADragBeyondTheSeriesLeavesTheCursorWhereItIs) {
    CDataSeries& s = Plot(Ramp(5));
    Cursors(s, 2);
    graph.m_cursorDrag = 1;
    graph.m_cursorDragWhich = 1;
    graph.DragCursor(X(9), Y(1));
    EXPECT_EQ(graph.m_cursor1Index, 2);
    EXPECT_EQ(graph.m_cursor1X, 2.0f);
}

// --- Stepping ------------------------------------------------------------------------------------

struct StepCase {
    const char* name;
    int samples;
    float xMin, xMax;
    std::int32_t cursor1, cursor2; // cursor2 -1: off
    // 1 steps back and 2 steps forward; another value moves nothing.
    std::int32_t direction;
    // What StepCursor returns: 0 when the next sample would lie outside the visible X range,
    // otherwise 1. A step stopped by the end of the series also returns 1, so 1 does not prove
    // that the cursor moved.
    std::int32_t result;
    std::int32_t index; // of the cursor that steps
};

class StepTest : public GraphCursorsTest, public testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, StepsOneSampleAndStopsAtTheEdges) {
    const StepCase& c = GetParam();
    CDataSeries& s = Plot(Ramp(c.samples, 0.5f));
    graph.SetAxisRange(-1, c.xMin, c.xMax, 0);
    Cursors(s, c.cursor1, c.cursor2);
    EXPECT_EQ(graph.StepCursor(c.direction), c.result);
    const bool second = c.cursor2 >= 0;
    EXPECT_EQ(second ? graph.m_cursor2Index : graph.m_cursor1Index, c.index);
    // The ramp has one sample per X unit from 0 and rises 0.5 per sample, so X and Y both follow
    // from the index.
    EXPECT_EQ(second ? graph.m_cursor2X : graph.m_cursor1X, static_cast<float>(c.index));
    EXPECT_EQ(second ? graph.m_cursor2Y : graph.m_cursor1Y, 0.5f * static_cast<float>(c.index));
    if (second) {
        EXPECT_EQ(graph.m_cursor1Index, c.cursor1) << "cursor 1 stays";
        EXPECT_EQ(graph.m_cursorSpacing, c.index - c.cursor1);
    }
}

// The visible limits count as inside: from 9 the cursor still reaches 10 on an axis ending at 10,
// but cannot leave 10. With a left edge of 3.5 a step back from 4 would reach X 3, so it is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Steps, StepTest,
    testing::Values(StepCase{"forward", 20, 0, 10, 4, -1, 2, 1, 5},
                    StepCase{"back", 20, 0, 10, 4, -1, 1, 1, 3},
                    StepCase{"forward onto the last visible sample", 20, 0, 10, 9, -1, 2, 1, 10},
                    StepCase{"forward at the right edge", 20, 0, 10, 10, -1, 2, 0, 10},
                    StepCase{"back at the left edge", 20, 0, 10, 0, -1, 1, 0, 0},
                    StepCase{"back at a left edge between samples", 20, 3.5f, 13.5f, 4, -1, 1, 0, 4},
                    StepCase{"forward at the series' last sample", 8, 0, 10, 7, -1, 2, 1, 7},
                    StepCase{"onto the series' last sample", 8, 0, 10, 6, -1, 2, 1, 7},
                    StepCase{"cursor 2 steps when it is on", 20, 0, 10, 2, 6, 2, 1, 7},
                    StepCase{"cursor 2 back", 20, 0, 10, 2, 6, 1, 1, 5},
                    StepCase{"a direction that is neither", 20, 0, 10, 4, -1, 3, 1, 4}),
    CaseName());

// A step looks for the next sample that has a value, so from 0 it skips 1 and 2 and lands on 3.
// From 4 only a missing value follows, so the cursor stays, though the call still returns 1.
TEST_F(GraphCursorsTest, StepsOverTheMissingValuesOfAManualColumn) {
    CDataSeries& s = Plot({1.0f, MissingValue, MissingValue, 4.0f, 5.0f, MissingValue});
    s.m_nodeKind = kKindManualColumn;
    Cursors(s, 0);
    EXPECT_EQ(graph.StepCursor(2), 1);
    EXPECT_EQ(graph.m_cursor1Index, 3);
    EXPECT_EQ(graph.m_cursor1Y, 4.0f);
    EXPECT_EQ(graph.StepCursor(2), 1);
    EXPECT_EQ(graph.m_cursor1Index, 4);
    EXPECT_EQ(graph.StepCursor(2), 1);
    EXPECT_EQ(graph.m_cursor1Index, 4) << "nothing with a value after it";
    EXPECT_EQ(graph.m_cursor1Y, 5.0f);
    EXPECT_EQ(graph.StepCursor(1), 1);
    EXPECT_EQ(graph.m_cursor1Index, 3);
    EXPECT_EQ(graph.StepCursor(1), 1);
    EXPECT_EQ(graph.m_cursor1Index, 0);
}

TEST_F(GraphCursorsTest, StepsWithoutCursorOneDoNothing) {
    Plot(Ramp(20));
    EXPECT_EQ(graph.StepCursor(2), 1);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_cursor1Index, -1);
}

// --- The indices follow their series --------------------------------------------------------------

TEST_F(GraphCursorsTest, CursorsOnAShrunkSeriesMoveToItsLastSample) {
    CDataSeries& s = Plot(Ramp(100, 0.5f));
    graph.SetAxisRange(-1, 0.0f, 100.0f, 0);
    Cursors(s, 30, 90);
    // The first array holds X and the second Y, now at 2 per sample. Index 30 still exists and
    // reads 60, while 90 is past the end and moves to 49, which reads 98. The spacing follows as
    // 49 - 30 = 19.
    s.SetArrays(std::make_shared<FloatArray>(Ramp(50)), std::make_shared<FloatArray>(Ramp(50, 2.0f)));

    graph.UpdateCursorValues();
    EXPECT_EQ(graph.m_cursor1Index, 30);
    EXPECT_EQ(graph.m_cursor1Y, 60.0f);
    EXPECT_EQ(graph.m_cursor2Index, 49);
    EXPECT_EQ(graph.m_cursor2X, 49.0f);
    EXPECT_EQ(graph.m_cursor2Y, 98.0f);
    EXPECT_EQ(graph.m_cursorSpacing, 19);
    EXPECT_EQ(graph.StepCursor(2), 1);
    EXPECT_EQ(graph.m_cursor2Index, 49) << "the last sample is the end";
}

// Covers two ways to lose a series. An emptied one is noticed on the next use of the cursors, here
// a step; a destroyed one must clear them at once, with no call to the graph.
TEST_F(GraphCursorsTest, CursorsGoWhenTheirSeriesLosesEverySampleOrIsDestroyed) {
    CDataSeries& s = Plot(Ramp(20));
    Cursors(s, 3, 6);
    s.SetArrays(std::make_shared<FloatArray>(), std::make_shared<FloatArray>());
    EXPECT_EQ(graph.StepCursor(2), 1);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.m_cursor1Index, -1);
    EXPECT_EQ(graph.m_cursor2Index, -1);

    CDataSeries& other = Plot(Ramp(20));
    Cursors(other, 3, 6);
    graph.m_cursorDrag = 1;
    // Destroys the series added last, so the reference other is dangling from here on. A drag in
    // progress has to end as well, or later moves would act on a missing cursor.
    series.pop_back();
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.m_cursor1Index, -1);
    EXPECT_EQ(graph.m_cursor2Index, -1);
    EXPECT_EQ(graph.m_cursorDrag, 0);
}

// --- Playback ------------------------------------------------------------------------------------

TEST_F(GraphCursorsTest, LeavingPlaybackAutoscalesAndRedrawsTheWholeGraph) {
    Plot(Ramp(30));
    graph.m_playbackLimit = 12;
    graph.SetPlaybackMode(1);
    EXPECT_EQ(graph.m_playbackMode, 1);
    EXPECT_EQ(graph.m_playbackLimit, 0);
    EXPECT_EQ(graph.m_xMax, 10.0f);
    // Set to a smaller redraw first, so that Full afterwards must come from leaving playback.
    graph.m_redrawReason = RedrawReason::CursorsOnly;
    graph.m_xAutoScale = 1;
    graph.SetPlaybackMode(0);
    EXPECT_EQ(graph.m_playbackMode, 0);
    EXPECT_EQ(graph.m_xMax, 29.0f);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Full);
}

} // namespace
