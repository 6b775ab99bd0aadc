#include "flip_clock/flip_widget.h"
#include "widget_render.h"

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVariantAnimation>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

TEST(FoldState, AnglesOverAnEightHundredMillisecondFlip)
{
    const FlipCurve curve = FlipCurve::landThenBounce();
    const auto rebound = findFirstReboundProgress(curve);
    struct Case {
        int ms;
        double thetaOverPi;
        bool firstFlap;  // the old upper half folds down
        bool landed;
    } cases[] = {
        {0, 0.0, true, false},
        {200, std::pow(0.25 / 0.64, 2), true, false},
        {362, std::pow(0.4525 / 0.64, 2), true, false},  // just before edge-on
        {363, std::pow(0.45375 / 0.64, 2), false, false},  // just past: the new lower half falls
        {512, 1.0, false, false},  // lands at 64 %
        {520, 1.0, false, true},  // resting, old lower half gone
        {672, 0.915, false, true},  // top of the bounce
        {800, 1.0, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        const FoldState s = foldStateAt(c.ms / 800.0, FlipDirection::down, curve, rebound);
        EXPECT_NEAR(s.theta, c.thetaOverPi * kPi, 1e-9);
        EXPECT_EQ(s.first.present, c.firstFlap);
        EXPECT_EQ(s.second.present, !c.firstFlap);
        EXPECT_EQ(s.landed, c.landed);
        if (c.firstFlap) {
            EXPECT_NEAR(s.first.angle, s.theta, 1e-12);
            EXPECT_FALSE(s.first.showsNew);
        } else {
            EXPECT_NEAR(s.second.angle, kPi - s.theta, 1e-12);
            EXPECT_TRUE(s.second.showsNew);
        }
        // Flipping down: the new upper half rests under the fold, the old
        // lower half under the fall until the flap lands.
        EXPECT_TRUE(s.restingFirstNew);
        EXPECT_FALSE(s.restingSecondNew);
        EXPECT_TRUE(s.restingFirstShown);
        EXPECT_EQ(s.restingSecondShown, !c.landed);
    }
}

TEST(FoldState, CurveWithoutReboundKeepsTheRestingHalves)
{
    const FoldState s = foldStateAt(0.95, FlipDirection::down, FlipCurve::linear(),
                                    findFirstReboundProgress(FlipCurve::linear()));
    EXPECT_TRUE(s.second.present);
    EXPECT_FALSE(s.landed);
    EXPECT_TRUE(s.restingSecondShown);
}

TEST(FoldState, UpAndLeftAreReversed)
{
    const auto rebound = findFirstReboundProgress(FlipCurve::linear());
    const FoldState early = foldStateAt(0.25, FlipDirection::up, FlipCurve::linear(), rebound);
    EXPECT_FALSE(early.first.present);
    EXPECT_TRUE(early.second.present);  // the old lower half folds up
    EXPECT_FALSE(early.second.showsNew);
    EXPECT_NEAR(early.second.angle, 0.25 * kPi, 1e-12);
    const FoldState late = foldStateAt(0.75, FlipDirection::left, FlipCurve::linear(), rebound);
    EXPECT_TRUE(late.first.present);  // the new left half falls
    EXPECT_TRUE(late.first.showsNew);
    EXPECT_NEAR(late.first.angle, 0.25 * kPi, 1e-12);
}

TEST(FlapMatrix, FreeEdgeComesTowardTheViewer)
{
    const double a = kPi / 3;
    // Upper flap about its bottom hinge: a point 90 above the pivot.
    const QTransform upper = flapMatrix(a, 0.001, true);
    const QPointF top = upper.map(QPointF(100, -90));
    const double w = 1 - 0.001 * 90 * std::sin(a);
    EXPECT_NEAR(top.y(), -90 * std::cos(a) / w, 1e-9);
    EXPECT_NEAR(top.x(), 100 / w, 1e-9);
    EXPECT_GT(top.x(), 100);  // nearer, so wider
    // Lower flap about its top hinge.
    const QPointF bottom = flapMatrix(a, -0.001, true).map(QPointF(100, 90));
    EXPECT_GT(bottom.x(), 100);
    EXPECT_NEAR(bottom.y(), 90 * std::cos(a) / w, 1e-9);
    // Vertical hinge: rotation about y by -a.
    const QPointF left = flapMatrix(a, 0.001, false).map(QPointF(-90, 50));
    EXPECT_NEAR(left.x(), -90 * std::cos(a) / w, 1e-9);
    EXPECT_GT(left.y(), 50);
    // About a pivot: the pivot stays put; flat is the identity.
    const QPointF pivot(40, 70);
    EXPECT_NEAR((flapTransform(a, 0.001, true, pivot).map(pivot) - pivot).manhattanLength(), 0, 1e-9);
    EXPECT_TRUE(flapTransform(0, 0.001, true, pivot).isIdentity());
}

// A test face: a rounded card filled with a gradient from `from` to `to`,
// then `more` drawn over it (antialiased).
QImage testFace(QSize size, QPointF gradientEnd, QColor from, QColor to, const std::function<void(QPainter &)> &more)
{
    QImage face(size, QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    QPainter p(&face);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(QPointF(0, 0), gradientEnd);
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    QPainterPath card;
    card.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)), 16, 16);
    p.fillPath(card, g);
    more(p);
    return face;
}

