#pragma once

#include "graph/TextMetrics.h"

#include <QFont>

// The graph's text sizes in a Qt font: widths by its font metrics, the line height its pixel size
// plus 4.
class CQtTextMetrics final : public ITextMetrics {
public:
    CQtTextMetrics() = default;
    explicit CQtTextMetrics(QFont font) : m_font(std::move(font)) {}
    void SetFont(const QFont& font) { m_font = font; }
    [[nodiscard]] const QFont& Font() const { return m_font; }

    [[nodiscard]] std::int32_t TextWidth(const std::string& text) const override;
    [[nodiscard]] std::int32_t LineHeight() const override;

private:
    QFont m_font;
};
