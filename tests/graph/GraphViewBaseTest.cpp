/*
 * Checks the graph view base class by driving a TestGraphView through its public calls and fields,
 * then reading back its state and what a FakeGraphHost recorded. The fake host stands in for the
 * document: it holds the change level, run and logger settings, tree images and axis title that
 * the graph reads or writes. Rules with many variants are tables of named cases, where the test
 * body sets up a state, makes one call and compares the outcome. Data series register with the
 * host's tracker, and through it the graph learns that a series is being destroyed, so the
 * lifetimes of host, series and graph matter throughout.
 */
#include "graph/GraphViewBase.h"

#include "data/DataSeries.h"
#include "data/DataSetTracker.h"
#include "data/SavedGraph.h"
#include "support/FakeGraphHost.h"
#include "support/TestGraphView.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The node kind decides which tree image a plotted series gets: kind 1 leads to image 3 and kind 3
// to image 10.
constexpr std::int32_t kLoggedKind = 1;
constexpr std::int32_t kAnalysisKind = 3;

// Two to four data series and a graph on a fake document. The series outlive the graph unless a
// test destroys one.
class GraphTest : public testing::Test {
protected:
    // Point i is (i, 0.5 * i), so expected values can be worked out by hand: sample 8 has Y 4.0.
    // The series starts hidden, which lets a test see that adding a plot sets the shown flag. The
    // returned reference stays valid when more series are made, because the vector moves the
    // owning pointers and not the objects.
    CDataSeries& Series(const std::string& name, int samples = 0) {
        auto set = std::make_unique<CDataSeries>();
        set->m_name = name;
        set->m_nodeKind = kLoggedKind;
        set->m_bShown = 0;
        for (int i = 0; i < samples; ++i)
            set->AppendPoint(static_cast<float>(i), static_cast<float>(i) * 0.5f);
        // Without the tracker the graph would not hear of this series being destroyed and would
        // keep pointers to it.
        set->AttachTracker(host.tracker);
        series.push_back(std::move(set));
        return *series.back();
    }

    // Declaration order matters here. Members are destroyed in reverse, so the graph goes first,
    // then the series, and last the host whose tracker both of them use.
    FakeGraphHost host;
    std::vector<std::unique_ptr<CDataSeries>> series;
    TestGraphView graph{host};
};

// Nothing is called on the graph before the checks, so these are the constructor's values. Other
// tests lean on them, for example on both autoscale flags being pending and on the picture being
// incomplete. An index of -1 means none, while the idle value of m_dragStrip is -2.
TEST_F(GraphTest, StartsInTheDefaultState) {
    EXPECT_EQ(graph.m_xAxisMode, XAxisMode::Time);
    EXPECT_EQ(graph.m_xMin, 0.0f);
    EXPECT_EQ(graph.m_xMax, 10.0f);
    EXPECT_EQ(graph.m_xAutoScale, 1);
    EXPECT_EQ(graph.m_yAutoScalePending, 1);
    EXPECT_EQ(graph.m_xAutoScalePending, 1);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Full);
    EXPECT_EQ(graph.m_pictureComplete, 0);
    EXPECT_EQ(graph.m_lastDrawnSample, -1);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_cursor1Index, -1);
    EXPECT_EQ(graph.m_cursor2Index, -1);
    EXPECT_EQ(graph.m_dragStrip, -2);
    EXPECT_EQ(graph.m_selectedPlot, -1);
    EXPECT_EQ(graph.m_selAnnotation, -1);
    EXPECT_EQ(graph.m_playbackLimit, -1);
    EXPECT_EQ(graph.m_cursorLayerShown, 1);
    EXPECT_EQ(graph.m_annotationsShown, 1);
    EXPECT_EQ(graph.m_xLineShown, 1);
    EXPECT_EQ(graph.m_xAxisColour, 0x000000u);
    EXPECT_EQ(graph.GetPlotCount(), 0);
    EXPECT_EQ(graph.GetXDataSet(), nullptr);
    EXPECT_FALSE(host.annotationsExist);

    // The time base: every second, one input, logger model 8, Y axis 0..11, outside the tree.
    const CDataSeries& base = graph.GetTimeBase();
    EXPECT_EQ(base.m_rateCode, 4);
    EXPECT_EQ(base.m_inputCount, 1);
    EXPECT_EQ(base.m_loggerModel, 8);
    EXPECT_EQ(base.m_yMin, 0.0f);
    EXPECT_EQ(base.m_yMax, 11.0f);
    EXPECT_EQ(base.m_startTime.status, kDateTimeValid);
    EXPECT_EQ(base.GetParent(), nullptr);
}

// --- GraphChangeLevel ---------------------------------------------------------------------------

struct ChangeLevelCase {
    // Printed when an expectation fails, since the generated test names carry just a number.
    const char* name;
    std::int32_t before;
    // Gets the graph with the first series already at plot index 0 and the second one not on the
    // graph.
    std::function<void(CGraphViewBase&, CDataSet& plotted, CDataSet& other)> operation;
    std::int32_t after;
};

class GraphChangeLevelTest : public GraphTest, public testing::WithParamInterface<ChangeLevelCase> {};

// The level lives in the host, not in the graph, so the test writes the starting level there and
// reads the result from the same place.
TEST_P(GraphChangeLevelTest, RisesAsFarAsTheChangeGoes) {
    const ChangeLevelCase& c = GetParam();
    CDataSet& plotted = Series("plotted", 5);
    CDataSet& other = Series("other", 5);
    graph.AddPlot(&plotted);
    // Has to come after the AddPlot above, which raises the level itself and would overwrite the
    // starting value.
    host.changeLevel = c.before;
    c.operation(graph, plotted, other);
    EXPECT_EQ(host.changeLevel, c.after) << c.name;
}

using G = CGraphViewBase;
using S = CDataSet;

