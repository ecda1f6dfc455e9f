/*
 * Checks the plans for a graph's axes: which ticks, labels, pixels, colour and title an axis gets,
 * before anything is drawn. The fixture sets up a plot area of fixed size, a run with a known
 * start time and text of fixed width, so that label counts and pixels can be worked out by hand. A
 * test adds plots, changes the graph or the host, and asks a fresh CGraphAxes for a plan or a
 * width. Linear, logarithmic and empty Y axes come first, then the label strip, then X axes in
 * samples, time or the values of a series.
 */
#include "graph/GraphAxes.h"

#include "data/DataSeries.h"
#include "graph/TextMetrics.h"
#include "support/CaseName.h"
#include "support/FakeGraphHost.h"
#include "support/MakeSeries.h"
#include "support/TestGraphView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every character 7 pixels wide, lines 16 pixels high: the label "10" is 14 pixels.
const CFixedTextMetrics kMetrics(7, 16);

// Takes the major ticks in plan order, so a comparison also checks their order. Minor ticks are
// bare pixels without text.
std::vector<std::string> Labels(const AxisPlan& plan) {
    std::vector<std::string> texts;
    for (const AxisTick& t : plan.major)
        texts.push_back(t.text);
    return texts;
}

std::vector<std::int32_t> Pixels(const AxisPlan& plan) {
    std::vector<std::int32_t> pixels;
    for (const AxisTick& t : plan.major)
        pixels.push_back(t.pixel);
    return pixels;
}

class AxesTest : public testing::Test {
protected:
    AxesTest() {
        // Left, top, right and bottom: 500 pixels wide and 150 high, with Y = 0 at the top.
        graph.m_plotRect = {40, 0, 540, 150};
        // The date labels count from this moment; the other time labels start from zero.
        CDateTimeValue start;
        (void)DateTimeSet(start, 2002, 6, 17, 10, 0, 0);
        run.m_startTime = start;
        run.m_rateCode = 4; // every second
        run.m_inputCount = 1;
    }

    // A plot of the values with the Y range lo..hi, its decimals and unit prefixes.
    CDataSeries& Plot(float lo, float hi, std::int16_t decimals = 2, std::vector<float> y = {1, 2, 3}) {
        // The range and decimals are set before AddPlot, because a new plot takes its range from
        // the series at that point. A later change to the scale needs SetPlot with a rebuilt
        // entry.
        series.push_back(MakeTimeSeries(std::move(y)));
        CDataSeries& s = *series.back();
        s.m_yMin = lo;
        s.m_yMax = hi;
        s.m_decimals = decimals;
        s.m_colour = 0x0000FF;
        graph.AddPlot(&s);
        // The newest plot becomes the selected one, which is the plot the label strip is measured
        // for.
        graph.m_selectedPlot = graph.GetPlotCount() - 1;
        return s;
    }

    // Built anew for each request, so tests can change the graph between two plans and compare the
    // results.
    [[nodiscard]] CGraphAxes Axes() const { return CGraphAxes(graph, kMetrics); }

    std::vector<std::unique_ptr<CDataSeries>> series;
    CDataSeries run; // the current run folder, when the host names it
    FakeGraphHost host;
    TestGraphView graph{host};
};

// --- Linear Y axis ---------------------------------------------------------------------------------

struct YAxisCase {
    const char* name;
    float lo, hi;
    std::int16_t decimals;
    std::vector<std::string> labels;
    std::int32_t plotHeight = 150;
};

class LinearYAxisTest : public AxesTest, public testing::WithParamInterface<YAxisCase> {};

