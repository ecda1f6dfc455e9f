/*
 * Places, drags and steps the two measuring cursors, whose whole state lives in the graph's
 * members. FindPlotAt turns a tap into a plot and a sample, and the placing, dragging and stepping
 * methods then write a cursor through references to those members. An index may have fallen
 * outside its series since the last operation, so dragging, stepping and placing cursor 2 begin
 * with KeepOnSamples. Cursor 1 has to be placed before cursor 2, which takes its series and
 * starting index from it.
 */
#include "graph/GraphCursors.h"

#include "data/DataSet.h"
#include "data/PlotLine.h"
#include "format/MissingValue.h"
#include "format/SamplingRates.h"
#include "graph/AxisSteps.h"
#include "graph/GraphPlots.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The grab zones around a cursor's sample, in pixels.
constexpr std::int32_t kGrabAcross = 5;
constexpr std::int32_t kGrabAboveCursor1 = 20; // its arrow stands above the sample
constexpr std::int32_t kGrabBelowCursor1 = 10;
constexpr std::int32_t kGrabBelowCursor2 = 20; // its arrow stands below the sample
constexpr std::int32_t kGrabAboveCursor2 = 5;

// The X data series while a data series is the X axis, else null.
const CDataSet* XAxisSeries(const CGraphViewBase& g) {
    return g.m_xAxisMode == XAxisMode::DataSeries ? g.GetXDataSet() : nullptr;
}

bool IsManualColumn(const CDataSet* set) {
    return set != nullptr && set->m_nodeKind == kKindManualColumn;
}

// How far the X column's samples run ahead of the plotted series' (see the class comment).
std::int32_t ColumnOffset(const CDataSet* xSeries, const CDataSet& series) {
    // Example: with a series whose first X is 5, the column's sample 7 belongs to the series'
    // sample 2. Without a manual column, or with an empty series, both count alike and the offset
    // is 0.
    if (!IsManualColumn(xSeries) || series.GetXCount() == 0)
        return 0;
    return TruncateToInt32(series.GetX(0));
}

// Gives -1 for an empty series, which callers have to rule out or clamp.
std::int32_t LastIndex(const CDataSet& set) {
    return set.GetXCount() - 1;
}

// Takes 64 bits so that callers can pass sums and differences unclipped. The upper bound is held
// at 0 or more because std::clamp needs ordered bounds, so an empty series gives 0.
std::int32_t ClampIndex(std::int64_t i, const CDataSet& set) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(i, 0, std::max(LastIndex(set), 0)));
}

} // namespace

std::int32_t PlotValueToPixelY(const CGraphViewBase& graph, const CPlotLine& entry, float value) {
    const PlotGeometry geometry = PlotGeometryFor(graph, entry);
    const float v = geometry.logY ? Log10f(value) : value;
    return graph.ValueToPixelY(v, geometry.yMin, geometry.yMax);
}

