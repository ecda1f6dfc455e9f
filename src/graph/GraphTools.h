#pragma once

#include "graph/GraphViewBase.h"

#include <cstdint>
#include <vector>

class CDataSet;

// Which label strip (x, y) lies in: see CGraphViewBase::HitTestAxisStrip. The Y strip is the
// GetYLabelStripWidth pixels left of the plot area, the X strip the 25 pixels below it.
[[nodiscard]] std::int32_t AxisStripAt(const CGraphViewBase& graph, std::int32_t x, std::int32_t y);

// The graph's tools: the tool switch, the press, move and release of the stylus, the axis strips
// that stretch an axis when dragged, the zoom box's rubber band, and zoom in and out.
//
// Dragging an axis strip stretches the range from its fixed end (the X minimum, a plot's Y minimum)
// by the stylus's distance from the plot area's left or top edge against the press's: the X strip's
// reference follows the stylus, so the value under it stays under it; a Y strip's stays at the
// press, so returning there gives back the range the drag began with. A plot's Y strip drags the
// plot of the series it was derived from when that is plotted, and the plots derived from it along.
// Ratios count at least one pixel, so no drag gives an empty or endless range.
//
// Works on the graph's own members and keeps nothing itself, so it is made for each operation.
// UI thread only.
class CGraphTools {
public:
    explicit CGraphTools(CGraphViewBase& graph) : m_g(graph) {}

    // See the CGraphViewBase operations of the same names.
    std::int32_t SetTool(std::int32_t tool, std::int32_t on);
    void Press(std::int32_t x, std::int32_t y);
    void Move(std::int32_t x, std::int32_t y);
    void Release(std::int32_t x, std::int32_t y);
    void DragAxis(std::int32_t strip, std::int32_t x, std::int32_t y);
    void DragAxisPlot(std::int16_t plot, float rx, float ry);
    void UpdateRubberBand(std::int32_t x, std::int32_t y);
    void ZoomToBox();
    void ZoomIn();
    void ZoomOut();

private:
    // The plot whose Y strip a press on plot's strip grabs: the plot of the series plot's series was
    // derived from, when that is plotted, else plot itself.
    [[nodiscard]] std::int16_t GrabbedPlot(std::int16_t plot) const;
    // plot and the plots of the series derived from its series, theirs in turn, each once.
    [[nodiscard]] std::vector<std::int16_t> PlotAndDependents(std::int16_t plot) const;
    void StretchX(float rx);
    // Plot's Y maximum from its drag-start range by ry; the minimum stays.
    void StretchY(std::int16_t plot, float ry, std::int32_t autoScale);
    // The Y range of the plots of a Y-strip drag as it was at the press (start) or is at the release.
    void RecordDragStart(std::int16_t plot);

    CGraphViewBase& m_g;
};
