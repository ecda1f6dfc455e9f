#pragma once

#include "graph/GraphAxes.h"
#include "graph/GraphViewBase.h"
#include "graph/PlotPath.h"
#include "graph/ui/QtTextMetrics.h"
#include "platform/ui/OffscreenBitmap.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QMenu;
class QPainter;

// The graph pane: draws the state of CGraphViewBase. Every paint goes through two off-screen
// pictures: buffer A holds the graph without its overlays (cursors, annotations, fit text, manual
// fit curve) and is rebuilt by a full redraw; buffer B composes the overlays on a copy of A, so a
// moving cursor never redraws the plots. The window's own picture is kept in an image of its size:
// every paint draws into it and copies it to the screen, and the new samples of a run are drawn
// straight into it between paints.
//
// The drawing routines take a painter and whether it prints, so that a printed page reuses them.
// UI thread only.
class CGraphView : public QWidget, public CGraphViewBase {
public:
    explicit CGraphView(IGraphHost& host, QWidget* parent = nullptr);
    ~CGraphView() override;

    [[nodiscard]] bool IsVisible() const override { return isVisible(); }
    [[nodiscard]] const ITextMetrics& ScreenTextMetrics() const override { return m_screenMetrics; }

    // The paint of the pending redraw reason into dc (the window's picture), or of a printed page.
    void OnDraw(QPainter& dc, bool printing);
    // The whole graph: font, title, printed legend and DrawWholeGraph.
    void DrawGraph(QPainter& dc, bool printing);
    // Lays out the plot area in drawRect and draws the axes, the plots, the overlays and the frame.
    void DrawWholeGraph(QPainter& dc, const PlotRect& drawRect, bool printing);
    // Every shown plot from sample first to last - 1 (last -1: all), clipped to the plot area; the
    // busy icon instead while the running logger keeps its samples.
    void DrawPlots(QPainter& dc, std::int32_t first, std::int32_t last);
    void DrawPlot(QPainter& dc, std::int16_t plotIndex, std::int32_t first, std::int32_t last);
    // A data series as a black line (the manual curve fit); leaves m_lastDrawnSample alone.
    void DrawDataSetCurve(QPainter& dc, CDataSet& set, std::int32_t first, std::int32_t last);
    // The busy icon, centred in the plot area, straight into the window.
    void DrawBusyIcon() override;
    void DrawYAxisStrip(QPainter& dc);
    // The Y axis of plot plotIndex (-1: the empty graph's) into the strip left of the plot area;
    // with measureOnly nothing is drawn and the width its labels need comes back.
    std::int32_t DrawYAxes(QPainter& dc, const PlotRect& strip, std::int32_t side, std::int16_t plotIndex,
                           std::int32_t measureOnly);
    void DrawXAxis(QPainter& dc);
    void DrawManualFitCurve(QPainter& dc);
    void DrawFitText(QPainter& dc);
    // The rectangle to draw into: the client area, or the page-derived one when printing.
    [[nodiscard]] PlotRect GetDrawRect(bool printing) const;

    // Cursor 1's arrow onto its sample, then the read-out line; cursor 2's arrow. Nothing while the
    // cursor is off or its series not shown; no arrow for a sample outside the plot area. They store
    // the pixel positions drawn in m_cursor1Pos and m_cursor2Pos.
    virtual void DrawCursor1(QPainter& dc);
    virtual void DrawCursor2(QPainter& dc);
    // The cursors' values and differences (CursorReadoutText) on the third text line under the plot
    // area, centred, over a blank strip down to the bottom.
    void DrawCursorReadout(QPainter& dc);

    // The graph's tools for its context menu: the cursors, the steps, zoom and crop, enabled and
    // checked as the graph's state allows.
    [[nodiscard]] std::unique_ptr<QMenu> MakeToolMenu(QWidget* parent);

    // Overlays that other parts of the graph draw.
    virtual void DrawAnnotations(QPainter&, std::int32_t) {}
    virtual void DrawPredictionCurves(QPainter&) {}
    virtual void DrawPredictionCurve(QPainter&, std::int32_t) {}

    // The window's picture as last painted or drawn into.
    [[nodiscard]] const QImage& WindowImage() const { return m_window; }
    // Whether plots with more points than pixel columns are drawn from each column's extremes
    // (the default) or segment by segment; both give the same pixels.
    void SetReducedDrawing(bool reduced) { m_reducedDrawing = reduced; }

protected:
    void InvalidateWindow() override;
    void DrawNewSamples() override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The stylus: a left-button press, moves while it is down, and its release go to the graph's
    // handlers. Left and right arrows step the cursor, + and - zoom; the context menu holds the tools.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The graph's font on this painter: 12 pixels high on screen, 36 when printing.
    void SelectGraphFont(QPainter& dc, bool printing) const;
    void DrawPlotsWith(QPainter& dc, std::int32_t first, std::int32_t last, bool incremental);
    void PaintBusyIcon(QPainter& dc) const;
    void DrawOverlays(QPainter& dc, bool annotations);
    void DrawCursorMark(QPainter& dc, std::int32_t which);
    // The third text line under the plot area (the read-out or the fit text), centred, over a
    // blank strip down to the bottom of the drawing.
    void DrawThirdTextLine(QPainter& dc, const std::string& line);
    void PaintYAxis(QPainter& dc, const AxisPlan& plan, const PlotRect& strip);
    void EnsureWindowImage();

    COffscreenBitmap m_bufferA;
    COffscreenBitmap m_bufferB;
    QImage m_window;
    bool m_paintDue = true;  // InvalidateWindow asked for the pending reason to be handled
    bool m_printing = false; // inside the print branch of OnDraw
    bool m_incremental = false;
    bool m_reducedDrawing = true;
    CQtTextMetrics m_screenMetrics;
    // The geometry each plot was drawn with at the last full redraw; new samples are drawn with it,
    // so that they join the picture on screen.
    std::vector<PlotGeometry> m_drawnGeometry;
    std::vector<const CDataSet*> m_drawnSets;
};
