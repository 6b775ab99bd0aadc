#include "moment/moment_atmosphere_painter.h"

#include "moment/moment_particle_shapes.h"
#include "moment/moment_random.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

namespace {

QColor withOpacity(quint32 argb, double opacity)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return c;
}

}  // namespace

std::array<_MomentAtmospherePainter::Glow, 2> _MomentAtmospherePainter::glows(const QSizeF &size) const
{
    const double w = size.width(), h = size.height();
    const double s = std::min(std::abs(w), std::abs(h));
    const double theta = 2 * std::numbers::pi * m_t;
    return {Glow{QPointF(w * (0.18 + 0.025 * std::sin(theta)), h * 0.24), 0.58 * s,
                 withOpacity(m_definition.accentColor, 0.20)},
            Glow{QPointF(w * 0.82, h * (0.72 + 0.02 * std::cos(theta))), 0.66 * s,
                 withOpacity(m_definition.secondaryColor, 0.18)}};
}

std::vector<AtmosphereParticle> _MomentAtmospherePainter::particles(const QSizeF &size) const
{
    const double w = size.width(), h = size.height();
    const double s = std::min(std::abs(w), std::abs(h));
    MomentRandom random(17 + MomentRandom::codeUnitSum(m_definition.id));
    const int count = w >= 260 ? 30 : 14;
    const bool beams = m_definition.particleStyle == MomentParticleStyle::beams;
    std::vector<AtmosphereParticle> out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const double u1 = random.next(), u2 = random.next(), u3 = random.next(), u4 = random.next();
        const double d = m_t * (0.025 + 0.04 * u3);
        AtmosphereParticle p;
        p.index = i;
        p.centre = QPointF(w * MomentRandom::positiveMod(u1 + d, 1.05), h * MomentRandom::positiveMod(u2 - 0.55 * d, 1.05));
        p.size = s / 250 * (0.7 + 1.6 * u4);
        const double opacity = beams ? 0.18 : (i % 3 == 0 ? 0.62 : 0.34);
        p.colour = withOpacity(i % 2 == 0 ? m_definition.accentColor : m_definition.secondaryColor, opacity);
        out.push_back(p);
    }
    return out;
}

void _MomentAtmospherePainter::paintGlow(QPainter &painter, const Glow &glow)
{
    if (glow.radius <= 0)
        return;
    QRadialGradient gradient(glow.centre, glow.radius);
    QColor clear = glow.colour;
    clear.setAlpha(0);
    gradient.setColorAt(0, glow.colour);
    gradient.setColorAt(1, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(glow.centre, glow.radius, glow.radius);
}

void _MomentAtmospherePainter::paintParticles(QPainter &painter, const QSizeF &size) const
{
    namespace Shapes = MomentParticleShapes;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape is a filled outline (see moment_particle_shapes.h).
    painter.setPen(Qt::NoPen);
    for (const AtmosphereParticle &p : particles(size)) {
        const double r = p.size, x = p.centre.x(), y = p.centre.y();
        if (p.colour.alpha() == 0)
            continue;
        painter.setBrush(p.colour);
        const double width = std::max(1.0, 0.65 * r);
        switch (m_definition.particleStyle) {
        case MomentParticleStyle::confetti: {
            // A 0.55 r by 1.8 r card with fully rounded ends, turned.
            const double angle = 0.71 * p.index;
            const QPointF axis(-std::sin(angle), std::cos(angle));
            Shapes::fillRoundLine(painter, p.centre - 0.625 * r * axis, p.centre + 0.625 * r * axis, 0.55 * r, true);
            break;
        }
        case MomentParticleStyle::sparkles:
        case MomentParticleStyle::stars:
            Shapes::fillRoundLine(painter, QPointF(x - r, y), QPointF(x + r, y), width);
            Shapes::fillRoundLine(painter, QPointF(x, y - r), QPointF(x, y + r), width);
            break;
        case MomentParticleStyle::petals:
            painter.drawEllipse(QPointF(x, y), 0.4 * r, 0.8 * r);
            break;
        case MomentParticleStyle::bubbles:
            Shapes::fillRing(painter, p.centre, r, std::max(0.8, 0.28 * r));
            break;
        case MomentParticleStyle::beams:
            Shapes::fillRoundLine(painter, QPointF(x - 2.2 * r, y + 1.4 * r), QPointF(x + 2.2 * r, y - 1.4 * r), width);
            break;
        case MomentParticleStyle::orbit:
            Shapes::fillRing(painter, p.centre, 1.7 * r, width);
            painter.drawEllipse(QPointF(x + 1.7 * r, y), 0.5 * r, 0.5 * r);
            break;
        }
    }
    painter.restore();
}

void _MomentAtmospherePainter::paint(QPainter &painter, const QSizeF &size) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Glow &glow : glows(size))
        paintGlow(painter, glow);
    paintParticles(painter, size);
    painter.restore();
}