// Each shown plot is asked for its Y near the tapped X, and the smallest distance in pixel rows
// wins. There is no greatest distance: a tap far above or below the curves still finds a plot as
// long as one with samples is shown.
CDataSet* FindPlotAt(const CGraphViewBase& g, PixelPoint at, std::int32_t* index) {
    const CDataSet* run = g.Host().GetCurrentRun();
    if (run == nullptr)
        return nullptr;
    const bool xy = g.m_xAxisMode == XAxisMode::DataSeries;
    const float vx = g.PixelToValueX(at.x, g.m_xMin, g.m_xMax);
    // A sample within reach starts no more than two X units left of the tap.
    const std::int32_t searchFrom = xy ? 1 : TruncateToInt32(std::max(vx - 2.0f, 1.0f));
    // The X distance between two neighbouring pixels, taken as an absolute value: a range of 100
    // spread over 200 pixels gives 0.5.
    const float pixelWidth = std::fabs(vx - g.PixelToValueX(at.x + 1, g.m_xMin, g.m_xMax));
    const auto interval = static_cast<float>(
        GetRateDescriptor(run->m_rateCode, run->m_inputCount, g.Host().GetLoggerKind()).interval);

    CDataSet* best = nullptr;
    std::int64_t bestDistance = 0;
    std::int32_t bestSample = 0;
    for (std::int16_t p = 0; p < g.GetPlotCount(); ++p) {
        const CPlotLine entry = g.GetPlot(p);
        CDataSet* set = entry.m_pOwner;
        if (!g.IsPlotShown(set) || set->GetXCount() == 0)
            continue;
        // On the time axis a sample within one X unit counts; otherwise within one pixel.
        const float tolerance = g.m_xAxisMode == XAxisMode::Time ? interval : pixelWidth;
        // Subtracting the first X turns an X value into a sample index. With searchFrom 10 and a
        // first X of 4 the search starts at sample 6; a series that begins further right starts at
        // 0.
        const std::int32_t start =
            std::max(TruncateToInt32(static_cast<double>(searchFrom) - static_cast<double>(set->GetX(0))), 0);
        std::int32_t foundPlusOne = 0;
        const float y = set->FindFirstYNearX(vx, tolerance, interval, start, foundPlusOne);
        const std::int64_t distance =
            std::llabs(static_cast<std::int64_t>(PlotValueToPixelY(g, entry, y)) - at.y);
        // The null test lets the first candidate in whatever its distance, so bestDistance needs
        // no special starting value.
        if (best == nullptr || distance < bestDistance) {
            best = set;
            bestDistance = distance;
            // The lookup reports its sample plus one, and 0 stands for none found, in which case
            // the start of the search is used.
            bestSample = foundPlusOne > 0 ? foundPlusOne - 1 : start;
        }
    }
    // The start of the search may lie past the end of a short series, so the index is cut to the
    // series before it is handed out.
    if (best != nullptr && index != nullptr)
        *index = ClampIndex(bestSample, *best);
    return best;
}

// The result holds references, so assigning to its fields changes the graph itself. A number other
// than 2 means cursor 1.
CGraphCursors::Cursor CGraphCursors::CursorNumber(std::int32_t which) {
    if (which == 2)
        return {m_g.m_pCursor2Set, m_g.m_cursor2Index, m_g.m_cursor2X, m_g.m_cursor2Y};
    return {m_g.m_pCursor1Set, m_g.m_cursor1Index, m_g.m_cursor1X, m_g.m_cursor1Y};
}

void CGraphCursors::Put(Cursor cursor, CDataSet* set, std::int32_t index, float x, float y) {
    cursor.set = set;
    cursor.index = index;
    cursor.x = x;
    cursor.y = y;
}

// A null series is what marks a cursor as off; the X and Y values keep their old contents and mean
// nothing until the next Put.
void CGraphCursors::RemoveBoth() {
    m_g.m_pCursor1Set = m_g.m_pCursor2Set = nullptr;
    m_g.m_cursor1Index = m_g.m_cursor2Index = -1;
    m_g.m_cursorSpacing = 0;
}

void CGraphCursors::RedrawCursorLayer() {
    m_g.Redraw(m_g.IsLive() ? RedrawReason::ModeChange : RedrawReason::CursorLayer);
}

// The spacing is signed: cursor 1 at 10 and cursor 2 at 3 give -7. With cursor 2 off the old value
// stays.
void CGraphCursors::UpdateSpacing() {
    if (m_g.m_pCursor2Set != nullptr)
        m_g.m_cursorSpacing = m_g.m_cursor2Index - m_g.m_cursor1Index;
}

// Placing --------------------------------------------------------------------------------------

void CGraphCursors::PlaceCursor1(std::int32_t place, const PixelPoint* at) {
    if (place != 0) {
        PlaceByCommand();
    } else if (at != nullptr) {
        PlaceAtTap(*at);
    } else {
        // Only cursor 1 goes here. If cursor 2 is still on, the next PlaceCursor2 or KeepOnSamples
        // finds cursor 1 missing and takes it off too.
        m_g.m_pCursor1Set = nullptr;
        m_g.m_cursor1Index = -1;
        m_g.m_cursorSpacing = 0;
    }
}

