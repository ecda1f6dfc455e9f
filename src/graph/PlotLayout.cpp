/*
 * Derives the plot area and the printed graph's rectangle by plain arithmetic on the arguments,
 * without keeping state.
 */
#include "graph/PlotLayout.h"

#include "graph/AxisSteps.h"

PlotRect LayOutPlotArea(PlotRect r, const PlotLayoutInputs& in) {
    r.bottom -= in.fitPanelHeight;
    // With a line height of 16 this takes 3 * 21 = 63 pixels.
    r.bottom -= 3 * (in.lineHeight + 5);
    if (in.hasPlots)
        r.top += 5;
    r.left += in.yStripWidth;
    r.right -= 5;
    if (in.dataSeriesX) {
        r.left += 4;
        r.right -= 4;
    }
    if (in.hasTitle)
        r.top += in.lineHeight + 5;
    if (in.printing)
        r.top += in.lineHeight + 10;
    return r;
}

PlotRect PrintDrawRect(std::int32_t clientWidth, std::int32_t clientHeight, const PlotRect& printRect) {
    const std::int32_t left = printRect.left + 20;
    const std::int32_t right = printRect.right - 20;
    if (clientWidth <= 0)
        return {left, printRect.top, right, printRect.top};
    // Converted before dividing, since integer division would turn 600 / 800 into 0; here 0.75
    // makes a 1000-pixel width 750 high.
    const float ratio = static_cast<float>(clientHeight) / static_cast<float>(clientWidth);
    const float height = ratio * static_cast<float>(right - left);
    return {left, printRect.top, right, TruncateToInt32(static_cast<float>(printRect.top) + height)};
}
