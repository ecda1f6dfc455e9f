/*
 * Checks how a graph fits its Y ranges and its X range to the data of its plots. The fixture owns
 * the series and plots them on a test view with a fake host; each test then spoils a range or
 * flag, calls one of the autoscale methods and reads back what was written. Y fits are stored in
 * the graph's plot entries and not in the series, while the X range and its flag live in the graph
 * itself. X fitting has a normal form that follows the data closely and a live form that leaves
 * room for samples still to come.
 */
#include "graph/GraphViewBase.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "support/CaseName.h"
#include "support/FakeGraphHost.h"
#include "support/MakeSeries.h"
#include "support/TestGraphView.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

constexpr float kFreeMin = 9999999.0f; // the reversed range of data without a sensor type
// With the minimum above the maximum the width comes out negative, so a tenth of it can never act
// as a least span.
constexpr float kFreeMax = -9999999.0f;

// A graph on a fake document with series that outlive it.
class AutoscaleTest : public testing::Test {
protected:
    // Makes a series owned by the fixture and returns a reference to it. The reference survives
    // later calls, because a growing vector moves the unique_ptrs and not the series they own.
    CDataSeries& Series(std::vector<float> y, float nominalMin = 0.0f, float nominalMax = 20.0f) {
        series.push_back(MakeTimeSeries(std::move(y)));
        CDataSeries& s = *series.back();
        s.m_rangeMin = nominalMin;
        s.m_rangeMax = nominalMax;
        // A new plot starts with this range. It matches none of the fits expected below, so an
        // untouched range can be told from a fitted one.
        s.m_yMin = 0.0f;
        s.m_yMax = 100.0f;
        s.AttachTracker(host.tracker);
        return s;
    }

    // Members are destroyed in reverse order, so the graph goes first and this vector last.
    // Declared below the graph, it would leave the plots pointing at freed series.
    std::vector<std::unique_ptr<CDataSeries>> series; // outlive the graph
    FakeGraphHost host;
    // Takes a reference to the host, which therefore has to be declared before it.
    TestGraphView graph{host};
};

struct YFitCase {
    const char* name;
    std::vector<float> values;
    float nominalMin, nominalMax;
    // First sample to take part in the fit; earlier ones are ignored.
    std::int32_t first;
    float yMin, yMax;
    // The default of -1 sets no floor: the case with a nominal range of 0..100 expects a minimum
    // of -4. A floor of 0 does act.
    float floor = -1.0f;
    std::int16_t unitPrefix = 0;
};

class AutoScalePlotTest : public AutoscaleTest, public testing::WithParamInterface<YFitCase> {};

// Runs one fit on a plot that has autoscale on, then also checks the side effects: the document is
// marked changed and the drawing position is reset.
TEST_P(AutoScalePlotTest, FitsTwiceTheDataSpanAndAtLeastATenthOfTheNominalRange) {
    const YFitCase& c = GetParam();
    CDataSeries& s = Series(c.values, c.nominalMin, c.nominalMax);
    s.m_autoscaleFloor = c.floor;
    s.m_unitPrefix = c.unitPrefix;
    graph.AddPlot(&s);
    // Starts at a lower level than the 2 expected afterwards, so the test sees the fit raise it.
    host.changeLevel = 1;
    // Any value but -1 would do; it shows that the fit resets the position.
    graph.m_lastDrawnSample = 7;

    graph.AutoScalePlot(0, c.first, 0, 0, 0);

    const CPlotLine plot = graph.GetPlot(0);
    EXPECT_FLOAT_EQ(plot.m_info.m_yMin, c.yMin);
    EXPECT_FLOAT_EQ(plot.m_info.m_yMax, c.yMax);
    EXPECT_EQ(plot.m_info.m_autoscale, 1);
    EXPECT_EQ(host.changeLevel, 2);
    EXPECT_EQ(graph.m_lastDrawnSample, -1);
    // The series' own range is the one a new plot of it takes; autoscale leaves it.
    EXPECT_EQ(s.m_yMin, 0.0f);
    EXPECT_EQ(s.m_yMax, 100.0f);
}

