/*
 * Turns stylus input and tool commands into changes of the graph's ranges, cursors and rubber
 * band. Press decides what a gesture works on and records its anchor and starting ranges in the
 * graph; Move applies the distance from that anchor, and Release ends the gesture and clears the
 * drag state. An axis strip takes precedence over the current tool in Press and Move. New ranges
 * mostly go through SetAxisRange, which has the last word on Y ranges, whereas a drag of the X
 * strip writes m_xMax directly.
 */
#include "graph/GraphTools.h"

#include "data/DataSet.h"
#include "data/PlotLine.h"
#include "graph/GraphCursors.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kXStripHeight = 25;
// The narrowest Y range a zoom sets.
constexpr double kMinYSpan = 0.00001;

// The ratio of the stylus's distance from an edge to the reference's, each at least one pixel.
float DragRatio(std::int32_t at, std::int32_t reference, std::int32_t edge) {
    // The subtraction is done in 64 bits so that extreme coordinates cannot overflow. With the
    // edge at 40, the press at 140 and the stylus at 190 the ratio is 150 / 100 = 1.5; a stylus at
    // 30, beyond the edge, counts as one pixel and gives 0.01.
    const auto span = static_cast<float>(static_cast<std::int64_t>(reference) - edge);
    const float from = span <= 1.0f ? 1.0f : span;
    const auto distance = static_cast<float>(std::max<std::int64_t>(static_cast<std::int64_t>(at) - edge, 1));
    return distance / from;
}

// A range a .. b narrowed or widened by d on each side, when it stays a range of floats.
struct Span {
    float lo = 0.0f;
    float hi = 0.0f;
};

// A negative d narrows: 0 .. 10 with d = -2.5 gives 2.5 .. 7.5. The narrowing to float can give
// infinite or equal ends, so callers check the result before they use it.
Span Widened(double lo, double hi, double d) {
    return {static_cast<float>(lo - d), static_cast<float>(hi + d)};
}

} // namespace

// Both strips include their first pixel and exclude their last bound. The corner left of and below
// the plot area belongs to neither.
std::int32_t AxisStripAt(const CGraphViewBase& g, std::int32_t x, std::int32_t y) {
    const PlotRect& r = g.m_plotRect;
    const std::int32_t yStrip = g.GetYLabelStripWidth();
    if (x >= r.left - yStrip && x < r.left && y >= r.top && y < r.bottom) {
        // Without a selected plot the strip shows no plot's axis: there is nothing to drag.
        const bool selected = g.m_selectedPlot >= 0 && g.m_selectedPlot < g.GetPlotCount();
        return selected ? g.m_selectedPlot : kStripElsewhere;
    }
    if (x >= r.left && x < r.right && y >= r.bottom && y < r.bottom + kXStripHeight)
        return kStripX;
    return kStripElsewhere;
}

// Tool switch ----------------------------------------------------------------------------------

std::int32_t CGraphTools::SetTool(std::int32_t tool, std::int32_t on) {
    CGraphViewBase& g = m_g;
    // Switching the zoom box off during prediction returns to the prediction tool in use, not to
    // kToolNone.
    const std::int32_t fallback =
        g.m_predictMode == 0 ? kToolNone : (g.m_predictErase != 0 ? kToolPredictErase : kToolPredict);
    switch (tool) {
    case kToolZoomBox:
        g.m_tool = on != 0 ? kToolZoomBox : fallback;
        break;
    case kToolZoomIn:
        ZoomIn();
        break;
    case kToolZoomOut:
        ZoomOut();
        break;
    case kToolCursors:
    case kToolCursor2:
        // PlaceCursor2 takes the opposite sense of `on`: 0 switches the cursor on and 1 off.
        // Switching cursor 2 off leaves kToolCursors active, so only kToolCursors with on = 0 ends
        // cursor mode.
        if (tool == kToolCursors && on == 0) {
            g.m_tool = kToolNone;
            g.PlaceCursor1(0, nullptr);
            g.PlaceCursor2(1);
        } else {
            g.m_tool = kToolCursors;
            if (tool == kToolCursors)
                g.PlaceCursor1(1, nullptr);
            else
                g.PlaceCursor2(on != 0 ? 0 : 1);
        }
        // While live the request is ModeChange, which Redraw lets no later reason replace before
        // it is painted.
        g.Redraw(g.IsLive() ? RedrawReason::ModeChange : RedrawReason::CursorsOnly);
        break;
    case kToolAutoscale:
        g.AutoScaleAll(0);
        g.Redraw(RedrawReason::Full);
        break;
    case kToolAnnotationMove:
        // Leaving the tool also drops the selected annotation, hence the redraw of the
        // annotations.
        if (on != 0) {
            g.m_tool = kToolAnnotationMove;
        } else {
            g.m_tool = kToolNone;
            g.m_selAnnotation = -1;
            g.Redraw(RedrawReason::Annotations);
        }
        break;
    default:
        break;
    }
    return 1;
}

