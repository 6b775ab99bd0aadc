#include "flip_clock/flip_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {
constexpr double kPi = std::numbers::pi;
constexpr double kPerspective = 0.001;
constexpr int kNewFirstHalfDelayMs = 150;
constexpr int kOldSecondHalfClearMs = 500;
}  // namespace

FoldState foldStateAt(double rawProgress, FlipDirection direction, const FlipCurve &curve,
                      std::optional<double> firstRebound)
{
    FoldState s;
    s.theta = kPi * curve(std::clamp(rawProgress, 0.0, 1.0));
    const bool reversed = direction == FlipDirection::up || direction == FlipDirection::left;
    const bool pastEdge = s.theta > kPi / 2;

    s.first.present = pastEdge == reversed;
    s.first.angle = reversed ? kPi - s.theta : s.theta;
    s.first.showsNew = reversed;
    s.first.perspective = kPerspective;

    s.second.present = pastEdge != reversed;
    s.second.angle = reversed ? s.theta : kPi - s.theta;
    s.second.showsNew = !reversed;
    s.second.perspective = -kPerspective;

    s.restingFirstNew = !reversed;
    s.restingSecondNew = reversed;
    s.landed = firstRebound.has_value() && rawProgress > *firstRebound;
    s.restingFirstShown = !s.first.present || !s.landed;
    s.restingSecondShown = !s.second.present || !s.landed;
    return s;
}

QTransform flapMatrix(double angle, double perspective, bool horizontalHinge)
{
    const double c = std::cos(angle), s = std::sin(angle);
    if (horizontalHinge) {
        // Rotation about x: y -> (0, cos, sin); then w += p * z with z = y sin.
        return QTransform(1, 0, 0, 0, c, perspective * s, 0, 0, 1);
    }
    // Rotation about y by -angle: x -> (cos, 0, sin); w += p * x sin.
    return QTransform(c, 0, perspective * s, 0, 1, 0, 0, 0, 1);
}

QTransform flapTransform(double angle, double perspective, bool horizontalHinge, QPointF pivot)
{
    return QTransform::fromTranslate(-pivot.x(), -pivot.y()) * flapMatrix(angle, perspective, horizontalHinge) *
           QTransform::fromTranslate(pivot.x(), pivot.y());
}

FlipWidget::FlipWidget(FlipWidgetConfig config, FacePainter facePainter, std::optional<int> initialValue,
                       QWidget *parent)
    : QWidget(parent),
      m_config(std::move(config)),
      m_facePainter(std::move(facePainter)),
      m_firstRebound(findFirstReboundProgress(m_config.curve)),
      m_initial(initialValue),
      m_current(initialValue),
      m_previous(initialValue)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_anim = new QVariantAnimation(this);
    m_anim->setStartValue(0.0);
    m_anim->setEndValue(1.0);
    m_anim->setDuration(m_config.flipDurationMs);
    connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        advanceTo(v.toDouble());
    });
    resize(sizeHint());
}

FlipWidget::~FlipWidget() = default;

bool FlipWidget::vertical() const
{
    return m_config.direction == FlipDirection::up || m_config.direction == FlipDirection::down;
}

FlipWidget::Geometry FlipWidget::geometryPx() const
{
    const double s = m_config.scale;
    const double m = std::round(m_config.overflowMargin * s);
    const double hw = std::max(1.0, std::round(m_config.hingeWidth * s));
    const double len = m_config.hingeLength * s;
    Geometry g;
    if (vertical()) {
        const double w = std::round(m_config.faceSize.width() * s);
        const double half = std::round(m_config.faceSize.height() / 2 * s);
        g.card = QRectF(m, m, w, 2 * half + hw);
        g.first = QRectF(m, m, w, half);
        g.hinge = QRectF(m + (w - len) / 2, m + half, len, hw);
        g.second = QRectF(m, m + half + hw, w, half);
        g.facePx = QSizeF(w, 2 * half);
    } else {
        const double h = std::round(m_config.faceSize.height() * s);
        const double half = std::round(m_config.faceSize.width() / 2 * s);
        g.card = QRectF(m, m, 2 * half + hw, h);
        g.first = QRectF(m, m, half, h);
        g.hinge = QRectF(m + half, m + (h - len) / 2, hw, len);
        g.second = QRectF(m + half + hw, m, half, h);
        g.facePx = QSizeF(2 * half, h);
    }
    return g;
}

QSize FlipWidget::sizeHint() const
{
    const Geometry g = geometryPx();
    const double m = g.card.left();
    return QSize(int(g.card.width() + 2 * m), int(g.card.height() + 2 * m));
}

