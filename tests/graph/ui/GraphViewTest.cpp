/*
 * Paints plots into a CGraphView shown offscreen and reads the pixels of its window image back. A
 * test usually adds series through Plot, sets the X range, calls Paint, and then finds the pixels
 * to look at with X and Y. Those two read the view's present range and plot area, so they are
 * called after the paint. Where two ways of drawing must agree, whole images are compared. The
 * fixture owns the series and the view is given pointers to them.
 */
#include "graph/ui/GraphView.h"

#include "data/DataSeries.h"
#include "format/MissingValue.h"
#include "graph/PixelMapping.h"
#include "support/FakeGraphHost.h"
#include "support/MakeSeries.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr std::uint32_t kRed = 0x0000FF; // 0x00BBGGRR
const QColor kPlotColour(255, 0, 0);

// A graph widget on a fake document with a current run at one sample a second, shown offscreen.
class GraphViewTest : public testing::Test {
protected:
    GraphViewTest() {
        host.MakeCurrentRun(run);
        view = std::make_unique<CGraphView>(host);
        view->resize(400, 300);
        view->show();
    }

    // A plot of the values at the given X, red, on the Y range lo..hi.
    CDataSeries& Plot(std::vector<float> x, std::vector<float> y, float lo = 0.0f, float hi = 10.0f) {
        // The vector holds pointers, so the returned reference stays good when later calls make
        // the vector grow.
        series.push_back(MakeSeries(std::move(x), std::move(y)));
        CDataSeries& s = *series.back();
        s.AttachTracker(host.tracker);
        s.m_colour = kRed;
        s.m_yMin = lo;
        s.m_yMax = hi;
        // Colour and Y range are set before the plot is added. A test that changes the colour, the
        // markers or the scale afterwards hands the series over again with SetPlot.
        view->AddPlot(&s);
        view->SelectPlot(&s, view->GetPlotCount() - 1);
        return s;
    }

    // The window's picture after the pending paint.
    const QImage& Paint() {
        (void)view->grab();
        // This is the view's own image and not a copy. A test that compares two pictures keeps a
        // copy() of the first, or the next paint could change it too.
        return view->WindowImage();
    }

    [[nodiscard]] std::int32_t X(float v) const { return view->ValueToPixelX(v, view->m_xMin, view->m_xMax); }
    // On a logarithmic plot lo and hi are exponents, and v is the logarithm of the sample.
    [[nodiscard]] std::int32_t Y(float v, float lo = 0.0f, float hi = 10.0f) const {
        return view->ValueToPixelY(v, lo, hi);
    }

    // The match is exact, so a pixel blended with the background or covered by an outline does not
    // count.
    static bool IsPlot(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kPlotColour; }

    // Whether any pixel of column x between rows from and to is the plot's.
    static bool PlotInColumn(const QImage& image, int x, int from, int to) {
        // Both end rows are included; with from below to in value order reversed, nothing is
        // tested and the result is false.
        for (int y = from; y <= to; ++y) {
            if (IsPlot(image, x, y))
                return true;
        }
        return false;
    }

    std::vector<std::unique_ptr<CDataSeries>> series; // outlive the view
    CDataSeries run;
    FakeGraphHost host;
    // Members are destroyed from the last to the first, so the view goes before the host, the run
    // and the series it uses. Keep it last.
    std::unique_ptr<CGraphView> view;
};

TEST_F(GraphViewTest, ASegmentLightsThePixelsBetweenItsTransformedEnds) {
    Plot({2, 8}, {3, 7});
    view->SetAxisRange(-1, 0.0f, 10.0f, 0);
    const QImage& image = Paint();

    const int x1 = X(2), y1 = Y(3), x2 = X(8), y2 = Y(7);
    EXPECT_TRUE(IsPlot(image, x1, y1));
    // Halving the pixel positions drops a half, so the line may lie one row lower at the middle.
    EXPECT_TRUE(IsPlot(image, (x1 + x2) / 2, (y1 + y2) / 2) ||
                IsPlot(image, (x1 + x2) / 2, (y1 + y2) / 2 + 1));
    // Every column between the ends holds the line, within a pixel of the straight line; nothing
    // left or right of it, and nothing far from it.
    for (int x = x1; x < x2; ++x) {
        const double y = y1 + (y2 - y1) * double(x - x1) / double(x2 - x1);
        EXPECT_TRUE(PlotInColumn(image, x, int(std::floor(y)) - 1, int(std::ceil(y)) + 1)) << x;
        // Rows count downwards, so this looks six pixels below the line.
        EXPECT_FALSE(IsPlot(image, x, int(y) + 6)) << x;
    }
    EXPECT_FALSE(PlotInColumn(image, x1 - 2, view->m_plotRect.top, view->m_plotRect.bottom));
    EXPECT_FALSE(PlotInColumn(image, x2 + 2, view->m_plotRect.top, view->m_plotRect.bottom));
}

