/*
 * Tests the planning of a plot as plain lists of line points, markers and bars, so the result can
 * be compared without drawing anything. The tests build Samples, pass them as PlotValues with a
 * geometry and a style to PlanPlotPath, and compare the returned path with pixels worked out by
 * hand. For two large random data sets the plan is made both in full and reduced, and the full one
 * is the reference. Autoscale requests come back as flags on the same path and must not depend on
 * the reduction.
 */
#include "graph/PlotPath.h"

#include "format/MissingValue.h"
#include "graph/PixelMapping.h"
#include "support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <utility>
#include <vector>

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A 100 x 100 plot area with both ranges 0..10: one value unit is ten pixels.
PlotGeometry TenByTen() {
    // Returned by value, so a test can zoom or switch to a logarithmic axis in its own copy. A
    // value v lies at Y pixel 100 - 10 * v.
    return {{0, 0, 100, 100}, 0.0f, 10.0f, 0.0f, 10.0f, false};
}

struct Samples {
    std::vector<float> x, y;
    PlotValues Values() const {
        PlotValues v;
        v.x = x;
        v.y = y;
        // The count comes from x alone, so y must hold at least as many values.
        v.sampleCount = static_cast<std::int32_t>(x.size());
        return v;
    }
};

Samples AtSampleNumbers(std::vector<float> y) {
    // Initialisers in braces are evaluated from left to right, so the size is read before y is
    // moved from. With the two members in the other order it could be read from an emptied vector.
    Samples s{std::vector<float>(y.size()), std::move(y)};
    for (std::size_t i = 0; i < s.x.size(); ++i)
        s.x[i] = static_cast<float>(i);
    return s;
}

using Points = std::vector<PixelPoint>;

TEST(PlotPath, ASegmentJoinsThePixelsTheTransformsGive) {
    const Samples s{{2, 8}, {3, 7}};
    for (const bool reduce : {false, true}) {
        // Start 0 and end -1 ask for the whole series. The last argument turns the reduction on,
        // which must leave two points in different pixel columns alone.
        const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), PlotStyle{}, 0, -1, reduce);
        EXPECT_EQ(path.line, (Points{{20, 70}, {80, 30}})) << reduce;
        EXPECT_TRUE(path.markers.empty());
        EXPECT_EQ(path.lastDrawn, 1);
    }
}

TEST(PlotPath, MissingValuesAreSkippedAndTheLineRunsOnAcrossThem) {
    // Missing samples still use up their sample number: sample 5 stays at X 50 and does not move
    // up to 30.
    const Samples s = AtSampleNumbers({0, 1, 2, MissingValue, MissingValue, 5, 6});
    PlotStyle style;
    style.markers = true;
    const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), style, 0, -1, false);
    // Samples 2 and 5 are joined by one straight segment; 3 and 4 get no marker.
    EXPECT_EQ(path.line, (Points{{0, 100}, {10, 90}, {20, 80}, {50, 50}, {60, 40}}));
    EXPECT_EQ(path.markers, path.line);
}

TEST(PlotPath, ValuesThatAreNotNumbersAreSkippedLikeMissingOnes) {
    Samples s = AtSampleNumbers({1, kNaN, 2, kInf, 3, 4});
    s.x[4] = kNaN; // no X either
    s.x[5] = MissingValue;
    // Samples 1 and 3 lack a usable Y, samples 4 and 5 a usable X. One bad coordinate drops the
    // whole point, so only samples 0 and 2 remain.
    const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), PlotStyle{}, 0, -1, false);
    EXPECT_EQ(path.line, (Points{{0, 90}, {20, 80}}));
}

TEST(PlotPath, TheLineIsCentredByHalfItsWidthAndMarkersAreNot) {
    const Samples s{{2, 8}, {3, 7}};
    PlotStyle style;
    style.lineWidth = 3;
    style.markers = true;
    const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), style, 0, -1, false);
    // Half of 3 in whole pixels is 1, taken off X and Y alike: (20, 70) becomes (19, 69).
    EXPECT_EQ(path.line, (Points{{19, 69}, {79, 29}}));
    EXPECT_EQ(path.markers, (Points{{20, 70}, {80, 30}}));
}

TEST(PlotPath, WithoutTheLineOnlyMarkersAreDrawn) {
    const Samples s{{2, 8}, {3, 7}};
    PlotStyle style;
    style.line = false;
    style.markers = true;
    const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), style, 0, -1, true);
    EXPECT_TRUE(path.line.empty());
    EXPECT_EQ(path.markers, (Points{{20, 70}, {80, 30}}));
}