QRect FlipWidget::cardRect() const { return geometryPx().card.toAlignedRect(); }

QRect FlipWidget::flipRect() const
{
    // The flaps' free edges come toward the viewer and grow by at most
    // 1 / (1 - p * half) along the hinge; a little slack covers antialiasing.
    const Geometry g = geometryPx();
    const double halfUnits = vertical() ? m_config.faceSize.height() / 2 + m_config.hingeWidth
                                        : m_config.faceSize.width() / 2 + m_config.hingeWidth;
    const double grow = 1.0 / (1.0 - kPerspective * halfUnits) - 1.0;
    const double along = (vertical() ? g.card.width() : g.card.height()) / 2 * grow + 2;
    const double across = 0.02 * (vertical() ? g.card.height() : g.card.width()) + 2;
    QRectF r = vertical() ? g.card.adjusted(-along, -across, along, across)
                          : g.card.adjusted(-across, -along, across, along);
    if (m_config.hingeColor)
        r = r.united(g.hinge);
    return r.toAlignedRect().intersected(rect());
}

QRect FlipWidget::frameRect(const FoldState &f) const
{
    // What a frame at `progress` draws differently from the resting card:
    // the flaps' projected outlines (plus a pixel of soft edge).
    const Geometry g = geometryPx();
    const bool horizontalHinge = vertical();
    QRectF r;
    auto addFlap = [&](const FlapState &flap, const QRectF &half, bool first) {
        if (!flap.present)
            return;
        const QTransform t = flapTransform(flap.angle, flap.perspective / m_config.scale, horizontalHinge, pivotOf(half, first));
        r = r.united(t.mapRect(half).adjusted(-2, -2, 2, 2));
    };
    addFlap(f.first, g.first, true);
    addFlap(f.second, g.second, false);
    return r.toAlignedRect();
}

void FlipWidget::advanceTo(double progress)
{
    const Geometry g = geometryPx();
    const FoldState before = fold();
    m_progress = progress;
    const FoldState after = fold();
    // While the falling flap rests (the curve holds still after landing) a
    // frame is the one before: nothing to repaint. The delayed halves of a
    // translucent card change with time, not with the fold.
    if (after == before && !m_firstNewDelayed && !m_secondOldClears)
        return;
    QRect dirty = frameRect(before).united(frameRect(after));
    // A half whose resting or flap state changed is drawn anew whole.
    if (before.restingFirstShown != after.restingFirstShown || before.first.present != after.first.present)
        dirty = dirty.united(g.first.toAlignedRect());
    if (before.restingSecondShown != after.restingSecondShown || before.second.present != after.second.present)
        dirty = dirty.united(g.second.toAlignedRect());
    // The delayed halves of a translucent card flipping up, left or right.
    if (m_firstNewDelayed || m_secondOldClears)
        dirty = flipRect();
    dirty = dirty.intersected(flipRect());
    m_lastDirty = m_lastDirty.united(dirty);
    update(dirty);
}

bool FlipWidget::isFlipping() const { return m_anim->state() == QAbstractAnimation::Running; }

FoldState FlipWidget::fold() const
{
    return foldStateAt(m_progress, m_config.direction, m_config.curve, m_firstRebound);
}

void FlipWidget::setFlipTime(int ms)
{
    m_anim->setCurrentTime(std::clamp(ms, 0, m_anim->duration()));
    advanceTo(m_anim->duration() > 0 ? double(m_anim->currentTime()) / m_anim->duration() : 1.0);
}

void FlipWidget::setFlipDuration(int ms)
{
    if (ms == m_config.flipDurationMs)
        return;
    m_config.flipDurationMs = ms;
    m_anim->setDuration(ms);
}

void FlipWidget::setFlipCurve(const FlipCurve &curve)
{
    if (curve == m_config.curve)
        return;
    m_config.curve = curve;
    m_firstRebound = findFirstReboundProgress(curve);
    update(flipRect());
}

QImage FlipWidget::buildFace(std::optional<int> value)
{
    ++m_faceBuilds;
    const Geometry g = geometryPx();
    const qreal dpr = devicePixelRatioF();
    QImage pm(QSize(int(std::ceil(g.facePx.width() * dpr)), int(std::ceil(g.facePx.height() * dpr))),
              QImage::Format_ARGB32_Premultiplied);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.scale(g.facePx.width() / m_config.faceSize.width(), g.facePx.height() / m_config.faceSize.height());
    if (m_facePainter)
        m_facePainter(p, m_config.faceSize, value);
    return pm;
}