// Half the data span is added at each end: 2..4 becomes 1..5. If that is narrower than a tenth of
// the nominal range, half of that tenth is added at each end as well: for 0..100 the tenth is 10,
// so 1..5 becomes -4..10. A constant gets a fifth of its size on each side (5 gives 4..6), and
// zeros or no values give -2..2. A floor of 0 lifts -8.5..13.5 to 0..13.5, but is ignored for
// -12.5..-2.5, where it would lie above the maximum.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoScalePlotTest,
    testing::Values(
        YFitCase{"margins of half the span", {2, 3, 4}, 0, 20, 0, 1, 5},
        YFitCase{"a tenth of the nominal range at least", {2, 3, 4}, 0, 100, 0, -4, 10},
        YFitCase{"a positive constant", {5, 5}, 0, 5, 0, 4, 6},
        YFitCase{"a negative constant keeps its ends in order", {-5, -5}, 0, 5, 0, -6, -4},
        YFitCase{"only zeros", {0, 0, 0}, 0, 40, 0, -2, 2}, YFitCase{"no values", {}, 0, 40, 0, -2, 2},
        YFitCase{"a nominal range of zero width sets no span", {0, 0}, 0, 0, 0, -2, 2},
        YFitCase{
            "the free range of data without a sensor sets no span", {2, 3, 4}, kFreeMin, kFreeMax, 0, 1, 5},
        YFitCase{"missing values are skipped", {2, MissingValue, 4}, 0, 20, 0, 1, 5},
        YFitCase{"only missing values count as zero", {MissingValue, MissingValue}, 0, 40, 0, -2, 2},
        YFitCase{"from sample 1 the first value stays out", {10, 2, 3, 4}, 0, 20, 1, 1, 5},
        YFitCase{"from sample 0 it counts", {10, 2, 3, 4}, 0, 20, 0, -2, 14},
        YFitCase{"the floor lifts the minimum", {-3, 8}, 0, 20, 0, 0, 13.5f, 0.0f},
        YFitCase{"a floor above the data is not applied", {-10, -5}, 0, 20, 0, -12.5f, -2.5f, 0.0f},
        YFitCase{"values are fitted as shown, in their unit prefix", {2, 4}, 0, 0, 0, 1000, 5000, -1.0f, 2}),
    CaseName());

// The last argument of AutoScalePlot is the force flag: it overrides a plot's switched-off
// autoscale for one call without switching it on.
TEST_F(AutoscaleTest, APlotWithoutAutoscaleIsFittedOnlyWhenForced) {
    CDataSeries& s = Series({2, 3, 4});
    // This is a copy, so the changes below reach the graph only through SetPlot.
    CPlotLine entry = graph.AddPlot(&s);
    entry.m_info.m_autoscale = 0;
    entry.m_info.m_yMin = -50.0f;
    entry.m_info.m_yMax = 50.0f;
    graph.SetPlot(entry, 0);

    graph.AutoScalePlot(0, 0, 0, 0, 0);
    EXPECT_EQ(graph.GetPlot(0).m_info.m_yMin, -50.0f);

    graph.AutoScalePlot(0, 0, 0, 0, 1);
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMin, 1.0f);
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMax, 5.0f);
    EXPECT_EQ(graph.GetPlot(0).m_info.m_autoscale, 0) << "the plot's own flag is written back";

    // An index beyond the plots must be ignored, even when forced.
    graph.AutoScalePlot(5, 0, 0, 0, 1); // no such plot
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMin, 1.0f);
}

