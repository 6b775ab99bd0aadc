#include "flip_clock/card_painting.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

double blurSigma(double blurRadius) { return blurRadius > 0 ? blurRadius * 0.57735 + 0.5 : 0.0; }

namespace {

// One horizontal box pass of radius r over premultiplied ARGB rows.
void boxPass(const quint32 *src, quint32 *dst, int w, int h, int strideSrc, int strideDst, int stepSrc,
             int stepDst, int r)
{
    const int div = 2 * r + 1;
    for (int row = 0; row < h; ++row) {
        const quint32 *s = src + row * strideSrc;
        quint32 *d = dst + row * strideDst;
        int acc[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= w)
                return;
            const quint32 p = s[i * stepSrc];
            acc[0] += sign * int(p >> 24);
            acc[1] += sign * int((p >> 16) & 0xFF);
            acc[2] += sign * int((p >> 8) & 0xFF);
            acc[3] += sign * int(p & 0xFF);
        };
        for (int i = -r; i <= r; ++i)
            add(i, 1);
        for (int x = 0; x < w; ++x) {
            d[x * stepDst] = (quint32(acc[0] / div) << 24) | (quint32(acc[1] / div) << 16) |
                             (quint32(acc[2] / div) << 8) | quint32(acc[3] / div);
            add(x - r, -1);
            add(x + r + 1, 1);
        }
    }
}

}  // namespace

void gaussianBlur(QImage &image, double sigma)
{
    if (sigma <= 0.3 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Box sizes whose three passes approximate the Gaussian.
    const int n = 3;
    const double wIdeal = std::sqrt(12.0 * sigma * sigma / n + 1);
    int wl = int(std::floor(wIdeal));
    if (wl % 2 == 0)
        --wl;
    const int wu = wl + 2;
    const double mIdeal = (12 * sigma * sigma - n * wl * wl - 4 * n * wl - 3 * n) / (-4 * wl - 4);
    const int m = int(std::lround(mIdeal));
    const int w = image.width(), h = image.height();
    const int stride = int(image.bytesPerLine() / 4);
    std::vector<quint32> tmp(size_t(w) * h);
    for (int i = 0; i < n; ++i) {
        const int r = ((i < m ? wl : wu) - 1) / 2;
        auto *bits = reinterpret_cast<quint32 *>(image.bits());
        boxPass(bits, tmp.data(), w, h, stride, w, 1, 1, r);  // rows
        boxPass(tmp.data(), bits, h, w, 1, 1, w, stride, r);  // columns
    }
}

QImage blurredShape(const QPainterPath &shape, quint32 color, double blurRadius, double pixelsPerUnit,
                    QPointF *origin)
{
    const double sigmaPx = blurSigma(blurRadius) * pixelsPerUnit;
    const double padUnits = std::ceil(3 * sigmaPx + 2) / pixelsPerUnit;
    const QRectF bounds = shape.boundingRect().adjusted(-padUnits, -padUnits, padUnits, padUnits);
    const QSize size(int(std::ceil(bounds.width() * pixelsPerUnit)), int(std::ceil(bounds.height() * pixelsPerUnit)));
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(pixelsPerUnit, pixelsPerUnit);
        p.translate(-bounds.topLeft());
        p.fillPath(shape, argb(color));
    }
    gaussianBlur(image, sigmaPx);
    if (origin)
        *origin = bounds.topLeft();
    return image;
}

