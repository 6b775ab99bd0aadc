#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/digit_font.h"
#include "flip_clock/flip_clock_builder.h"
#include "widget_render.h"

#include <QFontInfo>

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

namespace {

// Bounding box of the pixels at least half covered, in image pixels.
QRectF inkBox(const QImage &img)
{
    int l = img.width(), t = img.height(), r = -1, b = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) >= 128) {
                l = std::min(l, x), r = std::max(r, x);
                t = std::min(t, y), b = std::max(b, y);
            }
    return r < 0 ? QRectF() : QRectF(l, t, r - l + 1, b - t + 1);
}

// A face painted at `ppu` pixels per design unit with a transparent card.
QImage paintFace(const FlipClockBuilder &b, const QSizeF &face,
                 const std::function<void(QPainter &)> &paint, double ppu = 2)
{
    QImage img((face * ppu).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(ppu, ppu);
    paint(p);
    p.end();
    (void)b;
    return img.convertToFormat(QImage::Format_ARGB32);
}

FlipClockStyle clearCards()
{
    FlipClockStyle s;
    s.panelColor = 0x00000000u;
    s.digitColor = 0xFFFFFFFFu;
    return s;
}

TEST(DigitFont, BundledFaceStandsInForTheFamilyName)
{
    const QString registered = DigitFont::ensureRegistered();
    ASSERT_FALSE(registered.isEmpty());
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(DigitFont::family))).family(), registered);
    // Digits have ink and advances of a condensed face.
    for (int d = 0; d <= 9; ++d) {
        const DigitFont::Glyph &g = DigitFont::glyph(QChar('0' + d));
        EXPECT_GT(g.ink.height(), 600) << d;
        EXPECT_LT(g.advance, 600) << d;
    }
}

TEST(DigitPlacement, ReferenceTableCorrections)
{
    const DigitMetrics &din = dinDigitMetrics();
    EXPECT_NEAR(din.correction(1, 1000), 9.5, 1e-9);
    EXPECT_NEAR(din.correction(3, 1000), 2.5, 1e-9);
    for (int d : {0, 2, 4, 5, 6, 7, 8, 9})
        EXPECT_NEAR(din.correction(d, 170), 0.0, 1e-9) << d;
    EXPECT_EQ(din.correction(-1, 170), 0.0);  // a blank is not moved
}

TEST(DigitPlacement, BundledDigitsSitCentredInTheirBox)
{
    const FlipClockBuilder b(clearCards());
    const QRectF box(0, 0, 170 * 0.427, 180);
    double zeroBottom = 0;
    for (int d = 0; d <= 9; ++d) {
        SCOPED_TRACE(d);
        const QImage img = paintFace(b, box.size(), [&](QPainter &p) { b.paintAlignedDigit(p, box, d); });
        const QRectF ink = inkBox(img);
        ASSERT_FALSE(ink.isNull());
        EXPECT_NEAR(ink.center().x() / 2, box.center().x(), 0.75);
        if (d == 0) {
            EXPECT_NEAR(ink.center().y() / 2, box.center().y(), 0.75);
            zeroBottom = ink.bottom();
        }
        if (d == 1 || d == 2 || d == 4 || d == 7)  // flat feet share the baseline
            EXPECT_NEAR(ink.bottom(), zeroBottom, 4);
    }
    // Outside 0..9 and none: blank.
    for (std::optional<int> d : {std::optional<int>(-1), std::optional<int>(10), std::optional<int>()}) {
        const QImage img = paintFace(b, box.size(), [&](QPainter &p) { b.paintAlignedDigit(p, box, d); });
        EXPECT_TRUE(inkBox(img).isNull());
    }
}

TEST(DigitPlacement, HourBelowTenIsOneCentredDigit)
{
    const FlipClockBuilder b(clearCards());
    const QSizeF face(200, 180);
    QImage img = paintFace(b, face, [&](QPainter &p) { b.paintHourFace(p, face, 7); });
    EXPECT_NEAR(inkBox(img).center().x() / 2, 100, 0.75);
    // Two digits sit against the card's middle, each in its own glyph box.
    img = paintFace(b, face, [&](QPainter &p) { b.paintTwoDigitFace(p, face, 88); });
    const double boxW = 170 * 0.427;
    const QImage left = img.copy(0, 0, 200, 360), right = img.copy(200, 0, 200, 360);
    EXPECT_NEAR(inkBox(left).center().x() / 2, 100 - boxW / 2, 0.75);
    EXPECT_NEAR((200 + inkBox(right).center().x()) / 2, 100 + boxW / 2, 0.75);
}