TEST_F(GraphViewTest, AMissingSampleGetsNoPointAndTheLineRunsStraightPastIt) {
    CDataSeries& s = Plot({0, 1, 2, 3, 4, 5, 6}, {1, 1, 1, MissingValue, MissingValue, 9, 9});
    // Markers are switched on after Plot, so the series is passed to the view again before
    // painting.
    s.m_markers = 1;
    view->SetPlot(CPlotLine(&s), 0);
    view->SetAxisRange(-1, 0.0f, 10.0f, 0);
    const QImage& image = Paint();

    // Samples 2 and 5 are joined by one straight segment, through (3, 11/3) and (4, 19/3).
    EXPECT_TRUE(PlotInColumn(image, X(3), Y(11.0f / 3) - 1, Y(11.0f / 3) + 1));
    // From (2, 1) to (5, 9) the line climbs 8/3 a sample: 1 + 8/3 = 11/3 at sample 3 and 1 + 16/3
    // = 19/3 at sample 4.
    EXPECT_TRUE(PlotInColumn(image, X(4), Y(19.0f / 3) - 1, Y(19.0f / 3) + 1));
    // No point down at the missing value, and no marker where samples 3 and 4 would be.
    EXPECT_FALSE(PlotInColumn(image, X(3), Y(11.0f / 3) + 4, view->m_plotRect.bottom));
    // The rows tried are those of 1 and 9, the good values on either side of the gap, where a
    // sample filled in from its neighbour would sit.
    EXPECT_FALSE(IsPlot(image, X(3) + 1, Y(1)));
    EXPECT_FALSE(IsPlot(image, X(4) + 1, Y(9)));
    // One pixel below the row of the flat part of the line, so that the marker and not the line
    // gives the colour.
    EXPECT_TRUE(IsPlot(image, X(2) + 1, Y(1) + 1)) << "sample 2's marker";
    EXPECT_TRUE(IsPlot(image, X(5) + 1, Y(9) + 1)) << "sample 5's marker";
}

TEST_F(GraphViewTest, MarkersAreFourPixelDotsCentredOnTheSamples) {
    CDataSeries& s = Plot({2, 6}, {5, 5});
    s.m_markers = 1;
    // This hides the line only; the markers must still be drawn.
    s.m_visible = 0;
    view->SetPlot(CPlotLine(&s), 0);
    view->SetAxisRange(-1, 0.0f, 10.0f, 0);
    const QImage& image = Paint();

    // A dot four pixels wide has no centre pixel, so it reaches further to one side than to the
    // other. The checks take pixels well inside and well outside and leave the edge itself open.
    for (const float at : {2.0f, 6.0f}) {
        const int x = X(at), y = Y(5);
        EXPECT_TRUE(IsPlot(image, x, y));
        EXPECT_TRUE(IsPlot(image, x - 1, y - 1));
        EXPECT_TRUE(IsPlot(image, x + 1, y + 1));
        EXPECT_FALSE(IsPlot(image, x + 3, y));
        EXPECT_FALSE(IsPlot(image, x - 4, y));
    }
    EXPECT_FALSE(IsPlot(image, X(4), Y(5))) << "no line between them";
}