void CGraphCursors::PlaceByCommand() {
    CDataSet* set = m_g.GetFirstShownPlot();
    // A cursor sits on a sample: a series without one gets none.
    if (set == nullptr || set->GetXCount() == 0)
        return;
    std::int32_t i = 0;
    float x = 0.0f;
    float y = 0.0f;
    if (const CDataSet* xs = XAxisSeries(m_g)) {
        const std::int32_t o = ColumnOffset(xs, *set);
        const double target = (static_cast<double>(m_g.m_xMax) + m_g.m_xMin) * 0.5 - o;
        x = xs->FindNearestY(static_cast<float>(target), i);
        y = set->GetY(i - o);
        // The column can have more samples than the series. When the sample found has no partner
        // in the series, the cursor goes to the series' first sample, which is the column's sample
        // o.
        if (IsManualColumn(xs) && i - o > LastIndex(*set)) {
            i = o;
            y = set->GetY(0);
            x = xs->GetY(i);
        }
    } else {
        // The middle of the visible part of the series.
        const std::int32_t hi = TruncateToInt32(std::min(m_g.m_xMax, set->GetX(LastIndex(*set))));
        // Example: m_xMin 0, m_xMax 11 and a last X of 40 give hi 11 and mid 6.5, so index 6. A
        // series that ends inside the view pulls the middle to the left.
        const double mid = (hi - static_cast<double>(m_g.m_xMin)) * 0.5 + m_g.m_xMin + 1.0;
        i = ClampIndex(TruncateToInt32(mid), *set);
        x = set->GetX(i);
        y = set->GetY(i);
    }
    Put(CursorNumber(1), set, i, x, y);
    m_g.Host().SelectPlotInList(set);
}