TEST(DigitPlacement, TextScaleGrowsAwayFromTheMiddle)
{
    FlipClockStyle s = clearCards();
    s.digitTextScale = 1.2;
    const FlipClockBuilder b(s);
    const QSizeF cell(100, 180);
    const QImage tens = paintFace(b, cell, [&](QPainter &p) { b.paintDigitHalfContent(p, QRectF(QPointF(), cell), 8, true); });
    const QImage units = paintFace(b, cell, [&](QPainter &p) { b.paintDigitHalfContent(p, QRectF(QPointF(), cell), 8, false); });
    const double boxW = 170 * 0.427;
    EXPECT_NEAR(inkBox(tens).center().x() / 2, 100 - 1.2 * boxW / 2, 1.0);
    EXPECT_NEAR(inkBox(units).center().x() / 2, 1.2 * boxW / 2, 1.0);
    EXPECT_NEAR(inkBox(tens).center().y() / 2, 90, 1.0);  // scaled about the cell's middle height
}

TEST(DigitPlacement, GlyphShadowsUnderTheGlyph)
{
    const QRectF box(0, 0, 170 * 0.427, 180);
    const FlipClockBuilder plainBuilder(clearCards());
    const QImage plain = paintFace(plainBuilder, box.size(), [&](QPainter &p) { plainBuilder.paintAlignedDigit(p, box, 8); });
    FlipClockStyle s = clearCards();
    s.digitShadows = {textShadowFrom(ClockShadow{0xFF000000u, 0, 12, 0, 0}), TextShadow{0x80FF0000u, QPointF(0, 0), 4}};
    const FlipClockBuilder b(s);
    const QImage shadowed = paintFace(b, box.size(), [&](QPainter &p) { b.paintAlignedDigit(p, box, 8); });
    // The lowest fully inked pixel of the middle column, and 12 units (24
    // pixels) below it, where only the hard black shadow reaches.
    const int x = plain.width() / 2;
    int y = plain.height() - 1;
    while (y > 0 && qAlpha(plain.pixel(x, y)) < 255)
        --y;
    ASSERT_GT(y, 0);
    EXPECT_EQ(shadowed.pixel(x, y - 2), 0xFFFFFFFFu);  // the glyph stays on top
    EXPECT_EQ(qAlpha(plain.pixel(x, y + 20)), 0);
    const QRgb below = shadowed.pixel(x, y + 20);
    EXPECT_GT(qAlpha(below), 200);
    EXPECT_LT(qRed(below), 60);
}

TEST(CardDecoration, TonedPanelColor)
{
    EXPECT_EQ(FlipClockBuilder::tonedPanelColor(0xFF000000u, 0x13FFFFFFu), 0xFF131313u);
    EXPECT_EQ(FlipClockBuilder::tonedPanelColor(0xFFFFFFFFu, 0x1A000000u), 0xFFE5E5E5u);
    // The base's alpha is kept.
    EXPECT_EQ(FlipClockBuilder::tonedPanelColor(0x80000000u, 0x13FFFFFFu) >> 24, 0x80u);
}

TEST(CardDecoration, DepthShadow)
{
    FlipClockStyle s;
    s.panelColor = 0xFF202020u;
    EXPECT_FALSE(FlipClockBuilder(s).materialDepthDecoration());  // no texture, no depth
    s.enableTexture = true;
    auto shadow = FlipClockBuilder(s).materialDepthDecoration();
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->color, 0x42000000u);  // dark card: 0.26
    EXPECT_NEAR(shadow->blurRadius, 11.7, 1e-9);
    EXPECT_EQ(shadow->offset, QPointF(0, 5));
    s.panelColor = 0xFFF0F0F0u;
    EXPECT_EQ(FlipClockBuilder(s).materialDepthDecoration()->color, 0x26000000u);  // light card: 0.15
    s.panelColor = 0x23F0F0F0u;  // alpha 35
    EXPECT_FALSE(FlipClockBuilder(s).materialDepthDecoration());
    s.panelColor = 0x24F0F0F0u;
    EXPECT_TRUE(FlipClockBuilder(s).materialDepthDecoration());
    s.digitHeight = 100;
    shadow = FlipClockBuilder(s).materialDepthDecoration();
    EXPECT_NEAR(shadow->blurRadius, 6.5, 1e-9);
    EXPECT_NEAR(shadow->offset.y(), 2.8, 1e-9);
}

