/*
 * Keeps an image and at most one open painter on it. GetDC opens the painter on demand, and both
 * copy calls go through CopyTo, which closes it before reading the pixels. A pointer from GetDC is
 * therefore dead after a copy, a ReleaseDC or a new Create.
 */
#include "platform/ui/OffscreenBitmap.h"

std::int32_t RoundUpToFour(std::int32_t n) {
    // Widened so that adding 3 cannot overflow. For 5, 8 / 4 * 4 gives 8.
    return static_cast<std::int32_t>((static_cast<std::int64_t>(n) + 3) / 4 * 4);
}

COffscreenBitmap::~COffscreenBitmap() {
    ReleaseDC();
}

bool COffscreenBitmap::Create(std::int32_t width, std::int32_t height) {
    m_rasterOperation = QPainter::CompositionMode_Source;
    return CreateDib(width, height);
}

bool COffscreenBitmap::CreateDib(std::int32_t width, std::int32_t height) {
    // The painter must end before the image it draws on is replaced.
    ReleaseDC();
    m_bits = QImage();
    m_width = width;
    m_height = height;
    m_strideWidth = RoundUpToFour(width);
    // The new image's pixels are uninitialised, so the pane must paint the whole area before
    // copying it.
    if (width > 0 && height > 0)
        m_bits = QImage(m_strideWidth, height, QImage::Format_RGB888);
    return true;
}

QPainter* COffscreenBitmap::GetDC() {
    if (m_painter == nullptr && !m_bits.isNull()) {
        auto painter = std::make_unique<QPainter>();
        if (painter->begin(&m_bits))
            m_painter = std::move(painter);
    }
    return m_painter.get();
}

void COffscreenBitmap::ReleaseDC() {
    if (m_painter != nullptr) {
        m_painter->end();
        m_painter.reset();
    }
}

bool COffscreenBitmap::Draw(QPainter& target, std::int32_t x, std::int32_t y) {
    // Uses the asked width, not the stride, so the padding columns stay out of the copy.
    return CopyTo(target, QRect(0, 0, m_width, m_height), QPoint(x, y));
}

bool COffscreenBitmap::DrawRect(QPainter& target, std::int32_t left, std::int32_t top, std::int32_t right,
                                std::int32_t bottom) {
    // A QRect built from two points includes the second, hence the - 1: left 10 and right 30 give
    // 20 columns.
    const QRect source(QPoint(left, top), QPoint(right - 1, bottom - 1));
    return CopyTo(target, source, source.topLeft());
}

bool COffscreenBitmap::CopyTo(QPainter& target, const QRect& source, const QPoint& at) {
    ReleaseDC();
    if (m_bits.isNull())
        return false;
    const QPainter::CompositionMode before = target.compositionMode();
    target.setCompositionMode(m_rasterOperation);
    target.drawImage(at, m_bits, source);
    target.setCompositionMode(before);
    return true;
}