void FlipWidget::cutHalves(const QImage &face, QImage *first, QImage *second) const
{
    const qreal dpr = face.devicePixelRatio();
    const int w = face.width(), h = face.height();
    if (vertical()) {
        *first = face.copy(0, 0, w, h / 2);
        *second = face.copy(0, h / 2, w, h - h / 2);
    } else {
        *first = face.copy(0, 0, w / 2, h);
        *second = face.copy(w / 2, 0, w - w / 2, h);
    }
    first->setDevicePixelRatio(dpr);
    second->setDevicePixelRatio(dpr);
}

void FlipWidget::rebuildCaches()
{
    m_cacheDpr = devicePixelRatioF();
    const bool firstOldEmpty = m_firstOld.isNull() && !m_firstNew.isNull();
    QImage f1, s1, f2, s2;
    cutHalves(buildFace(m_current), &f2, &s2);
    if (m_previous == m_current)
        f1 = f2, s1 = s2;
    else
        cutHalves(buildFace(m_previous), &f1, &s1);
    m_firstOld = firstOldEmpty ? QImage() : f1;
    m_secondOld = s1;
    m_firstNew = f2;
    m_secondNew = s2;

    m_shadow = QImage();
    if (m_config.outerShadow) {
        const BoxShadow &sh = *m_config.outerShadow;
        const QSizeF box = vertical() ? QSizeF(m_config.faceSize.width(), m_config.faceSize.height() + m_config.hingeWidth)
                                      : QSizeF(m_config.faceSize.width() + m_config.hingeWidth, m_config.faceSize.height());
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(0, 0), box), sh.cornerRadius, sh.cornerRadius);
        QPointF origin;
        m_shadow = blurredShape(shape, sh.color, sh.blurRadius, m_config.scale * m_cacheDpr, &origin);
        m_shadow.setDevicePixelRatio(m_cacheDpr);
        const Geometry g = geometryPx();
        const QPointF device = (g.card.topLeft() + (origin + sh.offset) * m_config.scale) * m_cacheDpr;
        m_shadowPos = QPointF(std::round(device.x()), std::round(device.y())) / m_cacheDpr;
        if (m_config.cutHinge && vertical()) {
            // The see-through hinge strip goes through the shadow too.
            QPainter p(&m_shadow);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(QRectF(QPointF(0, g.hinge.top()) - QPointF(0, m_shadowPos.y()),
                              QSizeF(m_shadow.width(), g.hinge.height())),
                       Qt::transparent);
        }
    }
}

bool FlipWidget::newFirstHalfReady() const
{
    return !m_firstNewDelayed || m_anim->state() != QAbstractAnimation::Running ||
           m_anim->currentTime() >= kNewFirstHalfDelayMs;
}

bool FlipWidget::oldSecondHalfCleared() const
{
    return m_secondOldClears && m_anim->duration() > kOldSecondHalfClearMs &&
           m_anim->currentTime() >= kOldSecondHalfClearMs;
}

void FlipWidget::pushValue(std::optional<int> value)
{
    if (m_hasReceivedValue && value == m_current)
        return;
    if (m_cacheDpr == 0)
        rebuildCaches();
    const bool firstNewShown = newFirstHalfReady();
    const bool clipOverlap = m_config.transparentPanel && m_config.direction == FlipDirection::down;

    m_hasReceivedValue = true;
    m_previous = m_current;
    m_current = value;

    // The halves being shown (or flipped to) become the old halves.
    m_firstOld = firstNewShown ? m_firstNew : QImage();
    m_secondOld = m_secondNew;
    cutHalves(buildFace(value), &m_firstNew, &m_secondNew);
    m_firstNewDelayed = m_config.transparentPanel && !clipOverlap;
    m_secondOldClears = m_config.transparentPanel && !clipOverlap;

    m_anim->stop();
    m_progress = 0.0;
    m_anim->start();
    m_lastDirty = m_lastDirty.united(flipRect());
    update(flipRect());
}

QPointF FlipWidget::pivotOf(const QRectF &rect, bool firstHalf) const
{
    // The first flap turns about a line 1 unit past its half (the hinge's
    // middle), the second about a line 2 units before its half.
    const double s = m_config.scale;
    if (vertical())
        return firstHalf ? QPointF(rect.center().x(), rect.bottom() + 1 * s) : QPointF(rect.center().x(), rect.top() - 2 * s);
    return firstHalf ? QPointF(rect.right() + 1 * s, rect.center().y()) : QPointF(rect.left() - 2 * s, rect.center().y());
}