TEST(FlapProjection, RowByRowMatchesTheProjectiveMatrix)
{
    // A face with edges in both directions and a soft gradient.
    const QImage face = testFace(QSize(240, 110), QPointF(240, 110), QColor(30, 60, 200), QColor(220, 120, 20),
                                 [](QPainter &p) {
                                     p.setPen(QPen(Qt::white, 6));
                                     p.drawLine(QPointF(30, 10), QPointF(200, 100));
                                     p.drawEllipse(QPointF(120, 55), 30, 30);
                                 });
    const QRectF rect(40, 30, 240, 110);
    for (bool upper : {true, false}) {
        for (double angle : {0.0, 0.4, 1.0, 1.4}) {
            SCOPED_TRACE(std::to_string(upper) + " " + std::to_string(angle));
            const QPointF pivot = upper ? QPointF(rect.center().x(), rect.bottom() + 1) : QPointF(rect.center().x(), rect.top() - 2);
            const QRectF placed = upper ? rect : rect.translated(0, 0);
            const double p = upper ? 0.004 : -0.004;  // strong, to show any mismatch
            QImage expected(320, 200, QImage::Format_ARGB32_Premultiplied), actual(320, 200, QImage::Format_ARGB32_Premultiplied);
            expected.fill(Qt::transparent);
            actual.fill(Qt::transparent);
            {
                QPainter ep(&expected);
                ep.setRenderHint(QPainter::SmoothPixmapTransform);
                ep.setTransform(flapTransform(angle, p, true, pivot));
                ep.drawImage(placed.topLeft(), face);
            }
            {
                QPainter ap(&actual);
                QImage scratch;
                drawHorizontalHingeFlap(ap, face, placed, pivot, angle, p, 1.0, scratch);
            }
            double total = 0;
            int worst = 0;
            for (int y = 0; y < expected.height(); ++y)
                for (int x = 0; x < expected.width(); ++x) {
                    const QRgb e = expected.pixel(x, y), a = actual.pixel(x, y);
                    const int d = std::max({std::abs(qRed(e) - qRed(a)), std::abs(qGreen(e) - qGreen(a)),
                                            std::abs(qBlue(e) - qBlue(a)), std::abs(qAlpha(e) - qAlpha(a))});
                    total += d;
                    if (qAlpha(e) == 255 && qAlpha(a) == 255)  // the flap's outline is softened here
                        worst = std::max(worst, d);
                }
            EXPECT_LT(total / (expected.width() * expected.height()), 1.0);
            EXPECT_LT(worst, 60);
        }
    }
}

