#pragma once
// The still-or-drifting look of a moment template: a field of small particles
// in the template's particle style over two soft glows that sway with the
// ambient phase t (0..1, one 10-second loop). The gradient under them is the
// backdrop's. A pure function of size, template and t: every frame places the
// same particles from the template id's seed, nothing is kept between frames.
#include "moment/moment_template_catalog.h"

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <vector>

class QPainter;

struct AtmosphereParticle {
    int index = 0;
    QPointF centre;
    double size = 0;  // r
    QColor colour;    // with its opacity
};

class _MomentAtmospherePainter {
public:
    _MomentAtmospherePainter(const MomentTemplateDefinition &definition, double t) : m_definition(definition), m_t(t) {}

    void paint(QPainter &painter, const QSizeF &size) const;
    bool shouldRepaint(const _MomentAtmospherePainter &old) const
    {
        return old.m_t != m_t || old.m_definition.id != m_definition.id;
    }

    // The two glows: centre, radius and colour, and the particles, for a canvas.
    struct Glow {
        QPointF centre;
        double radius = 0;
        QColor colour;
    };
    std::array<Glow, 2> glows(const QSizeF &size) const;
    std::vector<AtmosphereParticle> particles(const QSizeF &size) const;

    // Draws the glows only, or the particles only (the backdrop caches glow sprites).
    void paintParticles(QPainter &painter, const QSizeF &size) const;
    static void paintGlow(QPainter &painter, const Glow &glow);

private:
    const MomentTemplateDefinition &m_definition;
    double m_t;
};