// Press, move, release -------------------------------------------------------------------------

std::int16_t CGraphTools::GrabbedPlot(std::int16_t plot) const {
    // Goes up one link only: if C is derived from B and B from A, a press on C's strip grabs B
    // when B is plotted. When it is not, C itself is grabbed, even if A is plotted.
    const CDataSet* set = m_g.GetPlotDataSet(plot);
    if (set != nullptr && set->GetSource() != nullptr) {
        std::int32_t sourcePlot = 0;
        if (m_g.FindPlotIndex(set->GetSource(), &sourcePlot).m_pOwner != nullptr)
            return static_cast<std::int16_t>(sourcePlot);
    }
    return plot;
}

// The given plot comes first, and DragAxis relies on that to tell the grabbed plot from those
// dragged along. If A has dependents B and C, and B has D, the order is A, B, C, D. A dependent
// without a plot is not entered, so nothing is reached through it. An index without a series gives
// an empty list.
std::vector<std::int16_t> CGraphTools::PlotAndDependents(std::int16_t plot) const {
    std::vector<std::int16_t> plots;
    std::vector<const CDataSet*> seen;
    const CDataSet* first = m_g.GetPlotDataSet(plot);
    if (first == nullptr)
        return plots;
    plots.push_back(plot);
    seen.push_back(first);
    // Breadth first through the dependents that are plotted; each series once, so that no chain of
    // links can loop.
    for (std::size_t next = 0; next < seen.size(); ++next) {
        for (const CDataSet* dependent : seen[next]->GetDependents()) {
            std::int32_t index = 0;
            if (dependent == nullptr || std::find(seen.begin(), seen.end(), dependent) != seen.end() ||
                m_g.FindPlotIndex(dependent, &index).m_pOwner == nullptr)
                continue;
            // seen is the work queue as well as the record of visits. It grows inside the loop,
            // which is why the outer loop counts by index and reads size() afresh each time.
            seen.push_back(dependent);
            plots.push_back(static_cast<std::int16_t>(index));
        }
    }
    return plots;
}

// Dependents are recorded too, because StretchY scales each plot from its own m_dragYMax. GetPlot
// hands out a copy, so the entry has to be written back with SetPlot.
void CGraphTools::RecordDragStart(std::int16_t plot) {
    for (const std::int16_t p : PlotAndDependents(plot)) {
        CPlotLine entry = m_g.GetPlot(p);
        entry.m_info.m_dragYMin = entry.m_info.m_yMin;
        entry.m_info.m_dragYMax = entry.m_info.m_yMax;
        m_g.SetPlot(entry, p);
    }
}