void FlipWidget::paintStack(QPainter &p, const QRectF &rect, const QImage &resting, bool restingShown,
                            const FlapState &flap, const QImage &flapPix, bool firstHalf, bool landed)
{
    const bool horizontalHinge = vertical();
    QTransform t;
    if (flap.present)
        t = flapTransform(flap.angle, flap.perspective / m_config.scale, horizontalHinge, pivotOf(rect, firstHalf));

    if (restingShown && !resting.isNull()) {
        const bool clip = flap.present && !landed && m_config.transparentPanel &&
                          m_config.direction == FlipDirection::down && !flapPix.isNull();
        if (clip) {
            // Hard-edged: the resting half never shows through the
            // semi-transparent flap above it. The flap is at least as wide as
            // the half (its free edge comes nearer), so beside it nothing
            // shows: the rows beyond its free edge are drawn plainly, the
            // rows of its rounded corners through the outline, the rest not.
            const double r = m_config.panelBorderRadius * m_config.scale;
            const QPainterPath outline = firstHalf ? roundedRectPath(rect, r, r, 0, 0) : roundedRectPath(rect, 0, 0, r, r);
            const QRectF box = t.mapRect(rect);
            const double band = std::ceil(r * 1.2) + 2;
            const qreal dpr = resting.devicePixelRatio();
            auto drawRows = [&](double top, double bottom) {
                top = std::clamp(std::floor(top), rect.top(), rect.bottom());
                bottom = std::clamp(std::ceil(bottom), rect.top(), rect.bottom());
                if (bottom > top)
                    p.drawImage(QRectF(rect.left(), top, rect.width(), bottom - top), resting,
                                QRectF(0, (top - rect.top()) * dpr, resting.width(), (bottom - top) * dpr));
            };
            const double plainTop = firstHalf ? rect.top() : box.bottom() + 1;
            const double plainBottom = firstHalf ? box.top() : rect.bottom();
            drawRows(plainTop, plainBottom);
            QPainterPath visible;
            visible.addRect(rect);
            visible.addPath(t.map(outline));
            visible.setFillRule(Qt::OddEvenFill);
            p.save();
            p.setClipPath(visible, Qt::IntersectClip);
            if (firstHalf)
                drawRows(box.top(), box.top() + band);
            else
                drawRows(box.bottom() - band, box.bottom() + 1);
            p.restore();
        } else {
            // Under the flap's opaque rows the flap's pixels replace the
            // resting half's: those are left out.
            QRegion underFlap;
            if (flap.present && horizontalHinge && !flapPix.isNull()) {
                const HalfInfo &info = halfInfo(flapPix);
                underFlap = horizontalHingeFlapOpaqueRect(flapPix.size(), rect, pivotOf(rect, firstHalf), flap.angle,
                                                          flap.perspective / m_config.scale,
                                                          flapPix.devicePixelRatio(), info.opaqueTop, info.opaqueRows);
                if (m_config.cutHinge) {
                    const QRectF hinge = geometryPx().hinge;
                    underFlap -= QRect(QPoint(0, int(std::floor(hinge.top()))),
                                       QPoint(width(), int(std::ceil(hinge.bottom()))));
                }
            }
            halfInfo(resting).split.draw(p, rect.topLeft(), underFlap);
        }
    }
    if (flap.present && !flapPix.isNull()) {
        if (horizontalHinge) {
            const QRectF hinge = geometryPx().hinge;
            const bool cut = m_config.cutHinge;
            const FlapKey key{flapPix.cacheKey(), rect, pivotOf(rect, firstHalf), flap.angle,
                              flap.perspective / m_config.scale, cut ? hinge.top() : 0, cut ? hinge.bottom() : 0,
                              flapPix.devicePixelRatio()};
            if (m_flapKey != key) {
                m_flapBox = renderHorizontalHingeFlap(flapPix, key.rect, key.pivot, key.angle, key.perspective,
                                                      key.dpr, m_scratch, key.emptyTop, key.emptyBottom,
                                                      &halfInfo(flapPix).runs);
                m_flapKey = key;
            }
            drawProjectedFlap(p, m_scratch, m_flapBox, key.dpr);
        } else {
            p.save();
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(t, true);
            p.drawImage(rect.topLeft(), flapPix);
            p.restore();
        }
    }
}

