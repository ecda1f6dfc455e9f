// A run of the simulated logger drawn live in the main window: the whole application on a fake
// clock, the logger's samples paced by that clock, and the graph pane's window picture looked at
// while the run goes on.
#include "graph/GraphPlots.h"
#include "graph/ui/GraphView.h"
#include "sensors/ui/SetupDialog.h"
#include "support/ui/AppRig.h"
#include "support/ui/WidgetLookup.h"

#include <QImage>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

std::uint16_t Reading(int channel, int sample) {
    return static_cast<std::uint16_t>(channel == 0 ? 900 + 130 * (sample % 9) : 3100 - 170 * (sample % 5));
}

QColor ColourOf(std::uint32_t bgr) {
    return {static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
            static_cast<int>((bgr >> 16) & 0xFF)};
}

// Whether a pixel of column x within two rows of y has the colour.
bool ColourNear(const QImage& image, int x, int y, const QColor& colour) {
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -2; dy <= 2; ++dy) {
            const QPoint p(x + dx, y + dy);
            if (image.rect().contains(p) && image.pixelColor(p) == colour) {
                return true;
            }
        }
    }
    return false;
}

// Where the graph puts sample i of a plotted series.
QPoint PixelOf(const CGraphView& graph, const CDataSeries& series, std::int32_t i) {
    const PlotGeometry geometry = PlotGeometryFor(graph, graph.FindPlot(&series));
    return {graph.ValueToPixelX(series.GetX(i), geometry.xMin, geometry.xMax),
            graph.ValueToPixelY(series.GetY(i), geometry.yMin, geometry.yMax)};
}

TEST(LiveRunDraw, EachNewSampleOfARunReachesTheGraphsPictureWhileTheRunGoesOn) {
    AppRig rig;
    rig.logger.SetClock([&rig] { return rig.clock.NowMs(); });
    rig.logger.SetReadings(Reading);
    rig.logger.Status().inputWords = {0, 0, 2048};
    ASSERT_TRUE(rig.Start());
    rig.Frame().resize(1000, 700);
    rig.Frame().show();
    rig.DriveTimers();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().m_session.IsConnected(); }));

    // Sensor 2 (0 - 5 V) on input 1 and sensor 1 (±25 V) on input 3, a sample a second, 100 samples.
    rig.Doc().OnSetup();
    ASSERT_TRUE(rig.RunUntil([&] { return rig.Doc().IsSetupSheetVisible(); }));
    auto* sheet = dynamic_cast<SetupDialog*>(rig.Doc().m_pSetupSheet.get());
    ASSERT_NE(sheet, nullptr);
    sheet->OnInputSelChange(0, sheet->FindOfferedSensor(2));
    sheet->OnInputSelChange(2, sheet->FindOfferedSensor(1));
    sheet->ActivatePage(SetupDialogBase::kPageRate);
    sheet->OnRateChosen(6);
    sheet->ActivatePage(SetupDialogBase::kPageSamples);
    sheet->OnSamplesChosen(3);
    Button(*sheet->Window(), "OK")->click();
    rig.RunUntil([] { return false; }, 3000);
    ASSERT_EQ(rig.Doc().m_session.GetChannelCount(), 2);

    rig.Doc().OnRunStop();
    ASSERT_TRUE(rig.RunUntil(
        [&] { return rig.Doc().m_runSeriesCount == 2 && rig.Doc().m_runSeries[0]->GetYCount() > 0; }));
    auto* graph = dynamic_cast<CGraphView*>(rig.Doc().Graph());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->isVisible());

    // Every 100 ms refresh draws what came since the last one. A sample that landed in one tick is
    // on the window's picture by the next, in its series' colour at the pixel its values map to; a
    // sample beyond the Y range first makes the graph rescale, which the next picture shows.
    int checked = 0;
    std::array<std::int32_t, 2> seen{0, 0};
    std::size_t last = 0;
    for (int tick = 0; tick < 100; ++tick) {
        rig.RunUntil([] { return false; }, 100);
        (void)graph->grab();
        const QImage& image = graph->WindowImage();
        for (std::size_t s = 0; s < 2; ++s) {
            const CDataSeries& series = *rig.Doc().m_runSeries[s];
            ASSERT_TRUE(graph->IsPlotShown(&series));
            const std::int32_t sample = seen[s] - 1;
            seen[s] = series.GetYCount();
            if (sample < 1 || sample == seen[s] - 1) {
                continue;
            }
            const QPoint p = PixelOf(*graph, series, sample);
            const int px = p.x();
            const int py = p.y();
            if (s == 0 && (PixelOf(*graph, *rig.Doc().m_runSeries[1], sample) - p).manhattanLength() <= 4) {
                continue; // the second plot is drawn over the first here
            }
            EXPECT_TRUE(ColourNear(image, px, py, ColourOf(series.m_colour)))
                << "series " << s << " sample " << sample << " at " << px << "," << py;
            ++checked;
        }
        last = static_cast<std::size_t>(seen[0]);
    }
    EXPECT_GE(last, 9u) << "a sample a second for ten seconds";
    EXPECT_GE(checked, 16);
    EXPECT_EQ(rig.Doc().m_bRunning, 1);

    rig.Doc().OnRunStop();
    EXPECT_TRUE(rig.RunUntil([&] { return rig.Doc().m_bRunning == 0; }));
}

} // namespace
