#include "common/test_support.h"
#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "flip_clock/widget_render.h"

#include <QPainter>
#include <QThreadPool>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

#ifdef Q_OS_LINUX
// Cards flipping under an open dialog repaint small rectangles many times a
// second, and the layer's barrier and card shadow over them with them: both
// are blended draws, which the raster engine hands to Qt's thread pool when
// 96 rows or taller. Each repaint paints what a paint of the whole layer does
// there, and nothing else.
TEST(OverlayLayer, RepaintsUnderAnOpenLayerStayOffTheThreadPool)
{
    constexpr double radius = 16, elevation = 24;
    const bool reduced = OverlayLayer::reducedMotion();
    OverlayLayer::setReducedMotion(true);
    QWidget window;
    window.resize(900, 700);
    auto *layer = new OverlayLayer(&window);
    auto *card = new QWidget;
    card->setFixedSize(300, 200);
    layer->setCard(card);
    layer->setCardShadow(radius, elevation);
    layer->open();
    ASSERT_EQ(layer->size(), window.size());

    // The barrier and the shadow painted whole, the plain way.
    QImage whole(layer->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        QPainter p(&whole);
        p.fillRect(whole.rect(), AppTheme::color(AppTheme::barrier));
        AppTheme::paintShadow(p, card->geometry(), radius, elevation);
    }
    whole = whole.convertToFormat(QImage::Format_ARGB32);

    const QRect c = card->geometry();
    struct Case {
        const char *name;
        QRegion region;
    };
    const Case cases[] = {
        {"a card-sized rectangle beside the card", QRegion(20, 40, 200, 300)},
        {"a rectangle across the card's shadow", QRegion(c.adjusted(-60, c.height() / 2, 60, 150))},
        {"several rectangles at once",
         QRegion(20, 40, 200, 300) + QRegion(c.left() - 40, 10, 120, 650) + QRegion(600, 500, 280, 180)},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Ends the global pool's idle threads (converting a picture starts
        // work there); work started by the repaints would add one.
        QThreadPool::globalInstance()->waitForDone();
        const int before = pooledThreads();
        QImage screen(layer->size(), QImage::Format_ARGB32_Premultiplied);
        for (int frame = 0; frame < 5; ++frame) {
            screen.fill(Qt::transparent);
            layer->render(&screen, k.region.boundingRect().topLeft(), k.region, QWidget::DrawChildren);
        }
        EXPECT_LE(pooledThreads(), before);
        screen = screen.convertToFormat(QImage::Format_ARGB32);
        int differing = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x) {
                const QRgb want = k.region.contains(QPoint(x, y)) ? whole.pixel(x, y) : 0;
                differing += screen.pixel(x, y) != want;
            }
        EXPECT_EQ(differing, 0);
    }
    OverlayLayer::setReducedMotion(reduced);
}
#endif

}  // namespace
