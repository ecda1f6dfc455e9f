#pragma once

#include "graph/PlotPath.h"

#include <cstdint>

class QPainter;

// Paints what the graph's arithmetic worked out, aliased and in solid colours, so that the same
// points always light the same pixels. Colours are 0x00BBGGRR values.

// A plot: its line in a 1-pixel pen of the colour, its markers as 4 x 4 dots of the colour, its
// bars filled with the colour and outlined in the axis colour.
void PaintPlotPath(QPainter& painter, const PlotPath& path, std::uint32_t colour, std::uint32_t axisColour);

// A line from (x1, y1) up to but not including (x2, y2), in the painter's pen; for lines along
// an axis (ticks, grid lines).
void DrawAxisLine(QPainter& painter, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);

// A 1-pixel frame around the pixels left .. right - 1, top .. bottom - 1.
void FrameRect(QPainter& painter, const PlotRect& rect, std::uint32_t colour);
