#include "flip_clock/flip_clock_builder.h"

#include "flip_clock/digit_flip_widget.h"
#include "flip_clock/digit_font.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <cmath>

namespace {
constexpr int kFlipDurationMs = 800;
constexpr double kHingeWidth = 2;
constexpr double kGlyphBoxWidth = 0.427;  // of the font size
}  // namespace

double DigitMetrics::correction(int digit, double fontSize) const
{
    if (digit < 0 || digit > 9)
        return 0;
    return (advance[size_t(digit)] / 2 - inkCentre[size_t(digit)]) * fontSize / 1000.0;
}

const DigitMetrics &dinDigitMetrics()
{
    static const DigitMetrics m{{409, 293, 397, 399, 427, 406, 400, 381, 410, 400},
                                {204.5, 137.0, 198.5, 197.0, 213.5, 203.0, 200.0, 190.5, 205.0, 200.0}};
    return m;
}

const DigitMetrics &bundledDigitMetrics()
{
    static const DigitMetrics m = [] {
        DigitMetrics d;
        for (int i = 0; i < 10; ++i) {
            const DigitFont::Glyph &g = DigitFont::glyph(QChar('0' + i));
            d.advance[size_t(i)] = g.advance;
            d.inkCentre[size_t(i)] = g.ink.center().x();
        }
        return d;
    }();
    return m;
}

FlipClockBuilder::FlipClockBuilder(FlipClockStyle style) : m_style(std::move(style)) {}

quint32 FlipClockBuilder::tonedPanelColor(quint32 base, quint32 overlay)
{
    return withAlpha(alphaBlend(overlay, base), alphaOf(base));
}

int FlipClockBuilder::tensDigit(int value, bool padTens) { return padTens || value > 9 ? value / 10 : -1; }

int FlipClockBuilder::unitsDigit(int value) { return ((value % 10) + 10) % 10; }

void FlipClockBuilder::paintPanel(QPainter &p, const QRectF &rect) const
{
    const double r = m_style.panelBorderRadius;
    QPainterPath path;
    path.addRoundedRect(rect, r, r);
    if (!m_style.enableTexture) {
        p.fillPath(path, argb(m_style.panelColor));
        return;
    }
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, argb(tonedPanelColor(m_style.panelColor, 0x13FFFFFFu)));  // white at 0.075
    g.setColorAt(0.48, argb(m_style.panelColor));
    g.setColorAt(1, argb(tonedPanelColor(m_style.panelColor, 0x1A000000u)));  // black at 0.1
    p.fillPath(path, g);
}

void FlipClockBuilder::paintAlignedDigit(QPainter &p, const QRectF &box, std::optional<int> digit) const
{
    if (!digit || *digit < 0 || *digit > 9)
        return;  // a blank
    const double fs = m_style.fontSize;
    const double k = fs / 1000.0;
    const DigitFont::Glyph &g = DigitFont::glyph(QChar('0' + *digit));
    const DigitFont::Glyph &zero = DigitFont::glyph(QChar('0'));
    // Every digit shares the baseline that centres the ink of "0" vertically;
    // horizontally the digit's own ink is centred.
    const double baseline = box.center().y() - (zero.ink.top() + zero.ink.bottom()) / 2 * k;
    const double x = box.center().x() - g.advance / 2 * k + bundledDigitMetrics().correction(*digit, fs);
    QTransform t;
    t.translate(x, baseline);
    t.scale(k, k);
    const QPainterPath path = t.map(g.path);

    const double ppu = std::hypot(p.deviceTransform().m11(), p.deviceTransform().m12());
    for (const TextShadow &s : m_style.digitShadows) {
        if (s.blurRadius <= 0) {
            p.fillPath(path.translated(s.offset), argb(s.color));
            continue;
        }
        QPointF origin;
        const QImage img = blurredShape(path, s.color, s.blurRadius, ppu, &origin);
        p.drawImage(QRectF(origin + s.offset, QSizeF(img.width() / ppu, img.height() / ppu)), img);
    }
    p.fillPath(path, argb(m_style.digitColor));
}

void FlipClockBuilder::paintDigitHalfContent(QPainter &p, const QRectF &cell, std::optional<int> digit,
                                             bool tensSide) const
{
    const double boxW = m_style.fontSize * kGlyphBoxWidth;
    const QPointF anchor = tensSide ? QPointF(cell.right(), cell.center().y()) : QPointF(cell.left(), cell.center().y());
    const QRectF box = tensSide ? QRectF(cell.right() - boxW, cell.top(), boxW, cell.height())
                                : QRectF(cell.left(), cell.top(), boxW, cell.height());
    p.save();
    p.translate(anchor);
    p.scale(m_style.digitTextScale, m_style.digitTextScale);
    p.translate(-anchor);
    paintAlignedDigit(p, box, digit);
    p.restore();
}