void FlipWidget::paintEvent(QPaintEvent *event)
{
    m_lastDirty = QRect();
    if (m_cacheDpr != devicePixelRatioF())
        rebuildCaches();
    QPainter p(this);
    // The halves and the shadow land on whole device pixels at a whole pixel
    // ratio, so they are plain blits; the smooth hint would send each of them
    // through the raster engine's general span path (which hands large areas
    // to the thread pool) for the same pixels. At a fractional ratio a
    // position can fall between device pixels, so there it stays on. The
    // projected flap turns it on for itself.
    const qreal dpr = devicePixelRatioF();
    if (dpr != std::floor(dpr))
        p.setRenderHint(QPainter::SmoothPixmapTransform);
    paintRectByRect(p, event->region(), [&] { paintFrame(p); });
}

void FlipWidget::paintFrame(QPainter &p)
{
    const Geometry g = geometryPx();
    // With a see-through hinge nothing is drawn on the strip: the resting
    // halves end at it, the shadow has it cut out and the flaps leave its
    // rows empty, so no clip (which would slow every blit) is needed.
    const FoldState f = fold();
    const bool secondCleared = oldSecondHalfCleared();
    const QImage empty;
    const QImage &firstNew = newFirstHalfReady() ? m_firstNew : empty;
    const QImage &secondOld = secondCleared ? empty : m_secondOld;
    const QImage &restingFirst = f.restingFirstNew ? firstNew : m_firstOld;
    const QImage &restingSecond = f.restingSecondNew ? m_secondNew : secondOld;

    if (!m_shadow.isNull()) {
        // An opaque card's resting halves cover the shadow under their rows
        // that are opaque from edge to edge: it is drawn around those only.
        QRegion covered;
        if (!m_config.transparentPanel) {
            if (f.restingFirstShown && !restingFirst.isNull())
                covered += halfInfo(restingFirst).split.opaqueRegion(g.first.topLeft());
            if (f.restingSecondShown && !restingSecond.isNull())
                covered += halfInfo(restingSecond).split.opaqueRegion(g.second.topLeft());
            // And the moving flap over its opaque rows (the bouncing flap
            // once nothing rests under it).
            if (vertical()) {
                auto flapCover = [&](const FlapState &flap, const QImage &pix, const QRectF &rect, bool first) {
                    if (!flap.present || pix.isNull())
                        return;
                    const HalfInfo &info = halfInfo(pix);
                    QRegion r(horizontalHingeFlapOpaqueRect(pix.size(), rect, pivotOf(rect, first), flap.angle,
                                                            flap.perspective / m_config.scale,
                                                            pix.devicePixelRatio(), info.opaqueTop, info.opaqueRows));
                    if (m_config.cutHinge)  // the flap leaves the strip's rows empty
                        r -= QRect(QPoint(0, int(std::floor(g.hinge.top()))),
                                   QPoint(width(), int(std::ceil(g.hinge.bottom()))));
                    covered += r;
                };
                flapCover(f.first, f.first.showsNew ? firstNew : m_firstOld, g.first, true);
                flapCover(f.second, f.second.showsNew ? m_secondNew : secondOld, g.second, false);
            }
        }
        if (covered.isEmpty()) {
            p.drawImage(m_shadowPos, m_shadow);
        } else {
            const QRectF area(m_shadowPos, m_shadow.deviceIndependentSize());
            for (const QRect &r : QRegion(area.toAlignedRect()).subtracted(covered)) {
                p.save();
                p.setClipRect(r, Qt::IntersectClip);
                p.drawImage(m_shadowPos, m_shadow);
                p.restore();
            }
        }
    }
    if (m_config.hingeColor)
        p.fillRect(g.hinge, argb(*m_config.hingeColor));

    paintStack(p, g.first, restingFirst, f.restingFirstShown, f.first, f.first.showsNew ? firstNew : m_firstOld,
               true, f.landed);
    paintStack(p, g.second, restingSecond, f.restingSecondShown, f.second,
               f.second.showsNew ? m_secondNew : secondOld, false, f.landed);
}

const FlipWidget::HalfInfo &FlipWidget::halfInfo(const QImage &half) const
{
    // Found once per cached half (copies of a half share its key); the
    // widget holds at most four halves at a time.
    const qint64 key = half.cacheKey();
    auto it = m_halfInfo.constFind(key);
    if (it != m_halfInfo.constEnd())
        return *it;
    if (m_halfInfo.size() >= 8)
        m_halfInfo.clear();
    HalfInfo info;
    info.split = OpaqueSplitImage(half);
    if (vertical())
        info.runs = FlatRuns::of(half);
    // The longest run of rows opaque from edge to edge.
    int runTop = 0;
    for (int y = 0; y <= half.height(); ++y) {
        bool opaque = y < half.height();
        if (opaque) {
            const QRgb *line = reinterpret_cast<const QRgb *>(half.constScanLine(y));
            for (int x = 0; x < half.width() && opaque; ++x)
                opaque = qAlpha(line[x]) == 255;
        }
        if (!opaque) {
            if (y - runTop > info.opaqueRows)
                info.opaqueTop = runTop, info.opaqueRows = y - runTop;
            runTop = y + 1;
        }
    }
    return *m_halfInfo.insert(key, std::move(info));
}