// Filling the flat runs of a face is an exact shortcut: the same pixels as
// resampling every column, byte for byte.
TEST(FlapProjection, FlatRunsGiveTheSamePixels)
{
    // Flat stretches of one colour, a top-to-bottom gradient (rows that
    // differ but are each flat), rounded corners, strokes and a translucent
    // patch, so runs start and end everywhere.
    const QImage face = testFace(QSize(300, 120), QPointF(0, 120), QColor(40, 44, 52), QColor(20, 22, 26),
                                 [](QPainter &p) {
                                     p.fillRect(QRectF(20, 10, 60, 100), QColor(230, 230, 230));
                                     p.setPen(QPen(QColor(250, 250, 250), 9));
                                     p.drawEllipse(QPointF(190, 60), 40, 45);
                                     p.fillRect(QRectF(250, 20, 30, 80), QColor(200, 30, 30, 120));
                                 });
    const FlatRuns runs = FlatRuns::of(face);
    ASSERT_EQ(runs.firstRun.size(), size_t(face.height()) + 1);
    ASSERT_FALSE(runs.runs.empty());
    const QRectF rect(40, 30, 300, 120);
    struct Case {
        bool upper;
        double angle, perspective, dpr, emptyTop, emptyBottom;
    } cases[] = {
        {true, 0.0, 0.001, 1, 0, 0},   {true, 0.5, 0.001, 1, 0, 0},   {true, 1.3, 0.004, 1, 0, 0},
        {false, 0.2, -0.001, 1, 0, 0}, {false, 1.0, -0.004, 1, 0, 0}, {true, 0.7, 0.001, 2, 0, 0},
        {false, 0.6, -0.002, 1, 140, 152},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.upper) + " " + std::to_string(c.angle) + " " + std::to_string(c.dpr));
        const QPointF pivot = c.upper ? QPointF(rect.center().x(), rect.bottom() + 1) : QPointF(rect.center().x(), rect.top() - 2);
        QImage plain(420, 230, QImage::Format_ARGB32_Premultiplied), filled(420, 230, QImage::Format_ARGB32_Premultiplied);
        plain.fill(0xFF336699u);
        filled.fill(0xFF336699u);
        QImage source = face;
        source.setDevicePixelRatio(c.dpr);
        const QRectF placed(rect.topLeft() / c.dpr, rect.size() / c.dpr);
        const QPointF at = pivot / c.dpr;
        QImage scratch;
        {
            QPainter p(&plain);
            drawHorizontalHingeFlap(p, source, placed, at, c.angle, c.perspective, c.dpr, scratch, c.emptyTop / c.dpr,
                                    c.emptyBottom / c.dpr);
        }
        {
            QPainter p(&filled);
            drawHorizontalHingeFlap(p, source, placed, at, c.angle, c.perspective, c.dpr, scratch, c.emptyTop / c.dpr,
                                    c.emptyBottom / c.dpr, &runs);
        }
        EXPECT_EQ(plain, filled);
    }
}

// Faces filled with one colour per value.
QRgb faceColor(std::optional<int> v, int alpha)
{
    static const QRgb colors[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};
    const QRgb c = v ? colors[*v % 4] : qRgb(255, 255, 255);
    return qRgba(qRed(c), qGreen(c), qBlue(c), alpha);
}

FlipWidget *makeCard(int initial, int alpha = 255, double scale = 1)
{
    FlipWidgetConfig c;
    c.transparentPanel = alpha != 255;
    c.scale = scale;
    c.overflowMargin = 30;
    return new FlipWidget(
        c, [alpha](QPainter &p, const QSizeF &f, std::optional<int> v) {
            p.fillRect(QRectF(QPointF(0, 0), f), QColor::fromRgba(faceColor(v, alpha)));
        },
        initial);
}

