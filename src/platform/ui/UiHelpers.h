#pragma once

#include <QPen>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

// A colour value as the program stores it: red in bits 0-7, green in 8-15, blue in 16-23.
[[nodiscard]] QColor ColourFromValue(std::uint32_t colour);

// Selects a solid pen 1 pixel wide in the colour, which text is drawn with too, and returns the
// pen that was selected before; with no painter nothing changes and the result is empty.
std::optional<QPen> SetDrawColor(QPainter* painter, std::uint32_t colour);

// Extent of the whole text in the painter's current font, in pixels.
[[nodiscard]] int GetTextWidth(QPainter& painter, const QString& text);
[[nodiscard]] int GetTextHeight(QPainter& painter, const QString& text);

// Draws the text left- and top-aligned in the box (x, y) to (x + text width, y + height).
void DrawTextAt(QPainter& painter, const QString& text, int x, int y, int height);

// The current font's height plus 4 pixels.
[[nodiscard]] int GetTextLineHeight(QPainter& painter);