void CGraphTools::Press(std::int32_t x, std::int32_t y) {
    CGraphViewBase& g = m_g;
    if (g.Host().GetCurrentRun() == nullptr)
        return;
    // The strips are tested before the prediction mode and the tools, so an axis can be stretched
    // whichever of them is active.
    const std::int32_t hit = AxisStripAt(g, x, y);
    if (hit == kStripX) {
        g.m_dragXMin = g.m_xMin;
        g.m_dragXMax = g.m_xMax;
        g.m_dragStrip = kStripX;
        g.m_anchor = {x, y};
        return;
    }
    if (hit >= 0) {
        // The strip shows the selected plot, but the drag may belong to its source. m_dragStrip
        // keeps the grabbed index until the release, which records the end ranges for the same
        // group.
        const std::int16_t plot = GrabbedPlot(static_cast<std::int16_t>(hit));
        g.m_anchor = {x, y};
        g.m_dragStrip = plot;
        RecordDragStart(plot);
        return;
    }
    // Off the strips a press does nothing here during prediction: it starts no band and moves no
    // cursor.
    if (g.m_predictMode != 0)
        return;
    switch (g.m_tool) {
    case kToolZoomBox:
        if (g.IsInPlotArea(x, y)) {
            // The band starts empty, with both corners on the press. ZoomToBox changes no range
            // for an empty band, so a plain tap with this tool does not zoom.
            g.m_bandRect = {x, y, x, y};
            g.m_anchor = g.m_dragPoint = {x, y};
            g.m_bandActive = 1;
        }
        break;
    case kToolAnnotationMove:
        g.m_anchor = g.m_dragPoint = {x, y};
        break;
    default:
        CGraphCursors(g).TapCursors(x, y);
        break;
    }
}

void CGraphTools::Move(std::int32_t x, std::int32_t y) {
    CGraphViewBase& g = m_g;
    if (g.Host().GetCurrentRun() == nullptr)
        return;
    // The grabbed strip is dragged, whichever strip the stylus is over; off the strips the tool
    // takes over.
    const std::int32_t hit = AxisStripAt(g, x, y);
    // When the stylus crosses a strip with none grabbed, m_dragStrip is kStripNone and DragAxis
    // returns at once. The rubber band is not updated there either.
    if (hit >= 0 || hit == kStripX) {
        DragAxis(g.m_dragStrip, x, y);
        return;
    }
    switch (g.m_tool) {
    case kToolZoomBox:
        UpdateRubberBand(x, y);
        break;
    case kToolAnnotationMove:
        break;
    default:
        // A cursor moves only once m_cursorDrag is set and cursor 1 has a series.
        if (g.IsInPlotArea(x, y) && g.m_cursorDrag != 0 && g.m_pCursor1Set != nullptr)
            g.DragCursor(x, y);
        break;
    }
}

void CGraphTools::Release(std::int32_t, std::int32_t) {
    CGraphViewBase& g = m_g;
    g.m_cursorLayerShown = 1;
    if (g.m_dragStrip == kStripX || g.m_dragStrip >= 0) {
        // The range reached becomes the start of the next stretch. DragAxisPlot records no start
        // itself, so without this a call after the drag would scale from the old maximum.
        if (g.m_dragStrip == kStripX)
            g.m_dragXMax = g.m_xMax;
        else
            RecordDragStart(static_cast<std::int16_t>(g.m_dragStrip));
        g.m_dragStrip = kStripNone;
        // Set directly because Redraw would keep a pending ModeChange, and would record nothing at
        // all on an invisible graph.
        g.m_redrawReason = RedrawReason::Full;
        g.Redraw(RedrawReason::Full);
        g.m_cursorDrag = 0;
        return;
    }
    switch (g.m_tool) {
    case kToolZoomBox:
        ZoomToBox();
        break;
    case kToolPredictErase:
        break;
    case kToolAnnotationMove:
        g.m_annotationDrag = 0;
        break;
    default:
        // The picture on screen is already right; the next paint composes it from the buffer. A
        // pending full redraw stays pending.
        if (g.m_redrawReason != RedrawReason::ModeChange)
            g.m_redrawReason = g.m_playbackMode != 0 ? RedrawReason::ModeChange : RedrawReason::CursorsOnly;
        break;
    }
    g.m_cursorDrag = 0;
}

