/*
 * Checks an off-screen picture that is drawn into through GetDC and copied to a window with Draw
 * or DrawRect. Rows are stored rounded up to four pixels, while the asked width is kept apart for
 * copying. GetDC opens a painter on the picture and hands out the same one until a copy ends it.
 * Small QImages play the window, and single pixels on both sides of an edge show what was copied.
 */
#include "platform/ui/OffscreenBitmap.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

TEST(OffscreenBitmap, RowsAreRoundedUpToFourPixels) {
    EXPECT_EQ(RoundUpToFour(101), 104);
    EXPECT_EQ(RoundUpToFour(100), 100);
    EXPECT_EQ(RoundUpToFour(0), 0);
    EXPECT_EQ(RoundUpToFour(1), 4);

    COffscreenBitmap bitmap;
    EXPECT_TRUE(bitmap.Create(101, 7));
    EXPECT_EQ(bitmap.Width(), 101);
    EXPECT_EQ(bitmap.StrideWidth(), 104);
    EXPECT_EQ(bitmap.Image().format(), QImage::Format_RGB888);
    // QImage aligns rows to four bytes. A row of 104 pixels takes 312 bytes, already a multiple of
    // four, so the total is 312 * 7 = 2184; a row of 101 pixels would take 303 and be padded.
    EXPECT_EQ(bitmap.Image().sizeInBytes(), 104 * 7 * 3) << "24 bits a pixel, no padding beyond the stride";
}

TEST(OffscreenBitmap, ACopyCoversTheAskedWidthOnly) {
    COffscreenBitmap bitmap;
    bitmap.Create(101, 4);
    // Fills the stride columns 101 to 103 as well, so a copy that used the stride width would show
    // red there.
    bitmap.GetDC()->fillRect(0, 0, 104, 4, Qt::red);

    QImage window(120, 4, QImage::Format_RGB888);
    window.fill(Qt::white);
    {
        // The block ends this painter before the window's pixels are read.
        QPainter target(&window);
        EXPECT_TRUE(bitmap.Draw(target, 0, 0));
    }
    EXPECT_EQ(window.pixelColor(100, 2), QColor(Qt::red));
    EXPECT_EQ(window.pixelColor(101, 2), QColor(Qt::white)) << "the stride's padding stays out";
}

TEST(OffscreenBitmap, ARectangleIsCopiedToTheSamePlace) {
    COffscreenBitmap bitmap;
    bitmap.Create(20, 20);
    bitmap.GetDC()->fillRect(0, 0, 20, 20, Qt::blue);
    QImage window(20, 20, QImage::Format_RGB888);
    window.fill(Qt::white);
    {
        QPainter target(&window);
        // The last two numbers are the right and bottom edges, not a size, and are themselves
        // excluded: columns 5 to 9 and rows 6 to 11 are copied. Read as a width of 10, pixel (10,
        // 11) would be blue.
        EXPECT_TRUE(bitmap.DrawRect(target, 5, 6, 10, 12));
    }
    EXPECT_EQ(window.pixelColor(5, 6), QColor(Qt::blue));
    EXPECT_EQ(window.pixelColor(9, 11), QColor(Qt::blue));
    EXPECT_EQ(window.pixelColor(10, 11), QColor(Qt::white));
    EXPECT_EQ(window.pixelColor(9, 12), QColor(Qt::white));
    EXPECT_EQ(window.pixelColor(4, 6), QColor(Qt::white));
}

TEST(OffscreenBitmap, ThePainterLastsUntilACopyAndThenStartsAfresh) {
    COffscreenBitmap bitmap;
    bitmap.Create(8, 8);
    QPainter* painter = bitmap.GetDC();
    ASSERT_NE(painter, nullptr);
    // A pen other than the default black marks this painter, so a later one can be told apart.
    painter->setPen(Qt::green);
    EXPECT_EQ(bitmap.GetDC(), painter) << "drawing in several steps into one painter";
    EXPECT_EQ(bitmap.GetDC()->pen().color(), QColor(Qt::green));

    QImage window(8, 8, QImage::Format_RGB888);
    QPainter target(&window);
    bitmap.Draw(target, 0, 0);
    ASSERT_NE(bitmap.GetDC(), nullptr);
    // The pen is compared and not the pointer, since a new painter may be given the old one's
    // address.
    EXPECT_NE(bitmap.GetDC()->pen().color(), QColor(Qt::green)) << "a fresh painter after the copy";
}

TEST(OffscreenBitmap, WithoutAPictureThereIsNothingToDrawWithOrCopy) {
    COffscreenBitmap bitmap;
    QImage window(8, 8, QImage::Format_RGB888);
    QPainter target(&window);
    EXPECT_EQ(bitmap.GetDC(), nullptr);
    EXPECT_FALSE(bitmap.Draw(target, 0, 0));
    // An empty size is accepted but leaves no picture, so HasBitmap has to be asked, not the
    // result of Create.
    EXPECT_TRUE(bitmap.Create(0, 10));
    EXPECT_FALSE(bitmap.HasBitmap());
    EXPECT_EQ(bitmap.GetDC(), nullptr);
    EXPECT_FALSE(bitmap.DrawRect(target, 0, 0, 4, 4));
    // Made again while its painter is open, the picture ends the painter first.
    bitmap.Create(4, 4);
    // Opens the painter that the next Create has to end: a QPainter must not stay active on an
    // image that is being replaced.
    ASSERT_NE(bitmap.GetDC(), nullptr);
    EXPECT_TRUE(bitmap.Create(16, 16));
    EXPECT_EQ(bitmap.Image().width(), 16);
    EXPECT_NE(bitmap.GetDC(), nullptr);
}

} // namespace
