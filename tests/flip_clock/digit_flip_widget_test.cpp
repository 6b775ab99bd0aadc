#include "flip_clock/digit_flip_widget.h"
#include "widget_render.h"

#include <QImage>
#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <numbers>

namespace {

QRgb digitColor(int d)
{
    static const QRgb colors[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
    return d < 0 ? 0 : colors[d % 5];
}

// A 100 x 180 cell at scale 1: upper part rows 0..89, gap 90..91, lower 92..181.
std::unique_ptr<DigitFlipWidget> makeDigit(int initial)
{
    return std::make_unique<DigitFlipWidget>(
        initial,
        [](QPainter &p, const QSizeF &cell, int d) {
            p.fillRect(QRectF(QPointF(0, 0), cell), QColor::fromRgba(digitColor(d)));
        },
        100, 180, 2, 1.0);
}

TEST(DigitFlipWidget, RepeatedDigitsNeverFlip)
{
    auto w = makeDigit(3);
    w->pushDigit(3);  // equal to the one shown, even as the first digit
    EXPECT_FALSE(w->isFlipping());
    w->pushDigit(4);
    EXPECT_TRUE(w->isFlipping());
    w->setFlipTime(300);
    const double angle = w->angle();
    w->pushDigit(4);  // equal to the one being flipped to
    EXPECT_DOUBLE_EQ(w->angle(), angle);
    // A new digit mid-flip restarts from 0 with the previous target as old.
    w->pushDigit(5);
    EXPECT_EQ(w->oldValue(), 4);
    EXPECT_EQ(w->newValue(), 5);
    EXPECT_EQ(w->angle(), 0.0);
    w->setFlipTime(DigitFlipWidget::flipDurationMs);
    EXPECT_FALSE(w->isFlipping());
    EXPECT_DOUBLE_EQ(w->angle(), std::numbers::pi);
}

TEST(DigitFlipWidget, BandsNeverOverlap)
{
    auto w = makeDigit(0);
    w->pushDigit(1);
    const double e = 90;
    for (int ms = 0; ms <= 700; ms += 25) {
        SCOPED_TRACE(ms);
        w->setFlipTime(ms);
        const auto b = w->bands();
        if (b.upperFolding) {
            // The folding old half covers exactly what the new one leaves.
            EXPECT_NEAR(b.upperRevealBottom, e - e * b.c, 1e-9);
            EXPECT_EQ(b.lowerRevealTop, 0.0);
        } else {
            // From the edge-on moment: the whole new upper half, no fold.
            EXPECT_EQ(b.upperRevealBottom, e);
            EXPECT_NEAR(b.lowerRevealTop, e * b.c, 1e-9);
        }
    }
    w->setFlipTime(350);  // ease-in-out is half way at half time
    EXPECT_NEAR(w->angle(), std::numbers::pi / 2, 1e-9);
    EXPECT_FALSE(w->bands().upperFolding);
}

TEST(DigitFlipWidget, HalvesOnScreen)
{
    auto w = makeDigit(0);
    const QRgb oldC = digitColor(0), newC = digitColor(1);
    w->pushDigit(1);
    struct Case {
        int ms;
        QRgb upperTop, upperNearGap, lowerNearGap, lowerBottom;
    } cases[] = {
        {0, oldC, oldC, oldC, oldC},
        {200, newC, oldC, oldC, oldC},
        {500, newC, newC, newC, oldC},
        {700, newC, newC, newC, newC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        w->setFlipTime(c.ms);
        const QImage img = render(w.get());
        EXPECT_EQ(img.pixel(50, 2), c.upperTop);
        EXPECT_EQ(img.pixel(50, 87), c.upperNearGap);
        EXPECT_EQ(img.pixel(50, 94), c.lowerNearGap);
        EXPECT_EQ(img.pixel(50, 179), c.lowerBottom);
        EXPECT_EQ(qAlpha(img.pixel(50, 90)), 0);  // the gap
    }
}

TEST(DigitFlipWidget, PartialRepaintsMatchFullFrames)
{
    auto w = makeDigit(0);
    w->pushDigit(1);
    QImage screen = render(w.get()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int ms = 0; ms <= 700; ms += 16) {
        w->setFlipTime(ms);
        const QRect dirty = w->lastDirtyRect();
        repaintDirty(screen, w.get(), dirty);
        ASSERT_EQ(screen.convertToFormat(QImage::Format_ARGB32), render(w.get())) << "at " << ms << " ms";
    }
}

#ifdef Q_OS_LINUX
// A tall digit (540 rows) squeezes its halves in bands: the raster engine
// would hand each squeezed draw of 96 rows or more to Qt's thread pool,
// waking its workers on every frame.
TEST(DigitFlipWidget, FlipFramesStartNoThreadPoolWork)
{
    auto w = std::make_unique<DigitFlipWidget>(
        0, [](QPainter &p, const QSizeF &cell, int d) { p.fillRect(QRectF(QPointF(0, 0), cell), QColor::fromRgba(digitColor(d))); },
        100, 180, 2, 3.0);
    w->pushDigit(1);
    QImage screen(w->size(), QImage::Format_ARGB32_Premultiplied);
    screen.fill(Qt::transparent);
    QThreadPool::globalInstance()->waitForDone();
    const int before = pooledThreads();
    const QRegion several = QRegion(0, 0, 300, 200) + QRegion(100, 0, 100, w->height());
    for (const QRegion &region : {QRegion(), several})
        for (int ms = 0; ms <= 700; ms += 35) {
            w->setFlipTime(ms);
            w->render(&screen, QPoint(), region, QWidget::DrawChildren);
        }
    EXPECT_LE(pooledThreads(), before);
}
#endif

TEST(DigitFlipWidget, FaceCacheKeepsTheOldAndTheNewDigit)
{
    auto w = makeDigit(0);
    render(w.get());
    w->pushDigit(1);
    render(w.get());
    w->pushDigit(2);
    render(w.get());
    QList<int> cached = w->cachedDigits();
    std::sort(cached.begin(), cached.end());
    EXPECT_EQ(cached, (QList<int>{1, 2}));
    const int builds = w->faceBuilds();
    for (int ms = 0; ms <= 700; ms += 50) {
        w->setFlipTime(ms);
        render(w.get());
    }
    EXPECT_EQ(w->faceBuilds(), builds);
    w->clearCache();  // the owner's appearance changed
    render(w.get());
    EXPECT_EQ(w->faceBuilds(), builds + 2);
}

}  // namespace
