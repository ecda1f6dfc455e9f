/*
 * Converts stored colour values and measures and draws text through a QPainter. Measuring uses the
 * painter's current font, so the font must be selected before the size is asked for.
 */
#include "platform/ui/UiHelpers.h"

#include <QFontMetrics>
#include <QPainter>

// Bits 24 to 31 are ignored: 0x0000FF80 gives red 128, green 255, blue 0.
QColor ColourFromValue(std::uint32_t colour) {
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

std::optional<QPen> SetDrawColor(QPainter* painter, std::uint32_t colour) {
    if (painter == nullptr) {
        return std::nullopt;
    }
    QPen previous = painter->pen();
    painter->setPen(QPen(ColourFromValue(colour), 1, Qt::SolidLine));
    return previous;
}

int GetTextWidth(QPainter& painter, const QString& text) {
    return QFontMetrics(painter.font()).boundingRect(QRect(), 0, text).width();
}

int GetTextHeight(QPainter& painter, const QString& text) {
    return QFontMetrics(painter.font()).boundingRect(QRect(), 0, text).height();
}

void DrawTextAt(QPainter& painter, const QString& text, int x, int y, int height) {
    const int width = GetTextWidth(painter, text);
    painter.drawText(QRect(x, y, width, height), Qt::AlignLeft | Qt::AlignTop, text);
}

int GetTextLineHeight(QPainter& painter) {
    const QFont font = painter.font();
    // pixelSize is -1 for a font sized in points, and the metrics then supply the height. A
    // 12-pixel font gives 12 + 4 = 16.
    const int height = font.pixelSize() > 0 ? font.pixelSize() : QFontMetrics(font).height();
    return height + 4;
}