// A change to the plot list raises the level to at least 3 and a range change to at least 2; a
// higher level stays, so 4 and 99 survive AddPlot. ResetGraph is the exception and sets 4 even
// over 99. The level rises even when the call achieves nothing: a refused range takes 1 to 2, and
// removing a series that is not plotted takes 2 to 3. RemoveAllPlots and SetPlot leave it alone.
INSTANTIATE_TEST_SUITE_P(
    Operations, GraphChangeLevelTest,
    testing::Values(
        ChangeLevelCase{"AddPlot on a saved graph", 1, [](G& g, S&, S& o) { g.AddPlot(&o); }, 3},
        ChangeLevelCase{"AddPlot after a range change", 2, [](G& g, S&, S& o) { g.AddPlot(&o); }, 3},
        ChangeLevelCase{"AddPlot keeps a new graph new", 4, [](G& g, S&, S& o) { g.AddPlot(&o); }, 4},
        ChangeLevelCase{"AddPlot keeps a hidden saved graph", 99, [](G& g, S&, S& o) { g.AddPlot(&o); }, 99},
        ChangeLevelCase{"AddPlotWithSettings", 1,
                        [](G& g, S&, S& o) {
                            // Borrows the settings of the plotted series and redirects them,
                            // because the data set named in the settings decides which series is
                            // added.
                            CPlotLineInfo settings = g.GetPlot(0).m_info;
                            settings.m_pDataSet = &o;
                            g.AddPlotWithSettings(CPlotLine(settings));
                        },
                        3},
        ChangeLevelCase{"AddPlotLike", 2, [](G& g, S& p, S& o) { g.AddPlotLike(&o, &p); }, 3},
        ChangeLevelCase{"RemovePlot", 1, [](G& g, S& p, S&) { g.RemovePlot(&p); }, 3},
        ChangeLevelCase{"RemovePlot of a set not plotted", 2, [](G& g, S&, S& o) { g.RemovePlot(&o); }, 3},
        ChangeLevelCase{"RemoveAllPlots leaves the level", 1, [](G& g, S&, S&) { g.RemoveAllPlots(); }, 1},
        ChangeLevelCase{"ResetGraph on a saved graph", 1, [](G& g, S&, S&) { g.ResetGraph(); }, 4},
        ChangeLevelCase{"ResetGraph on a hidden saved graph", 99, [](G& g, S&, S&) { g.ResetGraph(); }, 4},
        ChangeLevelCase{"SetAxisRange of X", 1, [](G& g, S&, S&) { g.SetAxisRange(-1, 0, 50, 0); }, 2},
        ChangeLevelCase{"SetAxisRange of Y", 1, [](G& g, S&, S&) { g.SetAxisRange(0, 0, 50, 0); }, 2},
        ChangeLevelCase{"SetAxisRange refused", 1, [](G& g, S&, S&) { g.SetAxisRange(0, 5, 2, 0); }, 2},
        ChangeLevelCase{"SetAxisRange of a missing plot", 1, [](G& g, S&, S&) { g.SetAxisRange(7, 0, 1, 0); },
                        2},
        ChangeLevelCase{"SetAxisRange below plots changed", 3,
                        [](G& g, S&, S&) { g.SetAxisRange(-1, 0, 5, 1); }, 3},
        ChangeLevelCase{"SetPlot leaves the level", 1, [](G& g, S&, S&) { g.SetPlot(g.GetPlot(0), 0); }, 1},
        ChangeLevelCase{"SetXAxisDataSet takes the series off the graph", 1,
                        [](G& g, S& p, S&) { g.SetXAxisDataSet(&p, 0); }, 3}));

// --- Plot list ----------------------------------------------------------------------------------

TEST_F(GraphTest, AddPlotTakesTheSetsLineSettingsAndMarksItShown) {
    // These values are set before AddPlot because the plot entry copies them from the series at
    // that moment.
    CDataSet& logged = Series("logged");
    logged.m_colour = 0x0000FF;
    logged.m_markers = 1;
    logged.m_yMin = -3.0f;
    logged.m_yMax = 7.0f;
    CDataSet& result = Series("result");
    // Changed from the helper's kind before the series is added, since AddPlot picks the tree
    // image from it.
    result.m_nodeKind = kAnalysisKind;

    const CPlotLine first = graph.AddPlot(&logged);
    graph.AddPlot(&result);

    EXPECT_EQ(first.m_pOwner, &logged);
    EXPECT_EQ(first.m_info.m_colour, 0x0000FFu);
    EXPECT_EQ(first.m_info.m_markers, 1);
    EXPECT_EQ(first.m_info.m_yMin, -3.0f);
    EXPECT_EQ(first.m_info.m_yMax, 7.0f);
    EXPECT_EQ(logged.m_bShown, 1);
    EXPECT_TRUE(graph.IsPlotShown(&logged));
    EXPECT_EQ(graph.GetPlotCount(), 2);
    EXPECT_EQ(graph.GetPlotDataSet(1), &result);
    // Analysis results and other data get different tree images.
    EXPECT_EQ(host.ImageOf(logged), 3);
    EXPECT_EQ(host.ImageOf(result), 10);
}

// AddPlot and GetPlot return entries by value. To change a plot, fetch its entry, edit it and hand
// it back with SetPlot; an edit without the last step has no effect on the graph.
TEST_F(GraphTest, ReturnedEntriesAreCopiesUntilWrittenBack) {
    CDataSet& set = Series("set");
    CPlotLine entry = graph.AddPlot(&set);
    entry.m_info.m_colour = 0x123456;
    EXPECT_NE(graph.GetPlot(0).m_info.m_colour, 0x123456u);
    graph.SetPlot(entry, 0);
    EXPECT_EQ(graph.GetPlot(0).m_info.m_colour, 0x123456u);
}

// An entry with a null owner is how these calls report that nothing was added. The change level
// also keeps its starting value of 1, so a null argument does not mark the graph as changed.
TEST_F(GraphTest, AddPlotOfNothingAddsNothing) {
    EXPECT_EQ(graph.AddPlot(nullptr).m_pOwner, nullptr);
    EXPECT_EQ(graph.AddPlotWithSettings(CPlotLine()).m_pOwner, nullptr);
    EXPECT_EQ(graph.AddPlotLike(nullptr, nullptr).m_pOwner, nullptr);
    EXPECT_EQ(graph.GetPlotCount(), 0);
    EXPECT_EQ(host.changeLevel, 1);
}

TEST_F(GraphTest, AddPlotWithSettingsShowsTheSeriesTheSettingsName) {
    CDataSet& set = Series("set");
    set.m_nodeKind = kAnalysisKind;
    CPlotLineInfo settings;
    // The series is named in the settings alone; the entry that comes back must have it as its
    // owner too.
    settings.m_pDataSet = &set;
    settings.m_colour = 0x00FF00;
    settings.m_yMin = 1.0f;
    settings.m_yMax = 2.0f;

    const CPlotLine entry = graph.AddPlotWithSettings(CPlotLine(settings));

    EXPECT_EQ(entry.m_pOwner, &set);
    EXPECT_EQ(graph.GetPlot(0).m_info.m_colour, 0x00FF00u);
    EXPECT_EQ(graph.GetPlot(0).m_info.m_yMax, 2.0f);
    EXPECT_EQ(set.m_bShown, 1);
    EXPECT_EQ(host.ImageOf(set), 10);
}