namespace {

// Linear interpolation of two premultiplied ARGB pixels, t in 0..256.
inline quint32 lerpPixel(quint32 a, quint32 b, quint32 t)
{
    const quint32 u = 256 - t;
    const quint32 rb = (((a & 0x00FF00FFu) * u + (b & 0x00FF00FFu) * t) >> 8) & 0x00FF00FFu;
    const quint32 ag = (((a >> 8) & 0x00FF00FFu) * u + ((b >> 8) & 0x00FF00FFu) * t) & 0xFF00FF00u;
    return rb | ag;
}

#if defined(__SSE2__)
// Weights of a pixel pair in 16-bit lanes for each fraction t: 256 - t on
// the left pixel's four channels, t on the right one's.
const __m128i *pairWeights()
{
    struct Table {
        __m128i w[256];
        Table()
        {
            for (int t = 0; t < 256; ++t)
                w[t] = _mm_set_epi16(short(t), short(t), short(t), short(t), short(256 - t), short(256 - t),
                                     short(256 - t), short(256 - t));
        }
    };
    static const Table table;
    return table.w;
}
#endif

// Blends two rows, weight t (0..256) on the second, over columns [from, to).
void blendRows(const quint32 *a, const quint32 *b, quint32 t, int from, int to, quint32 *out)
{
    int x = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i wb = _mm_set1_epi16(short(t)), wa = _mm_set1_epi16(short(256 - t));
    for (; x + 4 <= to; x += 4) {
        const __m128i pa = _mm_loadu_si128(reinterpret_cast<const __m128i *>(a + x));
        const __m128i pb = _mm_loadu_si128(reinterpret_cast<const __m128i *>(b + x));
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(pa, zero), wa),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(pb, zero), wb)), 8);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(pa, zero), wa),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(pb, zero), wb)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + x), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; x < to; ++x)
        out[x] = lerpPixel(a[x], b[x], t);
}

}  // namespace

QRect horizontalHingeFlapOpaqueRect(const QSize &sourcePx, const QRectF &rect, QPointF pivot, double angle,
                                    double perspective, qreal dpr, int opaqueTop, int opaqueRows)
{
    // The same mapping as drawHorizontalHingeFlap: a destination row centre
    // Y (from the pivot, device pixels) reads source row ys = Y / (c - k Y),
    // scaled by w = 1 + k ys across. Where w <= 1 (the flap's free edge
    // comes nearer) every destination column inside the half's columns
    // reads two source columns inside the source, so the rows that read two
    // opaque source rows are opaque across the half. One pixel is given up
    // on every side.
    const double c = std::cos(angle);
    const double k = perspective * std::sin(angle) / dpr;
    if (opaqueRows < 3 || c < 0.05)
        return QRect();
    const QPointF P = pivot * dpr;
    const QRectF R(rect.topLeft() * dpr, QSizeF(sourcePx));
    // Source row centres (from the pivot) of the first and the last opaque
    // row pair.
    const double y0 = R.top() + opaqueTop + 0.5 - P.y();
    const double y1 = R.top() + opaqueTop + opaqueRows - 1.5 - P.y();
    if (k * y0 > 0 || k * y1 > 0 || 1 + k * y0 <= 0 || 1 + k * y1 <= 0)
        return QRect();
    auto mapY = [&](double y) { return y * c / (1 + k * y); };
    const double top = P.y() + mapY(y0) + 1, bottom = P.y() + mapY(y1) - 1;
    const double left = R.left() + 1, right = R.right() - 1;
    const QRect logical(QPoint(int(std::ceil(left / dpr)), int(std::ceil(top / dpr))),
                        QPoint(int(std::floor(right / dpr)) - 1, int(std::floor(bottom / dpr)) - 1));
    return logical.isValid() ? logical : QRect();
}

FlatRuns FlatRuns::of(const QImage &source)
{
    FlatRuns r;
    r.firstRun.reserve(size_t(source.height()) + 1);
    for (int y = 0; y < source.height(); ++y) {
        r.firstRun.push_back(int(r.runs.size()));
        const quint32 *line = reinterpret_cast<const quint32 *>(source.constScanLine(y));
        int start = 0;
        for (int x = 1; x <= source.width(); ++x) {
            if (x < source.width() && line[x] == line[start])
                continue;
            if (x - start >= minLength)
                r.runs.push_back({start, x});
            start = x;
        }
    }
    r.firstRun.push_back(int(r.runs.size()));
    return r;
}