// Axis drag ------------------------------------------------------------------------------------

void CGraphTools::StretchX(float rx) {
    // With a range of 0 .. 10, the plot area's left edge at 40, the anchor at 140 and the stylus
    // at 240, rx is 2 and the maximum becomes 5. A result that is not finite or not above the
    // minimum leaves the range alone.
    CGraphViewBase& g = m_g;
    const float newMax = g.m_dragXMax / rx;
    if (std::isfinite(newMax) && newMax > g.m_xMin)
        g.m_xMax = newMax;
    // The reference maximum moves together with the anchor that DragAxis has just set to the
    // stylus. If only one of them moved, the same distance would be applied again with the next
    // move.
    g.m_dragXMax = g.m_xMax;
    g.Redraw(RedrawReason::AxisDragX);
}

void CGraphTools::StretchY(std::int16_t plot, float ry, std::int32_t autoScale) {
    // Scales from the maximum recorded at the start of the drag, not the current one, so repeated
    // moves do not accumulate. With a minimum of 2, a recorded maximum of 10 and ry = 1.5 the
    // maximum becomes 2 + 8 * 1.5 = 14.
    const CPlotLine entry = m_g.GetPlot(plot);
    const float min = entry.m_info.m_yMin;
    const float newMax = min + (entry.m_info.m_dragYMax - min) * ry;
    // SetAxisRange refuses a maximum that is not above the minimum.
    m_g.SetAxisRange(plot, min, newMax, autoScale);
}

void CGraphTools::DragAxis(std::int32_t strip, std::int32_t x, std::int32_t y) {
    CGraphViewBase& g = m_g;
    // kStripX is itself negative, so it is let through first; other negative values mean that no
    // strip is grabbed.
    if (strip != kStripX && strip < 0)
        return;
    const float rx = DragRatio(x, g.m_anchor.x, g.m_plotRect.left);
    if (strip == kStripX) {
        // A ratio of 1 means no sideways movement, so neither the range nor the picture needs an
        // update. The anchor moves for the X strip only; a Y strip measures from the press
        // throughout.
        if (rx != 1.0f) {
            g.m_anchor = {x, y};
            StretchX(rx);
        }
        return;
    }
    const float ry = DragRatio(y, g.m_anchor.y, g.m_plotRect.top);
    const CDataSet* selected = g.m_pSelectedSet;
    if (selected == nullptr)
        return;
    // With a plotted source the whole group is scaled from the source by DragAxisPlot, where every
    // plot stretched loses its Y autoscale. Otherwise the group starts at the grabbed strip and
    // its first plot keeps its flag.
    std::int32_t sourcePlot = 0;
    if (selected->GetSource() != nullptr &&
        g.FindPlotIndex(selected->GetSource(), &sourcePlot).m_pOwner != nullptr) {
        DragAxisPlot(static_cast<std::int16_t>(sourcePlot), rx, ry);
        return;
    }
    if (!g.IsPlotShown(selected))
        return;
    const std::vector<std::int16_t> plots = PlotAndDependents(static_cast<std::int16_t>(strip));
    for (std::size_t i = 0; i < plots.size(); ++i) {
        // The grabbed plot keeps its own Y autoscale flag; the plots dragged along lose theirs.
        if (i == 0)
            StretchY(plots[i], ry, g.GetPlot(plots[i]).m_info.m_autoscale);
        else if (g.IsPlotShown(g.GetPlotDataSet(plots[i])))
            StretchY(plots[i], ry, 0);
    }
    g.Redraw(RedrawReason::Selection);
}

// Takes finished ratios and uses neither the anchor nor the selection. The Y start must already be
// recorded in the entries' m_dragYMax, as StretchY reads it.
void CGraphTools::DragAxisPlot(std::int16_t plot, float rx, float ry) {
    CGraphViewBase& g = m_g;
    if (plot == kStripX) {
        if (rx != 1.0f)
            StretchX(rx);
        return;
    }
    if (plot < 0 || !g.IsPlotShown(g.GetPlotDataSet(plot)))
        return;
    for (const std::int16_t p : PlotAndDependents(plot)) {
        if (g.IsPlotShown(g.GetPlotDataSet(p)))
            StretchY(p, ry, 0);
    }
    g.Redraw(RedrawReason::Selection);
}