TEST_F(GraphViewTest, TimingDataIsDrawnAsOutlinedBarsOfItsFirstPlot) {
    Plot({0, 1, 2}, {5, 2, 8});
    CDataSeries& second = Plot({0, 1, 2}, {9, 9, 9});
    second.m_colour = 0x00FF00;
    view->SetPlot(CPlotLine(&second), 1);
    view->m_xAxisMode = XAxisMode::Timing;
    // Each value fills the space from its own X to the next one, so three values need the range to
    // go on to at least 3.
    view->SetAxisRange(-1, 0.0f, 4.0f, 0);
    const QImage& image = Paint();

    const int left = X(0), right = X(1);
    const int middle = (left + right) / 2;
    EXPECT_TRUE(IsPlot(image, middle, (Y(5) + view->m_plotRect.bottom) / 2)) << "filled down to the bottom";
    EXPECT_EQ(image.pixelColor(middle, Y(5)), QColor(Qt::black)) << "outlined in black";
    EXPECT_FALSE(IsPlot(image, middle, Y(5) - 3));
    // The third bar runs from 2 to 3 and is 8 high, so the row of 7 lies inside it.
    EXPECT_TRUE(IsPlot(image, (X(2) + X(3)) / 2, Y(7)));
    // The row of 9 is above the first plot's highest bar, so only the second plot could put colour
    // there.
    for (int x = left; x < X(3); ++x)
        EXPECT_NE(image.pixelColor(x, Y(9)), QColor(0, 255, 0)) << "the second plot is not drawn";
}

TEST_F(GraphViewTest, ALogarithmicPlotPutsEachDecadeAtTheSameHeight) {
    CDataSeries& s = Plot({0, 1, 2}, {1, 100, 10000});
    s.m_logScale = 1; // logarithmic: decades 10^0 .. 10^5
    view->SetPlot(CPlotLine(&s), 0);
    view->SetAxisRange(-1, 0.0f, 2.0f, 0);
    const QImage& image = Paint();

    // The samples are 10^0, 10^2 and 10^4, so sample 1 sits at 2 on a scale of exponents. Halfway
    // between samples the line must be at 1 and 3, which shows it is straight in the logarithm and
    // not in the value.
    EXPECT_TRUE(PlotInColumn(image, X(1), Y(2, 0, 5) - 1, Y(2, 0, 5) + 1));
    EXPECT_TRUE(PlotInColumn(image, X(0.5f), Y(1, 0, 5) - 1, Y(1, 0, 5) + 1));
    EXPECT_TRUE(PlotInColumn(image, X(1.5f), Y(3, 0, 5) - 1, Y(3, 0, 5) + 1));
}

// A random walk with spikes and gaps, dense enough for a thousand points a pixel column.
std::unique_ptr<CDataSeries> Recording(int n, std::uint32_t seed) {
    // A fixed seed gives both pictures of a comparison, and repeated runs with the same library,
    // the same data.
    std::mt19937 random(seed);
    std::normal_distribution<float> step(0.0f, 0.05f);
    std::vector<float> y(static_cast<std::size_t>(n));
    float v = 5.0f;
    for (auto& sample : y) {
        v += step(random);
        sample = v;
    }
    // The loop starts at 0, so the very first sample is a gap or a spike too. By now v is the last
    // value of the walk, so all spikes stand at one height, v + 40, whatever the walk is doing
    // around them. A million samples get 101 such places.
    for (int i = 0; i < n; i += 9973)
        y[static_cast<std::size_t>(i)] = random() % 2 == 0 ? MissingValue : v + 40.0f;
    return MakeTimeSeries(std::move(y));
}

TEST_F(GraphViewTest, ADensePlotCutToItsPixelColumnsLooksExactlyLikeEverySegment) {
    view->resize(800, 480);
    const int n = 1'000'000;
    series.push_back(Recording(n, 11));
    CDataSeries& s = *series.back();
    s.m_colour = kRed;
    s.m_yMin = -20.0f;
    s.m_yMax = 30.0f;
    view->AddPlot(&s);
    view->SetAxisRange(-1, 100000.0f, 900000.0f, 0); // zoomed: points left and right of the area

    view->SetReducedDrawing(true);
    view->Redraw(RedrawReason::Full);
    // Paint must run between the two settings, and the copy keeps this picture while the next one
    // is drawn.
    const QImage cut = Paint().copy();
    view->SetReducedDrawing(false);
    view->Redraw(RedrawReason::Full);
    const QImage every = Paint().copy();

    // Two blank pictures would also be equal, so first make sure that a plot was drawn at all.
    EXPECT_TRUE(
        PlotInColumn(cut, view->m_plotRect.left + 100, view->m_plotRect.top, view->m_plotRect.bottom));
    EXPECT_EQ(cut, every);
}

