#include "flip_clock/digit_flip_widget.h"

#include "flip_clock/land_then_bounce_curve.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <numbers>

DigitFlipWidget::DigitFlipWidget(int initialValue, DigitPainter digitPainter, double digitWidth,
                                 double digitHeight, double hingeGap, double scale, QWidget *parent)
    : QWidget(parent),
      m_painter(std::move(digitPainter)),
      m_digitWidth(digitWidth),
      m_digitHeight(digitHeight),
      m_gap(hingeGap),
      m_scale(scale),
      m_oldValue(initialValue),
      m_newValue(initialValue)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(flipDurationMs);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { advanceTo(v.toDouble()); });
    // At rest at creation the old and the new digit are the same; the angle
    // is 0 until the first flip.
    m_progress = 0.0;
    resize(sizeHint());
}

QSize DigitFlipWidget::sizeHint() const
{
    const int half = int(std::round(m_digitHeight / 2 * m_scale));
    const int gap = std::max(1, int(std::round(m_gap * m_scale)));
    return QSize(int(std::round(m_digitWidth * m_scale)), 2 * half + gap);
}

double DigitFlipWidget::angle() const
{
    return std::numbers::pi * FlipCurve::easeInOut()(std::clamp(m_progress, 0.0, 1.0));
}

bool DigitFlipWidget::isFlipping() const { return m_anim->state() == QAbstractAnimation::Running; }

void DigitFlipWidget::setFlipTime(int ms)
{
    m_anim->setCurrentTime(std::clamp(ms, 0, flipDurationMs));
    advanceTo(double(m_anim->currentTime()) / flipDurationMs);
}

void DigitFlipWidget::pushDigit(int digit)
{
    if (digit == m_newValue)
        return;
    m_oldValue = m_newValue;
    m_newValue = digit;
    for (auto it = m_cache.begin(); it != m_cache.end();) {
        if (it.key() != m_oldValue && it.key() != m_newValue) {
            m_ink.remove(it.key());
            it = m_cache.erase(it);
        } else {
            ++it;
        }
    }
    m_anim->stop();
    m_progress = 0.0;
    m_anim->start();
    update();
}

void DigitFlipWidget::clearCache()
{
    m_cache.clear();
    m_ink.clear();
    update();
}

const QPixmap &DigitFlipWidget::face(int digit)
{
    auto it = m_cache.find(digit);
    if (it != m_cache.end())
        return *it;
    ++m_faceBuilds;
    const qreal dpr = devicePixelRatioF();
    const QSize logical(width(), int(std::round(m_digitHeight / 2 * m_scale)) * 2);
    QPixmap pm(QSize(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr))));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(logical.width() / m_digitWidth, logical.height() / m_digitHeight);
        if (m_painter)
            m_painter(p, QSizeF(m_digitWidth, m_digitHeight), digit);
    }
    // The glyph covers a part of the cell: where the face is transparent a
    // draw of it changes nothing, so draws are clipped to its painted part.
    const QImage image = pm.toImage();
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    m_ink.insert(digit, right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom)));
    return *m_cache.insert(digit, pm);
}

void DigitFlipWidget::advanceTo(double progress)
{
    // Only the rows between the moving edge and the gap change: the folding
    // band of the upper part, the falling band of the lower part.
    const Bands before = bands();
    m_progress = progress;
    const Bands after = bands();
    const double half = std::round(m_digitHeight / 2 * m_scale);
    const double unit = half / (m_digitHeight / 2);
    const double lowerTop = height() - half;
    QRectF dirty;
    if (before.upperFolding || after.upperFolding) {
        const double edge = std::min(before.upperFolding ? before.upperRevealBottom : m_digitHeight / 2,
                                     after.upperFolding ? after.upperRevealBottom : m_digitHeight / 2);
        dirty = dirty.united(QRectF(0, edge * unit - 1, width(), half - edge * unit + 1));
    }
    if (!before.upperFolding || !after.upperFolding) {
        const double edge = std::max(before.upperFolding ? 0.0 : before.lowerRevealTop,
                                     after.upperFolding ? 0.0 : after.lowerRevealTop);
        dirty = dirty.united(QRectF(0, lowerTop, width(), edge * unit + 1));
    }
    if (before.upperFolding != after.upperFolding)
        dirty = rect();  // the fold passes the edge: both parts change
    const QRect r = dirty.toAlignedRect().intersected(rect());
    m_lastDirty = m_lastDirty.united(r);
    update(r);
}