// A fit or smoothed curve has to be drawn on the scale of its source to be comparable, so the
// request is passed on to the source and the result is copied back to both plots.
TEST_F(AutoscaleTest, ADerivedSeriesSharesItsSourcesRangeOverBothTheirValues) {
    CDataSeries& source = Series({2, 3, 4});
    CDataSeries& fit = Series({0, 5, 10});
    ASSERT_TRUE(source.AddDependent(fit));
    graph.AddPlot(&source);
    CPlotLine fitEntry = graph.AddPlot(&fit);
    fitEntry.m_info.m_autoscale = 0; // the fit's plot keeps its own flag
    graph.SetPlot(fitEntry, 1);

    // Asking for the fit's plot fits the source's, whose fit spans the fit's values too (0..10).
    graph.AutoScalePlot(1, 0, 0, 0, 1);

    // The values of both series together span 0..10, and half of that at each end gives -5..15.
    // The source alone would give 1..5.
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMin, -5.0f);
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMax, 15.0f);
    EXPECT_EQ(graph.GetPlot(1).m_info.m_yMin, graph.GetPlot(0).m_info.m_yMin);
    EXPECT_EQ(graph.GetPlot(1).m_info.m_yMax, graph.GetPlot(0).m_info.m_yMax);
    EXPECT_EQ(graph.GetPlot(1).m_info.m_autoscale, 0);
    // The test view records its AutoScalePlot calls, which shows the redirection as a second,
    // nested call.
    EXPECT_EQ(graph.autoScalePlotCalls.size(), 2u) << "the fit's plot, then its source's";
    EXPECT_EQ(graph.autoScalePlotCalls.back()[0], 0);
}

// The curve's values lie within those of its source, so by itself it would get 0..6. Equal ranges
// prove that it took the source's: 1..6 with margins of 2.5.
TEST_F(AutoscaleTest, AutoScaleGivesAFittedCurveExactlyItsSourcesRange) {
    CDataSeries& source = Series({1, 2, 6});
    CDataSeries& fit = Series({1.5f, 3.0f, 4.5f});
    ASSERT_TRUE(source.AddDependent(fit));
    graph.AddPlot(&source);
    graph.AddPlot(&fit);

    graph.AutoScale(0);

    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMin, -1.5f);
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMax, 8.5f);
    EXPECT_EQ(graph.GetPlot(1).m_info.m_yMin, graph.GetPlot(0).m_info.m_yMin);
    EXPECT_EQ(graph.GetPlot(1).m_info.m_yMax, graph.GetPlot(0).m_info.m_yMax);
}

// The link to the source alone must not redirect the fit: the source has no plot here, and its
// values of 100 and 200 must not enter the range.
TEST_F(AutoscaleTest, ADerivedSeriesWhoseSourceIsNotPlottedIsFittedByItself) {
    CDataSeries& source = Series({100, 200});
    CDataSeries& smoothed = Series({2, 3, 4});
    ASSERT_TRUE(source.AddDependent(smoothed));
    graph.AddPlot(&smoothed);

    graph.AutoScalePlot(0, 0, 0, 0, 0);

    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMin, 1.0f);
    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMax, 5.0f);
}

// Forces plots whose autoscale is off, skips hidden ones and then fits X once in the normal form.
TEST_F(AutoscaleTest, AutoScaleAllForcesEveryShownPlotAndSwitchesXAutoscaleOn) {
    CDataSeries& a = Series({2, 3, 4});
    CDataSeries& hidden = Series({7, 8});
    CPlotLine entry = graph.AddPlot(&a);
    entry.m_info.m_autoscale = 0;
    graph.SetPlot(entry, 0);
    graph.AddPlot(&hidden);
    hidden.m_bShown = 0;
    graph.m_xAutoScale = 0;

    graph.AutoScaleAll(0);

    EXPECT_FLOAT_EQ(graph.GetPlot(0).m_info.m_yMin, 1.0f);
    // Fitted, the values 7 and 8 would give a minimum of 6.5; 0 is what the series started with.
    EXPECT_EQ(graph.GetPlot(1).m_info.m_yMin, 0.0f) << "a hidden plot is left";
    EXPECT_EQ(graph.m_xAutoScale, 1);
    EXPECT_EQ(graph.autoScaleXLive, std::vector<std::int32_t>{0});
    EXPECT_FLOAT_EQ(graph.m_xMin, 0.0f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 2.0f);
}

// --- X ----------------------------------------------------------------------------------------

struct XFitCase {
    const char* name;
    std::vector<float> x; // X values of the one shown plot
    XAxisMode mode;
    std::int32_t live;
    bool playback;
    std::int32_t playbackLimit;
    // The window before the call is 5 wide and starts here; a live fit may leave it as it is.
    float xMinBefore;
    float xMin, xMax;
    std::int32_t xAutoScale; // after, from 0 before
};

