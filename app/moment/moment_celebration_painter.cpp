#include "moment/moment_celebration_painter.h"

#include "moment/moment_particle_shapes.h"
#include "moment/moment_random.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kFinaleSeconds = 3.2;
constexpr double kFadeSeconds = 0.55;

using Shape = _CelebrationParticleShape;

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

}  // namespace

// One frame's quantities.
struct _MomentCelebrationPainter::Frame {
    QPainter *painter;
    double w, h, s;   // size and shortest side
    double e, r, o;   // elapsed, remaining, ending opacity
    double length;
    std::int64_t idSum;

    double phase(double start, double duration) const { return clamp01((e - start) / duration); }
    bool finale() const { return r <= kFinaleSeconds; }
    int densityCount(int small, int large) const
    {
        const int n = s >= 520 ? large : small;
        return finale() ? int(std::lround(1.18 * n)) : n;
    }
};

_MomentCelebrationPainter::_MomentCelebrationPainter(const MomentTemplateDefinition &definition, double progress,
                                                     int lengthSeconds, CelebrationTrace *trace)
    : m_definition(definition), m_p(progress), m_length(lengthSeconds), m_trace(trace)
{
}

QColor _MomentCelebrationPainter::cycleColour(int k, int alpha) const
{
    const int m = ((k % 3) + 3) % 3;
    QColor c = m == 0 ? QColor::fromRgba(m_definition.accentColor)
                      : m == 1 ? QColor::fromRgba(m_definition.secondaryColor) : QColor(Qt::white);
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QPointF _MomentCelebrationPainter::_starVertex(int j, double a)
{
    const double angle = j * kPi / 5 - kPi / 2;
    const double radius = j % 2 == 0 ? a : 0.43 * a;
    return QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

QPainterPath _MomentCelebrationPainter::_starPath(double a)
{
    QPainterPath path;
    for (int j = 0; j < 10; ++j) {
        const QPointF v = _starVertex(j, a);
        if (j == 0)
            path.moveTo(v);
        else
            path.lineTo(v);
    }
    path.closeSubpath();
    return path;
}

double _MomentCelebrationPainter::_fallCycleDuration(Shape shape, MomentRandom &random)
{
    const double u = random.next();
    switch (shape) {
    case Shape::confetti: return 2.3 + 0.6 * u;
    case Shape::sparkle: return 2.5 + 0.6 * u;
    case Shape::star: return 2.6 + 0.7 * u;
    case Shape::petal: return 3.4 + 0.8 * u;
    case Shape::bubble: return 3.0 + 0.8 * u;
    case Shape::streak: return 2.5 + 0.6 * u;
    }
    return 2.5;
}

void _MomentCelebrationPainter::_drawCelebrationParticle(const Frame &f, const QColor &colour, QPointF centre,
                                                         Shape shape, double a, double rotation, QPointF tail) const
{
    if (m_trace)
        m_trace->particles.push_back({shape, centre, a, colour.alpha()});
    if (colour.alpha() <= 0)
        return;
    // Wholly outside the canvas (a rising bubble below it, a burst's edge):
    // nothing of it shows. No shape reaches beyond 4.5 a and its pen.
    const double x = centre.x(), y = centre.y();
    const double reach = 4.5 * a + 1;
    if (x + reach < 0 || y + reach < 0 || x - reach > f.w || y - reach > f.h)
        return;
    // The pen is off for the whole frame: every shape is a filled outline.
    QPainter &p = *f.painter;
    p.setBrush(colour);
    drawShape(f, centre, shape, a, rotation, tail);
}

void _MomentCelebrationPainter::drawShape(const Frame &f, QPointF centre, Shape shape, double a, double rotation,
                                          QPointF tail) const
{
    QPainter &p = *f.painter;
    const double x = centre.x(), y = centre.y();
    const double c = std::cos(rotation), sn = std::sin(rotation);
    // A point of the shape turned with the particle about its centre.
    const auto turned = [&](double u, double v) { return QPointF(x + u * c - v * sn, y + u * sn + v * c); };
    switch (shape) {
    case Shape::confetti:
        // A 0.72 a by 2.3 a card with fully rounded ends.
        MomentParticleShapes::fillRoundLine(p, turned(0, -0.79 * a), turned(0, 0.79 * a), 0.72 * a, true);
        break;
    case Shape::sparkle: {
        const double width = std::max(1.0, 0.38 * a);
        MomentParticleShapes::fillRoundLine(p, QPointF(x - a, y), QPointF(x + a, y), width);
        MomentParticleShapes::fillRoundLine(p, QPointF(x, y - a), QPointF(x, y + a), width);
        break;
    }
    case Shape::star: {
        QPointF points[10];
        for (int j = 0; j < 10; ++j) {
            const QPointF v = _starVertex(j, a);
            points[j] = turned(v.x(), v.y());
        }
        p.drawPolygon(points, 10);
        break;
    }
    case Shape::petal:
        p.save();
        p.translate(x, y);
        p.rotate(rotation * 180 / kPi);
        p.drawEllipse(QPointF(0, 0), 0.5 * a, 1.1 * a);
        p.restore();
        break;
    case Shape::bubble:
        MomentParticleShapes::fillRing(p, centre, a, std::max(1.0, 0.24 * a));
        break;
    case Shape::streak: {
        QPointF d = tail.isNull() ? QPointF(c, sn) : tail;
        const double length = std::hypot(d.x(), d.y());
        d = length > 0 ? d / length : QPointF(1, 0);
        MomentParticleShapes::fillRoundLine(p, centre - 4 * a * d, centre + a * d, std::max(1.0, 0.45 * a));
        break;
    }
    }
}

void _MomentCelebrationPainter::_paintFallingParticles(const Frame &f, int count, Shape shape, bool rising,
                                                       double start) const
{
    if (f.e - start <= 0)
        return;
    const std::int64_t seed = 97 + f.idSum;
    for (int i = 0; i < count; ++i) {
        const std::int64_t base = std::int64_t(shape) * 3571 + seed + std::int64_t(i) * 7919;
        MomentRandom g1(base);
        const double tau = (f.e - start) - 1.35 * g1.next();
        if (tau <= 0)
            continue;
        const double d = _fallCycleDuration(shape, g1);
        const auto k = std::int64_t(std::floor(tau / d));
        const double q = (tau - double(k) * d) / d;
        MomentRandom g2(base + k * 104729);
        const double ux = g2.next(), us = g2.next(), uz = g2.next();
        const double x = ux * f.w + std::sin((4 * q + i) * kPi) * f.s * (0.015 + 0.025 * us);
        const double y = rising ? f.h * (1.08 - 1.16 * q) : f.h * (1.16 * q - 0.08);
        const int alpha = int(std::lround(clamp01(std::sin(kPi * q)) * 0.82 * f.o * 255));
        if (m_trace)
            ++m_trace->fallingDrawn;
        _drawCelebrationParticle(f, cycleColour(int(i + k), alpha), QPointF(x, y), shape,
                                 f.s * (0.004 + 0.006 * uz), 0.73 * i + 0.31 * double(k) + 5 * q);
    }
}

void _MomentCelebrationPainter::_paintBurst(const Frame &f, int index, const std::vector<QPointF> &points, Shape shape,
                                            double duration, double scale, double start) const
{
    if (!(start < f.e && f.e < start + duration))
        return;
    if (m_trace)
        m_trace->bursts.push_back({index, start, scale});
    const int n = int(std::lround(f.densityCount(22, 34) * scale));
    const std::int64_t seed = 31 + f.idSum;
    const double q = f.phase(start, duration);
    const double spread = 1 - std::pow(1 - q, 3);
    const double v = clamp01(std::sin(kPi * q));
    const int size = int(points.size());
    const QPointF point = points[((index % size) + size) % size];
    const QPointF c(point.x() * f.w, point.y() * f.h);
    MomentRandom g(std::int64_t(index) * 7919 + seed);
    const double flash = clamp01(1 - 5 * q);
    if (flash > 0) {
        QColor white(Qt::white);
        white.setAlphaF(float(clamp01(flash * 0.72 * f.o)));
        f.painter->setBrush(white);
        const double radius = f.s * (0.018 + 0.035 * q);
        MomentParticleShapes::inBands(*f.painter, QRectF(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius), true,
                [&] { f.painter->drawEllipse(c, radius, radius); });
    }
    for (int i = 0; i < n; ++i) {
        const double alphaAngle = 2 * kPi * i / n + (g.next() - 0.5) * 0.24;
        const double r = f.s * (0.13 + 0.19 * g.next()) * spread;
        const double a = f.s * (0.004 + 0.0045 * g.next());
        const int alpha = int(std::lround(v * (0.62 + 0.38 * g.next()) * f.o * 255));
        const QPointF at = c + QPointF(r * std::cos(alphaAngle), r * std::sin(alphaAngle) + 0.075 * f.s * q * q);
        const double rotation = alphaAngle + q * (i % 2 == 1 ? -2.6 : 3.2);
        _drawCelebrationParticle(f, cycleColour(index + i, alpha), at, shape, a, rotation,
                                 QPointF(std::cos(alphaAngle), std::sin(alphaAngle)));
    }
}

void _MomentCelebrationPainter::_paintBurstSeries(const Frame &f, const std::vector<QPointF> &points, Shape shape,
                                                  double duration, double end, double interval, double start,
                                                  double particleScale, int seedOffset) const
{
    if (f.e <= start || end <= start)
        return;
    const auto first = std::max<std::int64_t>(0, std::int64_t(std::floor((f.e - duration - start) / interval)) + 1);
    const auto last = std::int64_t(std::floor((f.e - start) / interval));
    for (std::int64_t n = first; n <= last; ++n) {
        const double launch = start + double(n) * interval;
        if (launch < end)
            _paintBurst(f, seedOffset + int(n), points, shape, duration, particleScale, launch);
    }
}

void _MomentCelebrationPainter::_paintRepeatingBurstSet(const Frame &f, const std::vector<QPointF> &points,
                                                        Shape shape, double duration, double interval,
                                                        double start) const
{
    _paintBurstSeries(f, points, shape, duration, f.length, interval, start);
    _paintBurstSeries(f, points, shape, duration, f.length - 0.25, std::max(0.48, 0.48 * interval),
                      std::max(start, f.length - kFinaleSeconds), 1.18, 10000);
}

void _MomentCelebrationPainter::_paintRocket(const Frame &f, int index, double launch) const
{
    if (m_trace)
        ++m_trace->rockets;
    static constexpr double kX[3] = {0.5, 0.3, 0.7};
    const double q = f.phase(launch, 1.15);
    const double e = 1 - std::pow(1 - q, 3);
    const double x = f.w * (kX[((index % 3) + 3) % 3] + 0.035 * std::sin(1.3 * kPi * q));
    const double y = f.h * (0.9 - 0.68 * e);
    const double v = clamp01(std::sin(kPi * q));
    const double h = 0.012 * f.s;
    QPainter &p = *f.painter;
    QColor trail = QColor::fromRgba(m_definition.secondaryColor);
    trail.setAlphaF(float(clamp01(v * f.o * 0.55)));
    p.setBrush(trail);
    const QPointF tail(x, y + f.s * (0.08 + 0.12 * q));
    MomentParticleShapes::inBands(p, QRectF(QPointF(x, y + h), tail).normalized().adjusted(-0.009 * f.s, -0.009 * f.s, 0.009 * f.s, 0.009 * f.s),
            true, [&] { MomentParticleShapes::fillRoundLine(p, QPointF(x, y + h), tail, 0.009 * f.s); });
    QColor head(Qt::white);
    head.setAlphaF(float(clamp01(v * f.o * 0.92)));
    p.setBrush(head);
    p.drawEllipse(QPointF(x, y), h, h);
    QColor nose = QColor::fromRgba(m_definition.accentColor);
    nose.setAlphaF(float(clamp01(v * f.o)));
    p.setBrush(nose);
    const QPointF triangle[3] = {QPointF(x, y - 0.025 * f.s), QPointF(x - h, y + h), QPointF(x + h, y + h)};
    p.drawPolygon(triangle, 3);
}

void _MomentCelebrationPainter::_paintRocketSeries(const Frame &f, double end, double interval, double start,
                                                   int originOffset) const
{
    if (f.e < start || end <= start)
        return;
    const auto first = std::max<std::int64_t>(0, std::int64_t(std::floor((f.e - 1.15 - start) / interval)) + 1);
    const auto last = std::int64_t(std::floor((f.e - start) / interval));
    for (std::int64_t n = first; n <= last; ++n) {
        const double launch = start + double(n) * interval;
        if (launch < end && f.e < launch + 1.15)
            _paintRocket(f, originOffset + int(n), launch);
    }
}

void _MomentCelebrationPainter::_paintRocketLaunch(const Frame &f) const
{
    _paintRocketSeries(f, f.length, 4, 0);
    _paintRocketSeries(f, f.length - 0.35, 0.85, std::max(0.0, f.length - kFinaleSeconds), 1);
}

void _MomentCelebrationPainter::_paintStageBeams(const Frame &f) const
{
    const double c = (MomentRandom::positiveMod(f.e, 2.2) / 2.2) * kPi;
    const double pulse = std::sin(c);
    const double boost = f.finale() ? 1.25 : 1.0;
    QPainter &p = *f.painter;
    p.save();
    p.setPen(Qt::NoPen);
    // Faint, screen-tall light: hard edges look the same and cost a fraction.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < 6; ++i) {
        if (m_trace)
            ++m_trace->beams;
        const double b = i % 2 == 0 ? 0.04 * f.w : 0.96 * f.w;
        const double w = f.w * (0.035 + 0.012 * (i % 3));
        const double t = f.w * (0.5 + 0.18 * std::sin(2 * c + 0.9 * i));
        const int alpha = int(std::lround((0.42 + 0.58 * pulse) * 0.11 * boost * f.o * 255));
        p.setBrush(cycleColour(i, alpha));
        const QPointF quad[4] = {QPointF(b - w, f.h), QPointF(b + w, f.h), QPointF(t + 0.35 * w, 0),
                                 QPointF(t - 0.35 * w, 0)};
        const double left = std::min(b - w, t - 0.35 * w), right = std::max(b + w, t + 0.35 * w);
        MomentParticleShapes::inBands(p, QRectF(left, 0, right - left, f.h), false, [&] { p.drawPolygon(quad, 4); });
    }
    p.restore();
}

void _MomentCelebrationPainter::_paintTravelTrails(const Frame &f) const
{
    const int n = f.densityCount(5, 8);
    for (int i = 0; i < n; ++i) {
        double e = f.e - 0.18 * i;
        if (e <= 0)
            continue;
        e = std::fmod(e, 2.15);
        if (e >= 1.25)
            continue;
        const double u = e / 1.25, phi = kPi * u;
        const QPointF at(f.w * (1.16 * u - 0.08), f.h * (0.18 + 0.13 * (i % 5)) + 0.04 * f.s * std::sin(2 * phi + i));
        const double slope = 0.18 * std::cos(2 * phi + i);
        const int alpha = int(std::lround(clamp01(std::sin(phi)) * 0.82 * f.o * 255));
        _drawCelebrationParticle(f, cycleColour(i, alpha), at, Shape::streak, 0.006 * f.s, 0, QPointF(1, slope));
    }
}

void _MomentCelebrationPainter::paint(QPainter &painter, const QSizeF &size) const
{
    if (m_p >= 1 || size.width() <= 0 || size.height() <= 0)
        return;
    Frame f;
    f.painter = &painter;
    f.w = size.width();
    f.h = size.height();
    f.s = std::min(std::abs(f.w), std::abs(f.h));
    f.length = m_length;
    f.e = m_p * m_length;
    f.r = m_length - f.e;
    f.o = clamp01(f.r / kFadeSeconds);
    f.idSum = MomentRandom::codeUnitSum(m_definition.id);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    using P = std::vector<QPointF>;
    switch (m_definition.particleStyle) {
    case MomentParticleStyle::confetti:
        _paintRepeatingBurstSet(f, P{{0.22, 0.30}, {0.76, 0.24}, {0.50, 0.18}}, Shape::confetti, 1.65, 1.15, 0.05);
        _paintFallingParticles(f, f.densityCount(34, 58), Shape::confetti);
        break;
    case MomentParticleStyle::sparkles:
        _paintRepeatingBurstSet(f, P{{0.20, 0.28}, {0.79, 0.22}, {0.48, 0.16}, {0.66, 0.38}}, Shape::sparkle, 1.6,
                                1.05, 0.05);
        break;
    case MomentParticleStyle::stars:
        _paintRepeatingBurstSet(f, P{{0.18, 0.24}, {0.78, 0.27}, {0.50, 0.15}}, Shape::star, 1.75, 1.35, 0.1);
        _paintFallingParticles(f, f.densityCount(18, 30), Shape::star, false, 0.25);
        break;
    case MomentParticleStyle::petals:
        _paintRepeatingBurstSet(f, P{{0.24, 0.25}, {0.74, 0.20}, {0.50, 0.16}}, Shape::sparkle, 1.6, 1.7, 0.1);
        _paintFallingParticles(f, f.densityCount(32, 50), Shape::petal);
        break;
    case MomentParticleStyle::bubbles:
        _paintTravelTrails(f);
        _paintRepeatingBurstSet(f, P{{0.20, 0.32}, {0.78, 0.25}, {0.52, 0.18}}, Shape::sparkle, 1.55, 2.2, 0.35);
        _paintFallingParticles(f, f.densityCount(26, 42), Shape::bubble, true);
        break;
    case MomentParticleStyle::beams:
        _paintStageBeams(f);
        _paintRepeatingBurstSet(f, P{{0.18, 0.28}, {0.80, 0.24}, {0.50, 0.16}}, Shape::confetti, 1.55, 1.2, 0.15);
        break;
    case MomentParticleStyle::orbit:
        _paintRocketLaunch(f);
        _paintRepeatingBurstSet(f, P{{0.50, 0.22}, {0.24, 0.30}, {0.76, 0.26}}, Shape::streak, 1.6, 1.2, 1.15);
        break;
    }
    painter.restore();
}
