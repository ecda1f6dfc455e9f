#include "graph/ui/PlotPainter.h"

#include "platform/ui/UiHelpers.h"

#include <QPainter>
#include <QLine>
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
        // cut to its extremes then lights exactly what its every segment lit.
        painter.setPen(QPen(plotColour, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        std::vector<QLine> segments;
        segments.reserve(path.line.size() - 1);
        for (std::size_t i = 1; i < path.line.size(); ++i)
            segments.emplace_back(path.line[i - 1].x, path.line[i - 1].y, path.line[i].x, path.line[i].y);
        painter.drawLines(segments.data(), static_cast<int>(segments.size()));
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
