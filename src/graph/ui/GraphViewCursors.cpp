/*
 * Draws the two cursor arrows and the text read-out. Painting also refreshes m_cursor1Pos and
 * m_cursor2Pos, which keep their old values when LocateCursor finds nothing. The read-out follows
 * cursor 1's arrow; cursor 2 draws its arrow alone.
 */
#include "graph/ui/GraphView.h"

#include "graph/CursorReadout.h"
#include "graph/ui/PlotPainter.h"
#include "platform/ui/UiHelpers.h"

#include <QPainter>

namespace {

constexpr std::uint32_t kAxisColour = 0x000000; // black: the cursor arrows

} // namespace

void CGraphView::DrawCursorMark(QPainter& dc, std::int32_t which) {
    const std::optional<CursorMark> mark = LocateCursor(*this, which);
    if (!mark)
        return;
    (which == 2 ? m_cursor2Pos : m_cursor1Pos) = mark->tip;
    // The tip is already stored, so a mark that is not inside still updates its position.
    if (!mark->inside)
        return;
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    SetDrawColor(&dc, kAxisColour);
    // DrawAxisLine leaves out a stroke's end pixel: (5, 10) to (5, 14) lights y 10 to 13.
    for (const PixelSegment& stroke : CursorArrow(mark->tip, which == 1))
        DrawAxisLine(dc, stroke.from.x, stroke.from.y, stroke.to.x, stroke.to.y);
    dc.restore();
}

void CGraphView::DrawCursor1(QPainter& dc) {
    if (!LocateCursor(*this, 1))
        return;
    DrawCursorMark(dc, 1);
    // The read-out is shown even while the sample lies outside the visible range.
    DrawCursorReadout(dc);
}

void CGraphView::DrawCursor2(QPainter& dc) {
    DrawCursorMark(dc, 2);
}

void CGraphView::DrawCursorReadout(QPainter& dc) {
    if (m_pCursor1Set == nullptr || (!IsVisible() && !m_printing))
        return;
    DrawThirdTextLine(dc, CursorReadoutText(*this));
}