// Gives n X values one apart, so the last is from + n - 1: Samples(50, 10) ends at 59. n must not
// be negative, since it is cast to an unsigned size.
std::vector<float> Samples(int n, float from = 0.0f) {
    std::vector<float> x(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t>(i)] = from + static_cast<float>(i);
    return x;
}

class AutoScaleXTest : public AutoscaleTest, public testing::WithParamInterface<XFitCase> {};

// Fits X for a single plot. The Y values are a constant 1 because only X matters here.
TEST_P(AutoScaleXTest, FitsTheRecordedSamples) {
    const XFitCase& c = GetParam();
    series.push_back(MakeSeries(c.x, std::vector<float>(c.x.size(), 1.0f)));
    graph.AddPlot(series.back().get());
    graph.m_xAxisMode = c.mode;
    graph.m_playbackMode = c.playback ? 1 : 0;
    graph.m_playbackLimit = c.playbackLimit;
    // Starts switched off, so the cases can tell a fit that switches it on from one that leaves
    // it.
    graph.m_xAutoScale = 0;
    graph.m_xMin = c.xMinBefore;
    graph.m_xMax = c.xMinBefore + 5.0f;

    graph.AutoScaleX(c.live);

    EXPECT_FLOAT_EQ(graph.m_xMin, c.xMin);
    EXPECT_FLOAT_EQ(graph.m_xMax, c.xMax);
    EXPECT_EQ(graph.m_xAutoScale, c.xAutoScale);
}

constexpr XAxisMode kTime = XAxisMode::Time;
constexpr XAxisMode kTiming = XAxisMode::Timing;

// The normal form takes first to last X without margins. Equal values get a tenth on each side (4
// gives 3.6..4.4), and timing data 0..4 ends at 5. The live form multiplies: a last X of 120 gives
// 840, while a single sample at 0 gives 77. In playback the limit stands in for the last X, 300
// giving 2100, but a limit of 3 gives 70 and not 21.
INSTANTIATE_TEST_SUITE_P(
    Cases, AutoScaleXTest,
    testing::Values(
        XFitCase{"normal: first to last X", Samples(50, 10), kTime, 0, false, -1, 0, 10, 59, 1},
        XFitCase{"normal: one sample gives the start window", Samples(1, 4), kTime, 0, false, -1, 0, 0, 10,
                 1},
        XFitCase{"normal: equal X values are widened", {4, 4}, kTime, 0, false, -1, 0, 3.6f, 4.4f, 1},
        XFitCase{"normal: X values all 0 give -1..1", {0, 0}, kTime, 0, false, -1, 0, -1, 1, 1},
        XFitCase{"normal: timing data gets one more X unit", Samples(5), kTiming, 0, false, -1, 0, 0, 5, 1},
        // Seven times the last X value, keeping the autoscale flag as it was.
        XFitCase{"live: seven times the last X", Samples(121), kTime, 1, false, -1, 0, 0, 840, 0},
        XFitCase{"live: later seven times again", Samples(901), kTime, 1, false, -1, 0, 0, 6300, 0},
        XFitCase{"live: one sample", Samples(1), kTime, 1, false, -1, 0, 0, 77, 0},
        XFitCase{"live: a short recording switches autoscale on", Samples(4), kTime, 1, false, -1, 0, 0, 21,
                 1},
        XFitCase{"live: at X 0 the window stays", {0, 0}, kTime, 1, false, -1, 0, 0, 10, 1},
        XFitCase{"live: zoomed beyond the last X nothing grows", Samples(121), kTime, 1, false, -1, 500, 500,
                 505, 0},
        XFitCase{"live playback: seven times the playback limit", Samples(2000), kTime, 1, true, 300, 0, 0,
                 2100, 0},
        XFitCase{"live playback: at least the window", Samples(2000), kTime, 1, true, 3, 0, 0, 70, 0}),
    CaseName());

// A plot without samples has no last X to multiply, so the live form falls back to 0..10, and a
// hidden plot then leaves that as it is.
TEST_F(AutoscaleTest, LiveXWithoutAShownSampleKeepsTheStartWindow) {
    CDataSeries& empty = Series({});
    graph.AddPlot(&empty);
    graph.m_xAutoScale = 0;
    graph.AutoScaleX(1);
    EXPECT_FLOAT_EQ(graph.m_xMin, 0.0f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 10.0f);

    empty.m_bShown = 0; // no shown plot at all
    graph.AutoScaleX(1);
    EXPECT_FLOAT_EQ(graph.m_xMax, 10.0f);
}