QPainterPath roundedRectPath(const QRectF &r, double tl, double tr, double br, double bl)
{
    QPainterPath path;
    auto clampR = [&](double v) { return std::clamp(v, 0.0, std::min(r.width(), r.height()) / 2); };
    tl = clampR(tl), tr = clampR(tr), br = clampR(br), bl = clampR(bl);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

quint32 alphaBlend(quint32 fg, quint32 bg)
{
    const int alpha = int(fg >> 24);
    if (alpha == 0)
        return bg;
    const int inv = 255 - alpha;
    int backAlpha = int(bg >> 24);
    auto ch = [](quint32 c, int shift) { return int((c >> shift) & 0xFF); };
    if (backAlpha == 255) {
        const int r = (alpha * ch(fg, 16) + inv * ch(bg, 16)) / 255;
        const int g = (alpha * ch(fg, 8) + inv * ch(bg, 8)) / 255;
        const int b = (alpha * ch(fg, 0) + inv * ch(bg, 0)) / 255;
        return 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
    }
    backAlpha = (backAlpha * inv) / 255;
    const int outAlpha = alpha + backAlpha;
    const int r = (ch(fg, 16) * alpha + ch(bg, 16) * backAlpha) / outAlpha;
    const int g = (ch(fg, 8) * alpha + ch(bg, 8) * backAlpha) / outAlpha;
    const int b = (ch(fg, 0) * alpha + ch(bg, 0) * backAlpha) / outAlpha;
    return (quint32(outAlpha) << 24) | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

double relativeLuminance(quint32 c)
{
    auto lin = [](int v) {
        const double x = v / 255.0;
        return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(int((c >> 16) & 0xFF)) + 0.7152 * lin(int((c >> 8) & 0xFF)) + 0.0722 * lin(int(c & 0xFF));
}

OpaqueSplitImage::OpaqueSplitImage(QImage premultiplied)
    : m_image(std::move(premultiplied))
{
    if (m_image.format() != QImage::Format_ARGB32_Premultiplied)
        m_image = m_image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Bands of at least this many rows whose opaque stretch (the longest run
    // of opaque pixels of each row) starts and ends at the same columns.
    constexpr int kMinRows = 8, kMinWidth = 16;
    const int w = m_image.width(), h = m_image.height();
    int bandTop = 0, bandLeft = 0, bandRight = 0;
    for (int y = 0; y <= h; ++y) {
        int left = 0, right = 0;
        if (y < h) {
            const QRgb *line = reinterpret_cast<const QRgb *>(m_image.constScanLine(y));
            for (int x = 0; x < w;) {
                if (qAlpha(line[x]) != 255) {
                    ++x;
                    continue;
                }
                int end = x;
                while (end < w && qAlpha(line[end]) == 255)
                    ++end;
                if (end - x > right - left)
                    left = x, right = end;
                x = end;
            }
        }
        if (y < h && left == bandLeft && right == bandRight)
            continue;
        if (y - bandTop >= kMinRows && bandRight - bandLeft >= kMinWidth)
            m_opaque.append(QRect(bandLeft, bandTop, bandRight - bandLeft, y - bandTop));
        bandTop = y, bandLeft = left, bandRight = right;
    }
    if (!m_opaque.isEmpty()) {
        m_opaqueView = QImage(m_image.constBits(), w, h, m_image.bytesPerLine(), QImage::Format_RGB32);
        m_opaqueView.setDevicePixelRatio(m_image.devicePixelRatio());
    }
}

QRegion OpaqueSplitImage::opaqueRegion(QPointF pos) const
{
    // Whole logical pixels inside each band.
    const qreal dpr = m_image.devicePixelRatio();
    QRegion r;
    for (const QRect &band : m_opaque) {
        const int left = int(std::ceil(pos.x() + band.left() / dpr));
        const int top = int(std::ceil(pos.y() + band.top() / dpr));
        const int right = int(std::floor(pos.x() + (band.right() + 1) / dpr));
        const int bottom = int(std::floor(pos.y() + (band.bottom() + 1) / dpr));
        if (right > left && bottom > top)
            r += QRect(left, top, right - left, bottom - top);
    }
    return r;
}

bool OpaqueSplitImage::copiesAt(QPointF pos) const
{
    // Only at whole device pixels is a part the same as the whole there.
    const qreal dpr = m_image.devicePixelRatio();
    const QPointF device = pos * dpr;
    return !m_opaque.isEmpty() && dpr == std::floor(dpr) && device == QPointF(device.toPoint());
}

QRegion OpaqueSplitImage::widestBands(QPointF pos) const
{
    const QRegion all = opaqueRegion(pos);
    int widest = 0;
    for (const QRect &r : all)
        widest = std::max(widest, r.width());
    QRegion bands;
    for (const QRect &r : all)
        if (r.width() == widest)
            bands += r;
    return bands;
}

void OpaqueSplitImage::drawOpaque(QPainter &p, QPointF pos, const QRegion &within) const
{
    if (!copiesAt(pos))
        return;
    const qreal dpr = m_image.devicePixelRatio();
    for (const QRect &r : opaqueRegion(pos) & within)
        p.drawImage(QRectF(r), m_opaqueView, QRectF((QPointF(r.topLeft()) - pos) * dpr, QSizeF(r.size()) * dpr));
}

void OpaqueSplitImage::draw(QPainter &p, QPointF pos, const QRegion &leaveOut) const
{
    if (m_image.isNull())
        return;
    const qreal dpr = m_image.devicePixelRatio();
    if (!copiesAt(pos)) {
        p.drawImage(pos, m_image);
        return;
    }
    const QRegion opaque = opaqueRegion(pos);
    const QRect whole = QRectF(pos, m_image.deviceIndependentSize()).toAlignedRect();
    for (const QRect &r : QRegion(whole).subtracted(opaque)) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.drawImage(pos, m_image);
        p.restore();
    }
    for (const QRect &r : opaque - leaveOut)
        p.drawImage(QRectF(r), m_opaqueView, QRectF((QPointF(r.topLeft()) - pos) * dpr, QSizeF(r.size()) * dpr));
}

OpaqueCover::OpaqueCover(QWidget *parent, Paint paint) : QWidget(parent), m_paint(std::move(paint))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void OpaqueCover::setPart(const QRegion &part)
{
    if (part == m_part && isVisible() == !part.isEmpty())
        return;
    m_part = part;
    if (part.isEmpty()) {
        hide();
        clearMask();
        return;
    }
    setGeometry(parentWidget()->rect());
    setMask(part);
    lower();
    show();
}

void OpaqueCover::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    m_paint(p, event->region());
}