void CGraphCursors::PlaceAtTap(PixelPoint at) {
    std::int32_t i = 1;
    CDataSet* set = FindPlotAt(m_g, at, &i);
    if (set == nullptr) {
        // Cursor 2 never stays without cursor 1.
        RemoveBoth();
        m_g.Host().SelectPlotInList(nullptr);
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    if (const CDataSet* xs = XAxisSeries(m_g)) {
        const std::int32_t o = ColumnOffset(xs, *set);
        // In XY mode the tap only chooses the plot, and the cursor starts just past the middle of
        // the series. The clamp works on the series' samples and adding o goes back to the
        // column's: 10 samples with o = 2 give series sample 4 and column sample 6.
        i = ClampIndex(static_cast<std::int64_t>(set->GetXCount() / 2 + 1) - o, *set) + o;
        x = xs->GetY(i);
        y = set->GetY(i - o);
    } else {
        float vx = m_g.PixelToValueX(at.x, m_g.m_xMin, m_g.m_xMax);
        // A tap to the right of the last sample counts as a tap on it.
        if (m_g.m_xAxisMode == XAxisMode::Time)
            vx = std::min(vx, static_cast<float>(TruncateToInt32(set->GetX(LastIndex(*set)))));
        // The search begins two X units left of the tap, so that a sample just before it can still
        // be found.
        const std::int32_t hint = TruncateToInt32(std::max(vx - 2.0f, 1.0f));
        // The cursor snaps to the sample nearest to the tap.
        (void)set->GetYAtX(vx, hint, i);
        i = ClampIndex(i, *set);
        x = set->GetX(i);
        y = set->GetY(i);
    }
    Put(CursorNumber(1), set, i, x, y);
    m_g.m_tool = kToolCursors;
    m_g.Host().SelectPlotInList(set);
}

void CGraphCursors::PlaceCursor2(std::int32_t remove) {
    // May move cursor 1, or take both cursors off when its series has become empty, so cursor 1 is
    // read only afterwards.
    KeepOnSamples();
    CDataSet* set = m_g.m_pCursor1Set;
    if (remove != 0 || set == nullptr) {
        m_g.m_pCursor2Set = nullptr;
        m_g.m_cursor2Index = -1;
        m_g.m_cursorSpacing = 0;
        return;
    }
    // Index of cursor 2 before this call, -1 when it was off. It is compared with the right edge
    // below to decide whether the old spacing still applies.
    const std::int32_t previous = m_g.m_cursor2Index;
    const std::int32_t first = m_g.m_cursor1Index;
    std::int32_t i = first;
    float x = 0.0f;
    float y = 0.0f;
    if (const CDataSet* xs = XAxisSeries(m_g)) {
        const std::int32_t o = ColumnOffset(xs, *set);
        // Cursor 2 starts one sample after cursor 1, or on the same sample when cursor 1 stands on
        // the column's last.
        if (first < xs->GetYCount() - 1)
            i = first + 1;
        x = xs->GetY(i);
        y = set->GetY(i - o);
    } else {
        // For a plotted manual column i keeps cursor 1's index, so both cursors start on the same
        // sample.
        if (!IsManualColumn(set)) {
            const std::int32_t hi = TruncateToInt32(std::min(m_g.m_xMax, set->GetX(LastIndex(*set))));
            // Without a usable spacing cursor 2 goes halfway between cursor 1 and the right edge.
            // Example: first X 0, cursor 1 at 20 and hi 100 give index 60. With cursor 1 at 30 and
            // a spacing of 15 it would be 45.
            const std::int32_t lo = std::max(TruncateToInt32(std::max(m_g.m_xMin, set->GetX(0))), first);
            // Cursor 2 keeps its distance from cursor 1 while its last place lay in the visible range.
            if (previous >= 0 && previous < hi && m_g.m_cursorSpacing != 0)
                i = ClampIndex(static_cast<std::int64_t>(first) + m_g.m_cursorSpacing, *set);
            else
                i = ClampIndex(TruncateToInt32(static_cast<double>((static_cast<std::int64_t>(lo) + hi) / 2) -
                                               static_cast<double>(set->GetX(0))),
                               *set);
        }
        x = set->GetX(i);
        y = set->GetY(i);
    }
    Put(CursorNumber(2), set, i, x, y);
    UpdateSpacing();
}

// Grabbing and dragging ------------------------------------------------------------------------

void CGraphCursors::Grab(std::int32_t which, std::int32_t x, std::int32_t y) {
    // Records which cursor is held; DragCursor reads m_cursorDragWhich on later moves. The state
    // is complete before the redraw is asked for.
    m_g.m_anchor = {x, y};
    m_g.m_cursorDrag = 1;
    m_g.m_cursorLayerShown = 0;
    m_g.m_cursorDragWhich = static_cast<std::int16_t>(which);
    RedrawCursorLayer();
}

void CGraphCursors::TapCursors(std::int32_t x, std::int32_t y) {
    if (m_g.m_pCursor1Set == nullptr && m_g.GetPlotCount() > 0) {
        const PixelPoint at{x, y};
        PlaceCursor1(0, &at);
        if (m_g.m_pCursor1Set != nullptr) {
            m_g.m_cursorLayerShown = 0;
            RedrawCursorLayer();
        }
    }
    // Read again after the placing above, so the same press that places cursor 1 can also grab it.
    CDataSet* set = m_g.m_pCursor1Set;
    if (set == nullptr || !m_g.IsInPlotArea(x, y))
        return;
    // One plot entry serves both cursors, since cursor 2 shares cursor 1's series.
    const CPlotLine entry = m_g.FindPlot(set);
    const std::int32_t px1 = m_g.ValueToPixelX(m_g.m_cursor1X, m_g.m_xMin, m_g.m_xMax);
    const std::int32_t py1 = PlotValueToPixelY(m_g, entry, m_g.m_cursor1Y);
    // Rows grow downwards, so py1 - y is positive above the sample. With the sample at row 100, a
    // press at row 85 gives 15 and grabs, while row 112 gives -12 and misses. Cursor 1 is tested
    // first and wins where the two zones overlap.
    if (std::abs(px1 - x) <= kGrabAcross && py1 - y >= -kGrabBelowCursor1 && py1 - y <= kGrabAboveCursor1) {
        Grab(1, x, y);
        return;
    }
    if (m_g.m_pCursor2Set == nullptr)
        return;
    const std::int32_t px2 = m_g.ValueToPixelX(m_g.m_cursor2X, m_g.m_xMin, m_g.m_xMax);
    const std::int32_t py2 = PlotValueToPixelY(m_g, entry, m_g.m_cursor2Y);
    if (std::abs(px2 - x) <= kGrabAcross && y - py2 >= -kGrabAboveCursor2 && y - py2 <= kGrabBelowCursor2)
        Grab(2, x, y);
}

void CGraphCursors::DragCursor(std::int32_t x, std::int32_t y) {
    KeepOnSamples();
    m_g.m_fitTextShown = 0;
    if (m_g.m_cursorDragWhich == 1) {
        // Dragged onto another plot, cursor 1 moves there, and cursor 2 follows at its spacing.
        const PixelPoint at{x, y};
        // FindPlotAt returns the vertically nearest plot however far away, so cursor 1 changes
        // series as soon as another curve is closer to the stylus.
        CDataSet* under = FindPlotAt(m_g, at, nullptr);
        if (under != nullptr && under != m_g.m_pCursor1Set) {
            PlaceCursor1(0, &at);
            if (m_g.m_pCursor2Set != nullptr)
                PlaceCursor2(0);
        }
    }
    // Taken after the possible change of plot, so the rest of the drag works on the new series.
    CDataSet* set = m_g.m_pCursor1Set;
    const Cursor cursor = CursorNumber(m_g.m_cursorDragWhich);
    if (set == nullptr || cursor.set == nullptr)
        return;

    const std::int32_t count = std::max(set->GetXCount(), 1);
    const float vx = m_g.PixelToValueX(x, m_g.m_xMin, m_g.m_xMax);
    std::int32_t i = cursor.index;
    float newX = 0.0f;
    float newY = 0.0f;
    if (const CDataSet* xs = XAxisSeries(m_g)) {
        const std::int32_t o = ColumnOffset(xs, *set);
        // The column's value nearest to the stylus's X, then the plotted point nearest to the stylus.
        (void)xs->FindXOfNearestY(vx, 1, i);
        const CPlotLine entry = m_g.FindPlot(set);
        const float vy = m_g.PixelToValueY(y, entry.m_info.m_yMin, entry.m_info.m_yMax);
        newY = xs->FindNearestXYPoint(xs->GetY(i), vy, *set, i);
        // With an offset, Y has to come from the series' own sample i - o. For i below o this
        // reads sample 0, and the step below then raises the index to o, so all three values
        // agree: o = 5 and i = 3 end at column sample 5 with the series' sample 0.
        if (o != 0)
            newY = set->GetY(std::max(i - o, 0));
        newX = xs->GetY(i);
        if (IsManualColumn(xs) && i < o) {
            i = o;
            newX = xs->GetY(o);
        }
        if (newY == MissingValue) {
            newX = 0.0f;
            newY = cursor.y;
        }
    } else {
        const float firstX = set->GetX(0);
        // A drag outside the series leaves the cursor where it is.
        if (vx - firstX < 0.0f || vx - firstX > static_cast<float>(count))
            return;
        const std::int32_t hint = TruncateToInt32(std::max(vx - 3.0f, 0.0f));
        newY = set->GetYAtX(vx, hint, i);
        // A lookup without a result is tried once more at X 0; if that gives nothing either, the
        // cursor stays where it is.
        if (newY == MissingValue)
            newY = set->GetYAtX(0.0f, hint, i);
        if (newY == MissingValue)
            return;
        i = ClampIndex(i, *set);
        // X is worked out from the index, samples being one X unit apart, so the cursor sits on
        // the sample and not under the stylus: first X 4 and index 6 give 10.
        newX = static_cast<float>(static_cast<double>(i) + firstX);
    }
    Put(cursor, cursor.set, i, newX, newY);
    m_g.m_cursorLayerShown = 0;
    UpdateSpacing();
    if (!m_g.Host().IsRunning()) {
        m_g.Redraw(RedrawReason::CursorLayer);
    } else {
        m_g.m_cursorLayerShown = 1;
        m_g.Redraw(RedrawReason::ModeChange);
    }
}

// Stepping -------------------------------------------------------------------------------------

std::int32_t CGraphCursors::StepCursor(std::int32_t direction) {
    // Direction 1 steps back and 2 forward; another value moves nothing and returns 1. Cursor 2 is
    // the one that moves while it is on, otherwise cursor 1. A result of 0 reports the edge of the
    // visible range.
    KeepOnSamples();
    if (m_g.m_pCursor1Set == nullptr || (direction != 1 && direction != 2))
        return 1;
    const bool forward = direction == 2;
    const std::int32_t d = forward ? 1 : -1;
    const Cursor cursor = CursorNumber(m_g.m_pCursor2Set != nullptr ? 2 : 1);
    const CDataSet& set = *cursor.set;
    std::int32_t i = cursor.index;

    if (const CDataSet* xs = XAxisSeries(m_g)) {
        const std::int32_t o = ColumnOffset(xs, set);
        const float firstX = xs->GetX(0);
        const float lastX = xs->GetX(xs->GetXCount() - 1);
        i += d;
        const double x = static_cast<double>(firstX) + i;
        // The first test amounts to i < o, a column sample before the series begins: with o = 3 a
        // step back from 3 to 2 is undone.
        if (x < static_cast<double>(firstX) + o || x + o > static_cast<double>(lastX) ||
            (IsManualColumn(xs) && i - o > LastIndex(set)))
            i -= d; // the step would leave the X column or the series
        cursor.index = i;
        cursor.x = xs->GetY(i);
        cursor.y = set.GetY(i - o);
        RedrawCursorLayer();
        UpdateSpacing();
        return forward && static_cast<float>(i) > m_g.m_xMax - 1.0f ? 0 : 1;
    }

    // The edges of the visible X range stop the cursor: no step leaves it.
    if (!forward && static_cast<float>(i) - 1.0f < m_g.m_xMin)
        return 0;
    // With m_xMax 50 a cursor at index 49 may still step to 50, and from 50 it stops.
    if (forward && static_cast<float>(i) > m_g.m_xMax - 1.0f)
        return 0;

    if (IsManualColumn(&set)) {
        // Samples without a value are stepped over.
        std::int32_t j = i + d;
        // The bounds are tested before GetY, so the search cannot read outside the series. With
        // values at samples 0 and 3 only, a step forward from 0 lands on 3.
        while (j >= 0 && j <= LastIndex(set) && set.GetY(j) == MissingValue)
            j += d;
        // No further value in this direction: the index is taken from the cursor's present X,
        // which for a manual column is the sample number.
        if (j < 0 || j > LastIndex(set)) {
            i = ClampIndex(TruncateToInt32(cursor.x), set);
        } else {
            i = j;
            cursor.x = static_cast<float>(i);
        }
        cursor.index = i;
        cursor.y = set.GetY(i);
    } else {
        const float firstX = set.GetX(0);
        const float lastX = set.GetX(LastIndex(set));
        i += d;
        double x = static_cast<double>(firstX) + i;
        // A step past either end is undone: first X 0, last X 9 and index 9 make x 10, which is
        // cut to 9 while the index returns to 9.
        if (x > lastX || x < firstX) {
            x = std::clamp(x, static_cast<double>(firstX), static_cast<double>(lastX));
            i -= d;
        }
        cursor.index = i;
        cursor.x = static_cast<float>(x);
        if (cursor.set == m_g.m_pCursor2Set && set.m_rateCode == 0) {
            cursor.y = set.GetY(TruncateToInt32(x));
        } else {
            // Only receives the index that the lookup reports; the cursor keeps the one it stepped
            // to.
            std::int32_t nearest = i;
            cursor.y = set.GetYAtX(cursor.x, TruncateToInt32(x), nearest);
        }
    }
    RedrawCursorLayer();
    UpdateSpacing();
    return 1;
}

// Keeping the indices valid --------------------------------------------------------------------

bool CGraphCursors::KeepOnSample(Cursor cursor) {
    // Needs a cursor that is on and a series with samples, which KeepOnSamples checks first.
    // Example: index 12 in a series that now has 10 samples becomes 9.
    const CDataSet& set = *cursor.set;
    const CDataSet* xs = XAxisSeries(m_g);
    const std::int32_t o = ColumnOffset(xs, set);
    const std::int64_t sample = static_cast<std::int64_t>(cursor.index) - o;
    const std::int32_t kept = ClampIndex(sample, set);
    // A cursor still within the series keeps its stored X and Y untouched.
    if (kept == sample)
        return false;
    cursor.index = kept + o;
    cursor.x = xs != nullptr ? xs->GetY(cursor.index) : set.GetX(kept);
    cursor.y = set.GetY(kept);
    return true;
}

void CGraphCursors::KeepOnSamples() {
    CDataSet* set = m_g.m_pCursor1Set;
    if (set == nullptr || set->GetXCount() == 0) {
        // Cursor 1 is off or its series is empty. Whatever is left of the cursors is taken off and
        // a drag in progress ends.
        if (set != nullptr || m_g.m_pCursor2Set != nullptr) {
            RemoveBoth();
            m_g.m_cursorDrag = 0;
        }
        return;
    }
    // The spacing changes only with a moved cursor: cursor 1 may just have been placed, with
    // cursor 2 still to follow it at the spacing.
    const bool moved = KeepOnSample(CursorNumber(1));
    // KeepOnSample stands left of the || so that it runs even when cursor 1 moved; the other way
    // round, cursor 2 would be skipped and could keep an index outside the series.
    if (m_g.m_pCursor2Set != nullptr && (KeepOnSample(CursorNumber(2)) || moved))
        UpdateSpacing();
}