TEST_F(GraphViewTest, DenseMarkersCutToTheirPixelsLookExactlyLikeEveryMarker) {
    view->resize(800, 480);
    series.push_back(Recording(100'000, 5));
    CDataSeries& s = *series.back();
    s.m_colour = kRed;
    s.m_markers = 1;
    s.m_yMin = 0.0f;
    s.m_yMax = 12.0f;
    view->AddPlot(&s);
    view->SetAxisRange(-1, 0.0f, 100000.0f, 0);

    // The first picture is taken in the mode the view starts with; only the second one sets
    // reduced drawing.
    view->Redraw(RedrawReason::Full);
    const QImage cut = Paint().copy();
    view->SetReducedDrawing(false);
    view->Redraw(RedrawReason::Full);
    EXPECT_EQ(cut, Paint());
}

TEST_F(GraphViewTest, NewSamplesOfARunReachTheWindowWithoutARedraw) {
    host.running = true;
    // The series starts empty, so the view has to cope with a plot without samples before the
    // first one arrives.
    series.push_back(MakeTimeSeries({}));
    CDataSeries& live = *series.back();
    live.m_colour = kRed;
    live.m_autoscale = 0; // the test's own Y range, 0..10
    live.m_yMin = 0.0f;
    live.m_yMax = 10.0f;
    live.AttachTracker(host.tracker);
    view->AddPlot(&live);
    view->ResetXRange();

    // Sample by sample, as the run's 100 ms refresh takes them in.
    int incremental = 0;
    for (int i = 0; i < 60; ++i) {
        live.AppendPoint(static_cast<float>(i), 2.0f + static_cast<float>(i % 7));
        view->RefreshForNewData();
        // Read the reason before Paint: a finished paint sets it back to CursorsOnly.
        if (view->m_redrawReason == RedrawReason::Incremental)
            ++incremental;
        const QImage& image = Paint();
        const int x = X(static_cast<float>(i));
        const int y = Y(2.0f + static_cast<float>(i % 7));
        // A single sample has no neighbour to be joined to, so there is no line to look for yet.
        if (i > 0) {
            EXPECT_TRUE(PlotInColumn(image, x, y - 1, y + 1)) << "sample " << i;
        }
    }
    EXPECT_GT(incremental, 40) << "most samples are drawn alone";
    // The last sample is at 59. That is past 80 % of 66 (52.8) but not of 77 (61.6), so the range
    // must have stopped growing at 77.
    EXPECT_FLOAT_EQ(view->m_xMax, 7.0f * 11.0f) << "the X axis grew as the run went past 80 %";
}

TEST_F(GraphViewTest, ACursorOnlyRepaintShowsThePictureWithoutDrawingThePlots) {
    CDataSeries& s = Plot({0, 10}, {2, 2});
    view->SetAxisRange(-1, 0.0f, 10.0f, 0);
    const QImage before = Paint().copy();
    ASSERT_TRUE(IsPlot(before, X(5), Y(2)));

    (*const_cast<FloatArray*>(s.GetYArray().get()))[1] = 8.0f; // the data moves on
    // The value was written straight into the array, behind the view's back. An unchanged picture
    // therefore shows that the plots were not drawn again.
    view->RedrawCursors();
    EXPECT_EQ(Paint(), before);

    view->Redraw(RedrawReason::Full);
    // With ends at 2 and 8 the line now crosses X 5 at 5, which leaves the row of 2 empty there.
    EXPECT_FALSE(IsPlot(Paint(), X(5), Y(2)));
}

TEST_F(GraphViewTest, ABusyIconTakesThePlotsPlaceWhileTheLoggerKeepsItsSamples) {
    Plot({0, 10}, {5, 5});
    host.running = true;
    host.liveDataOff = true;
    const QImage& image = Paint();
    EXPECT_FALSE(IsPlot(image, X(2), Y(5)));
    const PlotRect& p = view->m_plotRect;
    // The icon is looked for in the middle of the plot area, with 40 pixels allowed for its width
    // and 32 for its height. Only the first 32 columns are counted, and 20 dark pixels of those
    // 1024 are enough, so the test does not depend on its exact shape.
    const int iconX = p.left + (p.right - p.left - 40) / 2;
    const int iconY = p.top + (p.bottom - p.top - 32) / 2;
    int dark = 0;
    for (int x = iconX; x < iconX + 32; ++x)
        for (int y = iconY; y < iconY + 32; ++y)
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
    EXPECT_GT(dark, 20);
}

TEST_F(GraphViewTest, TheEmptyGraphDrawsItsAxesAndTakesTheRangeZeroToEleven) {
    // A range unlike the expected one, so that the paint has to replace it.
    view->m_xMin = 3.0f;
    view->m_xMax = 4.0f;
    const QImage& image = Paint();
    EXPECT_FLOAT_EQ(view->m_xMin, 0.0f);
    EXPECT_FLOAT_EQ(view->m_xMax, 11.0f);
    EXPECT_EQ(view->m_pictureComplete, 1);
    // After a full paint only the cursors are left to redraw until something asks for more.
    EXPECT_EQ(view->m_redrawReason, RedrawReason::CursorsOnly);
    const PlotRect& p = view->m_plotRect;
    EXPECT_EQ(image.pixelColor(p.left, (p.top + p.bottom) / 2), QColor(Qt::black)) << "the frame";
    EXPECT_EQ(image.pixelColor(p.left + 5, p.bottom + 1), QColor(Qt::black)) << "the frame's bottom edge";
    int grid = 0;
    // More than half of the rows is enough, so a grid line with breaks in it still passes.
    for (int y = p.top + 1; y < p.bottom; ++y)
        grid += image.pixelColor(X(1), y) == QColor(205, 228, 235) ? 1 : 0;
    EXPECT_GT(grid, (p.bottom - p.top) / 2) << "a major grid line at 1";
    EXPECT_EQ(image.pixelColor(X(1), p.bottom + 4), QColor(Qt::black)) << "its tick";
}

// Two plots of a run with a title and the document's X title: both plots and the title show. With
// QUARLINT_GRAPH_SCREENSHOT naming a file the window is saved there too (under a real X server, a
// screenshot of the widget as it is shown).
TEST_F(GraphViewTest, ATitledGraphOfTwoPlotsShowsBothPlotsAndItsTitle) {
    view->resize(640, 400);
    view->m_title = "Cart on a ramp";
    host.xAxisTitle = "Time(s)";
    std::vector<float> x, position, speed;
    for (int i = 0; i <= 400; ++i) {
        const float t = static_cast<float>(i);
        x.push_back(t);
        // Every 37th sample after the first is missing, ten in all. The curve rises from 0.5 to
        // 6.9 at 400 and so fits the range of 0 to 8.
        position.push_back(i % 37 == 0 && i > 0 ? MissingValue : 0.5f + 0.00004f * t * t);
        speed.push_back(0.08f * std::sin(t / 25.0f) + 0.3f);
    }
    CDataSeries& p = Plot(x, position, 0.0f, 8.0f);
    p.m_name = "Position";
    p.m_rangeMin = 0.0f;
    p.m_rangeMax = 8.0f;
    CDataSeries& v = Plot(x, speed, 0.0f, 1.0f);
    v.m_colour = 0x00A000;
    v.m_markers = 1;
    v.m_rangeMin = 0.0f;
    v.m_rangeMax = 2.0f;
    view->SetPlot(CPlotLine(&v), 1);
    // Plot selects the series it added last, so the first one is selected again before scaling.
    view->SelectPlot(&p, 0);
    view->AutoScale(0);
    view->Redraw(RedrawReason::Full);
    const QImage& image = Paint();

    int red = 0, green = 0, dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x0 = 0; x0 < image.width(); ++x0) {
            const QColor c = image.pixelColor(x0, y);
            red += c == kPlotColour ? 1 : 0;
            green += c == QColor(0, 160, 0) ? 1 : 0;
            // Dark pixels count only above the plot area, where the frame and the axis numbers
            // cannot be taken for the title.
            dark += y < view->m_plotRect.top && c.lightness() < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 300);
    EXPECT_GT(green, 300);
    EXPECT_GT(dark, 0) << "the title above the plot area";
    EXPECT_GT(view->m_plotRect.top, 16) << "the title's line is kept free";
    if (const char* path = std::getenv("QUARLINT_GRAPH_SCREENSHOT")) {
        EXPECT_TRUE(view->grab().save(QString::fromLocal8Bit(path)));
    }
}

} // namespace
