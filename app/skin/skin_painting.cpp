#include "skin/skin_painting.h"

#include "flip_clock/card_painting.h"
#include "flip_clock/digit_font.h"

#include <QCache>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace SkinPainting {

void shadowedText(QPainter &p, const QRectF &rect, const QString &text, const QFont &givenFont, quint32 color,
                  const std::optional<QList<ClockShadow>> &shadows)
{
    QFont font = givenFont;
    // Scaled down to fit the width, never enlarged.
    const double natural = QFontMetricsF(font).horizontalAdvance(text);
    if (natural > rect.width() && rect.width() > 0 && font.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(font.pixelSize() * rect.width() / natural)));
    const QFontMetricsF fm(font);
    const double width = fm.horizontalAdvance(text);
    const QPointF base(rect.center().x() - width / 2, rect.center().y() + (fm.ascent() - fm.descent()) / 2);
    if (shadows) {
        QPainterPath path;
        path.addText(base, font, text);
        const double scale = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        for (const ClockShadow &s : *shadows) {
            QPointF origin;
            const QImage blurred = blurredShape(path.translated(s.dx, s.dy), s.color, s.blur, scale, &origin);
            p.drawImage(QRectF(origin, QSizeF(blurred.size()) / scale), blurred);
        }
    }
    p.setFont(font);
    p.setPen(argb(color));
    p.drawText(base, text);
}

void digitCard(QPainter &p, const QPointF &topLeft, const QString &text, const DigitCard &card)
{
    const QRectF r(topLeft, QSizeF(card.side, card.side));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const ClockPanelDecoration deco = ThemeContrast::clockPanelDecoration(card.panel, card.textured);
    if (deco.gradient && deco.gradientColors.size() == deco.gradientStops.size()) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        for (int i = 0; i < deco.gradientColors.size(); ++i)
            g.setColorAt(deco.gradientStops[i], argb(deco.gradientColors[i]));
        p.setBrush(g);
    } else {
        p.setBrush(argb(card.textured ? deco.fill : card.panel));
    }
    p.drawRoundedRect(r, card.radius, card.radius);
    shadowedText(p, r, text, DigitFont::font(card.fontSize), card.digitColor, card.shadows);
    p.fillRect(QRectF(r.left(), r.center().y() - 1, r.width(), 2), argb(card.lineColor));
    p.restore();
}

void cover(QPainter &p, const QRectF &rect, const QImage &image)
{
    const QSizeF scaled = QSizeF(image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    p.drawImage(QRectF(rect.center() - QPointF(scaled.width(), scaled.height()) / 2, scaled), image);
}

void battery(QPainter &p, const QPointF &centre, double size, quint32 color)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.rotate(90);
    // Drawn upright (a column of bars with a cap), then turned.
    const double w = size * 0.5, h = size;
    p.setPen(QPen(argb(color), std::max(1.0, size / 14)));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-w / 2, -h / 2 + size / 10, w, h - size / 10), 1.5, 1.5);
    p.fillRect(QRectF(-w / 5, -h / 2, w / 2.5, size / 10), argb(color));
    const double inner = (h - size / 10) - 4;
    for (int i = 0; i < 5; ++i)
        p.fillRect(QRectF(-w / 2 + 2, -h / 2 + size / 10 + 2 + i * inner / 5, w - 4, inner / 5 - 1), argb(color));
    p.restore();
}

namespace {
constexpr int kAllocationLimitMb = 64;
QCache<QString, QImage> &cache()
{
    static QCache<QString, QImage> images(64 * 1024 * 1024);  // cost in bytes
    return images;
}
int &decodes()
{
    static int count = 0;
    return count;
}
}  // namespace

QImage picture(const QString &path, int width)
{
    const QString key = path + QLatin1Char('@') + QString::number(width);
    if (QImage *hit = cache().object(key))
        return *hit;
    ++decodes();
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMb);
    reader.setAutoTransform(true);
    QImage image;
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0) {
        if (size.width() > width)
            reader.setScaledSize(QSize(width, std::max(1, int(qint64(size.height()) * width / size.width()))));
        image = reader.read();
    }
    cache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
    return image;
}

void clearPictureCache()
{
    cache().clear();
    decodes() = 0;
}

int pictureDecodes() { return decodes(); }

}  // namespace SkinPainting