TEST(PlotPath, TimingDataIsDrawnAsBarsFromEachSampleToTheNextDownToTheBottom) {
    const Samples s = AtSampleNumbers({5, 2, MissingValue});
    PlotStyle style;
    style.mode = XAxisMode::Timing;
    const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), style, 0, -1, true);
    EXPECT_TRUE(path.line.empty());
    // A bar reaches one pixel beyond the next sample and beyond the bottom: the first ends at 10 +
    // 1 and 100 + 1, so it shares a column with the second. The missing third sample gets no bar,
    // but its X still closes the second one at 20 + 1.
    EXPECT_EQ(path.bars, (std::vector<PlotRect>{{0, 50, 11, 101}, {10, 80, 21, 101}}));
}

TEST(PlotPath, ALogarithmicPlotMapsTheLog10OfPositiveValues) {
    PlotGeometry g = TenByTen();
    // From here the Y range counts decades, not values: 100 has the log10 2 and lands at 100 - 2 *
    // 10 = 80. The values 0 and -5 have no logarithm and are skipped like missing ones, so sample
    // 4 follows sample 1 in the line.
    g.logY = true;
    g.yMin = 0.0f; // decades 1 .. 10^10
    const Samples s = AtSampleNumbers({1, 100, 0, -5, 1e5f});
    const PlotPath path = PlanPlotPath(g, s.Values(), PlotStyle{}, 0, -1, false);
    EXPECT_EQ(path.line, (Points{{0, 100}, {10, 80}, {40, 50}}));
}

TEST(PlotPath, ScaledValuesAndADataSeriesAsXAxis) {
    const Samples s{{3, 4, 5}, {1, 2, 3}};
    PlotValues v = s.Values();
    v.yFactor = 2.0f;
    const std::vector<float> xAxis{0.0f, 1.0f, 2.0f, 3.0f, 4.5f, 5.0f};
    v.xAxis = xAxis;
    v.xAxisFactor = 2.0f;
    PlotStyle style;
    style.mode = XAxisMode::DataSeries;
    // Point k is drawn at the X series' value k + 3 (the plot's first X), scaled.
    const PlotPath path = PlanPlotPath(TenByTen(), v, style, 0, -1, false);
    // The first point, traced: xAxis[3] is 3.0, times 2 gives 6 and so X 60; its y of 1 times 2
    // gives 2 and so Y 80. The second point tells a lookup from a mere scaling of x: xAxis[4] is
    // 4.5 and gives 90, while 4 itself would give 80.
    EXPECT_EQ(path.line, (Points{{60, 80}, {90, 60}, {100, 40}}));
}

TEST(PlotPath, AnIncrementalCallStartsAtTheLastDrawnSampleAgain) {
    const Samples s = AtSampleNumbers({0, 1, 2, 3, 4, 5});
    const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), PlotStyle{}, 3, -1, true);
    // Sample 3 is planned again on purpose: with the previous lastDrawn as the start, the new
    // piece contains the segment that joins it to the line already drawn.
    EXPECT_EQ(path.line, (Points{{30, 70}, {40, 60}, {50, 50}}));
    EXPECT_EQ(path.lastDrawn, 5);
    // The end is exclusive: 4 stops after sample 3, whereas -1 runs to the end of the data.
    EXPECT_EQ(PlanPlotPath(TenByTen(), s.Values(), PlotStyle{}, 0, 4, true).lastDrawn, 3);
}

TEST(PlotPath, ASeriesLongerThanSixteenBitsIsDrawnToItsLastSample) {
    std::vector<float> y(40000);
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<float>(i % 10);
    const Samples s = AtSampleNumbers(std::move(y));
    PlotGeometry g = TenByTen();
    g.xMax = 40000.0f;
    for (const bool reduce : {false, true}) {
        const PlotPath path = PlanPlotPath(g, s.Values(), PlotStyle{}, 0, -1, reduce);
        EXPECT_EQ(path.lastDrawn, 39999);
        ASSERT_FALSE(path.line.empty());
        // Index 39999 is beyond the 32767 of a signed 16-bit counter. The last y is 39999 % 10 =
        // 9, so its pixel is 100 - 90 = 10, with and without the reduction.
        EXPECT_EQ(path.line.back(), (PixelPoint{ValueToPixelX(g.rect, 39999.0f, 0.0f, 40000.0f), 10}));
    }
}

// --- Autoscale requests --------------------------------------------------------------------------

struct PendingCase {
    const char* name;
    XAxisMode mode;
    bool live;
    std::vector<float> x, y;
    // The requests expected for the Y and the X range, Y first.
    bool yDue, xDue;
};

