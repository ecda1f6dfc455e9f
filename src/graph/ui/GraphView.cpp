/*
 * Carries out the pending redraw reason and keeps the window's picture up to date.
 * InvalidateWindow marks a paint as due, paintEvent lets OnDraw handle the reason in the window's
 * image, and the exposed part is then copied to the screen. A full redraw lays out m_plotRect and
 * fills buffer A; the partial redraws reuse both, so they rely on a full one having come first.
 * DrawNewSamples goes round this path and adds to the image directly, continuing from
 * m_lastDrawnSample. Axis and plot planners work out positions, and the routines here paint them.
 */
#include "graph/ui/GraphView.h"

#include "data/DataSeries.h"
#include "data/DataSet.h"
#include "graph/GraphPlots.h"
#include "graph/PlotLayout.h"
#include "graph/ui/PlotPainter.h"
#include "platform/ui/UiHelpers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>

#include <algorithm>

namespace {

constexpr std::uint32_t kAxisColour = 0x000000;      // black: axes, frame, title, legend, bar outlines
constexpr std::uint32_t kBackground = 0xFFFFFF;      // white
// The lowest byte is red: 0xCD is 205, 0xE4 is 228 and 0xEB is 235. Qt's own RGB values have red
// and blue the other way round, so these need converting before use.
constexpr std::uint32_t kMajorGridColour = 0xEBE4CD; // RGB(205, 228, 235)
constexpr std::uint32_t kMinorGridColour = 0xD4D4D4; // RGB(212, 212, 212)
constexpr int kScreenFontPixels = 12;
constexpr int kPrintFontPixels = 36;
constexpr int kBusyIconSize = 32;

// Right and bottom are exclusive here, so the differences are the width and height that QRect
// expects.
QRect ToQRect(const PlotRect& r) {
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// An hourglass: the busy icon drawn in place of the plots while the logger keeps its samples.
const QImage& BusyIcon() {
    // Built on the first call and kept, so later calls only return the reference.
    static const QImage icon = [] {
        QImage image(kBusyIconSize, kBusyIconSize, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(7, 3, 25, 3);
        p.drawLine(7, 28, 25, 28);
        p.setBrush(QColor(255, 220, 120));
        p.drawPolygon(QPolygon({QPoint(9, 4), QPoint(23, 4), QPoint(16, 16)}));
        p.drawPolygon(QPolygon({QPoint(16, 16), QPoint(23, 27), QPoint(9, 27)}));
        return image;
    }();
    return icon;
}

// The screen font: the widget's own face at 12 pixels.
QFont GraphFont(const QFont& base, bool printing) {
    QFont font = base;
    // A size in pixels rather than points keeps the text height independent of the device's
    // resolution.
    font.setPixelSize(printing ? kPrintFontPixels : kScreenFontPixels);
    return font;
}

// While idle a full redraw shows the wait cursor; it goes when the redraw is done.
class WaitCursor {
public:
    explicit WaitCursor(bool shown) : m_shown(shown) {
        if (m_shown)
            QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    ~WaitCursor() {
        // Qt stacks override cursors, so each one set needs exactly one restore. A copy of this
        // object would restore twice, hence the deleted copy operations.
        if (m_shown)
            QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool m_shown;
};

} // namespace

// QWidget is the first base, so font() can already be used when m_screenMetrics is initialised.
CGraphView::CGraphView(IGraphHost& host, QWidget* parent)
    : QWidget(parent), CGraphViewBase(host), m_screenMetrics(GraphFont(font(), false)) {
    // The paint covers every pixel from the window's picture; nothing is erased first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The arrow keys step the cursors.
    setFocusPolicy(Qt::StrongFocus);
}

CGraphView::~CGraphView() = default;

void CGraphView::SelectGraphFont(QPainter& dc, bool printing) const {
    dc.setFont(GraphFont(font(), printing));
}

// On screen the origin is 0, 0, so the widget, its image and both buffers share the same
// coordinates and can be copied without an offset.
PlotRect CGraphView::GetDrawRect(bool printing) const {
    if (printing)
        return PrintDrawRect(width(), height(), m_printRect);
    return {0, 0, width(), height()};
}

// update() only schedules a paint. Several requests before it runs can merge into one, and OnDraw
// then handles the reason that stands at that moment.
void CGraphView::InvalidateWindow() {
    m_paintDue = true;
    update();
}

// A new size discards the old picture and starts from a blank one. A widget without area gives a
// null image, so callers check isNull before they paint into it.
void CGraphView::EnsureWindowImage() {
    if (m_window.size() != size()) {
        QImage resized(size(), QImage::Format_RGB888);
        resized.fill(ColourFromValue(kBackground));
        m_window = resized;
    }
}

void CGraphView::paintEvent(QPaintEvent* event) {
    EnsureWindowImage();
    // When the window is merely exposed, nothing is due and the image is copied as it is. The flag
    // is cleared before drawing so that a request made during OnDraw stays pending, and it remains
    // set while there is no image to draw into.
    if (m_paintDue && !m_window.isNull()) {
        m_paintDue = false;
        QPainter dc(&m_window);
        OnDraw(dc, false);
    }
    QPainter screen(this);
    screen.drawImage(event->rect(), m_window, event->rect());
}

// The new image is blank and the buffers still have the old size, so nothing less than a full
// redraw will do.
void CGraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    EnsureWindowImage();
    Redraw(RedrawReason::Full);
}

void CGraphView::DrawOverlays(QPainter& dc, bool annotations) {
    if (m_cursorLayerShown != 0) {
        DrawCursor1(dc);
        DrawCursor2(dc);
    }
    if (annotations && m_annotationLayerShown != 0)
        DrawAnnotations(dc, 0);
}

void CGraphView::OnDraw(QPainter& dc, bool printing) {
    const PlotRect r = GetDrawRect(printing);
    if (printing) {
        // Lets DrawPlotsWith run for a hidden widget and makes DrawThirdTextLine use the print
        // font and page rectangle. The page layout also overwrites m_plotRect, so the window needs
        // a new layout afterwards.
        m_printing = true;
        DrawGraph(dc, true);
        DrawOverlays(dc, true);
        if (m_fitTextShown != 0)
            DrawFitText(dc);
        m_printing = false;
        // The screen is repainted whole afterwards.
        Redraw(RedrawReason::ModeChange);
        return;
    }

    dc.save();
    // The overlays and strips are composed on the picture in buffer A; before there is one, the
    // whole graph is drawn instead.
    const bool composed =
        m_redrawReason != RedrawReason::Full && m_redrawReason != RedrawReason::ModeChange &&
        m_redrawReason != RedrawReason::Incremental && m_redrawReason != RedrawReason::Prediction;
    // Without a finished picture in buffer A, a cursor move, for example, would be composed on
    // nothing. Prediction is exempt because it copies no buffer.
    if (composed && (m_pictureComplete == 0 || !m_bufferA.HasBitmap()))
        m_redrawReason = RedrawReason::Full;
    const bool running = Host().IsRunning();
    const QColor background = ColourFromValue(kBackground);
    switch (m_redrawReason) {
    case RedrawReason::Full:
    case RedrawReason::ModeChange:
    case RedrawReason::Incremental: {
        // The reason is left unchanged, so the full redraw is still the one to do at the next due
        // paint.
        if (!IsVisible())
            break;
        m_bufferA.Create(r.right - r.left, r.bottom - r.top);
        m_bufferB.Create(r.right - r.left, r.bottom - r.top);
        // The layers are switched off while buffer A is filled, because DrawWholeGraph would
        // otherwise draw them into it. A cursor left in A would stay visible at its old place each
        // time A is copied.
        const std::int32_t cursors = m_cursorLayerShown;
        const std::int32_t annotations = m_annotationLayerShown;
        m_cursorLayerShown = m_annotationLayerShown = 0;
        // DrawGraph resets this only while idle; during a run it must be done here, or the rebuilt
        // picture would hold just the samples after the last one drawn.
        m_lastDrawnSample = -1;
        if (QPainter* a = m_bufferA.GetDC()) {
            a->fillRect(ToQRect(r), background);
            const WaitCursor wait(!running);
            DrawGraph(*a, false);
            m_bufferA.Draw(dc, 0, 0);
        }
        m_cursorLayerShown = cursors;
        m_annotationLayerShown = annotations;
        // From here on the drawing goes to the window's picture and not to buffer A.
        DrawOverlays(dc, true);
        if (m_manualFitOn != 0)
            DrawManualFitCurve(dc);
        // Buffer A can now serve the partial redraws, and a further due paint without a new reason
        // just copies it and adds the overlays.
        m_pictureComplete = 1;
        m_redrawReason = RedrawReason::CursorsOnly;
        if (m_fitTextShown != 0)
            DrawFitText(dc);
        break;
    }
    case RedrawReason::CursorLayer:
        // New samples of a run go into the window's image and not into buffer A, so copying A here
        // would wipe them. The cursors are therefore drawn over the present picture.
        if (running) {
            DrawCursor1(dc);
            DrawCursor2(dc);
        } else if (QPainter* b = m_bufferB.GetDC()) {
            // Composing in buffer B starts from a copy without cursors, which removes the old
            // marks, and the result reaches the window's picture in one step.
            m_bufferA.DrawRect(*b, r.left, r.top, r.right, r.bottom);
            DrawCursor1(*b);
            DrawCursor2(*b);
            DrawAnnotations(*b, 0);
            m_bufferB.DrawRect(dc, r.left, r.top, r.right, r.bottom);
        }
        break;
    case RedrawReason::RubberBand:
        if (QPainter* b = m_bufferB.GetDC()) {
            m_bufferA.Draw(*b, 0, 0);
            DrawCursor1(*b);
            DrawCursor2(*b);
            DrawAnnotations(*b, 0);
            b->setPen(QPen(Qt::black, 1, Qt::DotLine));
            b->setBrush(Qt::NoBrush);
            // Dragging up or to the left gives a negative size, which normalized() turns round. A
            // one-pixel outline extends one pixel beyond the rectangle's width and height, so both
            // are reduced by one.
            const QRect band =
                QRect(QPoint(m_bandRect.left, m_bandRect.top), QPoint(m_bandRect.right, m_bandRect.bottom))
                    .normalized();
            b->drawRect(band.adjusted(0, 0, -1, -1));
            m_bufferB.Draw(dc, 0, 0);
        }
        break;
    case RedrawReason::AxisDragX:
        // The strip is renewed in buffer A itself, so that later copies of A keep the new labels.
        // It starts at bottom + 2, where the tick marks begin, and is 25 rows high; only this
        // strip is copied on.
        if (QPainter* a = m_bufferA.GetDC()) {
            const PlotRect strip{r.left, m_plotRect.bottom + 2, r.right, m_plotRect.bottom + 27};
            a->fillRect(ToQRect(strip), background);
            SelectGraphFont(*a, false);
            DrawXAxis(*a);
            m_bufferA.DrawRect(dc, strip.left, strip.top, strip.right, strip.bottom);
        }
        break;
    case RedrawReason::Selection:
        // As for the X strip, buffer A is changed so that the new Y axis survives later
        // compositions. The area is everything left of the plots, down to their lower edge.
        if (QPainter* a = m_bufferA.GetDC()) {
            const PlotRect strip{r.left, r.top, m_plotRect.left, m_plotRect.bottom};
            a->fillRect(ToQRect(strip), background);
            SelectGraphFont(*a, false);
            DrawYAxisStrip(*a);
            m_bufferA.DrawRect(dc, strip.left, strip.top, strip.right, strip.bottom);
        }
        break;
    // The state in which a full redraw leaves the graph: a whole copy of buffer A with the
    // overlays drawn on top.
    case RedrawReason::CursorsOnly:
        m_bufferA.Draw(dc, 0, 0);
        DrawOverlays(dc, true);
        if (m_fitTextShown != 0)
            DrawFitText(dc);
        if (m_manualFitOn != 0)
            DrawManualFitCurve(dc);
        break;
    case RedrawReason::Annotations:
        if (QPainter* b = m_bufferB.GetDC()) {
            b->fillRect(ToQRect(r), background);
            m_bufferA.Draw(*b, 0, 0);
            DrawCursor1(*b);
            DrawCursor2(*b);
            DrawAnnotations(*b, 0);
            m_bufferB.Draw(dc, 0, 0);
        }
        break;
    case RedrawReason::Prediction:
        // Adds the curve with the highest index to what the picture already shows, without
        // redrawing the others.
        DrawPredictionCurve(dc, m_predictionCount - 1);
        break;
    case RedrawReason::ManualFit:
        if (QPainter* b = m_bufferB.GetDC()) {
            // Buffer A holds no fit curve, so starting from its copy removes the curve's previous
            // shape.
            m_bufferA.DrawRect(*b, r.left, r.top, r.right, r.bottom);
            DrawCursor1(*b);
            DrawCursor2(*b);
            DrawAnnotations(*b, 0);
            DrawManualFitCurve(*b);
            m_bufferB.DrawRect(dc, r.left, r.top, r.right, r.bottom);
        }
        break;
    }
    dc.restore();
}

void CGraphView::DrawGraph(QPainter& dc, bool printing) {
    if (!IsVisible() && !printing)
        return;
    const PlotRect r = GetDrawRect(printing);
    // During a run the position is kept, because DrawNewSamples continues from it.
    if (!Host().IsRunning())
        m_lastDrawnSample = -1;
    dc.save();
    SelectGraphFont(dc, printing);
    // Measured from the painter's font, so a printed page is laid out for the larger print text.
    const CQtTextMetrics metrics(dc.font());
    const std::int32_t lineHeight = metrics.LineHeight();

    if (!m_title.empty()) {
        const QString title = QString::fromStdString(m_title);
        const int w = GetTextWidth(dc, title);
        // Centred over the whole drawing, not the plot area: a title 100 wide in a rectangle from
        // 0 to 600 starts at 250.
        const int left = r.left + (r.right - r.left - w) / 2;
        dc.drawText(QRect(left, 0, w, lineHeight + 4), Qt::AlignHCenter | Qt::AlignTop, title);
    }

    if (printing && m_pSelectedSet != nullptr) {
        // The legend is placed relative to the plot area, so the layout is worked out here first.
        // DrawWholeGraph starts again from the same rectangle.
        m_plotRect = r;
        ComputePlotRect(metrics, true);
        const QString legend =
            QString::fromStdString(m_pSelectedSet->m_name + "(" + m_pSelectedSet->m_unit + ")");
        const auto previous = SetDrawColor(&dc, FindPlot(m_pSelectedSet).m_info.m_colour);
        dc.drawText(QRect(QPoint(m_plotRect.left, m_plotRect.top - lineHeight - 10),
                          QPoint(m_plotRect.right - 1, m_plotRect.top - 6)),
                    Qt::AlignLeft | Qt::AlignVCenter, legend);
        if (previous)
            dc.setPen(*previous);
    }

    // The timing graph draws through the same routine: its bars are the plots' own.
    DrawWholeGraph(dc, r, printing);
    dc.restore();
}

void CGraphView::DrawWholeGraph(QPainter& dc, const PlotRect& drawRect, bool printing) {
    m_plotRect = drawRect;
    ComputePlotRect(CQtTextMetrics(dc.font()), printing);
    // Margins can use up a small window completely; then neither axes nor plots are drawn.
    if (m_plotRect.right <= m_plotRect.left || m_plotRect.bottom <= m_plotRect.top)
        return;
    // The axes come before the plots for two reasons: DrawXAxis may change the X range, and the
    // grid lines have to lie beneath the curves.
    DrawXAxis(dc);
    DrawYAxisStrip(dc);
    // Playback and prediction stop at m_playbackLimit; otherwise -1 asks for all samples.
    const std::int32_t last = m_playbackMode != 0 || m_predictMode != 0 ? m_playbackLimit : -1;
    DrawPlotsWith(dc, m_lastDrawnSample, last, false);
    const auto previous = SetDrawColor(&dc, kAxisColour);
    if (m_cursorLayerShown != 0) {
        DrawCursor1(dc);
        DrawCursor2(dc);
    }
    if (previous)
        dc.setPen(*previous);
    if (m_annotationLayerShown != 0)
        DrawAnnotations(dc, 0);
    DrawPredictionCurves(dc);
    // Drawn last so that curves and grid lines do not cover the frame.
    FrameRect(dc, {m_plotRect.left, m_plotRect.top, m_plotRect.right + 1, m_plotRect.bottom + 2},
              kAxisColour);
}

void CGraphView::DrawPlots(QPainter& dc, std::int32_t first, std::int32_t last) {
    DrawPlotsWith(dc, first, last, m_incremental);
}

void CGraphView::PaintBusyIcon(QPainter& dc) const {
    const PlotRect& p = m_plotRect;
    const int x = p.left + (p.right - p.left - 40) / 2;
    const int y = p.top + (p.bottom - p.top - kBusyIconSize) / 2;
    dc.drawImage(QPoint(x, y), BusyIcon());
}

void CGraphView::DrawPlotsWith(QPainter& dc, std::int32_t first, std::int32_t last, bool incremental) {
    if (!IsVisible() && !m_printing)
        return;
    if (Host().IsRunning() && Host().IsLiveDataOff()) {
        PaintBusyIcon(dc);
        return;
    }
    dc.save();
    // The clip includes one row below the plot area's bottom, and it intersects with a clip the
    // caller has set instead of replacing it.
    dc.setClipRect(QRect(m_plotRect.left, m_plotRect.top, m_plotRect.right - m_plotRect.left,
                         m_plotRect.bottom + 1 - m_plotRect.top),
                   Qt::IntersectClip);
    // DrawPlot reads the member and not a parameter, so it is set for this loop and put back
    // afterwards.
    const bool wasIncremental = m_incremental;
    m_incremental = incremental;
    if (!incremental) {
        // Forgets the recorded geometry, which makes DrawPlot work it out anew for each plot shown
        // and record it for the samples that follow.
        m_drawnGeometry.assign(static_cast<std::size_t>(GetPlotCount()), PlotGeometry{});
        m_drawnSets.assign(static_cast<std::size_t>(GetPlotCount()), nullptr);
    }
    for (std::int16_t i = 0; i < GetPlotCount(); ++i) {
        if (!IsPlotShown(GetPlotDataSet(i)))
            continue;
        DrawPlot(dc, i, PlotStartSample(*this, first), last);
        // In timing mode the loop ends after the first shown plot.
        if (m_xAxisMode == XAxisMode::Timing)
            break;
    }
    m_incremental = wasIncremental;
    dc.restore();
}

void CGraphView::DrawPlot(QPainter& dc, std::int16_t plotIndex, std::int32_t first, std::int32_t last) {
    const CPlotLine entry = GetPlot(plotIndex);
    if (entry.m_pOwner == nullptr)
        return;
    const auto at = static_cast<std::size_t>(plotIndex);
    PlotGeometry geometry;
    // The record is reused only if this index still belongs to the same series. A plot that was
    // added or exchanged since gets a new geometry. The stored pointers are compared and not
    // followed here.
    if (m_incremental && at < m_drawnSets.size() && m_drawnSets[at] == entry.m_pOwner) {
        geometry = m_drawnGeometry[at];
        geometry.rect = m_plotRect;
    } else {
        geometry = PlotGeometryFor(*this, entry);
        if (at < m_drawnSets.size()) {
            m_drawnGeometry[at] = geometry;
            m_drawnSets[at] = entry.m_pOwner;
        }
    }
    const PlotPath path = PlanPlot(*this, entry, geometry, first, last, m_reducedDrawing);
    PaintPlotPath(dc, path, entry.m_info.m_colour, kAxisColour);
    // The flags are only raised here, so a request from one plot is not lost when the next needs
    // no scaling. The current drawing is finished with the present range.
    if (path.yAutoScaleDue)
        m_yAutoScalePending = 1;
    if (path.xAutoScaleDue)
        m_xAutoScalePending = 1;
    // The loop in DrawPlotsWith passes its own copy of first, so this update does not move that
    // value for the next plot.
    m_lastDrawnSample = path.lastDrawn;
}

void CGraphView::DrawDataSetCurve(QPainter& dc, CDataSet& set, std::int32_t first, std::int32_t last) {
    const PlotPath path = PlanDataSetCurve(*this, set, first, last);
    dc.save();
    dc.setClipRect(ToQRect(m_plotRect), Qt::IntersectClip);
    PaintPlotPath(dc, path, kAxisColour, kAxisColour);
    dc.restore();
    if (path.yAutoScaleDue)
        m_yAutoScalePending = 1;
    if (path.xAutoScaleDue)
        m_xAutoScalePending = 1;
}

void CGraphView::DrawManualFitCurve(QPainter& dc) {
    // Checks the state itself, so the manual fit redraw can call it without a test of its own.
    if (m_manualFitOn != 0 && m_pManualFitSet != nullptr)
        DrawDataSetCurve(dc, *m_pManualFitSet, 0, -1);
}

void CGraphView::DrawNewSamples() {
    if (!IsVisible())
        return;
    // A pending mode change needs the whole graph redrawn, so it is requested again rather than
    // being replaced by the incremental reason.
    if (m_redrawReason == RedrawReason::ModeChange) {
        Redraw(RedrawReason::ModeChange);
        return;
    }
    // OnDraw treats this reason like a full redraw. If a paint becomes due while it stands, buffer
    // A is rebuilt and then includes the samples drawn here.
    m_redrawReason = RedrawReason::Incremental;
    EnsureWindowImage();
    if (m_window.isNull())
        return;
    {
        // The inner block ends the painter's hold on the image before the update is requested.
        QPainter dc(&m_window);
        SelectGraphFont(dc, false);
        DrawPlotsWith(dc, m_lastDrawnSample, m_playbackLimit, true);
    }
    // m_paintDue is not set, so the paint just copies the image. The margin takes in the extra row
    // that the clip allows and lines that reach slightly over the edge.
    update(ToQRect(m_plotRect).adjusted(-3, -3, 4, 4));
}

void CGraphView::DrawBusyIcon() {
    EnsureWindowImage();
    if (m_window.isNull())
        return;
    {
        QPainter dc(&m_window);
        PaintBusyIcon(dc);
    }
    update();
}

void CGraphView::DrawYAxisStrip(QPainter& dc) {
    const PlotRect strip{m_plotRect.left - GetYLabelStripWidth(), m_plotRect.top, m_plotRect.left,
                         m_plotRect.bottom};
    const bool plotAxis = GetPlotCount() > 0 && Host().GetCurrentRun() != nullptr;
    // Limited before narrowing so that the index cannot wrap in 16 bits: -5 becomes -1, the empty
    // graph's axis, and 40000 becomes 32767.
    const std::int32_t selected = std::clamp<std::int32_t>(m_selectedPlot, -1, 32767);
    DrawYAxes(dc, strip, 1, plotAxis ? static_cast<std::int16_t>(selected) : std::int16_t{-1}, 0);
}

std::int32_t CGraphView::DrawYAxes(QPainter& dc, const PlotRect& strip, std::int32_t, std::int16_t plotIndex,
                                   std::int32_t measureOnly) {
    const CQtTextMetrics metrics(dc.font());
    const CGraphAxes axes(*this, metrics);
    // Measuring needs the painter only for its font and returns before anything is painted.
    if (measureOnly != 0)
        return axes.MeasureYAxis(plotIndex);
    PaintYAxis(dc, axes.PlanYAxis(plotIndex), strip);
    return 0;
}

void CGraphView::PaintYAxis(QPainter& dc, const AxisPlan& plan, const PlotRect& strip) {
    if (!plan.shown)
        return;
    const PlotRect& p = m_plotRect;
    const std::int32_t lineHeight = CQtTextMetrics(dc.font()).LineHeight();
    for (const AxisTick& tick : plan.major) {
        SetDrawColor(&dc, plan.colour);
        // A tick above the strip loses its mark and label, but its grid line is still drawn.
        if (tick.pixel >= strip.top) {
            DrawAxisLine(dc, strip.right - 1, tick.pixel, strip.right - 5, tick.pixel);
            const QString text = QString::fromStdString(tick.text);
            // Labels are right-aligned next to the marks. With strip.right at 60, a text 20 wide
            // runs from 34 to 54 and the mark from 55 to 59.
            DrawTextAt(dc, text, strip.right - GetTextWidth(dc, text) - 6, tick.pixel - lineHeight / 2,
                       lineHeight);
        }
        SetDrawColor(&dc, kMajorGridColour);
        DrawAxisLine(dc, p.left, tick.pixel, p.right, tick.pixel);
    }
    for (const std::int32_t y : plan.minor) {
        SetDrawColor(&dc, plan.colour);
        DrawAxisLine(dc, strip.right - 1, y, strip.right - 3, y);
        SetDrawColor(&dc, kMinorGridColour);
        DrawAxisLine(dc, p.left, y, p.right, y);
    }
}

void CGraphView::DrawXAxis(QPainter& dc) {
    const CQtTextMetrics metrics(dc.font());
    const AxisPlan plan = CGraphAxes(*this, metrics).PlanXAxis();
    // The planner may choose another range than the one set. It is stored at once, so that plots
    // drawn after the axis match its labels.
    if (plan.xRange) {
        m_xMin = plan.xRange->first;
        m_xMax = plan.xRange->second;
    }
    const PlotRect& p = m_plotRect;
    const std::int32_t lineHeight = metrics.LineHeight();
    for (const AxisTick& tick : plan.major) {
        SetDrawColor(&dc, plan.colour);
        DrawAxisLine(dc, tick.pixel, p.bottom + 2, tick.pixel, p.bottom + 6);
        const QString text = QString::fromStdString(tick.text);
        const int w = GetTextWidth(dc, text);
        // Centred under its tick: a label 30 wide at pixel 200 starts at 185.
        dc.drawText(QRect(tick.pixel - w / 2, p.bottom + 5, w, lineHeight + 2), Qt::AlignLeft | Qt::AlignTop,
                    text);
        SetDrawColor(&dc, kMajorGridColour);
        DrawAxisLine(dc, tick.pixel, p.top, tick.pixel, p.bottom);
    }
    for (const std::int32_t x : plan.minor) {
        SetDrawColor(&dc, plan.colour);
        DrawAxisLine(dc, x, p.bottom + 2, x, p.bottom + 4);
        SetDrawColor(&dc, kMinorGridColour);
        DrawAxisLine(dc, x, p.top, x, p.bottom);
    }
    if (!plan.title.empty()) {
        SetDrawColor(&dc, plan.colour);
        const QString title = QString::fromStdString(plan.title);
        DrawTextAt(dc, title, p.left + (p.right - p.left - GetTextWidth(dc, title)) / 2,
                   p.bottom + lineHeight + 6, lineHeight);
    }
}

void CGraphView::DrawFitText(QPainter& dc) {
    DrawThirdTextLine(dc, m_fitText);
}

void CGraphView::DrawThirdTextLine(QPainter& dc, const std::string& line) {
    dc.save();
    SelectGraphFont(dc, m_printing);
    const PlotRect r = GetDrawRect(m_printing);
    const std::int32_t lineHeight = CQtTextMetrics(dc.font()).LineHeight();
    // Leaves room for the tick labels and the axis title: with a line height of 16 the text starts
    // 46 pixels below the plot area. The fill from there to the bottom removes the text shown
    // before.
    const std::int32_t top = m_plotRect.bottom + 2 * (lineHeight + 7);
    dc.fillRect(QRect(r.left, top, r.right - r.left, r.bottom - top), ColourFromValue(kBackground));
    SetDrawColor(&dc, kAxisColour);
    const QString text = QString::fromStdString(line);
    DrawTextAt(dc, text, m_plotRect.left + (m_plotRect.right - m_plotRect.left - GetTextWidth(dc, text)) / 2,
               top, lineHeight);
    dc.restore();
}