// Card at (30, 30), 200 x 182: upper half rows 30..119, hinge 120..121,
// lower half 122..211.
struct Samples {
    QRgb upperTop, upperNearHinge, lowerNearHinge, lowerBottom;
};
Samples sample(FlipWidget *w)
{
    const QImage img = render(w);
    return {img.pixel(130, 33), img.pixel(130, 115), img.pixel(130, 126), img.pixel(130, 208)};
}

TEST(FlipWidget, HalvesFoldInOrder)
{
    std::unique_ptr<FlipWidget> w(makeCard(0));
    const QRgb oldC = faceColor(0, 255), newC = faceColor(1, 255);
    Samples s = sample(w.get());
    EXPECT_EQ(s.upperTop, oldC);
    EXPECT_EQ(s.lowerBottom, oldC);

    w->pushValue(1);
    struct Case {
        int ms;
        QRgb upperTop, upperNearHinge, lowerNearHinge, lowerBottom;
    } cases[] = {
        {0, oldC, oldC, oldC, oldC},
        {300, newC, oldC, oldC, oldC},  // old upper half folding, new one behind it
        {450, newC, newC, newC, oldC},  // new lower half falling over the old one
        {800, newC, newC, newC, newC},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        w->setFlipTime(c.ms);
        s = sample(w.get());
        EXPECT_EQ(s.upperTop, c.upperTop);
        EXPECT_EQ(s.upperNearHinge, c.upperNearHinge);
        EXPECT_EQ(s.lowerNearHinge, c.lowerNearHinge);
        EXPECT_EQ(s.lowerBottom, c.lowerBottom);
    }
    EXPECT_FALSE(w->isFlipping());  // no animation runs once the flip is over
}

// The landed flap rests from 512 to 544 ms of an 800 ms flip: those frames
// are all the same, and none is painted again.
TEST(FlipWidget, RestingFlapAsksForNoRepaint)
{
    std::unique_ptr<FlipWidget> w(makeCard(0));
    w->pushValue(1);
    w->setFlipTime(515);
    render(w.get());  // paints what was asked so far
    const QImage landed = render(w.get());
    for (int ms : {525, 540}) {
        w->setFlipTime(ms);
        EXPECT_TRUE(w->lastDirtyRect().isEmpty()) << ms;
        EXPECT_EQ(render(w.get()), landed) << ms;
    }
    w->setFlipTime(560);  // lifting again
    EXPECT_FALSE(w->lastDirtyRect().isEmpty());
}

TEST(FlipWidget, NothingShowsUnderTheBouncingFlap)
{
    std::unique_ptr<FlipWidget> w(makeCard(0, 255, 3));
    w->pushValue(1);
    w->setFlipTime(672);  // top of the bounce
    const QImage img = render(w.get());
    const QRect card = w->cardRect();
    EXPECT_EQ(qAlpha(img.pixel(card.center().x(), card.bottom() - 1)), 0);
    EXPECT_EQ(img.pixel(card.center().x(), card.bottom() - 12), faceColor(1, 255));
    w->setFlipTime(800);
    EXPECT_EQ(render(w.get()).pixel(card.center().x(), card.bottom() - 1), faceColor(1, 255));
}

TEST(FlipWidget, TransparentRestingHalfDoesNotShowThroughTheFlap)
{
    std::unique_ptr<FlipWidget> w(makeCard(0, 128));
    w->pushValue(1);
    w->setFlipTime(300);
    const Samples s = sample(w.get());
    // Under the folding flap: the flap alone (old, red), half transparent.
    EXPECT_NEAR(qAlpha(s.upperNearHinge), 128, 3);
    EXPECT_EQ(qGreen(s.upperNearHinge), 0);
    // Above it the new upper half, alone too.
    EXPECT_NEAR(qAlpha(s.upperTop), 128, 3);
    EXPECT_EQ(qRed(s.upperTop), 0);
}