TEST(CardDecoration, SeeThroughHinge)
{
    FlipClockStyle s;
    s.panelColor = 0xFF303030u;
    s.enableTexture = true;  // with a shadow behind the card
    for (bool independent : {false, true}) {
        SCOPED_TRACE(independent);
        for (std::optional<quint32> hinge : {std::optional<quint32>(), std::optional<quint32>(0x00FF0000u),
                                             std::optional<quint32>(0xFFFF0000u)}) {
            s.hingeColor = hinge;
            const FlipClockBuilder b(s);
            const PartDisplay d = independent ? b.buildIndependentDigitsDisplay(42, true, nullptr)
                                              : b.buildSingleDisplay(42, 1, nullptr);
            std::unique_ptr<QWidget> owner(d.widget);
            const QImage img = render(d.widget);
            const QRect card = independent ? static_cast<IndependentDigitsCard *>(d.widget)->cardRect()
                                           : d.flipWidget->cardRect();
            const int hingeRow = card.top() + 90;
            const bool visible = hinge && (*hinge >> 24) != 0;
            EXPECT_EQ(b.cutsHinge(), !visible);
            const QRgb mid = img.pixel(card.center().x(), hingeRow);
            if (visible)
                EXPECT_EQ(mid, 0xFFFF0000u);
            else
                EXPECT_EQ(qAlpha(mid), 0);  // card, shadow and all cut
            EXPECT_EQ(qAlpha(img.pixel(card.center().x(), hingeRow - 1)), 255);
            EXPECT_GT(qAlpha(img.pixel(card.center().x(), card.bottom() + 4)), 0);  // the shadow
        }
    }
    s.flipDirection = FlipDirection::left;
    s.hingeColor.reset();
    EXPECT_FALSE(FlipClockBuilder(s).cutsHinge());
}

// A picture drawn as copies where it is opaque and blended elsewhere gives
// the pixels of drawing it whole, on any backdrop, at whole device pixels.
TEST(CardPainting, OpaqueSplitImageDrawsTheWholeImage)
{
    // A shadowed card with a see-through strip across it and soft corners.
    auto picture = [](qreal dpr) {
        QImage img(QSize(240, 200) * dpr, QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(dpr);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(QRectF(10, 14, 220, 180), QColor(0, 0, 0, 60));
        QPainterPath card;
        card.addRoundedRect(QRectF(20, 20, 200, 162), 16, 16);
        p.fillPath(card, QColor(40, 44, 52));
        p.setPen(QPen(Qt::white, 7));
        p.drawLine(QPointF(60, 40), QPointF(150, 170));
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRectF(0, 100, 240, 2), Qt::transparent);
        return img;
    };
    struct Case {
        qreal dpr;
        QPointF at;
        QImage::Format target;
    } cases[] = {
        {1, QPointF(0, 0), QImage::Format_ARGB32_Premultiplied},
        {1, QPointF(17, 9), QImage::Format_ARGB32_Premultiplied},
        {1, QPointF(-30, -12), QImage::Format_ARGB32_Premultiplied},
        {1, QPointF(5, 5), QImage::Format_RGB32},
        {2, QPointF(8, 3), QImage::Format_ARGB32_Premultiplied},
        {2, QPointF(2.5, 1), QImage::Format_ARGB32_Premultiplied},  // between logical pixels
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.dpr) + " " + std::to_string(c.at.x()) + "," + std::to_string(c.at.y()));
        const OpaqueSplitImage split(picture(c.dpr));
        EXPECT_FALSE(split.opaqueRegion(c.at).isEmpty());
        QImage whole(QSize(300, 240) * c.dpr, c.target), parts(QSize(300, 240) * c.dpr, c.target);
        for (QImage *img : {&whole, &parts}) {
            img->setDevicePixelRatio(c.dpr);
            QPainter p(img);
            QLinearGradient g(0, 0, 300, 240);
            g.setColorAt(0, QColor(200, 120, 40, c.target == QImage::Format_RGB32 ? 255 : 150));
            g.setColorAt(1, QColor(30, 90, 160));
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(QRectF(0, 0, 300, 240), g);
        }
        {
            QPainter p(&whole);
            p.drawImage(c.at, split.image());
        }
        {
            QPainter p(&parts);
            p.setClipRect(QRect(0, 0, 250, 150));  // a painter that is clipped already
            split.draw(p, c.at);
            p.setClipRect(QRect(0, 150, 300, 90));
            split.draw(p, c.at);
            p.setClipRect(QRect(250, 0, 50, 150));
            split.draw(p, c.at);
        }
        EXPECT_EQ(whole, parts);
    }
}

