#include "graph/ui/PlotPainter.h"

#include "platform/ui/UiHelpers.h"

#include <QLine>
#include <QPainter>
#include <QPoint>

#include <algorithm>
#include <vector>

void PaintPlotPath(QPainter& painter, const PlotPath& path, std::uint32_t colour, std::uint32_t axisColour) {
    const QColor plotColour = ColourFromValue(colour);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (path.line.size() >= 2) {
        // Each segment is drawn on its own with both its end pixels, so that the pixels of a joined
        // path are the union of its segments' pixels whatever way they are joined: a pixel column
        // cut to its extremes then lights exactly what its every segment lit. Vertical segments
        // are filled as 1-pixel columns, which costs far less on a 24-bit picture than a line.
        painter.setPen(QPen(plotColour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        std::vector<QLine> slanted;
        // Joined vertical segments in one column light one run of pixels, filled at once.
        std::size_t i = 1;
        while (i < path.line.size()) {
            const PixelPoint& a = path.line[i - 1];
            if (path.line[i].x != a.x) {
                slanted.emplace_back(a.x, a.y, path.line[i].x, path.line[i].y);
                ++i;
                continue;
            }
            std::int32_t low = a.y;
            std::int32_t high = a.y;
            for (; i < path.line.size() && path.line[i].x == a.x; ++i) {
                low = std::min(low, path.line[i].y);
                high = std::max(high, path.line[i].y);
            }
            painter.fillRect(QRect(a.x, low, 1, high - low + 1), plotColour);
        }
        painter.drawLines(slanted.data(), static_cast<int>(slanted.size()));
    }
    if (!path.markers.empty()) {
        painter.setPen(QPen(plotColour, 1));
        painter.setBrush(plotColour);
        for (const PixelPoint& p : path.markers)
            painter.drawEllipse(QRect(p.x - 2, p.y - 2, 3, 3));
    }
    if (!path.bars.empty()) {
        painter.setPen(QPen(ColourFromValue(axisColour), 1));
        painter.setBrush(plotColour);
        for (const PlotRect& b : path.bars) {
            const int left = std::min(b.left, b.right);
            const int right = std::max(b.left, b.right);
            const int top = std::min(b.top, b.bottom);
            const int bottom = std::max(b.top, b.bottom);
            if (right - left >= 2 && bottom - top >= 2)
                painter.drawRect(QRect(left, top, right - 1 - left, bottom - 1 - top));
            else if (right > left && bottom > top)
                painter.fillRect(QRect(left, top, right - left, bottom - top), ColourFromValue(axisColour));
        }
    }
    painter.restore();
}

void DrawAxisLine(QPainter& painter, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    // The end pixel stays out: step it back one pixel toward the start.
    const std::int32_t ex = x2 == x1 ? x2 : x2 + (x2 > x1 ? -1 : 1);
    const std::int32_t ey = y2 == y1 ? y2 : y2 + (y2 > y1 ? -1 : 1);
    if (x1 == x2 && y1 == y2)
        return;
    const QPen before = painter.pen();
    QPen pen = before;
    pen.setWidth(1);
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    painter.drawLine(x1, y1, ex, ey);
    painter.setPen(before);
}

void FrameRect(QPainter& painter, const PlotRect& r, std::uint32_t colour) {
    const QColor c = ColourFromValue(colour);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    if (width <= 0 || height <= 0)
        return;
    painter.fillRect(QRect(r.left, r.top, width, 1), c);
    painter.fillRect(QRect(r.left, r.bottom - 1, width, 1), c);
    painter.fillRect(QRect(r.left, r.top, 1, height), c);
    painter.fillRect(QRect(r.right - 1, r.top, 1, height), c);
}
