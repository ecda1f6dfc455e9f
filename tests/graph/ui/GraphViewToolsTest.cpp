/*
 * Works CGraphView through simulated mouse and key events and its tool menu, then checks cursors,
 * zooming, axis dragging and cropping. Tap, Drag and Choose deliver their events before they
 * return, so the view's fields can be read at once, while pixels need a Paint first. Positions are
 * given as values and turned into pixels by At, which uses the plot area laid out by the paint in
 * the constructor. That is why the constructor adds the plots and sets the range before it paints.
 */
#include "graph/ui/GraphView.h"

#include "data/DataSeries.h"
#include "graph/CursorReadout.h"
#include "support/FakeGraphHost.h"
#include "support/MakeSeries.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// The graph widget shown offscreen on a fake document whose current run records one sample a
// second, with two plots of 21 samples on the X range 0..20 and the Y range 0..10: "Low" at 2 and
// "High" at 8. The stylus is the mouse: every tap and drag goes through QTest's events.
class GraphViewToolsTest : public testing::Test {
protected:
    GraphViewToolsTest() {
        host.MakeCurrentRun(run);
        view = std::make_unique<CGraphView>(host);
        view->resize(560, 420);
        view->show();
        low = &Plot("Low", 2.0f, 0x0000FF);
        high = &Plot("High", 8.0f, 0x00A000);
        // Plot 0 is the selected one; the axis strip test relies on this when it expects only that
        // plot's Y range to change.
        view->SelectPlot(low, 0);
        view->SetAxisRange(-1, 0.0f, 20.0f, 0);
        Paint(); // lays out the plot area
    }
    // The body runs while the view still exists, so a test that ended in the middle of a drag
    // leaves no button down for the next one.
    ~GraphViewToolsTest() override { QTest::mouseRelease(view.get(), Qt::LeftButton); }

    CDataSeries& Plot(const char* name, float value, std::uint32_t colour) {
        // One sample a second from 0, so 21 samples end at 20 and an index is also its X value.
        series.push_back(MakeTimeSeries(std::vector<float>(21, value)));
        CDataSeries& s = *series.back();
        s.AttachTracker(host.tracker);
        s.m_name = name;
        s.m_unit = "m";
        s.m_rateCode = 4;
        s.m_inputCount = 1;
        s.m_startTime = run.m_startTime;
        s.m_colour = colour;
        s.m_visible = 1;
        s.m_autoscale = 0;
        s.m_decimals = 2;
        s.m_yMin = 0.0f;
        s.m_yMax = 10.0f;
        view->AddPlot(&s);
        return s;
    }

    const QImage& Paint() {
        (void)view->grab();
        return view->WindowImage();
    }

    [[nodiscard]] QPoint At(float x, float y) const {
        // The X range is read afresh, but the Y range is fixed at 0 to 10. After a zoom in Y the
        // result no longer fits the picture.
        return {view->ValueToPixelX(x, view->m_xMin, view->m_xMax), view->ValueToPixelY(y, 0.0f, 10.0f)};
    }
    [[nodiscard]] const PlotRect& Area() const { return view->m_plotRect; }

    void Tap(QPoint at) { QTest::mouseClick(view.get(), Qt::LeftButton, {}, at); }
    void Drag(QPoint from, QPoint to) {
        QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view.get(), to);
        QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);
    }
    void Choose(const char* item) {
        // A new menu is made for every choice, so its items reflect the view's state at that
        // moment.
        const std::unique_ptr<QMenu> menu = view->MakeToolMenu(view.get());
        for (QAction* action : menu->actions()) {
            if (action->text() == QString::fromUtf8(item)) {
                // A failed ASSERT or FAIL in here leaves this helper only; the calling test
                // carries on.
                ASSERT_TRUE(action->isEnabled()) << item;
                action->trigger();
                return;
            }
        }
        FAIL() << "no menu item " << item;
    }

    static bool IsBlack(const QImage& image, QPoint p) { return image.pixelColor(p) == QColor(Qt::black); }

    // Dark pixels on the read-out's line under the plot area.
    int ReadoutInk() {
        // Paint before measuring, so that the plot area read below belongs to this image.
        const QImage& image = Paint();
        const std::int32_t lineHeight = view->ScreenTextMetrics().LineHeight();
        // The read-out's line starts two text lines below the plot area, each with 7 pixels of
        // space.
        const std::int32_t top = Area().bottom + 2 * (lineHeight + 7);
        int ink = 0;
        for (int y = top; y < top + lineHeight && y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        return ink;
    }

    std::vector<std::unique_ptr<CDataSeries>> series; // outlive the view
    CDataSeries run;
    FakeGraphHost host;
    std::unique_ptr<CGraphView> view;
    CDataSeries* low = nullptr;
    CDataSeries* high = nullptr;
};

