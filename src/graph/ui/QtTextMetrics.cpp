/*
 * Measures text in m_font; a font sized in points reports pixelSize() as -1, so QFontMetrics
 * supplies its height instead.
 */
#include "graph/ui/QtTextMetrics.h"

#include <QFontMetrics>
#include <QString>

std::int32_t CQtTextMetrics::TextWidth(const std::string& text) const {
    return QFontMetrics(m_font).boundingRect(QRect(), 0, QString::fromStdString(text)).width();
}

std::int32_t CQtTextMetrics::LineHeight() const {
    const int height = m_font.pixelSize() > 0 ? m_font.pixelSize() : QFontMetrics(m_font).height();
    return height + 4;
}