// Repainting only what each frame asks for gives the same picture as
// repainting everything.
TEST(FlipWidget, PartialRepaintsMatchFullFrames)
{
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(alpha);
        std::unique_ptr<FlipWidget> w(makeCard(0, alpha, 2));
        w->pushValue(1);
        QImage screen = render(w.get()).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        for (int ms = 0; ms <= 800; ms += 16) {
            w->setFlipTime(ms);
            const QRect dirty = w->lastDirtyRect();
            repaintDirty(screen, w.get(), dirty);
            const QImage full = render(w.get());
            const QImage partial = screen.convertToFormat(QImage::Format_ARGB32);
            int differing = 0;
            QRect where;
            for (int y = 0; y < full.height(); ++y)
                for (int x = 0; x < full.width(); ++x)
                    if (full.pixel(x, y) != partial.pixel(x, y))
                        ++differing, where = where.united(QRect(x, y, 1, 1));
            ASSERT_EQ(differing, 0) << "at " << ms << " ms, in " << where.x() << "," << where.y() << " "
                                    << where.width() << "x" << where.height() << "; dirty " << dirty.x() << ","
                                    << dirty.y() << " " << dirty.width() << "x" << dirty.height();
        }
    }
}

// A card with the clock's depth shadow: a face of one colour per value with
// rounded corners, so the shadow shows around it and under its corners.
std::unique_ptr<FlipWidget> makeShadowedCard(int alpha, bool withShadow = true, bool emptyFace = false)
{
    FlipWidgetConfig c;
    c.transparentPanel = alpha != 255;
    c.scale = 2;
    c.overflowMargin = 30;
    c.cutHinge = true;
    if (withShadow)
        c.outerShadow = BoxShadow{0x42000000u, 11.7, QPointF(0, 5), 16};
    return std::make_unique<FlipWidget>(
        c,
        [alpha, emptyFace](QPainter &p, const QSizeF &f, std::optional<int> v) {
            if (emptyFace)
                return;
            QPainterPath card;
            card.addRoundedRect(QRectF(QPointF(0, 0), f), 16, 16);
            p.fillPath(card, QColor::fromRgba(faceColor(v, alpha)));
        },
        0);
}

