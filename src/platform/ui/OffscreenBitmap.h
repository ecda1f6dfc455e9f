#pragma once

#include <QImage>
#include <QPainter>

#include <cstdint>
#include <memory>

// The n rounded up to a multiple of 4 (toward zero for negative n): the width of a bitmap's rows.
[[nodiscard]] std::int32_t RoundUpToFour(std::int32_t n);

// An off-screen picture for flicker-free painting: a 24-bit RGB image as wide as asked, rounded up
// to a multiple of 4 pixels, with a painter made on demand. A pane draws into GetDC() in as many
// steps as it likes and copies the picture to its window in one piece (Draw) or by rectangle
// (DrawRect); a copy first ends the painter, so the next GetDC() starts a fresh one with default
// state. UI thread only.
class COffscreenBitmap {
public:
    COffscreenBitmap() = default;
    virtual ~COffscreenBitmap();
    COffscreenBitmap(const COffscreenBitmap&) = delete;
    COffscreenBitmap& operator=(const COffscreenBitmap&) = delete;

    // (Re)makes the picture at width x height and makes copies plain copies again; true. A size the
    // image cannot have leaves no picture (GetDC then gives null). Ends a painter still open.
    bool Create(std::int32_t width, std::int32_t height);
    bool CreateDib(std::int32_t width, std::int32_t height);

    // The painter on the picture, made on first use and kept until the next copy or ReleaseDC;
    // null while there is no picture.
    [[nodiscard]] QPainter* GetDC();
    void ReleaseDC();

    // Copies the whole asked width x height to (x, y) of target, or the rectangle (left, top) -
    // (right, bottom) to the same place; false without a picture.
    bool Draw(QPainter& target, std::int32_t x, std::int32_t y);
    bool DrawRect(QPainter& target, std::int32_t left, std::int32_t top, std::int32_t right,
                  std::int32_t bottom);

    [[nodiscard]] std::int32_t Width() const { return m_width; }
    [[nodiscard]] std::int32_t Height() const { return m_height; }
    [[nodiscard]] std::int32_t StrideWidth() const { return m_strideWidth; }
    [[nodiscard]] bool HasBitmap() const { return !m_bits.isNull(); }
    // The pixels, rows top-down, 3 bytes a pixel (red, green, blue), StrideWidth() pixels a row.
    // Read it after a copy or ReleaseDC, while no painter is open.
    [[nodiscard]] const QImage& Image() const { return m_bits; }

private:
    bool CopyTo(QPainter& target, const QRect& source, const QPoint& at);

    std::int32_t m_width = 0;
    std::int32_t m_height = 0;
    std::int32_t m_strideWidth = 0;
    QImage m_bits;
    std::unique_ptr<QPainter> m_painter;
    QPainter::CompositionMode m_rasterOperation = QPainter::CompositionMode_Source;
};