// The settings come from the model's entry on the graph, not from the model series. The test edits
// the entry to tell the two apart: the series keeps its own colour while its plot has 0xABCDEF.
TEST_F(GraphTest, AddPlotLikeCopiesTheModelsPlotSettings) {
    CDataSet& model = Series("model");
    CDataSet& smoothed = Series("smoothed");
    smoothed.m_colour = 0x111111;
    graph.AddPlot(&model);
    CPlotLine modelEntry = graph.GetPlot(0);
    modelEntry.m_info.m_colour = 0xABCDEF;
    modelEntry.m_info.m_yMin = -1.0f;
    modelEntry.m_info.m_yMax = 9.0f;
    graph.SetPlot(modelEntry, 0);
    // Forgets the images set by the earlier AddPlot, so that an image recorded afterwards could
    // come from AddPlotLike alone.
    host.itemImages.clear();

    const CPlotLine entry = graph.AddPlotLike(&smoothed, &model);

    EXPECT_EQ(entry.m_pOwner, &smoothed);
    // The data set pointer must be the new series. Copying the model's settings whole would leave
    // it pointing at the model.
    EXPECT_EQ(entry.m_info.m_pDataSet, &smoothed);
    EXPECT_EQ(entry.m_info.m_colour, 0xABCDEFu);
    EXPECT_EQ(entry.m_info.m_yMin, -1.0f);
    EXPECT_EQ(entry.m_info.m_yMax, 9.0f);
    EXPECT_EQ(graph.GetPlot(1).m_info.m_colour, 0xABCDEFu);
    EXPECT_EQ(smoothed.m_bShown, 1);
    // The fake answers -1 when no image was recorded: unlike AddPlot and AddPlotWithSettings, this
    // call leaves the tree image alone.
    EXPECT_EQ(host.ImageOf(smoothed), -1);
}

// With no entry to copy from, the call falls back to the new series' own line settings, whether
// the model is a series that is not plotted or null.
TEST_F(GraphTest, AddPlotLikeWithoutAModelPlotKeepsTheNewSetsSettings) {
    CDataSet& model = Series("model");
    CDataSet& smoothed = Series("smoothed");
    smoothed.m_colour = 0x111111;
    EXPECT_EQ(graph.AddPlotLike(&smoothed, &model).m_info.m_colour, 0x111111u);
    EXPECT_EQ(graph.AddPlotLike(&smoothed, nullptr).m_info.m_colour, 0x111111u);
}

// The same series may be on the graph more than once. With entries a, b, a, one call removes
// indexes 0 and 2, and b moves down to index 0.
TEST_F(GraphTest, RemovePlotTakesEveryEntryOfTheSetOff) {
    CDataSet& a = Series("a");
    CDataSet& b = Series("b");
    graph.AddPlot(&a);
    graph.AddPlot(&b);
    graph.AddPlot(&a);

    graph.RemovePlot(&a);

    EXPECT_EQ(graph.GetPlotCount(), 1);
    EXPECT_EQ(graph.GetPlotDataSet(0), &b);
    EXPECT_EQ(a.m_bShown, 0);
    EXPECT_EQ(b.m_bShown, 1);
    // Image 11 marks a series taken off the graph, whatever image it had while plotted.
    EXPECT_EQ(host.ImageOf(a), 11);
}

struct CursorRemovalCase {
    const char* name;
    // Chooses which of the two plotted series is removed, the one under both cursors or the other.
    bool removeCursorSeries;
    bool cursorsStay;
};

class RemovePlotCursorTest : public GraphTest, public testing::WithParamInterface<CursorRemovalCase> {};

