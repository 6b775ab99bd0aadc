#include "design/qr_code.h"

#include <gtest/gtest.h>

namespace {

bool dark(const QImage &img, int x, int y) { return img.pixel(x, y) == qRgb(0, 0, 0); }

// A finder pattern: a dark 7x7 ring, a light ring inside it, a dark 3x3 core.
bool hasFinder(const QImage &img, int left, int top)
{
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x) {
            const bool ring = x == 0 || y == 0 || x == 6 || y == 6;
            const bool core = x >= 2 && x <= 4 && y >= 2 && y <= 4;
            if (dark(img, left + x, top + y) != (ring || core))
                return false;
        }
    return true;
}

TEST(QrCode, ModulesFindersAndBorder)
{
    struct Case {
        QByteArray text;
        int border;
        int modules;  // 17 + 4 * version
    };
    const Case cases[] = {
        {QByteArrayLiteral("Tavlen Flip Clock"), 2, 25},              // version 2 at level M
        {QByteArray("a"), 0, 21},                                      // smallest code, no border
        {QByteArray(std::string("x\0y\0z", 5).c_str(), 5), 4, 21},    // NULs are data, not the end
        {QByteArray(300, 'q'), 1, 17 + 4 * 13},                        // 8-bit capacity of 13-M is 311
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.left(20).toStdString());
        const QImage img = qrCodeImage(c.text, c.border);
        ASSERT_FALSE(img.isNull());
        const int side = c.modules + 2 * c.border;
        EXPECT_EQ(img.size(), QSize(side, side));
        for (int i = 0; i < side; ++i)
            for (int b = 0; b < c.border; ++b) {
                EXPECT_FALSE(dark(img, i, b));
                EXPECT_FALSE(dark(img, b, i));
                EXPECT_FALSE(dark(img, i, side - 1 - b));
                EXPECT_FALSE(dark(img, side - 1 - b, i));
            }
        EXPECT_TRUE(hasFinder(img, c.border, c.border));
        EXPECT_TRUE(hasFinder(img, c.border + c.modules - 7, c.border));
        EXPECT_TRUE(hasFinder(img, c.border, c.border + c.modules - 7));
        EXPECT_FALSE(hasFinder(img, c.border + c.modules - 7, c.border + c.modules - 7));
    }
}

TEST(QrCode, NothingToDrawGivesNullImage)
{
    EXPECT_TRUE(qrCodeImage(QByteArray()).isNull());
    EXPECT_TRUE(qrCodeImage(QByteArray(2332, 'x')).isNull());  // past a 40-M code's 2331 bytes
    EXPECT_FALSE(qrCodeImage(QByteArray(2331, 'x')).isNull());
    EXPECT_EQ(qrCodeImage("a", -3).size(), QSize(21, 21));      // a negative border is none
}

}  // namespace
