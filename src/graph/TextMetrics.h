#pragma once

#include <cstdint>
#include <string>

// The size of text in the font that the graph draws with, so that its layout can be worked out
// without a painter. The widget answers from its font; tests use a fixed-width stand-in.
class ITextMetrics {
public:
    virtual ~ITextMetrics() = default;
    // Width of the whole UTF-8 text in pixels.
    [[nodiscard]] virtual std::int32_t TextWidth(const std::string& text) const = 0;
    // The font's height plus 4 pixels: the height of one line of the graph's texts.
    [[nodiscard]] virtual std::int32_t LineHeight() const = 0;
};

// Every character the same width; the metrics of a graph without a window.
class CFixedTextMetrics final : public ITextMetrics {
public:
    constexpr CFixedTextMetrics(std::int32_t charWidth, std::int32_t lineHeight)
        : m_charWidth(charWidth), m_lineHeight(lineHeight) {}
    [[nodiscard]] std::int32_t TextWidth(const std::string& text) const override {
        std::int32_t chars = 0;
        for (const char c : text) {
            if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) // count code points, not bytes
                ++chars;
        }
        return chars * m_charWidth;
    }
    [[nodiscard]] std::int32_t LineHeight() const override { return m_lineHeight; }

private:
    std::int32_t m_charWidth;
    std::int32_t m_lineHeight;
};