void drawHorizontalHingeFlap(QPainter &painter, const QImage &source, const QRectF &rect, QPointF pivot,
                             double angle, double perspective, qreal dpr, QImage &scratch, double emptyTop,
                             double emptyBottom, const FlatRuns *runs)
{
    drawProjectedFlap(painter, scratch,
                      renderHorizontalHingeFlap(source, rect, pivot, angle, perspective, dpr, scratch, emptyTop,
                                                emptyBottom, runs),
                      dpr);
}

void drawProjectedFlap(QPainter &painter, const QImage &scratch, const QRect &box, qreal dpr)
{
    if (box.isEmpty())
        return;
    const QImage view(scratch.constBits(), box.width(), box.height(), scratch.bytesPerLine(),
                      QImage::Format_ARGB32_Premultiplied);
    QImage tile = view;
    tile.setDevicePixelRatio(dpr);
    painter.drawImage(QPointF(box.topLeft()) / dpr, tile);
}

QRect renderHorizontalHingeFlap(const QImage &source, const QRectF &rect, QPointF pivot, double angle,
                                double perspective, qreal dpr, QImage &scratch, double emptyTop, double emptyBottom,
                                const FlatRuns *runs)
{
    if (source.isNull())
        return QRect();
    // Work in device pixels: y relative to the pivot maps to
    // Y = y cos a / (1 + k y) and x to X = x / (1 + k y).
    const double c = std::cos(angle);
    const double k = perspective * std::sin(angle) / dpr;
    const QPointF P = pivot * dpr;
    const QRectF R(rect.topLeft() * dpr, rect.size() * dpr);
    const double y0 = R.top() - P.y(), y1 = R.bottom() - P.y();
    auto mapY = [&](double y) { return y * c / (1 + k * y); };
    const double top = std::min(mapY(y0), mapY(y1)) + P.y();
    const double bottom = std::max(mapY(y0), mapY(y1)) + P.y();
    if (bottom - top < 0.01)
        return QRect();  // edge-on
    const double grow = 1.0 / std::min(1 + k * y0, 1 + k * y1);
    const double left = P.x() + (R.left() - P.x()) * grow, right = P.x() + (R.right() - P.x()) * grow;
    const QRect box(QPoint(int(std::floor(left)) - 1, int(std::floor(top)) - 1),
                    QPoint(int(std::ceil(right)) + 1, int(std::ceil(bottom)) + 1));
    if (scratch.width() < box.width() || scratch.height() < box.height())
        scratch = QImage(box.size().expandedTo(scratch.size()), QImage::Format_ARGB32_Premultiplied);

    const int sw = source.width(), sh = source.height();
    thread_local std::vector<quint32> rowBuffer;
    if (rowBuffer.size() < size_t(sw) + 1)
        rowBuffer.resize(size_t(sw) + 1);
    const quint32 *src = reinterpret_cast<const quint32 *>(source.constBits());
    const qsizetype srcStride = source.bytesPerLine() / 4;
    for (int j = 0; j < box.height(); ++j) {
        quint32 *out = reinterpret_cast<quint32 *>(scratch.scanLine(j));
        const double rowCentre = box.top() + j + 0.5;
        if (rowCentre > emptyTop * dpr && rowCentre < emptyBottom * dpr) {
            std::fill(out, out + box.width(), 0u);
            continue;
        }
        const double Y = rowCentre - P.y();
        const double denom = c - k * Y;
        // Source row (pixel centres) for this destination row.
        const double ys = std::abs(denom) > 1e-9 ? Y / denom : 1e9;
        const double w = 1 + k * ys;
        const double sy = P.y() + ys - R.top() - 0.5;
        if (!(sy > -1.0 && sy < sh) || w <= 0) {
            std::fill(out, out + box.width(), 0u);
            continue;
        }
        const int row = int(std::floor(sy));
        const quint32 fy = quint32((sy - row) * 256.0 + 0.5);
        const quint32 *r0 = row >= 0 ? src + row * srcStride : nullptr;
        const quint32 *r1 = row + 1 < sh ? src + (row + 1) * srcStride : nullptr;
        // Source column of each destination pixel, in 16.16 fixed point.
        const double sx0 = P.x() + (box.left() + 0.5 - P.x()) * w - R.left() - 0.5;
        const int fx0 = int(std::floor(sx0 * 65536.0));
        const int step = std::max(1, int(std::lround(w * 65536.0)));
        auto generic = [&](int i) {
            const int fx = fx0 + i * step;
            const int x = fx >> 16;
            if (x < -1 || x >= sw)
                return 0u;
            const quint32 tx = quint32((fx >> 8) & 0xFF);
            const bool hasL = x >= 0, hasR = x + 1 < sw;
            const quint32 a0 = r0 && hasL ? r0[x] : 0, b0 = r0 && hasR ? r0[x + 1] : 0;
            const quint32 a1 = r1 && hasL ? r1[x] : 0, b1 = r1 && hasR ? r1[x + 1] : 0;
            return lerpPixel(lerpPixel(a0, b0, tx), lerpPixel(a1, b1, tx), fy);
        };
        // Columns whose two source pixels both lie inside the source.
        const int n = box.width();
        const int iStart = std::clamp(fx0 >= 0 ? 0 : int((-qint64(fx0) + step - 1) / step), 0, n);
        const qint64 lastFx = (qint64(sw - 1) << 16) - fx0;  // x + 1 < sw  <=>  fx < (sw - 1) << 16
        const int iEnd = std::clamp(lastFx <= 0 ? 0 : int((lastFx + step - 1) / step), iStart, n);
        int i = 0;
        for (; i < iStart; ++i)
            out[i] = generic(i);
        if (r0 && r1 && iEnd > iStart) {
            // First the two source rows blended into one over the columns
            // these destination pixels read, then a horizontal resample of
            // that row.
            quint32 *blended = rowBuffer.data();
            auto resample = [&](int from, int to) {
                if (to <= from)
                    return;
                int k = from;
                int fx = fx0 + k * step;
                const int xa = std::max(0, fx >> 16);
                const int xb = std::min(sw - 1, ((fx0 + (to - 1) * step) >> 16) + 1);
                blendRows(r0, r1, fy, xa, xb + 1, blended);
#if defined(__SSE2__)
                const __m128i zero = _mm_setzero_si128();
                const __m128i *weights = pairWeights();
                for (; k + 1 < to; k += 2) {
                    const int x0 = fx >> 16;
                    const short t0 = short((fx >> 8) & 0xFF);
                    fx += step;
                    const int x1 = fx >> 16;
                    const short t1 = short((fx >> 8) & 0xFF);
                    fx += step;
                    const __m128i p0 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(blended + x0)), zero);
                    const __m128i p1 = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(blended + x1)), zero);
                    const __m128i m0 = _mm_mullo_epi16(p0, weights[t0]);
                    const __m128i m1 = _mm_mullo_epi16(p1, weights[t1]);
                    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi64(m0, m1), _mm_unpackhi_epi64(m0, m1)), 8);
                    _mm_storel_epi64(reinterpret_cast<__m128i *>(out + k), _mm_packus_epi16(sum, sum));
                }