// Runs one range through PlanYAxis and checks the labels as well as the bounds of the ticks.
TEST_P(LinearYAxisTest, LabelsRoundStepsThatFitThePlotHeight) {
    const YAxisCase& c = GetParam();
    // The top stays at 0, so the bottom edge equals the height.
    graph.m_plotRect.bottom = c.plotHeight;
    Plot(c.lo, c.hi, c.decimals);
    const AxisPlan plan = Axes().PlanYAxis(0);
    EXPECT_TRUE(plan.shown);
    EXPECT_EQ(plan.colour, 0x0000FFu) << "the plot's colour";
    EXPECT_EQ(Labels(plan), c.labels);
    for (const AxisTick& t : plan.major) {
        // A tick may lie on the bottom edge but not on the top one, which is why 0..10 ends at the
        // label 8.
        EXPECT_GT(t.pixel, graph.m_plotRect.top) << t.text;
        EXPECT_LE(t.pixel, graph.m_plotRect.bottom) << t.text;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LinearYAxisTest,
    testing::Values(
        // Eleven steps of 1 are too many for 150 pixels: steps of 2; 10 lies on the top edge.
        YAxisCase{"zero to ten", 0, 10, 2, {"0", "2", "4", "6", "8"}},
        YAxisCase{"reversed ends are put in order", 10, 0, 2, {"0", "2", "4", "6", "8"}},
        YAxisCase{"a small range gets the decimals of its step",
                  0,
                  0.5f,
                  0,
                  {"0", "0.08", "0.16", "0.24", "0.32", "0.4", "0.48"}},
        YAxisCase{"a negative range keeps its labels up to the top",
                  -10,
                  -2,
                  0,
                  {"-10", "-9", "-8", "-7", "-6", "-5", "-4", "-3"}},
        YAxisCase{"across zero", -5, 5, 1, {"-4", "-2", "0", "2", "4"}},
        YAxisCase{"a tiny range",
                  0,
                  0.0005f,
                  2,
                  {"0", "0.00008", "0.00016", "0.00024", "0.00032", "0.0004", "0.00048"}},
        // Numbers beyond the 32-bit range keep their decimals.
        YAxisCase{"a huge range",
                  0,
                  1e9f,
                  2,
                  {"0", "200000000.00", "400000000.00", "600000000.00", "800000000.00"}},
        YAxisCase{"a short plot area thins to fewer labels", 0, 10, 2, {"0", "4", "8"}, 60},
        YAxisCase{"a plot area too short for one tick still ends", -5, 5, 2, {}, 10}),
    CaseName());

// Ten units on 150 pixels make 15 per unit, so the tick at 2 lies at 150 - 30 = 120. Minor ticks
// fall halfway between the major ones.
TEST_F(AxesTest, ZeroToTenPutsItsTicksAndMinorTicksOnTheTransformsPixels) {
    Plot(0, 10);
    const AxisPlan plan = Axes().PlanYAxis(0);
    EXPECT_EQ(Pixels(plan), (std::vector<std::int32_t>{150, 120, 90, 60, 30}));
    EXPECT_EQ(plan.minor, (std::vector<std::int32_t>{135, 105, 75, 45, 15})) << "at 1, 3, 5, 7 and 9";
}

// Both ranges would make a tick loop useless or endless. The axis still counts as shown, but
// without ticks.
TEST_F(AxesTest, AYAxisOfZeroWidthOrNotANumberHasNoTicks) {
    Plot(3, 3);
    const AxisPlan flat = Axes().PlanYAxis(0);
    EXPECT_TRUE(flat.shown);
    EXPECT_TRUE(flat.major.empty());
    Plot(0, std::numeric_limits<float>::infinity());
    EXPECT_TRUE(Axes().PlanYAxis(1).major.empty());
}

// Floats near 100000 are 1/128, about 0.0078, apart, so the two ends are neighbouring values with
// nothing between them. The test must finish and keep the number of ticks bounded.
TEST_F(AxesTest, TickLoopsEndWhereTheStepIsBelowTheValuesPrecision) {
    // 100000 .. 100000.0078 (a pressure in pascals zoomed in): the step is below half a float step
    // of the values, so adding it would never reach the end.
    Plot(100000.0f, 100000.0078f);
    const AxisPlan plan = Axes().PlanYAxis(0);
    EXPECT_LE(plan.major.size(), 13u);
    // Measuring must come to an end on this range as well, and still find a label.
    EXPECT_GT(Axes().MeasureYAxis(0), 0);
}

// The series holds micro values and the plot shows them without prefix, so a tick at 0.2 would be
// 0.0000002 when labelled.
TEST_F(AxesTest, ALabelBelowAMillionthReadsZero) {
    CDataSeries& s = Plot(0, 1);
    s.m_unitPrefix = 3; // micro values shown without prefix: a millionth of the tick value
    CPlotLine entry = graph.GetPlot(0);
    entry.m_info.m_displayPrefix = 0;
    graph.SetPlot(entry, 0);
    const AxisPlan plan = Axes().PlanYAxis(0);
    // The tick at index 0 is zero anyway; the next one is the first that shows the rounding.
    ASSERT_GE(plan.major.size(), 2u);
    // Near zero this comparison tolerates only a few of the tiniest float steps, so the value
    // itself must have been set to zero, not just its text.
    EXPECT_FLOAT_EQ(plan.major[1].value, 0.0f);
    EXPECT_EQ(plan.major[1].text, "0");
}

// Index -1 asks for the axis of a graph without plots. Its range is 0..11, so 10 lies below the
// top edge and gets a label. Distances from the bottom are cut to whole pixels: 4 * 150 / 11 is
// 54.5, cut to 54, which puts the tick at 96.
TEST_F(AxesTest, TheEmptyGraphHasABlackAxisFromZeroToElevenWithoutDecimals) {
    const AxisPlan plan = Axes().PlanYAxis(-1);
    EXPECT_TRUE(plan.shown);
    EXPECT_EQ(plan.colour, 0x000000u);
    EXPECT_EQ(Labels(plan), (std::vector<std::string>{"0", "2", "4", "6", "8", "10"}));
    EXPECT_EQ(Pixels(plan), (std::vector<std::int32_t>{150, 123, 96, 69, 41, 14}));
}

// An unused index is not the same as the empty graph: no axis is shown and it takes no width.
TEST_F(AxesTest, APlotIndexWithoutASeriesDrawsNoAxis) {
    EXPECT_FALSE(Axes().PlanYAxis(3).shown);
    EXPECT_EQ(Axes().MeasureYAxis(3), 0);
}

// --- Logarithmic Y axis ------------------------------------------------------------------------------

TEST_F(AxesTest, ALogarithmicAxisLabelsTheDecadesThatCoverItsData) {
    CDataSeries& s = Plot(0, 0, 0, {5, 50, 500});
    s.m_logScale = 1; // logarithmic
    graph.SetPlot(CPlotLine(&s), 0);
    const AxisPlan plan = Axes().PlanYAxis(0);
    EXPECT_EQ(plan.colour, 0x0000FFu);
    EXPECT_EQ(Labels(plan), (std::vector<std::string>{"1", "10", "100", "1000"}));
    EXPECT_EQ(Pixels(plan), (std::vector<std::int32_t>{150, 100, 50, 0}));
    EXPECT_EQ(plan.minor, (std::vector<std::int32_t>{125, 75, 25}));
    // Its labels are measured too: "1000" and its 5 pixels.
    EXPECT_EQ(Axes().MeasureYAxis(0), 4 * 7 + 5);
}

// Too little height for a label per decade, so every second one is taken, starting at 10^-3.
// Stepping by two passes over 10^6, and the axis ends at 10^7 to cover the data.
TEST_F(AxesTest, ALogarithmicAxisWithManyDecadesStepsOverSome) {
    graph.m_plotRect.bottom = 75; // five ticks for ten decades
    CDataSeries& s = Plot(0, 0, 3, {1e-3f, 1e6f});
    s.m_logScale = 1;
    graph.SetPlot(CPlotLine(&s), 0);
    const AxisPlan plan = Axes().PlanYAxis(0);
    EXPECT_EQ(Labels(plan),
              (std::vector<std::string>{"0.001", "0.1", "10", "1000", "100000", "10000000.000"}));
}

// --- Y label strip -----------------------------------------------------------------------------------

TEST_F(AxesTest, TheStripHoldsTheWidestLabelOfTheSelectedPlot) {
    Plot(0, 10);
    // The widest labels of 0 and 11 are "0" and "888.89": 42 pixels, plus 5, plus 8.
    EXPECT_EQ(Axes().MeasureYLabelStrip(), 55);
}

// Three ways to have no usable selection, with one fallback width of 32 pixels: no plots, a hidden
// plot and an index out of range.
TEST_F(AxesTest, WithoutAShownSelectedPlotTheStripHoldsTheLabelTen) {
    EXPECT_EQ(Axes().MeasureYLabelStrip(), 14 + 10 + 8);
    CDataSeries& s = Plot(0, 10);
    s.m_bShown = 0;
    EXPECT_EQ(Axes().MeasureYLabelStrip(), 32);
    // Shown again, so that only the bad index can cause the fallback below.
    s.m_bShown = 1;
    graph.m_selectedPlot = 70000; // not a plot index
    EXPECT_EQ(Axes().MeasureYLabelStrip(), 32);
}

// --- X axis ------------------------------------------------------------------------------------------

TEST_F(AxesTest, TheEmptyXAxisCountsZeroToElevenAndTakesThatRange) {
    graph.m_xMin = 5.0f;
    graph.m_xMax = 500.0f;
    const AxisPlan plan = Axes().PlanXAxis();
    ASSERT_TRUE(plan.xRange.has_value());
    EXPECT_EQ(*plan.xRange, std::make_pair(0.0f, 11.0f));
    EXPECT_EQ(Labels(plan),
              (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(plan.major.front().pixel, 40);
    EXPECT_EQ(plan.title, "") << "no title without plots";
}

// An xRange in the plan means that the axis ignores the graph's own range. That holds without a
// current run, and also during a run whose data are not sent live.
TEST_F(AxesTest, PlotsWithoutACurrentRunStayOnTheTimeBase) {
    Plot(0, 10);
    const AxisPlan plan = Axes().PlanXAxis();
    EXPECT_TRUE(plan.xRange.has_value());
    EXPECT_EQ(plan.title, "Time");

    host.currentRun = &run;
    host.running = true;
    host.liveDataOff = true; // the logger sends its samples at the end of the run
    EXPECT_TRUE(Axes().PlanXAxis().xRange.has_value());
}

struct XAxisCase {
    const char* name;
    std::int16_t rateCode;
    std::int16_t axisUnit;
    float xMin, xMax;
    std::vector<std::string> labels;
};

class TimeXAxisTest : public AxesTest, public testing::WithParamInterface<XAxisCase> {};

// With a current run the plan leaves xRange empty, so the graph's range stands and its samples are
// labelled as time.
TEST_P(TimeXAxisTest, LabelsTheRunsTimeInTheAxisUnit) {
    const XAxisCase& c = GetParam();
    Plot(0, 10);
    run.m_rateCode = c.rateCode;
    host.currentRun = &run;
    host.timeUnit = c.axisUnit;
    graph.m_xMin = c.xMin;
    graph.m_xMax = c.xMax;
    const AxisPlan plan = Axes().PlanXAxis();
    EXPECT_FALSE(plan.xRange.has_value());
    EXPECT_EQ(Labels(plan), c.labels);
    EXPECT_EQ(plan.colour, 0x000000u);
}

// The rate turns samples into time: 100 samples at one per second are 100 s or 100000 ms, and 1000
// samples under rate code 7 are 10 s. In the date case the ticks are 20 hours apart, so 10:00 on
// the 17th is followed by 06:00 on the 18th. A tick on the right edge is left out, such as 100 in
// the first case.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimeXAxisTest,
    testing::Values(
        XAxisCase{"seconds", 4, 3, 0, 100, {"0", "20", "40", "60", "80"}},
        XAxisCase{"milliseconds", 4, 2, 0, 100, {"0", "20000", "40000", "60000", "80000"}},
        XAxisCase{"seconds of a millisecond rate",
                  7,
                  3,
                  0,
                  1000,
                  {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        XAxisCase{"minutes clock", 4, 4, 0, 600, {"00:00", "01:40", "03:20", "05:00", "06:40", "08:20"}},
        XAxisCase{"hours clock", 2, 5, 0, 120, {"00:00:00", "00:40:00", "01:20:00"}},
        XAxisCase{"date", 1, 6, 0, 48, {"17/06/02 10:00:00", "18/06/02 06:00:00", "19/06/02 02:00:00"}},
        // Panned off zero the ticks still fall on whole steps.
        XAxisCase{"seconds panned", 4, 3, 3, 13, {"4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        XAxisCase{"negative seconds", 4, 3, -13, -3, {"-12", "-10", "-8", "-6", "-4"}}),
    CaseName());

// "Time" is only the default; a title from the document is used as it stands, with no unit added.
TEST_F(AxesTest, TheDocumentsXTitleReplacesTime) {
    Plot(0, 10);
    host.currentRun = &run;
    EXPECT_EQ(Axes().PlanXAxis().title, "Time");
    host.xAxisTitle = "Time(s)";
    EXPECT_EQ(Axes().PlanXAxis().title, "Time(s)");
}

// Though a run is current, the labels are the plain values of the X series, and the title is its
// name with the unit in brackets.
TEST_F(AxesTest, ADataSeriesAsXAxisLabelsItsValues) {
    CDataSeries& x = Plot(0, 10);
    x.m_name = "Distance";
    x.m_unit = "m";
    // This second series is the one drawn against the first, which serves as the X axis from here
    // on.
    Plot(0, 10);
    graph.SetXAxisDataSet(&x, 0);
    host.currentRun = &run;
    graph.m_xMin = -1.0f;
    graph.m_xMax = 1.0f;
    const AxisPlan plan = Axes().PlanXAxis();
    EXPECT_EQ(Labels(plan), (std::vector<std::string>{"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0", "0.2", "0.4",
                                                      "0.6", "0.8"}));
    EXPECT_EQ(plan.title, "Distance (m)");
}

} // namespace
