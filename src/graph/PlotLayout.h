#pragma once

#include "graph/PlotRect.h"

#include <cstdint>

// What decides the plot area inside the drawing rectangle.
struct PlotLayoutInputs {
    std::int32_t lineHeight = 16;    // of the font the graph is drawn with
    std::int32_t yStripWidth = 0;    // the Y label strip
    std::int32_t fitPanelHeight = 0; // the manual curve-fit panel, 0 while the fit is off
    bool hasPlots = false;
    bool dataSeriesX = false; // a data series is the X axis: room for its first and last label
    bool hasTitle = false;
    bool printing = false; // a legend line above the plot area
};

// The plot area of a drawing rectangle: three text lines (X labels, X title, read-out) below it,
// the Y label strip left of it, a 5-pixel margin right of it, 5 pixels above it once it holds a
// plot, and a line above that for the title and, when printing, for the legend.
[[nodiscard]] PlotRect LayOutPlotArea(PlotRect draw, const PlotLayoutInputs& in);

// The rectangle a printed graph is drawn into: as wide as the printable area less 20 pixels on each
// side, from its top, with the window's height-to-width ratio (computed in single precision).
// A window without width gives the printable area's top edge alone.
[[nodiscard]] PlotRect PrintDrawRect(std::int32_t clientWidth, std::int32_t clientHeight,
                                     const PlotRect& printRect);
