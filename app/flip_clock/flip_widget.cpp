#include "flip_clock/flip_widget.h"

#include <QPaintEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <cmath>
#include <numbers>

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
        m_progress = v.toDouble();
        update(flipRect());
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

bool FlipWidget::isFlipping() const { return m_anim->state() == QAbstractAnimation::Running; }

FoldState FlipWidget::fold() const
{
    return foldStateAt(m_progress, m_config.direction, m_config.curve, m_firstRebound);
}

void FlipWidget::setFlipTime(int ms)
{
    m_anim->setCurrentTime(std::clamp(ms, 0, m_anim->duration()));
    m_progress = m_anim->duration() > 0 ? double(m_anim->currentTime()) / m_anim->duration() : 1.0;
    update(flipRect());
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

QPixmap FlipWidget::buildFace(std::optional<int> value)
{
    ++m_faceBuilds;
    const Geometry g = geometryPx();
    const qreal dpr = devicePixelRatioF();
    QPixmap pm(QSize(int(std::ceil(g.facePx.width() * dpr)), int(std::ceil(g.facePx.height() * dpr))));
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

void FlipWidget::cutHalves(const QPixmap &face, QPixmap *first, QPixmap *second) const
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
    QPixmap f1, s1, f2, s2;
    cutHalves(buildFace(m_current), &f2, &s2);
    if (m_previous == m_current)
        f1 = f2, s1 = s2;
    else
        cutHalves(buildFace(m_previous), &f1, &s1);
    m_firstOld = firstOldEmpty ? QPixmap() : f1;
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
        m_shadowOrigin = (origin + sh.offset) * m_config.scale;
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
    m_firstOld = firstNewShown ? m_firstNew : QPixmap();
    m_secondOld = m_secondNew;
    cutHalves(buildFace(value), &m_firstNew, &m_secondNew);
    m_firstNewDelayed = m_config.transparentPanel && !clipOverlap;
    m_secondOldClears = m_config.transparentPanel && !clipOverlap;

    m_anim->stop();
    m_progress = 0.0;
    m_anim->start();
    update(flipRect());
}

void FlipWidget::paintStack(QPainter &p, const QRectF &rect, const QPixmap &resting, bool restingShown,
                            const FlapState &flap, const QPixmap &flapPix, bool firstHalf, bool landed)
{
    const bool horizontalHinge = vertical();
    QTransform t;
    if (flap.present) {
        QPointF pivot;
        const double s = m_config.scale;
        if (horizontalHinge)
            pivot = firstHalf ? QPointF(rect.center().x(), rect.bottom() + 1 * s)
                              : QPointF(rect.center().x(), rect.top() - 2 * s);
        else
            pivot = firstHalf ? QPointF(rect.right() + 1 * s, rect.center().y())
                              : QPointF(rect.left() - 2 * s, rect.center().y());
        t = flapTransform(flap.angle, flap.perspective / s, horizontalHinge, pivot);
    }

    if (restingShown && !resting.isNull()) {
        const bool clip = flap.present && !landed && m_config.transparentPanel &&
                          m_config.direction == FlipDirection::down && !flapPix.isNull();
        if (clip) {
            // Hard-edged: the resting half never shows through the
            // semi-transparent flap above it.
            const double r = m_config.panelBorderRadius * m_config.scale;
            const QPainterPath outline = firstHalf ? roundedRectPath(rect, r, r, 0, 0) : roundedRectPath(rect, 0, 0, r, r);
            QPainterPath visible;
            visible.addRect(rect);
            visible.addPath(t.map(outline));
            visible.setFillRule(Qt::OddEvenFill);
            p.save();
            p.setClipPath(visible, Qt::IntersectClip);
            p.drawPixmap(rect.topLeft(), resting);
            p.restore();
        } else {
            p.drawPixmap(rect.topLeft(), resting);
        }
    }
    if (flap.present && !flapPix.isNull()) {
        p.save();
        p.setTransform(t, true);
        p.drawPixmap(rect.topLeft(), flapPix);
        p.restore();
    }
}

void FlipWidget::paintEvent(QPaintEvent *)
{
    if (m_cacheDpr != devicePixelRatioF())
        rebuildCaches();
    const Geometry g = geometryPx();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_config.cutHinge && vertical()) {
        QRegion keep(rect());
        keep -= QRect(0, int(g.hinge.top()), width(), int(g.hinge.height()));
        p.setClipRegion(keep, Qt::IntersectClip);
    }
    if (!m_shadow.isNull())
        p.drawImage(g.card.topLeft() + m_shadowOrigin, m_shadow);
    if (m_config.hingeColor)
        p.fillRect(g.hinge, argb(*m_config.hingeColor));

    const FoldState f = fold();
    const bool secondCleared = oldSecondHalfCleared();
    const QPixmap empty;
    const QPixmap &firstNew = newFirstHalfReady() ? m_firstNew : empty;
    const QPixmap &secondOld = secondCleared ? empty : m_secondOld;

    paintStack(p, g.first, f.restingFirstNew ? firstNew : m_firstOld, f.restingFirstShown, f.first,
               f.first.showsNew ? firstNew : m_firstOld, true, f.landed);
    paintStack(p, g.second, f.restingSecondNew ? m_secondNew : secondOld, f.restingSecondShown, f.second,
               f.second.showsNew ? m_secondNew : secondOld, false, f.landed);
}