// A cursor holds a bare pointer to its series, so it must be cleared when that series leaves the
// graph. The spacing between the cursors goes back to 0 with them, and removing another series
// must disturb neither.
TEST_P(RemovePlotCursorTest, CursorsGoWithTheirSeries) {
    const CursorRemovalCase& c = GetParam();
    CDataSet& under = Series("under cursor");
    CDataSet& other = Series("other");
    graph.AddPlot(&under);
    graph.AddPlot(&other);
    graph.m_pCursor1Set = graph.m_pCursor2Set = &under;
    graph.m_cursorSpacing = 5;

    graph.RemovePlot(c.removeCursorSeries ? &under : &other);

    EXPECT_EQ(graph.m_pCursor1Set, c.cursorsStay ? &under : nullptr) << c.name;
    EXPECT_EQ(graph.m_pCursor2Set, c.cursorsStay ? &under : nullptr) << c.name;
    EXPECT_EQ(graph.m_cursorSpacing, c.cursorsStay ? 5 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RemovePlotCursorTest,
                         testing::Values(CursorRemovalCase{"the cursor's series", true, false},
                                         CursorRemovalCase{"another series", false, true}));

// Clearing the list has to do for every series what RemovePlot does for one: reset its shown flag,
// change its tree image and drop cursors that stand on it.
TEST_F(GraphTest, RemoveAllPlotsClearsShownFlagsAndCursors) {
    CDataSet& a = Series("a");
    CDataSet& b = Series("b");
    graph.AddPlot(&a);
    graph.AddPlot(&b);
    graph.m_pCursor1Set = graph.m_pCursor2Set = &b;

    graph.RemoveAllPlots();

    EXPECT_EQ(graph.GetPlotCount(), 0);
    EXPECT_EQ(a.m_bShown, 0);
    EXPECT_EQ(b.m_bShown, 0);
    EXPECT_EQ(host.ImageOf(a), 11);
    EXPECT_EQ(host.ImageOf(b), 11);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
}

// The selection is kept both as a pointer and as an index, and the two must agree. Removing a
// shifts c from index 2 to 1, so the index is corrected while the pointer stays. Removing c itself
// clears the pointer and sets the index to -1.
TEST_F(GraphTest, TheSelectedPlotFollowsItsSeriesAcrossRemovals) {
    CDataSet& a = Series("a");
    CDataSet& b = Series("b");
    CDataSet& c = Series("c");
    graph.AddPlot(&a);
    graph.AddPlot(&b);
    graph.AddPlot(&c);
    graph.m_pSelectedSet = &c;
    graph.m_selectedPlot = 2;

    graph.RemovePlot(&a);
    EXPECT_EQ(graph.m_pSelectedSet, &c);
    EXPECT_EQ(graph.m_selectedPlot, 1);

    graph.RemovePlot(&c);
    EXPECT_EQ(graph.m_pSelectedSet, nullptr);
    EXPECT_EQ(graph.m_selectedPlot, -1);
}

TEST_F(GraphTest, IndexesOutsideTheListGiveNothing) {
    CDataSet& a = Series("a");
    CDataSet& b = Series("b");
    graph.AddPlot(&a);
    const std::int16_t count = graph.GetPlotCount();

    // Covers the two nearest invalid indexes and both ends of the 16-bit range. Each value is
    // spelled as std::int16_t because a braced list in a range-for needs a single element type.
    for (std::int16_t i : {std::int16_t{-1}, count, std::int16_t{-32768}, std::int16_t{32767}}) {
        EXPECT_EQ(graph.GetPlotDataSet(i), nullptr) << i;
        EXPECT_EQ(graph.GetPlot(i).m_pOwner, nullptr) << i;
        // A write outside the list is ignored. Even an index equal to the count does not append,
        // which the unchanged count below confirms.
        graph.SetPlot(CPlotLine(&b), i);
    }
    EXPECT_EQ(graph.GetPlotCount(), 1);
    EXPECT_EQ(graph.GetPlotDataSet(0), &a);
}

// The index alone cannot tell a plot at position 0 from a missing one, as both give 0. Callers
// have to test the returned entry's owner first.
TEST_F(GraphTest, FindPlotIndexAnswersIndexZeroEitherWay) {
    CDataSet& plotted = Series("plotted");
    CDataSet& second = Series("second");
    CDataSet& absent = Series("absent");
    graph.AddPlot(&plotted);
    graph.AddPlot(&second);

    std::int32_t index = -5;
    EXPECT_EQ(graph.FindPlotIndex(&plotted, &index).m_pOwner, &plotted);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(graph.FindPlotIndex(&second, &index).m_pOwner, &second);
    EXPECT_EQ(index, 1);
    // Put back to a value the call does not produce, to show that it writes 0 on a miss and does
    // not leave the variable untouched.
    index = -5;
    EXPECT_EQ(graph.FindPlotIndex(&absent, &index).m_pOwner, nullptr);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(graph.FindPlot(&second).m_pOwner, &second);
    EXPECT_EQ(graph.FindPlot(nullptr).m_pOwner, nullptr);
}

TEST_F(GraphTest, ShownPlotQueriesSkipHiddenSeries) {
    CDataSet& hidden = Series("hidden", 80);
    CDataSet& first = Series("first shown", 50);
    CDataSet& second = Series("second shown", 50);
    graph.AddPlot(&hidden);
    graph.AddPlot(&first);
    graph.AddPlot(&second);
    // Must follow AddPlot, which sets the flag to 1. The series keeps its place in the plot list
    // but drops out of these queries.
    hidden.m_bShown = 0;

    EXPECT_EQ(graph.GetShownPlotCount(), 2);
    EXPECT_EQ(graph.GetFirstShownPlot(), &first);
    // Of equal lengths the higher index wins; the longer hidden series does not count.
    EXPECT_EQ(graph.GetLongestShownPlot(), &second);

    // Gives this series 51 samples against 50, so length now outweighs the higher index.
    first.AppendPoint(50.0f, 1.0f);
    EXPECT_EQ(graph.GetLongestShownPlot(), &first);
}

// The two queries treat empty series differently: the longest-plot query returns null when no
// shown series has a sample, while the first-shown query accepts a series without data.
TEST_F(GraphTest, LongestShownPlotNeedsASample) {
    CDataSet& a = Series("a");
    CDataSet& b = Series("b");
    graph.AddPlot(&a);
    graph.AddPlot(&b);
    EXPECT_EQ(graph.GetLongestShownPlot(), nullptr);
    EXPECT_EQ(graph.GetFirstShownPlot(), &a);

    a.m_bShown = b.m_bShown = 0;
    EXPECT_EQ(graph.GetFirstShownPlot(), nullptr);
    EXPECT_EQ(graph.GetShownPlotCount(), 0);
}

// Counts and indexes are std::int16_t, so 32767 entries is the most that can be counted, with the
// last at index 32766. One more AddPlot is refused with an empty entry and does not wrap the count
// to a negative number. Adding one series repeatedly is enough, as duplicates are allowed.
TEST_F(GraphTest, APlotListIsAsLongAsASixteenBitIndexReaches) {
    CDataSet& set = Series("set");
    for (std::size_t i = 0; i < CGraphViewBase::kMaxPlots; ++i)
        graph.AddPlot(&set);
    EXPECT_EQ(graph.GetPlotCount(), 32767);

    EXPECT_EQ(graph.AddPlot(&set).m_pOwner, nullptr);
    EXPECT_EQ(graph.GetPlotCount(), 32767);
    EXPECT_EQ(graph.GetPlotDataSet(32766), &set);
}

// --- SetAxisRange -------------------------------------------------------------------------------

struct AxisRangeCase {
    const char* name;
    // -1 addresses the X axis; 0 and above address the Y axis of the plot at that position.
    std::int16_t index;
    float a, b;
    std::int32_t autoScale;
    // Expected X range and flag, and plot 0's Y range and flag, after the call.
    float xMin, xMax;
    std::int32_t xAutoScale;
    float yMin, yMax;
    std::int32_t yAutoScale;
};

class SetAxisRangeTest : public GraphTest, public testing::WithParamInterface<AxisRangeCase> {};

// Non-finite ends need cases of their own. Every ordered comparison with NaN is false, so a plain
// test for reversed ends would let NaN through.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Each case starts from X 0..10 without autoscale and plot 0 at Y 0..100 with autoscale. A refused
// call must leave the range and the autoscale flag as they were, so a refused case expects exactly
// these numbers.
TEST_P(SetAxisRangeTest, SetsOnlyAnOrderlyFiniteRange) {
    const AxisRangeCase& c = GetParam();
    CDataSet& set = Series("set");
    set.m_yMin = 0.0f;
    set.m_yMax = 100.0f;
    set.m_autoscale = 1;
    graph.AddPlot(&set);
    graph.m_xAutoScale = 0;
    graph.SetAxisRange(-1, 0.0f, 10.0f, 0);

    graph.SetAxisRange(c.index, c.a, c.b, c.autoScale);

    const CPlotLine plot = graph.GetPlot(0);
    EXPECT_EQ(graph.m_xMin, c.xMin) << c.name;
    EXPECT_EQ(graph.m_xMax, c.xMax) << c.name;
    EXPECT_EQ(graph.m_xAutoScale, c.xAutoScale) << c.name;
    EXPECT_EQ(plot.m_info.m_yMin, c.yMin) << c.name;
    EXPECT_EQ(plot.m_info.m_yMax, c.yMax) << c.name;
    EXPECT_EQ(plot.m_info.m_autoscale, c.yAutoScale) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetAxisRangeTest,
    testing::Values(AxisRangeCase{"X ends put in order", -1, 5, 2, 1, 2, 5, 1, 0, 100, 1},
                    AxisRangeCase{"X in order", -1, -4, 8, 0, -4, 8, 0, 0, 100, 1},
                    AxisRangeCase{"X of zero width is accepted", -1, 4, 4, 1, 4, 4, 1, 0, 100, 1},
                    AxisRangeCase{"X with an infinite end", -1, 0, kInf, 1, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"X with a NaN end", -1, kNaN, 3, 1, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"Y in order", 0, 1, 3, 0, 0, 10, 0, 1, 3, 0},
                    AxisRangeCase{"Y reversed is refused", 0, 5, 2, 0, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"Y of zero width is refused", 0, 2, 2, 0, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"Y with an infinite end is refused", 0, -kInf, 2, 0, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"Y with a NaN end is refused", 0, 1, kNaN, 0, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"Y of a plot that does not exist", 1, 1, 3, 0, 0, 10, 0, 0, 100, 1},
                    AxisRangeCase{"an index below -1", -2, 1, 3, 1, 0, 10, 0, 0, 100, 1}));

// The Y range belongs to the plot entry once the series has been added. Zooming the graph
// therefore changes that entry and leaves the range stored in the series.
TEST_F(GraphTest, SetAxisRangeLeavesTheSeriesItself) {
    CDataSet& set = Series("set");
    set.m_yMin = 0.0f;
    set.m_yMax = 100.0f;
    graph.AddPlot(&set);
    graph.SetAxisRange(0, 10.0f, 20.0f, 0);
    EXPECT_EQ(set.m_yMin, 0.0f);
    EXPECT_EQ(set.m_yMax, 100.0f);
}

// --- X-axis modes and titles ----------------------------------------------------------------------

TEST_F(GraphTest, AnXDataSeriesLeavesThePlotListAndComesBack) {
    CDataSet& x = Series("x");
    CDataSet& y = Series("y");
    graph.AddPlot(&x);
    graph.AddPlot(&y);

    // A series cannot be X axis and plot at once, so the call takes its entry off the list and the
    // count drops from 2 to 1.
    graph.SetXAxisDataSet(&x, 0);
    EXPECT_EQ(graph.m_xAxisMode, XAxisMode::DataSeries);
    EXPECT_EQ(graph.GetXDataSet(), &x);
    EXPECT_EQ(x.m_xAxisFlag, 1);
    EXPECT_EQ(graph.GetPlotCount(), 1);
    EXPECT_EQ(graph.FindPlot(&x).m_pOwner, nullptr);

    // With a null series the second argument decides. 1 keeps the present X series and mode, and 0
    // below returns the graph to time and clears the mark.
    graph.SetXAxisDataSet(nullptr, 1);
    EXPECT_EQ(graph.m_xAxisMode, XAxisMode::DataSeries);
    EXPECT_EQ(graph.GetXDataSet(), &x);
    EXPECT_EQ(x.m_xAxisFlag, 1);

    graph.SetXAxisDataSet(nullptr, 0);
    EXPECT_EQ(graph.m_xAxisMode, XAxisMode::Time);
    EXPECT_EQ(graph.GetXDataSet(), nullptr);
    EXPECT_EQ(x.m_xAxisFlag, 0);
}

// The mark is stored in the series, so the graph must clear it on the old series when another
// takes over and again on reset. Otherwise two series could claim to be the X axis.
TEST_F(GraphTest, OnlyTheSeriesInUseCarriesTheXAxisMark) {
    CDataSet& first = Series("first");
    CDataSet& second = Series("second");
    graph.SetXAxisDataSet(&first, 0);
    graph.SetXAxisDataSet(&second, 0);
    EXPECT_EQ(first.m_xAxisFlag, 0);
    EXPECT_EQ(second.m_xAxisFlag, 1);

    graph.ResetGraph();
    EXPECT_EQ(second.m_xAxisFlag, 0);
    EXPECT_EQ(graph.GetXDataSet(), nullptr);
}

struct TitleCase {
    const char* name;
    std::uint8_t lastRunKind;
    bool connected;
    std::int16_t loggerRate;
    // Wider than the 16-bit rate code it is copied to, leaving -1 free to mean that the host has
    // no current run.
    int currentRunRate; // -1: no current run
    std::int16_t timeUnit;
    const char* timeTitle;
    const char* expected;
};

class XAxisTitleTest : public GraphTest, public testing::WithParamInterface<TitleCase> {};

// The title is the document's time title plus the unit suffix unless one of three conditions gives
// "Samples": the last run was of kind 3, a connected logger has rate code 0, or the current run
// has rate code 0.
TEST_P(XAxisTitleTest, ShowsTimeOnlyForTimedSampling) {
    const TitleCase& c = GetParam();
    CDataSet& run = Series("Exp. 1");
    host.lastRunKind = c.lastRunKind;
    host.loggerConnected = c.connected;
    host.loggerRateCode = c.loggerRate;
    // When this is skipped, the host has no current run and the title depends on the run kind and
    // the logger alone.
    if (c.currentRunRate >= 0) {
        run.m_rateCode = static_cast<std::int16_t>(c.currentRunRate);
        host.currentRun = &run;
    }
    host.timeUnit = c.timeUnit;
    host.timeTitle = c.timeTitle;

    graph.UpdateXAxisTitle();

    EXPECT_EQ(host.xAxisTitle, c.expected) << c.name;
}

// The manual-rate cases differ in one input at a time. Logger rate 0 counts while the logger is
// connected, giving "Samples", but is ignored when it is not, giving "Time(s)". A current run with
// rate 0 gives "Samples" with or without a logger.
INSTANTIATE_TEST_SUITE_P(
    Cases, XAxisTitleTest,
    testing::Values(TitleCase{"timed run in seconds", 1, true, 4, 4, 3, "Time", "Time(s)"},
                    TitleCase{"no current run", 1, true, 4, -1, 3, "Time", "Time(s)"},
                    TitleCase{"legacy seconds", 1, true, 4, 4, 0, "Time", "Time(s)"},
                    TitleCase{"microseconds show the prefix alone", 1, true, 4, 4, 1, "Time", "Time(\u00B5)"},
                    TitleCase{"milliseconds", 1, true, 4, 4, 2, "Time", "Time(ms)"},
                    TitleCase{"minutes clock", 1, true, 4, 4, 4, "Time", "Time(mm:ss)"},
                    TitleCase{"hours clock", 1, true, 4, 4, 5, "Time", "Time(hh:mm:ss)"},
                    TitleCase{"date", 1, true, 4, 4, 6, "Time", "Time(Date)"},
                    TitleCase{"a unit without a suffix", 1, true, 4, 4, 7, "Time", "Time"},
                    TitleCase{"the document's own time title", 2, true, 4, 4, 3, "Zeit", "Zeit(s)"},
                    TitleCase{"a timer-module run counts samples", 3, true, 4, 4, 3, "Time", "Samples"},
                    TitleCase{"the connected logger samples by hand", 1, true, 0, -1, 3, "Time", "Samples"},
                    TitleCase{"manual rate without a logger", 1, false, 0, -1, 3, "Time", "Time(s)"},
                    TitleCase{"the current run was sampled by hand", 1, true, 4, 0, 3, "Time", "Samples"},
                    TitleCase{"manual run, no logger", 1, false, 0, 0, 3, "Time", "Samples"}));

TEST_F(GraphTest, AnXDataSeriesNamesTheTitleWithItsDisplayUnit) {
    CDataSet& x = Series("Force");
    x.m_unit = "N";
    // Display prefix 1 puts "k" before the unit, so the expected title is "Force(kN)".
    x.m_displayPrefix = 1;
    x.m_unitPrefix = 2; // the stored prefix plays no part in the title
    // On a time axis this run kind would give "Samples". It shows that an X series takes
    // precedence, and it supplies the title expected once that series is gone.
    host.lastRunKind = 3;
    graph.SetXAxisDataSet(&x, 0);

    graph.UpdateXAxisTitle();

    EXPECT_EQ(host.xAxisTitle, "Force(kN)");
    // The title is written back to the series as well as sent to the host.
    EXPECT_EQ(x.m_axisTitle, "Force(kN)");

    graph.SetXAxisDataSet(nullptr, 0);
    graph.UpdateXAxisTitle();
    EXPECT_EQ(host.xAxisTitle, "Samples");
}

struct SuffixCase {
    std::int16_t unit;
    const char* suffix;
};

class TimeUnitSuffixTest : public testing::TestWithParam<SuffixCase> {};

// Codes 0 and 3 both mean seconds. Codes outside 0 to 6, negative ones included, give an empty
// string, so the title is left without parentheses.
TEST_P(TimeUnitSuffixTest, NamesTheUnitInParentheses) {
    EXPECT_EQ(CGraphViewBase::GetTimeUnitSuffix(GetParam().unit), GetParam().suffix) << GetParam().unit;
}

INSTANTIATE_TEST_SUITE_P(Units, TimeUnitSuffixTest,
                         testing::Values(SuffixCase{0, "(s)"}, SuffixCase{1, "(\u00B5)"},
                                         SuffixCase{2, "(ms)"}, SuffixCase{3, "(s)"},
                                         SuffixCase{4, "(mm:ss)"}, SuffixCase{5, "(hh:mm:ss)"},
                                         SuffixCase{6, "(Date)"}, SuffixCase{7, ""}, SuffixCase{-1, ""},
                                         SuffixCase{32767, ""}));

// --- ResetGraph -----------------------------------------------------------------------------------

TEST_F(GraphTest, ResetGraphLeavesAnEmptyTimeGraph) {
    // Nearly every field set below differs from its default, so a field the reset forgot would
    // show up in the checks.
    CDataSet& x = Series("x");
    CDataSet& a = Series("a", 3);
    CDataSet& b = Series("b", 3);
    graph.AddPlot(&a);
    graph.AddPlot(&b);
    graph.SetXAxisDataSet(&x, 0);
    graph.m_pCursor1Set = graph.m_pCursor2Set = &a;
    graph.m_title = "Graph 1";
    graph.m_playbackLimit = 12;
    graph.m_pictureComplete = 1;
    graph.m_annotationsShown = 0;
    graph.m_predictionCount = 3;
    graph.m_fitTextShown = 1;
    host.annotationsExist = true;
    // Stays -1 if the host is never asked to refill its list, which sets that failure apart from a
    // count of 0.
    int plotsWhenListRefilled = -1;
    // Records the plot count at the moment of the callback. It has to be 0: a refill before the
    // plots are removed would list series that are no longer on the graph.
    host.onFillGraphPlotList = [&] { plotsWhenListRefilled = graph.GetPlotCount(); };

    graph.ResetGraph();

    EXPECT_EQ(graph.GetPlotCount(), 0);
    EXPECT_EQ(a.m_bShown, 0);
    EXPECT_EQ(b.m_bShown, 0);
    EXPECT_EQ(graph.GetXDataSet(), nullptr);
    EXPECT_EQ(graph.m_xAxisMode, XAxisMode::Time);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.m_title, "");
    EXPECT_EQ(graph.m_playbackLimit, -1);
    EXPECT_EQ(graph.m_pictureComplete, 0);
    EXPECT_EQ(graph.m_annotationsShown, 1);
    EXPECT_EQ(graph.m_predictionCount, 0);
    EXPECT_EQ(graph.m_fitTextShown, 0);
    EXPECT_EQ(host.changeLevel, 4);
    EXPECT_FALSE(host.annotationsExist);
    EXPECT_EQ(host.smoothingEnables, 1);
    EXPECT_EQ(host.plotListFills, 1);
    EXPECT_EQ(plotsWhenListRefilled, 0);
}