DigitFlipWidget::Bands DigitFlipWidget::bands() const
{
    Bands b;
    const double theta = angle();
    const double e = m_digitHeight / 2;
    b.upperFolding = theta < std::numbers::pi / 2;
    b.c = std::abs(std::cos(theta));
    b.upperRevealBottom = b.upperFolding ? e - e * b.c : e;
    b.lowerRevealTop = b.upperFolding ? 0 : e * b.c;
    return b;
}

void DigitFlipWidget::paintEvent(QPaintEvent *event)
{
    m_lastDirty = QRect();
    if (m_cacheDpr != devicePixelRatioF()) {
        m_cache.clear();
        m_cacheDpr = devicePixelRatioF();
    }
    const double half = std::round(m_digitHeight / 2 * m_scale);  // logical px
    const double gap = height() - 2 * half;
    const double w = width();
    const double unit = half / (m_digitHeight / 2);  // px per design unit vertically
    const Bands b = bands();

    const QPixmap newFace = face(m_newValue);
    const QPixmap oldFace = face(m_oldValue);
    const qreal dpr = newFace.devicePixelRatio();
    const QRectF upperSrc(0, 0, newFace.width(), half * dpr);
    const QRectF lowerSrc(0, half * dpr, newFace.width(), newFace.height() - half * dpr);

    struct Draw {
        QRectF target;
        const QPixmap *face;
        QRectF source;
        QRect ink;  // where it can change a pixel (logical)
    };
    Draw draws[4];
    int n = 0;
    // Upper part: the new upper half above the folding band, the old upper
    // half squeezed toward the hinge while it folds.
    {
        const double bottom = b.upperRevealBottom * unit;
        if (bottom > 0)
            draws[n++] = {QRectF(0, 0, w, bottom), &newFace, QRectF(0, 0, newFace.width(), bottom * dpr)};
        if (b.upperFolding) {
            const double h = half * b.c;
            if (h > 0)
                draws[n++] = {QRectF(0, half - h, w, h), &oldFace, upperSrc};
        }
    }
    // Lower part: the old lower half below the falling band, the new lower
    // half growing down from the hinge.
    {
        const double top = half + gap;
        const double reveal = b.lowerRevealTop * unit;
        if (reveal < half)
            draws[n++] = {QRectF(0, top + reveal, w, half - reveal), &oldFace,
                          QRectF(0, (half + reveal) * dpr, oldFace.width(), (half - reveal) * dpr)};
        if (!b.upperFolding) {
            const double h = half * b.c;
            if (h > 0)
                draws[n++] = {QRectF(0, top, w, h), &newFace, lowerSrc};
        }
    }

    // Each draw's painted part, mapped like the face (two pixels of slack
    // for the smooth sampling at its edges). At a fractional pixel ratio a
    // clip edge can fall inside a device pixel: there the draws stay whole.
    const QRect inkNew = m_ink.value(m_newValue), inkOld = m_ink.value(m_oldValue);
    const bool clipToInk = dpr == std::floor(dpr);
    for (int i = 0; i < n; ++i) {
        Draw &d = draws[i];
        if (!clipToInk) {
            d.ink = d.target.toAlignedRect();
            continue;
        }
        const QRectF ink = QRectF(d.face == &newFace ? inkNew : inkOld).adjusted(0, 0, 1, 1) & d.source;
        if (ink.isEmpty()) {
            d.ink = QRect();
            continue;
        }
        const double sx = d.target.width() / d.source.width(), sy = d.target.height() / d.source.height();
        const QRectF mapped(d.target.left() + (ink.left() - d.source.left()) * sx,
                            d.target.top() + (ink.top() - d.source.top()) * sy, ink.width() * sx, ink.height() * sy);
        d.ink = mapped.toAlignedRect().adjusted(-2, -2, 2, 2);
    }

    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The squeezed halves are resampled by the raster engine's span path,
    // which hands a draw of 96 rows or more to Qt's thread pool (waking its
    // workers on every frame). Drawn in bands of fewer rows through a clip,
    // each draw stays on this thread with the same pixels: a pixel's sample
    // depends on the draw's transform, not on the clip.
    constexpr int kBandRows = 90;
    for (const QRect &area : event->region()) {
        for (int y = area.top(); y <= area.bottom(); y += kBandRows) {
            const QRect band(area.left(), y, area.width(), std::min(kBandRows, area.bottom() + 1 - y));
            for (int i = 0; i < n; ++i) {
                const QRect clip = band & draws[i].ink;
                if (clip.isEmpty() || !draws[i].target.intersects(clip))
                    continue;
                p.setClipRect(clip);
                p.drawPixmap(draws[i].target, *draws[i].face, draws[i].source);
            }
        }
    }
}