class PlotPendingTest : public testing::TestWithParam<PendingCase> {};

TEST_P(PlotPendingTest, PointsBeyondTheRangesAskForAnAutoscale) {
    const PendingCase& c = GetParam();
    const Samples s{c.x, c.y};
    PlotStyle style;
    style.mode = c.mode;
    style.live = c.live;
    // Only bars get their limit set here. The other modes keep the default of PlotStyle, which the
    // cases at 79 % and 81 % enclose.
    if (c.mode == XAxisMode::Timing)
        style.xPendingFraction = 0.9;
    // A point out of range has to be reported even when its pixel column is cut down, so both ways
    // must give the same flags.
    for (const bool reduce : {false, true}) {
        const PlotPath path = PlanPlotPath(TenByTen(), s.Values(), style, 0, -1, reduce);
        EXPECT_EQ(path.yAutoScaleDue, c.yDue) << reduce;
        EXPECT_EQ(path.xAutoScaleDue, c.xDue) << reduce;
    }
}

constexpr XAxisMode kTime = XAxisMode::Time;
constexpr XAxisMode kBars = XAxisMode::Timing;

// Three samples are enough to ask for Y, so every other case has at least four, which keeps that
// rule out of its result. With the range 0..10 on 100 pixels, an x of 8.1 lies at 81 % of the
// width. Idle plots differ by mode: a y of 50 asks for nothing on a time axis, while a y of 12
// among bars does ask.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlotPendingTest,
    testing::Values(
        PendingCase{"three samples ask for Y", kTime, false, {1, 2, 3}, {5, 5, 5}, true, false},
        PendingCase{"four samples in range do not", kTime, false, {1, 2, 3, 4}, {5, 5, 5, 5}, false, false},
        PendingCase{
            "idle, points out of range ask nothing", kTime, false, {1, 2, 3, 9}, {5, 5, 5, 50}, false, false},
        PendingCase{"live, a point above the range", kTime, true, {1, 2, 3, 4}, {5, 5, 5, 11}, true, false},
        PendingCase{"live, a point below the range", kTime, true, {1, 2, 3, 4}, {5, 5, -1, 5}, true, false},
        PendingCase{
            "live, a point at 81 % of the width", kTime, true, {1, 2, 3, 8.1f}, {5, 5, 5, 5}, false, true},
        PendingCase{"live, a point at 79 %", kTime, true, {1, 2, 3, 7.9f}, {5, 5, 5, 5}, false, false},
        PendingCase{"live, a point left of the area", kTime, true, {-1, 2, 3, 4}, {5, 5, 5, 5}, false, true},
        PendingCase{
            "bars: out of range asks even when idle", kBars, false, {0, 1, 2, 3}, {5, 5, 5, 12}, true, false},
        PendingCase{"live bars: a right edge past 90 % asks",
                    kBars,
                    true,
                    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
                    {5, 5, 5, 5, 5, 5, 5, 5, 5, 5},
                    false,
                    true},
        PendingCase{"live bars: a right edge at 90 % does not",
                    kBars,
                    true,
                    {0, 1, 2, 3, 4, 5, 6, 7, 8},
                    {5, 5, 5, 5, 5, 5, 5, 5, 5},
                    false,
                    false}),
    CaseName());

// --- Cutting dense plots to their pixel columns ---------------------------------------------------

// The vertical extent of every pixel column that a path's segments cross, with the first and
// last point: what decides the pixels of a polyline whose segments are joined.
std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> ColumnExtents(const Points& line) {
    std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> extents;
    for (const PixelPoint& p : line) {
        // A new column starts with the pair (y, y); an existing one is left as it is. Either way
        // the iterator points to the column's entry, which the next two lines widen.
        auto [it, added] = extents.try_emplace(p.x, p.y, p.y);
        it->second.first = std::min(it->second.first, p.y);
        it->second.second = std::max(it->second.second, p.y);
    }
    return extents;
}