// The card under independent digits paints its opaque body through an opaque
// child, so Qt leaves out what lies under it: every frame of both digits
// flipping is the one the card paints alone over the same background.
TEST(IndependentDigits, OpaqueBodyFramesMatchTheCardAlone)
{
    FlipClockStyle style;
    style.scale = 1.5;
    style.enableTexture = true;
    const FlipClockBuilder b{style};
    const PartDisplay d = b.buildIndependentDigitsDisplay(9, true, nullptr);
    std::unique_ptr<QWidget> owner(d.widget);
    d.widget->show();
    renderOverBackdrop(d.widget);  // the card's picture is made on its first paint
    OpaqueCover *cover = d.widget->findChild<OpaqueCover *>();
    ASSERT_NE(cover, nullptr);
    ASSERT_FALSE(cover->part().isEmpty());
    d.push(10);
    for (int ms = 0; ms <= DigitFlipWidget::flipDurationMs; ms += 20) {
        SCOPED_TRACE(ms);
        d.tens->setFlipTime(ms);
        d.units->setFlipTime(ms);
        cover->show();
        const QImage withCover = renderOverBackdrop(d.widget);
        cover->hide();
        const QImage alone = renderOverBackdrop(d.widget);
        EXPECT_EQ(differingPixels(withCover, alone), 0);
    }
}

TEST(IndependentDigits, TensAndUnits)
{
    struct Case {
        int value;
        bool padTens;
        int tens, units;
    } cases[] = {{7, false, -1, 7}, {7, true, 0, 7}, {12, false, 1, 2}, {5, true, 0, 5}, {0, false, -1, 0}, {99, true, 9, 9}};
    for (const Case &c : cases) {
        EXPECT_EQ(FlipClockBuilder::tensDigit(c.value, c.padTens), c.tens) << c.value;
        EXPECT_EQ(FlipClockBuilder::unitsDigit(c.value), c.units) << c.value;
    }
    EXPECT_EQ(FlipClockBuilder::unitsDigit(-3), 7);  // non-negative

    const FlipClockBuilder b{FlipClockStyle{}};
    const PartDisplay d = b.buildIndependentDigitsDisplay(7, false, nullptr);
    std::unique_ptr<QWidget> owner(d.widget);
    EXPECT_EQ(d.tens->newValue(), -1);
    EXPECT_EQ(d.units->newValue(), 7);
    EXPECT_EQ(d.tens->objectName(), "independent-tens");
    d.push(8);  // only the units digit flips
    EXPECT_FALSE(d.tens->isFlipping());
    EXPECT_TRUE(d.units->isFlipping());
    d.push(10);
    EXPECT_TRUE(d.tens->isFlipping());
    EXPECT_EQ(d.tens->newValue(), 1);
}

TEST(SingleDisplay, Styles)
{
    const FlipClockBuilder b{FlipClockStyle{}};
    EXPECT_EQ(b.buildSingleDisplay(3, 2, nullptr).widget, nullptr);  // neither hour nor two-digit
    const PartDisplay d = b.buildSingleDisplay(3, 0, nullptr);
    std::unique_ptr<QWidget> owner(d.widget);
    EXPECT_EQ(d.flipWidget->config().flipDurationMs, 800);
    EXPECT_TRUE(d.flipWidget->config().curve.isLandThenBounce());
    EXPECT_EQ(d.flipWidget->config().direction, FlipDirection::down);
    EXPECT_FALSE(d.flipWidget->config().transparentPanel);
}

}  // namespace