// --- Redraw requests ------------------------------------------------------------------------------

struct RedrawCase {
    const char* name;
    // The reason already waiting when the request arrives; the outcome depends on both.
    RedrawReason pending;
    bool pictureComplete;
    bool visible;
    RedrawReason requested;
    RedrawReason after;
};

class RedrawTest : public GraphTest, public testing::WithParamInterface<RedrawCase> {};

// An invalidation is expected whenever the pane is visible, even if the pending reason stays as it
// was.
TEST_P(RedrawTest, CombinesTheRequestWithThePendingReason) {
    const RedrawCase& c = GetParam();
    graph.m_redrawReason = c.pending;
    graph.m_pictureComplete = c.pictureComplete ? 1 : 0;
    graph.visible = c.visible;

    graph.Redraw(c.requested);

    EXPECT_EQ(graph.m_redrawReason, c.after) << c.name;
    EXPECT_EQ(graph.invalidations, c.visible ? 1 : 0) << c.name;
}

using R = RedrawReason;

// Normally the newest request replaces the pending one, so a partial request can take the place of
// a full one. A pending mode change is never replaced. A cursors-only request needs a finished
// picture to draw on and becomes a full redraw without one, while a selection request is kept as
// it is. A hidden pane changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, RedrawTest,
    testing::Values(
        RedrawCase{"a request replaces the pending reason", R::CursorsOnly, true, true, R::CursorLayer,
                   R::CursorLayer},
        RedrawCase{"a full redraw replaces a partial one", R::RubberBand, true, true, R::Full, R::Full},
        RedrawCase{"a pending mode change stays", R::ModeChange, true, true, R::Full, R::ModeChange},
        RedrawCase{"a pending mode change stays under cursor requests", R::ModeChange, false, true,
                   R::CursorsOnly, R::ModeChange},
        RedrawCase{"a mode change wins", R::CursorLayer, true, true, R::ModeChange, R::ModeChange},
        RedrawCase{"cursors only on a complete picture", R::Full, true, true, R::CursorsOnly, R::CursorsOnly},
        RedrawCase{"cursors only before a complete picture", R::Selection, false, true, R::CursorsOnly,
                   R::Full},
        RedrawCase{"a partial request before a complete picture", R::Full, false, true, R::Selection,
                   R::Selection},
        RedrawCase{"a hidden pane drops the request", R::CursorLayer, true, false, R::Full, R::CursorLayer},
        RedrawCase{"a hidden pane keeps a pending mode change", R::ModeChange, false, false, R::CursorsOnly,
                   R::ModeChange}));