#endif
                for (; k < to; ++k, fx += step) {
                    const int x = fx >> 16;
                    out[k] = lerpPixel(blended[x], blended[x + 1], quint32((fx >> 8) & 0xFF));
                }
            };
            i = iStart;
            if (runs && row + 1 < int(runs->firstRun.size()) - 1) {
                // Where both source rows are flat over the same columns, a
                // destination pixel whose two columns both lie there is the
                // blend of the two colours.
                const FlatRuns::Run *a = runs->runs.data() + runs->firstRun[row];
                const FlatRuns::Run *aEnd = runs->runs.data() + runs->firstRun[row + 1];
                const FlatRuns::Run *b = aEnd;
                const FlatRuns::Run *bEnd = runs->runs.data() + runs->firstRun[row + 2];
                // The first destination column whose source column is at least x.
                auto firstAt = [&](int x) {
                    const qint64 d = (qint64(x) << 16) - fx0;
                    return d <= 0 ? 0 : int(std::min<qint64>((d + step - 1) / step, n));
                };
                while (a != aEnd && b != bEnd && i < iEnd) {
                    const int lo = std::max(a->start, b->start), hi = std::min(a->end, b->end);
                    if (hi - lo >= 2) {
                        const int from = std::clamp(firstAt(lo), i, iEnd);
                        const int to = std::clamp(firstAt(hi - 1), from, iEnd);
                        if (to > from) {
                            resample(i, from);
                            std::fill(out + from, out + to, lerpPixel(r0[lo], r1[lo], fy));
                            i = to;
                        }
                    }
                    if (a->end < b->end)
                        ++a;
                    else
                        ++b;
                }
            }
            resample(i, iEnd);
            i = iEnd;
        }
        for (; i < n; ++i)
            out[i] = generic(i);
    }
    return box;
}