// Zoom -----------------------------------------------------------------------------------------

void CGraphTools::UpdateRubberBand(std::int32_t x, std::int32_t y) {
    CGraphViewBase& g = m_g;
    if (g.m_bandActive == 0)
        return;
    g.m_prevBandRect = g.m_bandRect;
    const PlotRect& r = g.m_plotRect;
    // std::clamp needs ordered bounds, so a plot area whose right or bottom lies before its left
    // or top is treated as having no extent.
    const auto inX = [&r](std::int32_t v) { return std::clamp(v, r.left, std::max(r.left, r.right)); };
    const auto inY = [&r](std::int32_t v) { return std::clamp(v, r.top, std::max(r.top, r.bottom)); };
    // Built from the anchor each time, so a drag in any direction gives ordered edges: an anchor
    // at (100, 80) and the stylus at (60, 120) give left 60, top 80, right 100, bottom 120.
    g.m_bandRect = {inX(std::min(x, g.m_anchor.x)), inY(std::min(y, g.m_anchor.y)),
                    inX(std::max(x, g.m_anchor.x)), inY(std::max(y, g.m_anchor.y))};
    g.Redraw(RedrawReason::RubberBand);
    g.m_dragPoint = {x, y};
}

void CGraphTools::ZoomToBox() {
    CGraphViewBase& g = m_g;
    const PlotRect band = g.m_bandRect;
    if (band.right > band.left && band.bottom > band.top) {
        // Both ends are converted before SetAxisRange changes the X range they are measured
        // against.
        const float x1 = g.PixelToValueX(band.left, g.m_xMin, g.m_xMax);
        const float x2 = g.PixelToValueX(band.right, g.m_xMin, g.m_xMax);
        // At least one X unit: one sample on a time axis.
        if (x1 <= x2 - 1.0f)
            g.SetAxisRange(-1, x1, x2, 0);
        for (std::int16_t i = 0; i < g.GetPlotCount(); ++i) {
            const CPlotLine entry = g.GetPlot(i);
            if (!g.IsPlotShown(entry.m_pOwner))
                continue;
            // Pixel rows grow downwards while values grow upwards, so the band's top edge is the
            // new maximum. A plot's Y autoscale flag is kept here, whereas the X zoom switches its
            // own off.
            const float top = g.PixelToValueY(band.top, entry.m_info.m_yMin, entry.m_info.m_yMax);
            const float bottom = g.PixelToValueY(band.bottom, entry.m_info.m_yMin, entry.m_info.m_yMax);
            if (static_cast<double>(bottom) < static_cast<double>(top) - kMinYSpan)
                g.SetAxisRange(i, bottom, top, entry.m_info.m_autoscale);
        }
    }
    g.m_bandRect = {};
    g.m_bandActive = 0;
    g.Redraw(RedrawReason::Full);
}

namespace {

// Sets the X range lo .. hi, X autoscale off, when it is a range of floats: a zoom never leaves the
// X axis without width.
void SetXSpan(CGraphViewBase& g, Span s) {
    // SetAxisRange accepts equal ends for the X axis, so the test for a width has to be made here.
    if (std::isfinite(s.lo) && std::isfinite(s.hi) && s.lo < s.hi)
        g.SetAxisRange(-1, s.lo, s.hi, 0);
}

// Each plot whose line is visible gets its Y range widened by `fraction` of its span on each side
// (a negative fraction narrows it), Y autoscale off, when the result is at least kMinYSpan wide.
void ScaleVisibleYRanges(CGraphViewBase& g, double fraction) {
    // A fraction of -0.25 halves the span (0 .. 10 becomes 2.5 .. 7.5) and 0.5 doubles it (0 .. 10
    // becomes -5 .. 15). An infinite end can pass the width test, but SetAxisRange then refuses
    // it.
    for (std::int16_t i = 0; i < g.GetPlotCount(); ++i) {
        const CPlotLine entry = g.GetPlot(i);
        if (entry.m_pOwner == nullptr || entry.m_info.m_visible == 0)
            continue;
        const double lo = entry.m_info.m_yMin;
        const double hi = entry.m_info.m_yMax;
        const Span s = Widened(lo, hi, (hi - lo) * fraction);
        if (static_cast<double>(s.lo) < static_cast<double>(s.hi) - kMinYSpan)
            g.SetAxisRange(i, s.lo, s.hi, 0);
    }
}

} // namespace