// Without plots the two forms differ: the normal one leaves the range alone, the live one sets
// 0..11 and switches autoscale on.
TEST_F(AutoscaleTest, XWithoutPlots) {
    graph.m_xMin = 3.0f;
    graph.m_xMax = 4.0f;
    graph.AutoScaleX(0);
    EXPECT_FLOAT_EQ(graph.m_xMax, 4.0f) << "normal: nothing changes";
    graph.AutoScaleX(1);
    EXPECT_FLOAT_EQ(graph.m_xMin, 0.0f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 11.0f);
    EXPECT_EQ(graph.m_xAutoScale, 1);
}

// The values of an X series need not be in order, so its lowest and highest count, not its first
// and last. Here these are -2 and 8; the missing value is skipped and no margin is added.
TEST_F(AutoscaleTest, AnXDataSeriesIsScannedWhole) {
    CDataSeries& xSet = Series({3, -2, 8, MissingValue});
    CDataSeries& y = Series({1, 2, 3, 4});
    graph.AddPlot(&y);
    graph.SetXAxisDataSet(&xSet, 0);
    graph.m_xAutoScale = 0;

    graph.AutoScaleX(0);
    EXPECT_FLOAT_EQ(graph.m_xMin, -2.0f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 8.0f);
    EXPECT_EQ(graph.m_xAutoScale, 1);

    xSet.m_autoscale = 0;
    // Moved off the fitted -2, so that a second fit would be noticed.
    graph.m_xMin = 0.0f;
    graph.AutoScaleX(0);
    EXPECT_FLOAT_EQ(graph.m_xMin, 0.0f) << "an X series without autoscale is left alone";

    graph.m_xAutoScale = 0;
    graph.AutoScaleX(1);
    EXPECT_FLOAT_EQ(graph.m_xMin, -2.0f) << "live, its autoscale flag is not asked";
    EXPECT_EQ(graph.m_xAutoScale, 0);
}

TEST_F(AutoscaleTest, ALiveXDataSeriesOfOneValueGetsItsOwnRange) {
    CDataSeries& xSet = Series({5});
    xSet.m_yMin = 4.0f;
    xSet.m_yMax = 9.0f;
    CDataSeries& y = Series({1});
    graph.AddPlot(&y);
    graph.SetXAxisDataSet(&xSet, 0);
    graph.AutoScaleX(1);
    EXPECT_FLOAT_EQ(graph.m_xMin, 4.0f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 10.0f);

    xSet.m_yMin = 5.0f;
    xSet.m_yMax = 4.0f; // 5 .. 5: widened by a fifth on each side
    graph.AutoScaleX(1);
    EXPECT_FLOAT_EQ(graph.m_xMin, 4.0f);
    EXPECT_FLOAT_EQ(graph.m_xMax, 6.0f);
}

// Follows a run from its start: ResetXRange leaves a fit pending, and the next refresh after new
// data carries it out in the live form. One sample at 0 gives 77.
TEST_F(AutoscaleTest, ResetXRangeThenTheFirstSamplesOfARunGrowTheAxis) {
    host.running = true;
    CDataSeries& run = Series({});
    graph.AddPlot(&run);
    graph.ResetXRange();
    EXPECT_EQ(graph.m_xAutoScalePending, 1);

    run.AppendPoint(0.0f, 1.0f);
    graph.RefreshForNewData();
    EXPECT_FLOAT_EQ(graph.m_xMax, 77.0f);

    for (int i = 1; i <= 80; ++i)
        run.AppendPoint(static_cast<float>(i), 1.0f);
    // Set by hand because nothing is drawn in this test. The last X is now 80, and seven times
    // that is 560.
    graph.m_xAutoScalePending = 1; // what drawing a sample past 80 % of the width does
    graph.RefreshForNewData();
    EXPECT_FLOAT_EQ(graph.m_xMax, 560.0f);
}

} // namespace