void FlipClockBuilder::paintTwoDigitFace(QPainter &p, const QSizeF &face, std::optional<int> value) const
{
    paintPanel(p, QRectF(QPointF(0, 0), face));
    const double w = face.width() / 2;
    std::optional<int> tens, units;
    if (value) {
        tens = *value / 10;
        units = unitsDigit(*value);
    }
    paintDigitHalfContent(p, QRectF(0, 0, w, face.height()), tens, true);
    paintDigitHalfContent(p, QRectF(w, 0, w, face.height()), units, false);
}

void FlipClockBuilder::paintHourFace(QPainter &p, const QSizeF &face, std::optional<int> value) const
{
    if (value && *value > 9) {
        paintTwoDigitFace(p, face, value);
        return;
    }
    paintPanel(p, QRectF(QPointF(0, 0), face));
    const double boxW = m_style.fontSize * kGlyphBoxWidth;
    const QPointF c(face.width() / 2, face.height() / 2);
    p.save();
    p.translate(c);
    p.scale(m_style.digitTextScale, m_style.digitTextScale);
    p.translate(-c);
    paintAlignedDigit(p, QRectF(c.x() - boxW / 2, 0, boxW, face.height()), value);
    p.restore();
}

std::optional<BoxShadow> FlipClockBuilder::materialDepthDecoration() const
{
    if (!m_style.enableTexture || alphaOf(m_style.panelColor) <= 35)
        return std::nullopt;
    BoxShadow s;
    s.color = relativeLuminance(m_style.panelColor) > 0.52 ? 0x26000000u : 0x42000000u;  // 0.15 / 0.26
    s.blurRadius = std::min(m_style.digitHeight * 0.065, 12.0);
    s.offset = QPointF(0, std::min(m_style.digitHeight * 0.028, 5.0));
    s.cornerRadius = m_style.panelBorderRadius;
    return s;
}

bool FlipClockBuilder::cutsHinge() const
{
    const bool upDown = m_style.flipDirection == FlipDirection::up || m_style.flipDirection == FlipDirection::down;
    return upDown && (!m_style.hingeColor || alphaOf(*m_style.hingeColor) == 0);
}

double FlipClockBuilder::overflowMargin() const
{
    // Flaps grow by about 10 % of half the card along the hinge; the depth
    // shadow reaches three deviations of its blur past its offset.
    double m = m_style.digitWidth * 0.12 + 2;
    if (const auto s = materialDepthDecoration())
        m = std::max(m, 3 * blurSigma(s->blurRadius) + std::abs(s->offset.y()) + 2);
    return std::ceil(m);
}

PartDisplay FlipClockBuilder::buildSingleDisplay(std::optional<int> initialValue, int style, QWidget *parent) const
{
    PartDisplay d;
    if (style != 0 && style != 1)
        return d;
    FlipWidgetConfig c;
    c.direction = m_style.flipDirection;
    c.flipDurationMs = kFlipDurationMs;
    c.curve = m_style.flipCurve;
    c.faceSize = QSizeF(2 * m_style.digitWidth, m_style.digitHeight);
    c.hingeWidth = kHingeWidth;
    c.hingeLength = m_style.hingeLength;
    c.hingeColor = m_style.hingeColor;
    c.transparentPanel = alphaOf(m_style.panelColor) != 255;
    c.outerShadow = materialDepthDecoration();
    c.panelBorderRadius = m_style.panelBorderRadius;
    c.cutHinge = cutsHinge();
    c.scale = m_style.scale;
    c.overflowMargin = overflowMargin();
    const FlipClockBuilder self = *this;
    FlipWidget::FacePainter painter;
    if (style == 0)
        painter = [self](QPainter &p, const QSizeF &f, std::optional<int> v) { self.paintHourFace(p, f, v); };
    else
        painter = [self](QPainter &p, const QSizeF &f, std::optional<int> v) { self.paintTwoDigitFace(p, f, v); };
    auto *w = new FlipWidget(c, painter, initialValue, parent);
    d.widget = w;
    d.flipWidget = w;
    d.push = [w](int v) { w->pushValue(v); };
    d.cardOrigin = w->cardOrigin();
    return d;
}

PartDisplay FlipClockBuilder::buildIndependentDigitsDisplay(int initialValue, bool padTens, QWidget *parent) const
{
    auto *card = new IndependentDigitsCard(*this, initialValue, padTens, parent);
    PartDisplay d;
    d.widget = card;
    d.push = [card](int v) { card->pushValue(v); };
    d.cardOrigin = card->cardRect().topLeft();
    d.tens = card->tens();
    d.units = card->units();
    return d;
}