void CGraphTools::ZoomIn() {
    CGraphViewBase& g = m_g;
    const double xMin = g.m_xMin;
    const double xMax = g.m_xMax;
    // The cursors choose the target: without cursor 1 all visible plots zoom about their middle,
    // with cursor 1 alone its plot zooms about the cursor, and with both the view becomes the box
    // between them.
    if (g.m_pCursor1Set == nullptr) {
        SetXSpan(g, Widened(xMin, xMax, -(xMax - xMin) * 0.25));
        ScaleVisibleYRanges(g, -0.25);
    } else if (g.m_pCursor2Set == nullptr) {
        // Centred on cursor 1.
        const double x = g.m_cursor1X;
        // A quarter of the old width on each side halves the range: 0 .. 10 with the cursor at 8
        // becomes 5.5 .. 10.5.
        SetXSpan(g, Widened(x, x, (xMax - xMin) * 0.25));
        std::int32_t plot = 0;
        const CPlotLine entry = g.FindPlotIndex(g.m_pCursor1Set, &plot);
        if (entry.m_pOwner != nullptr && entry.m_info.m_visible != 0) {
            const double y = g.m_cursor1Y;
            const Span s =
                Widened(y, y, (static_cast<double>(entry.m_info.m_yMax) - entry.m_info.m_yMin) * 0.25);
            if (static_cast<double>(s.lo) < static_cast<double>(s.hi) - kMinYSpan)
                g.SetAxisRange(static_cast<std::int16_t>(plot), s.lo, s.hi, 0);
        }
    } else {
        // From one cursor to the other; two cursors on one X leave the X range as it is.
        SetXSpan(g, {std::min(g.m_cursor1X, g.m_cursor2X), std::max(g.m_cursor1X, g.m_cursor2X)});
        // Only the plot of cursor 2 gets the Y range between the cursors. Two equal Y values leave
        // it unchanged, since SetAxisRange wants a minimum below the maximum.
        std::int32_t plot = 0;
        const CPlotLine entry = g.FindPlotIndex(g.m_pCursor2Set, &plot);
        if (entry.m_pOwner != nullptr && entry.m_info.m_visible != 0)
            g.SetAxisRange(static_cast<std::int16_t>(plot), std::min(g.m_cursor1Y, g.m_cursor2Y),
                           std::max(g.m_cursor1Y, g.m_cursor2Y), 0);
    }
    g.Redraw(RedrawReason::Full);
}

void CGraphTools::ZoomOut() {
    CGraphViewBase& g = m_g;
    // With a cursor placed, zooming out returns to the autoscaled view instead of widening by a
    // step.
    if (g.m_pCursor1Set != nullptr) {
        g.AutoScale(0);
        g.Redraw(RedrawReason::Full);
        return;
    }
    const double xMin = g.m_xMin;
    const double xMax = g.m_xMax;
    // Doubles the width, which undoes a ZoomIn without cursors: 2.5 .. 7.5 becomes 0 .. 10 again.
    if (xMin <= xMax)
        SetXSpan(g, Widened(xMin, xMax, (xMax - xMin) * 0.5));
    ScaleVisibleYRanges(g, 0.5);
    g.Redraw(RedrawReason::Full);
}
