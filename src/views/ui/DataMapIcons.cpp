#include "views/ui/DataMapIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSize = 16;
constexpr int kImageCount = 12;

void DrawFolder(QPainter& p, const QColor& colour) {
    QPainterPath path;
    path.moveTo(1, 4);
    path.lineTo(6, 4);
    path.lineTo(7, 5);
    path.lineTo(14, 5);
    path.lineTo(14, 13);
    path.lineTo(1, 13);
    path.closeSubpath();
    p.setPen(colour.darker(160));
    p.setBrush(colour);
    p.drawPath(path);
}

void DrawPage(QPainter& p) {
    p.setPen(QColor(90, 90, 90));
    p.setBrush(Qt::white);
    p.drawRect(2, 1, 11, 13);
}

void DrawCurve(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 1.6));
    p.setBrush(Qt::NoBrush);
    const QPointF points[] = {{3.5, 11.5}, {6.0, 7.0}, {8.5, 9.0}, {12.0, 3.5}};
    p.drawPolyline(points, 4);
}

void DrawGraphFrame(QPainter& p, const QColor& colour) {
    p.setPen(QColor(60, 60, 60));
    p.setBrush(colour);
    p.drawRect(1, 2, 13, 11);
    p.drawLine(3, 4, 3, 11);
    p.drawLine(3, 11, 12, 11);
}

QPixmap Draw(int image) {
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    switch (image) {
    case 0: // the "Graphs" folder
        DrawFolder(p, QColor(120, 160, 230));
        DrawCurve(p, QColor(200, 30, 30));
        break;
    case 2: // a folder at the top level (runs and named folders)
        DrawFolder(p, QColor(240, 200, 80));
        break;
    case 3: // "Edited data" and "Manual curve fit"; a data series shown on the graph
        DrawPage(p);
        DrawCurve(p, QColor(20, 140, 40));
        break;
    case 4: // the saved graph that the graph shows
        DrawGraphFrame(p, QColor(255, 240, 150));
        DrawCurve(p, QColor(200, 30, 30));
        break;
    case 10: // a shown analysis result
        DrawPage(p);
        DrawCurve(p, QColor(30, 60, 200));
        break;
    case 11: // a data series or saved graph that is not shown
        DrawPage(p);
        DrawCurve(p, QColor(150, 150, 150));
        break;
    default: // images no item is given: a plain folder outline
        DrawFolder(p, QColor(210, 210, 210));
        break;
    }
    return pixmap;
}

} // namespace

const QVector<QIcon>& DataMapIcons() {
    static const QVector<QIcon> icons = [] {
        QVector<QIcon> made;
        for (int image = 0; image < kImageCount; ++image) {
            made.push_back(QIcon(Draw(image)));
        }
        return made;
    }();
    return icons;
}