TEST(PlotPath, ADensePlotIsCutToFourPointsAPixelColumnWithTheSameExtremes) {
    // The fixed seed makes a run repeatable, but the standard does not fix which numbers a
    // distribution draws from it, so they can differ between libraries. The expectations therefore
    // compare two paths with each other and name no pixels.
    std::mt19937 random(7);
    std::normal_distribution<float> noise(5.0f, 2.0f);
    std::vector<float> y(100000);
    for (float& v : y)
        v = noise(random);
    y[500] = MissingValue;
    y[777] = 40.0f; // a spike far above the range
    const Samples s = AtSampleNumbers(y);
    PlotGeometry g = TenByTen();
    g.xMin = 1000.0f; // zoomed: points left and right of the area too
    g.xMax = 90000.0f;

    const PlotPath all = PlanPlotPath(g, s.Values(), PlotStyle{}, 0, -1, false);
    const PlotPath cut = PlanPlotPath(g, s.Values(), PlotStyle{}, 0, -1, true);

    // Four points are enough for a column: the one where the line enters, the lowest, the highest
    // and the one where it leaves. The 100 columns of the area plus one for everything left and
    // one for everything right of it make 102, so 100000 samples shrink to at most 408 points.
    EXPECT_LE(cut.line.size(), 4u * 102u);
    // Inside the area every column keeps its lowest and highest point; outside only the ends count.
    auto inside = [&](const Points& line) {
        auto extents = ColumnExtents(line);
        // The right edge is exclusive, so columns 0 to 99 are compared.
        std::erase_if(extents,
                      [&](const auto& e) { return e.first < g.rect.left || e.first >= g.rect.right; });
        return extents;
    };
    EXPECT_EQ(inside(cut.line), inside(all.line));
    EXPECT_EQ(cut.line.front(), all.line.front());
    EXPECT_EQ(cut.line.back(), all.line.back());
}

TEST(PlotPath, UnsortedXValuesAreCutExactlyToo) {
    std::mt19937 random(3);
    // These X values become pixels from -20 to 120, so the line keeps leaving the area on both
    // sides and coming back, with no order the reduction could rely on.
    std::uniform_real_distribution<float> anywhere(-2.0f, 12.0f);
    Samples s;
    for (int i = 0; i < 20000; ++i) {
        s.x.push_back(anywhere(random));
        s.y.push_back(anywhere(random));
    }
    const PlotPath all = PlanPlotPath(TenByTen(), s.Values(), PlotStyle{}, 0, -1, false);
    const PlotPath cut = PlanPlotPath(TenByTen(), s.Values(), PlotStyle{}, 0, -1, true);
    // Consecutive points in one column collapse; every segment between columns stays.
    std::vector<std::pair<PixelPoint, PixelPoint>> crossingsAll, crossingsCut;
    const auto crossings = [](const Points& line, auto& out) {
        // Clamping to -1..100 folds everything left of the area into column -1 and everything
        // right of it into column 100, so a step from 120 to 110 is no crossing. The stored pairs
        // keep the unclamped points, in order, so a wrong entry or exit point of a column shows up
        // as well.
        for (std::size_t i = 1; i < line.size(); ++i)
            if (std::clamp(line[i].x, -1, 100) != std::clamp(line[i - 1].x, -1, 100))
                out.emplace_back(line[i - 1], line[i]);
    };
    crossings(all.line, crossingsAll);
    crossings(cut.line, crossingsCut);
    EXPECT_EQ(crossingsCut, crossingsAll);
}

TEST(PlotPath, DenseMarkersAreDrawnOncePerPixelAndOnlyNearTheArea) {
    const Samples s = AtSampleNumbers(std::vector<float>(1000, 5.0f));
    PlotGeometry g = TenByTen();
    g.xMax = 500.0f; // two samples a pixel column; the second half right of the area
    PlotStyle style;
    style.markers = true;
    const PlotPath path = PlanPlotPath(g, s.Values(), style, 0, -1, true);
    // At 100 / 500 pixels a sample, neighbouring samples fall on the same pixel and share one
    // marker. Sample 510 lies in column 102 and is still kept; sample 515 in column 103 is not.
    EXPECT_EQ(path.markers.size(), 103u) << "columns 0 to 102 (a dot reaches 2 pixels beyond its centre)";
}

TEST(PlotPath, ScanFindsTheExtremesAndWhetherEveryValueCounts) {
    const std::vector<float> plain{3, -1, 7, 2, 2, 2, 2, 2, 2, 9.5f, 0};
    const ValueScan scan = ScanValues(plain);
    EXPECT_EQ(scan.min, -1.0f);
    EXPECT_EQ(scan.max, 9.5f);
    EXPECT_TRUE(scan.clean);
    // The value -2e7 is finite, yet it must make a scan unclean too, so the flag says more than
    // that the values are numbers.
    for (const float odd : {MissingValue, kNaN, kInf, -kInf, -2e7f}) {
        std::vector<float> values = plain;
        values[9] = odd;
        EXPECT_FALSE(ScanValues(values).clean) << odd;
    }
    // With no values there is none that could spoil the flag; the minimum and maximum of an empty
    // scan are not pinned here.
    EXPECT_TRUE(ScanValues({}).clean);
}

} // namespace