TEST_F(GraphViewToolsTest, ATapPutsCursorOneOnTheNearestSampleOfThePlotNearestToIt) {
    EXPECT_EQ(ReadoutInk(), 0);
    // At height 7 the plot at 8 is nearer than the one at 2, and 6.3 is nearest to sample 6. The
    // cursor takes the sample's own values, not those of the tap.
    Tap(At(6.3f, 7.0f));
    ASSERT_EQ(view->m_pCursor1Set, high);
    EXPECT_EQ(view->m_cursor1Index, 6);
    EXPECT_EQ(view->m_cursor1X, 6.0f);
    EXPECT_EQ(view->m_cursor1Y, 8.0f);
    ASSERT_FALSE(host.selectedInList.empty());
    EXPECT_EQ(host.selectedInList.back(), high);

    const QImage& image = Paint();
    const QPoint sample = At(6, 8);
    EXPECT_EQ(view->m_cursor1Pos, (PixelPoint{sample.x(), sample.y()}));
    EXPECT_TRUE(IsBlack(image, sample - QPoint(0, 10))) << "the arrow's stem above the sample";
    // Five pixels above the sample the head is at least two pixels wide on each side; six above,
    // it has not reached four.
    EXPECT_TRUE(IsBlack(image, sample + QPoint(2, -5)) && IsBlack(image, sample + QPoint(-2, -5)))
        << "its head";
    EXPECT_FALSE(IsBlack(image, sample + QPoint(4, -6)) || IsBlack(image, sample + QPoint(-4, -6)));
    EXPECT_FALSE(IsBlack(image, sample + QPoint(0, 10))) << "nothing below";
    EXPECT_GT(ReadoutInk(), 20) << CursorReadoutText(*view);
}

TEST_F(GraphViewToolsTest, CursorTwoJoinsCursorOneFromTheMenuWithItsArrowBelowTheSample) {
    Tap(At(4, 2));
    ASSERT_EQ(view->m_pCursor1Set, low);
    Choose("Cursor 2");
    ASSERT_EQ(view->m_pCursor2Set, low);
    // Cursor 1 is at 4 and the right end at 20, so the middle is (4 + 20) / 2 = 12, which is 8
    // samples on.
    EXPECT_EQ(view->m_cursor2Index, 12) << "halfway from cursor 1 to the right end";
    EXPECT_EQ(view->m_cursorSpacing, 8);
    const QImage& image = Paint();
    const QPoint sample = At(12, 2);
    EXPECT_TRUE(IsBlack(image, sample + QPoint(0, 10)));
    EXPECT_FALSE(IsBlack(image, sample - QPoint(0, 10)));
    Choose("Cursor 2");
    EXPECT_EQ(view->m_pCursor2Set, nullptr) << "the item switches it off again";
    Choose("Cursor 1");
    EXPECT_EQ(view->m_pCursor1Set, nullptr);
}

TEST_F(GraphViewToolsTest, DraggingACursorMovesItFromSampleToSample) {
    Tap(At(4, 2));
    // The drag starts on the sample the tap has just marked, as the press has to land on the
    // cursor to pick it up.
    Drag(At(4, 2), At(9.2f, 2.5f));
    EXPECT_EQ(view->m_pCursor1Set, low);
    EXPECT_EQ(view->m_cursor1Index, 9);
    EXPECT_EQ(view->m_cursor1X, 9.0f);
    EXPECT_EQ(view->m_cursorDrag, 0);

    Drag(At(9, 2), At(11, 8));
    EXPECT_EQ(view->m_pCursor1Set, high) << "dragged onto the other plot";
    EXPECT_EQ(view->m_cursor1Index, 11);
}