TEST_F(GraphTest, AModeChangeStaysPendingThroughLaterRequests) {
    graph.m_pictureComplete = 1;
    graph.Redraw(RedrawReason::ModeChange);
    graph.Redraw(RedrawReason::Full);
    graph.RedrawCursors();
    graph.RedrawSelection();
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::ModeChange);
    // Four requests give four invalidations: keeping the mode change does not suppress the
    // repaint.
    EXPECT_EQ(graph.invalidations, 4);
}

TEST_F(GraphTest, NamedRedrawsAskForTheirReasons) {
    graph.m_pictureComplete = 1;
    graph.RedrawSelection();
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Selection);
    graph.RedrawAxisDrag();
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::AxisDragX);
    graph.RedrawCursors();
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::CursorsOnly);
    // After the initial update no complete picture exists, so the same cursor request that was
    // accepted above now turns into a full redraw.
    graph.OnInitialUpdate();
    graph.RedrawCursors();
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::Full);
}

// --- RefreshForNewData ----------------------------------------------------------------------------

struct RefreshCase {
    const char* name;
    // Whether autoscaling is pending for Y and for X when the refresh starts.
    bool yDue, xDue;
    std::int32_t xAutoScale;
    bool playback, running;
    // -1 means no sample has been drawn since a full redraw was asked for, leaving no curve end to
    // continue from.
    std::int32_t lastDrawnSample;
    // What the refresh did.
    bool autoScaledY;
    std::vector<std::int32_t> xLive; // AutoScaleX calls
    int incrementalDraws;
    RedrawReason pendingAfter; // CursorsOnly: no redraw asked for
    std::int32_t lastDrawnAfter;
};