// A repaint of several rectangles at once (several cards flipping) is drawn
// rectangle by rectangle; it gives what a full frame gives there.
TEST(FlipWidget, RepaintsOfSeveralRectanglesMatchFullFrames)
{
    for (int alpha : {255, 180}) {
        SCOPED_TRACE(alpha);
        auto w = makeShadowedCard(alpha);
        w->pushValue(1);
        const QRect card = w->cardRect();
        // Bands across the card, one through the hinge, and a column.
        const QRegion region = QRegion(0, card.top() - 20, w->width(), 60) +
                               QRegion(0, card.center().y() - 30, w->width(), 50) +
                               QRegion(card.left() + 40, 0, 70, w->height()) +
                               QRegion(0, card.bottom() - 40, w->width() / 2, 80);
        ASSERT_GT(region.rectCount(), 3);
        for (int ms : {0, 120, 300, 400, 560, 672, 800}) {
            SCOPED_TRACE(ms);
            w->setFlipTime(ms);
            const QImage full = render(w.get());
            QImage parts(w->size(), QImage::Format_ARGB32_Premultiplied);
            parts.fill(Qt::transparent);
            w->render(&parts, QPoint(), region, QWidget::DrawChildren);
            const QImage partial = parts.convertToFormat(QImage::Format_ARGB32);
            int differing = 0;
            for (const QRect &r : region)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        differing += full.pixel(x, y) != partial.pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// On screen a frame is what the window's repaint manager paints for the
// card's updates (it leaves out, for one, what lies under an opaque child of
// the widget asking): every frame on screen is the full frame.
TEST(FlipWidget, OnScreenFramesMatchFullFrames)
{
    QWidget window;
    window.resize(380, 500);
    auto card = makeShadowedCard(255);
    card->setParent(&window);
    card->move(5, 10);
    window.show();
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    card->pushValue(1);
    // Frames at the times asked, not at the real time passing.
    auto *clock = card->findChild<QVariantAnimation *>();
    ASSERT_NE(clock, nullptr);
    clock->pause();
    for (int ms = 0; ms <= 800; ms += 32) {
        SCOPED_TRACE(ms);
        card->setFlipTime(ms);
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        const QImage onScreen =
            window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_ARGB32);
        QImage full(window.size(), QImage::Format_ARGB32_Premultiplied);
        window.render(&full);
        ASSERT_EQ(onScreen.size(), full.size());
        EXPECT_EQ(differingPixels(onScreen, full.convertToFormat(QImage::Format_ARGB32)), 0);
    }
}

// An opaque card covers its shadow, so a frame leaves the shadow out under
// the card's opaque rows. What shows is still the shadow, then the card over
// it: wherever the card alone is opaque or empty, the frame is the card or
// the shadow alone.
TEST(FlipWidget, ShadowShowsOnlyWhereTheCardDoesNotCoverIt)
{
    auto card = makeShadowedCard(255);
    auto shadowOnly = makeShadowedCard(255, true, true);
    auto cardOnly = makeShadowedCard(255, false);
    for (FlipWidget *w : {card.get(), shadowOnly.get(), cardOnly.get()})
        w->pushValue(1);
    for (int ms : {0, 200, 450, 600, 672, 800}) {
        SCOPED_TRACE(ms);
        for (FlipWidget *w : {card.get(), shadowOnly.get(), cardOnly.get()})
            w->setFlipTime(ms);
        const QImage frame = render(card.get()), shadow = render(shadowOnly.get()), face = render(cardOnly.get());
        int checked = 0, differing = 0;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x) {
                const int a = qAlpha(face.pixel(x, y));
                if (a == 255)
                    differing += frame.pixel(x, y) != face.pixel(x, y), ++checked;
                else if (a == 0)
                    differing += frame.pixel(x, y) != shadow.pixel(x, y), ++checked;
            }
        EXPECT_GT(checked, frame.width() * frame.height() * 9 / 10);
        EXPECT_EQ(differing, 0);
    }
}

#ifdef Q_OS_LINUX
// A frame of a large card is plain blits on the painting thread: the raster
// engine's span path would hand every tall blit to the thread pool, waking
// its workers on every frame of every flip.
TEST(FlipWidget, FlipFramesStartNoThreadPoolWork)
{
    for (int alpha : {255, 128}) {
        SCOPED_TRACE(alpha);
        std::unique_ptr<FlipWidget> w(makeCard(0, alpha, 3));
        w->pushValue(1);
        QImage screen(w->size(), QImage::Format_ARGB32_Premultiplied);
        screen.fill(Qt::transparent);
        // Ends the global pool's idle threads; other pools' threads may stay
        // (and may expire meanwhile), but work started here would add one.
        QThreadPool::globalInstance()->waitForDone();
        const int before = pooledThreads();
        // The whole card, and a repaint of several rectangles at once.
        const QRect card = w->cardRect();
        const QRegion several = QRegion(card.adjusted(0, 0, 0, -card.height() / 2)) +
                                QRegion(card.adjusted(card.width() / 3, 0, -card.width() / 3, 0));
        for (const QRegion &region : {QRegion(), several}) {
            for (int ms = 0; ms <= 800; ms += 40) {
                w->setFlipTime(ms);
                w->render(&screen, QPoint(), region, QWidget::DrawChildren);
            }
        }
        EXPECT_LE(pooledThreads(), before);
    }
}
#endif

// Translucent cards that do not flip down: the new first half joins 150 ms
// in, and the old second half goes 500 ms in if the flip still runs.
TEST(FlipWidget, TranslucentDelayedHalves)
{
    auto card = [](FlipDirection direction, int durationMs) {
        FlipWidgetConfig c;
        c.direction = direction;
        c.flipDurationMs = durationMs;
        c.curve = FlipCurve::linear();
        c.transparentPanel = true;
        c.overflowMargin = 30;
        return std::make_unique<FlipWidget>(
            c, [](QPainter &p, const QSizeF &f, std::optional<int> v) {
                p.fillRect(QRectF(QPointF(0, 0), f), QColor::fromRgba(faceColor(v, 128)));
            },
            0);
    };
    // Up, 200 ms: past 100 ms the new upper half falls as a flap over the
    // old one, but it is drawn only from 150 ms on.
    auto up = card(FlipDirection::up, 200);
    up->pushValue(1);
    up->setFlipTime(120);
    QRgb px = render(up.get()).pixel(130, 115);
    EXPECT_EQ(qGreen(px), 0);
    EXPECT_GT(qRed(px), 0);
    up->setFlipTime(180);
    px = render(up.get()).pixel(130, 115);
    EXPECT_GT(qGreen(px), 0);

    // Right, 800 ms: the old right half rests beside the falling flap until
    // 500 ms, then it is gone. Card at (30, 30): right half from x = 131.
    auto right = card(FlipDirection::right, 800);
    right->pushValue(1);
    right->setFlipTime(450);
    px = render(right.get()).pixel(225, 100);
    EXPECT_NEAR(qAlpha(px), 128, 2);  // the old (red) half alone
    EXPECT_EQ(qGreen(px), 0);
    right->setFlipTime(550);
    EXPECT_EQ(qAlpha(render(right.get()).pixel(225, 100)), 0);
}

TEST(FlipWidget, StreamValues)
{
    std::unique_ptr<FlipWidget> w(makeCard(5));
    EXPECT_FALSE(w->isFlipping());
    // The first value flips even when it equals the one shown.
    w->pushValue(5);
    EXPECT_TRUE(w->isFlipping());
    w->setFlipTime(300);
    w->pushValue(5);  // later equal values do nothing
    EXPECT_NEAR(w->progress(), 300.0 / 800, 1e-9);

    // A value mid-flip restarts at once; the card it was heading for is the old one.
    w->pushValue(6);
    w->setFlipTime(200);
    w->pushValue(7);
    EXPECT_EQ(w->previousValue(), 6);
    EXPECT_EQ(w->currentValue(), 7);
    EXPECT_EQ(w->progress(), 0.0);
    EXPECT_TRUE(w->isFlipping());
    w->setFlipTime(800);
    EXPECT_FALSE(w->isFlipping());
}

TEST(FlipWidget, FacesArePaintedOncePerValue)
{
    std::unique_ptr<FlipWidget> w(makeCard(0));
    render(w.get());
    const int atRest = w->faceBuilds();
    w->pushValue(1);
    const int afterValue = w->faceBuilds();
    EXPECT_EQ(afterValue, atRest + 1);
    for (int ms = 0; ms <= 800; ms += 40) {
        w->setFlipTime(ms);
        render(w.get());
    }
    EXPECT_EQ(w->faceBuilds(), afterValue);
}

TEST(FlipWidget, HingeStrip)
{
    FlipWidgetConfig c;
    c.overflowMargin = 30;
    c.hingeColor = 0xFF00FF00u;
    c.hingeLength = 100;
    auto paint = [](QPainter &p, const QSizeF &f, std::optional<int>) { p.fillRect(QRectF(QPointF(0, 0), f), Qt::red); };
    std::unique_ptr<FlipWidget> colored(new FlipWidget(c, paint, 0));
    QImage img = render(colored.get());
    EXPECT_EQ(img.pixel(130, 120), 0xFF00FF00u);  // painted, 100 long, centred
    EXPECT_EQ(qAlpha(img.pixel(60, 120)), 0);
    c.hingeColor.reset();
    std::unique_ptr<FlipWidget> empty(new FlipWidget(c, paint, 0));
    img = render(empty.get());
    EXPECT_EQ(qAlpha(img.pixel(130, 120)), 0);  // an empty 2-unit gap
    EXPECT_EQ(qAlpha(img.pixel(130, 121)), 0);
    EXPECT_EQ(img.pixel(130, 119), 0xFFFF0000u);
    EXPECT_EQ(img.pixel(130, 122), 0xFFFF0000u);
}

}  // namespace