TEST_F(GraphViewToolsTest, TheArrowKeysStepTheCursorAndStopAtTheEdgesOfTheVisibleRange) {
    // The samples go on to 20, so a stop at 10 can only come from the visible range.
    view->SetAxisRange(-1, 0.0f, 10.0f, 0);
    Tap(At(8, 2));
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->m_cursor1Index, 9);
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Right);
    QTest::keyClick(view.get(), Qt::Key_Right);
    EXPECT_EQ(view->m_cursor1Index, 10) << "the right end of the visible range";
    // Ten steps lead from 10 to 0; the other four must have no effect.
    for (int i = 0; i < 14; ++i)
        QTest::keyClick(view.get(), Qt::Key_Left);
    EXPECT_EQ(view->m_cursor1Index, 0);
    EXPECT_EQ(view->m_cursor1X, 0.0f);
    Choose("Step Forward");
    EXPECT_EQ(view->m_cursor1Index, 1);
    Choose("Step Back");
    EXPECT_EQ(view->m_cursor1Index, 0);
}

TEST_F(GraphViewToolsTest, AZoomBoxDrawnWithTheStylusSetsTheRanges) {
    Choose("Zoom Box");
    EXPECT_EQ(view->m_tool, kToolZoomBox);
    const QPoint from(Area().left + 100, Area().top + 40);
    const QPoint to(Area().left + 300, Area().bottom - 40);
    // These are worked out before the drag, because the release changes the X range that the
    // conversion reads.
    const float x1 = view->PixelToValueX(from.x(), view->m_xMin, view->m_xMax);
    const float x2 = view->PixelToValueX(to.x(), view->m_xMin, view->m_xMax);
    const float top = view->PixelToValueY(from.y(), 0.0f, 10.0f);
    const float bottom = view->PixelToValueY(to.y(), 0.0f, 10.0f);
    QTest::mousePress(view.get(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view.get(), to);
    EXPECT_EQ(view->m_bandRect, (PlotRect{from.x(), from.y(), to.x(), to.y()}));
    const QImage& band = Paint();
    // The edge is 200 columns long and dotted, so only a part of it has to be black.
    int dotted = 0;
    for (int x = from.x(); x < to.x(); ++x)
        dotted += IsBlack(band, QPoint(x, from.y())) ? 1 : 0;
    EXPECT_GT(dotted, 50) << "the rubber band's top edge is drawn";
    QTest::mouseRelease(view.get(), Qt::LeftButton, {}, to);

    EXPECT_FLOAT_EQ(view->m_xMin, x1);
    EXPECT_FLOAT_EQ(view->m_xMax, x2);
    // The box sets the Y range of both plots, not just that of the selected one.
    for (std::int16_t i = 0; i < 2; ++i) {
        EXPECT_FLOAT_EQ(view->GetPlot(i).m_info.m_yMin, bottom);
        EXPECT_FLOAT_EQ(view->GetPlot(i).m_info.m_yMax, top);
    }
    EXPECT_EQ(view->m_bandActive, 0);
}

TEST_F(GraphViewToolsTest, PlusAndMinusZoomInAndOut) {
    view->SetAxisRange(-1, 0.0f, 8.0f, 0);
    // Zooming in halves each range about its middle: 0 to 8 becomes 2 to 6, and 0 to 10 becomes
    // 2.5 to 7.5.
    QTest::keyClick(view.get(), Qt::Key_Plus);
    EXPECT_FLOAT_EQ(view->m_xMin, 2.0f);
    EXPECT_FLOAT_EQ(view->m_xMax, 6.0f);
    EXPECT_FLOAT_EQ(view->GetPlot(0).m_info.m_yMin, 2.5f);
    QTest::keyClick(view.get(), Qt::Key_Minus);
    EXPECT_FLOAT_EQ(view->m_xMin, 0.0f);
    EXPECT_FLOAT_EQ(view->m_xMax, 8.0f);
    Choose("Zoom Out");
    // Zooming out doubles the range about the middle 4 and does not stop at 0.
    EXPECT_FLOAT_EQ(view->m_xMin, -4.0f);
    EXPECT_FLOAT_EQ(view->m_xMax, 12.0f);
    Choose("Zoom In");
    EXPECT_FLOAT_EQ(view->m_xMax, 8.0f);
}

TEST_F(GraphViewToolsTest, DraggingEachAxisStripMovesItsRangeByThePixelsDragged) {
    view->SetAxisRange(-1, 0.0f, 10.0f, 0);
    // The stylus goes from 100 to 50 pixels from the left edge. Half the distance gives twice the
    // span, from 10 to 20, and the left end stays where it is.
    Drag(QPoint(Area().left + 100, Area().bottom + 10), QPoint(Area().left + 50, Area().bottom + 10));
    EXPECT_FLOAT_EQ(view->m_xMin, 0.0f);
    EXPECT_FLOAT_EQ(view->m_xMax, 20.0f);

    const int strip = Area().left - 3;
    // Dragging down the strip raises the top from 10 to 20 and leaves the bottom at 0.
    Drag(QPoint(strip, Area().top + 100), QPoint(strip, Area().top + 200));
    EXPECT_FLOAT_EQ(view->GetPlot(0).m_info.m_yMin, 0.0f);
    EXPECT_FLOAT_EQ(view->GetPlot(0).m_info.m_yMax, 20.0f);
    EXPECT_FLOAT_EQ(view->GetPlot(1).m_info.m_yMax, 10.0f) << "only the selected plot's axis";
    EXPECT_EQ(view->m_dragStrip, kStripNone);
}

TEST_F(GraphViewToolsTest, CropFromTheMenuShowsTheCopiesInPlaceOfTheirSources) {
    // The copies reach the view through the host, so the fake one has to add them as plots.
    host.onShowDataNode = [this](CDataNode* node) { view->AddPlot(dynamic_cast<CDataSet*>(node)); };
    Tap(At(5, 2));
    // The middle between 5 and 20 is 12.5, which puts cursor 2 on sample 12. Both end samples
    // belong to the crop: 12 - 5 + 1 = 8.
    Choose("Cursor 2");
    Choose("Crop");
    ASSERT_EQ(view->GetPlotCount(), 2);
    for (std::int16_t i = 0; i < 2; ++i) {
        const CDataSet* copy = view->GetPlotDataSet(i);
        EXPECT_NE(copy, low);
        EXPECT_NE(copy, high);
        EXPECT_EQ(copy->GetXCount(), 8) << "samples 5 to 12";
    }
    EXPECT_EQ(view->m_pCursor1Set, nullptr);
}

// With QUARLINT_CURSORS_SCREENSHOT naming a file, the graph with both cursors and their read-out is
// saved there (under a real X server, as the window shows it).
TEST_F(GraphViewToolsTest, BothCursorsShowTheirArrowsAndTheDifferenceUnderThePlot) {
    Tap(At(3, 2));
    Choose("Cursor 2");
    // Cursor 2 lands on 11, as (3 + 20) / 2 = 11.5 is cut. The distance is 8 s, and 1/8 = 0.125
    // shows as 0.12 with two decimals.
    EXPECT_EQ(CursorReadoutText(*view), "dX = 8 (s) dY = 0 (m)  1/dt = 0.12Hz");
    const QImage& image = Paint();
    EXPECT_TRUE(IsBlack(image, At(3, 2) - QPoint(0, 8)));
    EXPECT_TRUE(IsBlack(image, At(11, 2) + QPoint(0, 8)));
    EXPECT_GT(ReadoutInk(), 20);
    if (const char* path = std::getenv("QUARLINT_CURSORS_SCREENSHOT")) {
        EXPECT_TRUE(view->grab().save(QString::fromLocal8Bit(path)));
    }
}

} // namespace