class RefreshForNewDataTest : public GraphTest, public testing::WithParamInterface<RefreshCase> {};

// The override counters in TestGraphView show which path the refresh took: autoscaling followed by
// a redraw request, or drawing the new samples directly.
TEST_P(RefreshForNewDataTest, AutoscalesWhatIsDueThenDraws) {
    const RefreshCase& c = GetParam();
    CDataSet& scaled = Series("autoscaled", 4);
    CDataSet& fixed = Series("fixed range", 4);
    CDataSet& hidden = Series("hidden", 4);
    scaled.m_autoscale = 1;
    fixed.m_autoscale = 0;
    hidden.m_autoscale = 1;
    // The order of adding fixes the indexes: the fixed series is 0, the autoscaled one 1 and the
    // hidden one 2.
    graph.AddPlot(&fixed);
    graph.AddPlot(&scaled);
    graph.AddPlot(&hidden);
    // Hidden after being added, because AddPlot shows the series. Its autoscale flag is on, so
    // being hidden is the one reason to skip it.
    hidden.m_bShown = 0;
    graph.m_yAutoScalePending = c.yDue ? 1 : 0;
    graph.m_xAutoScalePending = c.xDue ? 1 : 0;
    graph.m_xAutoScale = c.xAutoScale;
    graph.m_playbackMode = c.playback ? 1 : 0;
    host.running = c.running;
    graph.m_lastDrawnSample = c.lastDrawnSample;
    graph.m_pictureComplete = 1;
    // Serves as a marker: if it is still there afterwards, the refresh did not ask for a redraw.
    graph.m_redrawReason = RedrawReason::CursorsOnly;

    graph.RefreshForNewData();

    using Call = std::array<std::int32_t, 5>;
    // One call for plot index 1 is expected when Y is due, which proves that both the fixed-range
    // and the hidden plot were passed over.
    const std::vector<Call> expectedY =
        c.autoScaledY ? std::vector<Call>{Call{1, 0, 0, 0, 0}} : std::vector<Call>{};
    EXPECT_EQ(graph.autoScalePlotCalls, expectedY) << c.name;
    EXPECT_EQ(graph.autoScaleXLive, c.xLive) << c.name;
    EXPECT_EQ(graph.incrementalDraws, c.incrementalDraws) << c.name;
    EXPECT_EQ(graph.m_redrawReason, c.pendingAfter) << c.name;
    EXPECT_EQ(graph.m_lastDrawnSample, c.lastDrawnAfter) << c.name;
    // In playback with nothing due the flags are not checked; in the other cases the refresh must
    // leave both cleared.
    if (!c.playback || c.yDue || c.xDue) {
        EXPECT_EQ(graph.m_yAutoScalePending, 0) << c.name;
        EXPECT_EQ(graph.m_xAutoScalePending, 0) << c.name;
    }
}

// With nothing due, samples are drawn incrementally if an earlier one was drawn, as with 40; at -1
// a full redraw is requested instead, except in playback, which still draws incrementally.
// Anything due leads to a redraw and sets the last drawn sample to -1, even when X autoscale is
// off and no fit is made. That redraw is Full, or ModeChange in playback. The X fit is passed 1
// while recording or in playback and 0 when idle.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefreshForNewDataTest,
    testing::Values(
        RefreshCase{"nothing due draws the new samples",
                    false,
                    false,
                    1,
                    false,
                    true,
                    40,
                    false,
                    {},
                    1,
                    R::CursorsOnly,
                    40},
        RefreshCase{"nothing due after a full redraw was asked for",
                    false,
                    false,
                    1,
                    false,
                    true,
                    -1,
                    false,
                    {},
                    0,
                    R::Full,
                    -1},
        RefreshCase{"Y due fits the shown autoscaled plots",
                    true,
                    false,
                    1,
                    false,
                    true,
                    40,
                    true,
                    {},
                    0,
                    R::Full,
                    -1},
        RefreshCase{
            "X due while recording fits live", false, true, 1, false, true, 40, false, {1}, 0, R::Full, -1},
        RefreshCase{
            "X due when idle fits normally", false, true, 1, false, false, 40, false, {0}, 0, R::Full, -1},
        RefreshCase{"X due without X autoscale", false, true, 0, false, true, 40, false, {}, 0, R::Full, -1},
        RefreshCase{"both due", true, true, 1, false, true, 40, true, {1}, 0, R::Full, -1},
        RefreshCase{"playback draws incrementally even after a full redraw",
                    false,
                    false,
                    1,
                    true,
                    false,
                    -1,
                    false,
                    {},
                    1,
                    R::CursorsOnly,
                    -1},
        RefreshCase{"playback with Y due", true, false, 1, true, false, 40, true, {}, 0, R::ModeChange, -1},
        RefreshCase{"playback with X due fits live",
                    false,
                    true,
                    1,
                    true,
                    false,
                    40,
                    false,
                    {1},
                    0,
                    R::ModeChange,
                    -1}));

// Both flags are pending from construction, so no setup is needed for them. The hidden pane drops
// the redraw request, which leaves the marker reason and the invalidation count untouched, but the
// flags are cleared all the same.
TEST_F(GraphTest, RefreshOnAHiddenPaneStillClearsTheDueFlags) {
    graph.visible = false;
    graph.m_redrawReason = RedrawReason::CursorLayer;
    graph.RefreshForNewData();
    EXPECT_EQ(graph.m_yAutoScalePending, 0);
    EXPECT_EQ(graph.m_xAutoScalePending, 0);
    EXPECT_EQ(graph.invalidations, 0);
    EXPECT_EQ(graph.m_redrawReason, RedrawReason::CursorLayer);
}

