/*
 * Forwards the graph's tool, cursor and crop operations to helpers, most of them temporary objects
 * built around the view for a single call. Anything that must last from a press through the moves
 * to the release therefore has to be kept outside those temporaries. Mouse input enters through
 * the Handle functions, which pass it to the On...Graph functions and answer 1.
 */
#include "graph/GraphViewBase.h"

#include "graph/GraphCrop.h"
#include "graph/GraphCursors.h"
#include "graph/GraphTools.h"

// The tools, the cursors and the crop are collaborators that work on the graph's members; the
// operations keep their names here.

std::int32_t CGraphViewBase::SetTool(std::int32_t tool, std::int32_t on) {
    return CGraphTools(*this).SetTool(tool, on);
}

std::int32_t CGraphViewBase::HitTestAxisStrip(std::int32_t x, std::int32_t y) const {
    return AxisStripAt(*this, x, y);
}

std::int32_t CGraphViewBase::HandleLButtonDown(std::int32_t x, std::int32_t y) {
    OnLButtonDownGraph(x, y);
    return 1;
}

std::int32_t CGraphViewBase::HandleLButtonUp(std::int32_t x, std::int32_t y) {
    OnLButtonUpGraph(x, y);
    return 1;
}

std::int32_t CGraphViewBase::HandleMouseMove(std::int32_t x, std::int32_t y) {
    const PixelPoint at{x, y};
    // A repeat of the last position ends here, so the tools see a move only when the pixel
    // changes.
    if (at == m_lastMouse)
        return 1;
    // Stored before the visibility test, so positions seen while hidden also count as the last
    // one.
    m_lastMouse = at;
    if (IsVisible())
        OnMouseMoveGraph(x, y);
    return 1;
}

void CGraphViewBase::OnLButtonDownGraph(std::int32_t x, std::int32_t y) {
    CGraphTools(*this).Press(x, y);
}

void CGraphViewBase::OnMouseMoveGraph(std::int32_t x, std::int32_t y) {
    CGraphTools(*this).Move(x, y);
}

void CGraphViewBase::OnLButtonUpGraph(std::int32_t x, std::int32_t y) {
    CGraphTools(*this).Release(x, y);
}

void CGraphViewBase::DragAxis(std::int32_t strip, std::int32_t x, std::int32_t y) {
    CGraphTools(*this).DragAxis(strip, x, y);
}

void CGraphViewBase::DragAxisPlot(std::int16_t plot, float rx, float ry) {
    CGraphTools(*this).DragAxisPlot(plot, rx, ry);
}

void CGraphViewBase::UpdateRubberBand(std::int32_t x, std::int32_t y) {
    CGraphTools(*this).UpdateRubberBand(x, y);
}

void CGraphViewBase::ZoomToBox() {
    CGraphTools(*this).ZoomToBox();
}

void CGraphViewBase::ZoomIn() {
    CGraphTools(*this).ZoomIn();
}

void CGraphViewBase::ZoomOut() {
    CGraphTools(*this).ZoomOut();
}

void CGraphViewBase::PlaceCursor1(std::int32_t place, const PixelPoint* at) {
    CGraphCursors(*this).PlaceCursor1(place, at);
}

void CGraphViewBase::PlaceCursor2(std::int32_t remove) {
    CGraphCursors(*this).PlaceCursor2(remove);
}

CDataSet* CGraphViewBase::FindPlotAtPoint(PixelPoint at, std::int32_t* index) const {
    return FindPlotAt(*this, at, index);
}

void CGraphViewBase::DragCursor(std::int32_t x, std::int32_t y) {
    CGraphCursors(*this).DragCursor(x, y);
}

std::int32_t CGraphViewBase::StepCursor(std::int32_t direction) {
    return CGraphCursors(*this).StepCursor(direction);
}

void CGraphViewBase::Crop() {
    CropBetweenCursors(*this);
}

void CGraphViewBase::SetPlaybackMode(std::int32_t on) {
    // Reset on every call, even when the mode stays the same.
    m_playbackLimit = 0;
    // Only the step from on to off rescales and redraws. Both run before the new mode is stored,
    // so IsLive still answers true during them.
    if (m_playbackMode != 0 && on == 0) {
        AutoScale(0);
        Redraw(RedrawReason::Full);
    }
    m_playbackMode = on;
}

void CGraphViewBase::KeepCursorsOnSamples() {
    CGraphCursors(*this).KeepOnSamples();
}

bool CGraphViewBase::IsLive() const {
    return Host().IsRunning() || m_playbackMode != 0;
}

bool CGraphViewBase::IsInPlotArea(std::int32_t x, std::int32_t y) const {
    // Left and top are inside, right and bottom are not: with left 50 and right 250, x 50 to 249
    // passes. An all-zero rectangle contains no point.
    return x >= m_plotRect.left && x < m_plotRect.right && y >= m_plotRect.top && y < m_plotRect.bottom;
}