IndependentDigitsCard::IndependentDigitsCard(const FlipClockBuilder &builder, int initialValue, bool padTens,
                                             QWidget *parent)
    : QWidget(parent), m_builder(builder), m_padTens(padTens)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const FlipClockStyle &s = m_builder.style();
    m_margin = int(std::round(m_builder.overflowMargin() * s.scale));
    m_half = int(std::round(s.digitHeight / 2 * s.scale));
    m_hinge = std::max(1, int(std::round(kHingeWidth * s.scale)));
    const int cellW = int(std::round(s.digitWidth * s.scale));
    // Under the digits: the card's opaque bands, copied.
    m_cover = new OpaqueCover(this, [this](QPainter &p, const QRegion &) {
        m_card.drawOpaque(p, QPointF(0, 0), m_cover->part());
    });
    const FlipClockBuilder b = m_builder;
    m_tens = new DigitFlipWidget(
        FlipClockBuilder::tensDigit(initialValue, padTens),
        [b](QPainter &p, const QSizeF &cell, int digit) {
            b.paintDigitHalfContent(p, QRectF(QPointF(0, 0), cell), digit, true);
        },
        s.digitWidth, s.digitHeight, kHingeWidth, s.scale, this);
    m_tens->setObjectName(QStringLiteral("independent-tens"));
    m_units = new DigitFlipWidget(
        FlipClockBuilder::unitsDigit(initialValue),
        [b](QPainter &p, const QSizeF &cell, int digit) {
            b.paintDigitHalfContent(p, QRectF(QPointF(0, 0), cell), digit, false);
        },
        s.digitWidth, s.digitHeight, kHingeWidth, s.scale, this);
    m_units->setObjectName(QStringLiteral("independent-units"));
    m_tens->move(m_margin, m_margin);
    m_units->move(m_margin + cellW, m_margin);
    resize(2 * cellW + 2 * m_margin, 2 * m_half + m_hinge + 2 * m_margin);
}

QRect IndependentDigitsCard::cardRect() const
{
    return QRect(m_margin, m_margin, width() - 2 * m_margin, 2 * m_half + m_hinge);
}

void IndependentDigitsCard::pushValue(int value)
{
    m_tens->pushDigit(FlipClockBuilder::tensDigit(value, m_padTens));
    m_units->pushDigit(FlipClockBuilder::unitsDigit(value));
}

void IndependentDigitsCard::rebuildCache()
{
    m_cacheDpr = devicePixelRatioF();
    const FlipClockStyle &s = m_builder.style();
    const QRectF card = cardRect();
    const QSizeF box(2 * s.digitWidth, s.digitHeight + kHingeWidth);
    QImage picture((size() * m_cacheDpr).expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(m_cacheDpr);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (const auto sh = m_builder.materialDepthDecoration()) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), box), sh->cornerRadius, sh->cornerRadius);
        QPointF origin;
        QImage img = blurredShape(shape, sh->color, sh->blurRadius, s.scale * m_cacheDpr, &origin);
        img.setDevicePixelRatio(m_cacheDpr);
        p.drawImage(card.topLeft() + (origin + sh->offset) * s.scale, img);
    }
    p.translate(card.topLeft());
    p.scale(card.width() / box.width(), card.height() / box.height());
    m_builder.paintPanel(p, QRectF(QPointF(0, 0), box));
    if (s.hingeColor) {
        const double len = std::min(2 * s.hingeLength, 2 * s.digitWidth);
        p.fillRect(QRectF((box.width() - len) / 2, (box.height() - kHingeWidth) / 2, len, kHingeWidth),
                   argb(*s.hingeColor));
    }
    p.resetTransform();
    if (m_builder.cutsHinge()) {
        // The see-through strip, cut once into the cache (the digits leave
        // their gap empty), so painting needs no clip.
        p.setCompositionMode(QPainter::CompositionMode_Clear);
        p.fillRect(QRect(0, m_margin + m_half, width(), m_hinge), Qt::transparent);
    }
    p.end();
    m_card = OpaqueSplitImage(picture);
    m_cover->setPart(m_card.copiesAt(QPointF(0, 0)) ? m_card.widestBands(QPointF(0, 0)) : QRegion());
    m_cover->update();  // a new picture
}

void IndependentDigitsCard::paintEvent(QPaintEvent *event)
{
    if (m_cacheDpr != devicePixelRatioF())
        rebuildCache();
    QPainter p(this);
    // What lies under the cover is its to paint.
    const QRegion covered = m_cover->isVisible() ? m_cover->part() : QRegion();
    paintRectByRect(p, event->region(), [&] { m_card.draw(p, QPointF(0, 0), covered); });
}