// --- Cursors, playback, mapping ---------------------------------------------------------------------

TEST_F(GraphTest, UpdateCursorValuesRereadsScaledYAtTheIndexes) {
    CDataSet& set = Series("set", 10); // Y = 0.5 * i
    set.m_unitPrefix = 2;              // milli: GetY scales by 1000
    graph.AddPlot(&set);
    graph.m_pCursor1Set = graph.m_pCursor2Set = &set;
    graph.m_cursor1Index = 2;
    graph.m_cursor2Index = 8;
    // Sample 2 has X = 2, so 77 is a value that a reread would overwrite. It surviving shows that
    // the update touches Y alone.
    graph.m_cursor1X = 77.0f;
    graph.m_cursor1Pos = {5, 6};

    graph.UpdateCursorValues();

    // Sample 2 holds 1.0 and sample 8 holds 4.0; scaled by 1000 they give 1000 and 4000.
    EXPECT_EQ(graph.m_cursor1Y, 1000.0f);
    EXPECT_EQ(graph.m_cursor2Y, 4000.0f);
    EXPECT_EQ(graph.m_cursor1X, 77.0f);
    EXPECT_EQ(graph.m_cursor1Index, 2);
    EXPECT_EQ(graph.m_cursor1Pos, (PixelPoint{5, 6}));

    // A cursor without a series has nothing to read, so its last Y must stay and the null pointer
    // must not be followed.
    graph.m_pCursor2Set = nullptr;
    graph.m_cursor2Y = 3.0f;
    graph.UpdateCursorValues();
    EXPECT_EQ(graph.m_cursor2Y, 3.0f);
}

// Storing the limit is not enough: the host must be asked to refresh the views exactly once per
// call.
TEST_F(GraphTest, PlaybackPositionLimitsTheDrawingAndRefreshesTheViews) {
    graph.SetPlaybackPosition(250);
    EXPECT_EQ(graph.m_playbackLimit, 250);
    EXPECT_EQ(host.viewRefreshes, 1);
}

TEST_F(GraphTest, MappingUsesThePlotArea) {
    // The area is 100 pixels wide and high, starting at x = 10. X value 5 of 0..10 lands at 10 +
    // 50 = 60, and pixel 35 maps back to 2.5. Pixel rows grow downwards, so Y value 2.5 lands at
    // 100 - 25 = 75 and row 0 is the top value, 10.
    graph.m_plotRect = {10, 0, 110, 100};
    EXPECT_EQ(graph.ValueToPixelX(5.0f, 0.0f, 10.0f), 60);
    EXPECT_EQ(graph.ValueToPixelY(2.5f, 0.0f, 10.0f), 75);
    EXPECT_EQ(graph.PixelToValueX(35, 0.0f, 10.0f), 2.5f);
    EXPECT_EQ(graph.PixelToValueY(0, 0.0f, 10.0f), 10.0f);
}

// --- Destroyed data series --------------------------------------------------------------------------

TEST_F(GraphTest, ADestroyedSeriesLeavesNoReferenceBehind) {
    CDataSet& kept = Series("kept", 5);
    CDataSet& doomed = Series("doomed", 9);
    CDataSet& xSeries = Series("x", 9);
    // Plotted twice, on either side of the surviving series, so that removing just the first match
    // would leave a dangling entry.
    graph.AddPlot(&doomed);
    graph.AddPlot(&kept);
    graph.AddPlot(&doomed);
    graph.SetXAxisDataSet(&xSeries, 0);
    graph.m_pCursor1Set = graph.m_pCursor2Set = &doomed;
    graph.m_pSelectedSet = &doomed;
    graph.m_selectedPlot = 0;
    graph.m_pSelAnnotationSet = &doomed;
    graph.m_selAnnotation = 0;

    // Destroys two series while the graph is alive, one of them the X axis. Their destruction
    // reaches the graph through the host's tracker. From here on the references doomed and xSeries
    // are dangling and must not be used; kept is still good because its object does not move.
    std::erase_if(series, [&](const auto& s) { return s.get() == &doomed || s.get() == &xSeries; });

    // An ASSERT, because the code below walks the plot list and would follow dead pointers if an
    // entry had stayed behind.
    ASSERT_EQ(graph.GetPlotCount(), 1);
    EXPECT_EQ(graph.GetPlotDataSet(0), &kept);
    EXPECT_EQ(graph.m_pCursor1Set, nullptr);
    EXPECT_EQ(graph.m_pCursor2Set, nullptr);
    EXPECT_EQ(graph.GetXDataSet(), nullptr);
    EXPECT_EQ(graph.m_xAxisMode, XAxisMode::Time);
    EXPECT_EQ(graph.m_pSelectedSet, nullptr);
    EXPECT_EQ(graph.m_selectedPlot, -1);
    EXPECT_EQ(graph.m_pSelAnnotationSet, nullptr);
    EXPECT_EQ(graph.m_selAnnotation, -1);

    // Every path that walks the plot list still runs over live series only (the sanitizers watch).
    EXPECT_EQ(graph.GetLongestShownPlot(), &kept);
    // Set again so that the refresh takes the autoscale path, which visits the plots.
    graph.m_yAutoScalePending = 1;
    graph.RefreshForNewData();
    graph.UpdateXAxisTitle();
    graph.UpdateCursorValues();
    graph.RemoveAllPlots();
    EXPECT_EQ(kept.m_bShown, 0);
}

// A saved graph is tracked in the same way as a data series, so the graph's pointer to it is
// cleared when it is destroyed.
TEST_F(GraphTest, ADestroyedShownSavedGraphIsForgotten) {
    auto saved = std::make_unique<CSavedGraph>();
    saved->AttachTracker(host.tracker);
    graph.m_pShownSavedGraph = saved.get();
    saved.reset();
    EXPECT_EQ(graph.m_pShownSavedGraph, nullptr);
}

// Uses no fixture because the order of destruction is the point: here the graph dies before the
// series, with the host outliving both.
TEST(GraphLifetime, AGraphThatGoesFirstNoLongerListens) {
    FakeGraphHost host;
    auto set = std::make_unique<CDataSeries>();
    // Attaching the series is what makes its later destruction call the tracker's listeners.
    set->AttachTracker(host.tracker);
    {
        // The inner scope ends the graph's life while the series is still on its plot list.
        TestGraphView graph(host);
        graph.AddPlot(set.get());
    }
    set.reset(); // would call into the destroyed graph if it still listened
    // There is no value to compare; the test passes by reaching this line without a crash or a
    // sanitizer report.
    SUCCEED();
}

} // namespace
