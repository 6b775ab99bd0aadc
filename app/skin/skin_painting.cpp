#include "skin/skin_painting.h"

#include "flip_clock/card_painting.h"
#include "design/app_icons.h"
#include "design/settings_page_theme.h"
#include "flip_clock/digit_font.h"
#include "moment/moment_template_backdrop.h"

#include <QCache>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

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

namespace {
// Reads at most width wide, the height in proportion.
QImage readAtWidth(QImageReader &reader, int width)
{
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!size.isValid() || size.width() <= 0)
        return QImage();
    if (size.width() > width)
        reader.setScaledSize(QSize(width, std::max(1, int(qint64(size.height()) * width / size.width()))));
    return reader.read();
}

QString cacheKey(const QString &path, int width) { return path + QLatin1Char('@') + QString::number(width); }

void remember(const QString &key, const QImage &image)
{
    cache().insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}
}  // namespace

QImage picture(const QString &path, int width)
{
    const QString key = cacheKey(path, width);
    if (QImage *hit = cache().object(key))
        return *hit;
    ++decodes();
    QImageReader reader(path);
    reader.setAllocationLimit(kAllocationLimitMb);
    const QImage image = readAtWidth(reader, width);
    remember(key, image);
    return image;
}

std::optional<QImage> decodedWebPicture(const QString &url, int width)
{
    if (QImage *hit = cache().object(cacheKey(url, width)))
        return *hit;
    return std::nullopt;
}

QImage webPicture(const QString &url, const WebPictureLoader::Result &result, int width)
{
    const QString key = cacheKey(url, width);
    if (QImage *hit = cache().object(key))
        return *hit;
    ++decodes();
    QImage image;
    WebPictureLoader::decodeWith(result, [&](QImageReader &reader) { image = readAtWidth(reader, width); });
    remember(key, image);
    return image;
}

QImage atmosphereStill(const QString &atmosphereId, QSize size, qreal dpr)
{
    const QSize pixels = (QSizeF(size) * dpr).toSize();
    if (atmosphereId.isEmpty() || pixels.isEmpty())
        return QImage();
    const QString key = QStringLiteral("atmosphere:%1:%2x%3@%4").arg(atmosphereId).arg(size.width()).arg(size.height()).arg(dpr);
    if (QImage *hit = cache().object(key))
        return *hit;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        // The clock's own backdrop, never shown: no animation, no celebration,
        // so it runs no timer and draws its still frame.
        MomentTemplateBackdrop backdrop(atmosphereId, false, false, 15, nullptr);
        backdrop.resize(size);
        QPainter p(&image);
        backdrop.paintUnder(p, QRect(QPoint(0, 0), size));
    }
    remember(key, image);
    return image;
}

void selectionCheck(QPainter &p, const QRectF &circle, int iconPx, double amount)
{
    if (amount <= 0)
        return;
    p.save();
    p.setOpacity(p.opacity() * std::min(1.0, amount));
    p.setPen(Qt::NoPen);
    p.setBrush(argb(SettingsPageTheme::accent));
    p.drawEllipse(circle);
    AppIcons::paint(p, circle, AppIcons::check, iconPx, Qt::white);
    p.restore();
}

void selectionBorder(QPainter &p, const QRectF &r, double radius, double amount)
{
    const double t = std::clamp(amount, 0.0, 1.0);
    const QColor from = argb(0xFFD7DFEA), to = argb(SettingsPageTheme::accent);
    const QColor colour = QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                                           float(from.greenF() + (to.greenF() - from.greenF()) * t),
                                           float(from.blueF() + (to.blueF() - from.blueF()) * t));
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 1 + t));
    p.drawRoundedRect(r, radius, radius);
    p.restore();
}

void progressCircle(QPainter &p, const QRectF &box, double progress)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(box, argb(0xFFF2F4F7));
    const QRectF ring(box.center() - QPointF(14, 14), QSizeF(28, 28));  // 32 px with the pen
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(argb(0xFFD7DFEA), 4));
    p.drawEllipse(ring);
    QPen arc(argb(SettingsPageTheme::accent), 4);
    arc.setCapStyle(Qt::RoundCap);
    p.setPen(arc);
    // Unknown length: a quarter, standing still (nothing animates while waiting).
    const double part = progress >= 0 ? std::clamp(progress, 0.0, 1.0) : 0.25;
    p.drawArc(ring, 90 * 16, -int(std::lround(part * 360 * 16)));
    p.restore();
}

// ---- WebPictureSlot ----

void WebPictureSlot::load(const QString &url, int width, QObject *owner, std::function<void()> changed)
{
    clear();
    m_url = url;
    if (const auto decoded = decodedWebPicture(url, width)) {
        m_image = *decoded;
        m_state = m_image.isNull() ? State::failed : State::ready;
        return;
    }
    m_state = State::loading;
    m_token = new QObject(owner);
    QObject *token = m_token;
    WebPictureLoader::instance().fetch(
        url, token,
        [this, changed](qint64 received, qint64 total) {
            m_progress = total > 0 ? double(received) / double(total) : -1;
            if (changed)
                changed();
        },
        [this, url, width, token, changed](const WebPictureLoader::Result &result) {
            token->deleteLater();
            m_image = result.ok() ? webPicture(url, result, width) : QImage();
            m_state = m_image.isNull() ? State::failed : State::ready;
            if (changed)
                changed();
        });
}

void WebPictureSlot::clear()
{
    delete m_token;  // the download's answers go nowhere now
    m_url.clear();
    m_image = QImage();
    m_state = State::none;
    m_progress = -1;
}

void clearPictureCache()
{
    cache().clear();
    decodes() = 0;
}

int pictureDecodes() { return decodes(); }

}  // namespace SkinPainting
