#pragma once
// The one-shot celebration laid over a moment's atmosphere while a reached
// moment plays: bursts from fixed points, falling or rising particles, and by
// particle style stage beams, streaks across the screen or rockets. Every
// frame is a pure function of the progress p (0..1), the length L in seconds,
// the canvas size and the template: positions come from generators reseeded
// from the template id, the particle and the fall cycle or burst, so any
// instant can be drawn without history and nothing is kept between frames.
// The last 3.2 s (the finale) are denser; the last 0.55 s fade out.
#include "moment/moment_template_catalog.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QSizeF>
#include <vector>

class QPainter;
class MomentRandom;

enum class _CelebrationParticleShape { confetti, sparkle, star, petal, bubble, streak };

// What a frame drew, for tests and tools: every burst and every particle.
struct CelebrationTrace {
    struct Burst {
        int index;
        double start;
        double scale;
    };
    struct Particle {
        _CelebrationParticleShape shape;
        QPointF centre;
        double size;
        int alpha;
    };
    std::vector<Burst> bursts;
    std::vector<Particle> particles;
    int fallingDrawn = 0;  // falling or rising particles drawn
    int rockets = 0;
    int beams = 0;
};

class _MomentCelebrationPainter {
public:
    _MomentCelebrationPainter(const MomentTemplateDefinition &definition, double progress, int lengthSeconds,
                              CelebrationTrace *trace = nullptr);

    void paint(QPainter &painter, const QSizeF &size) const;
    bool shouldRepaint(const _MomentCelebrationPainter &old) const
    {
        return old.m_p != m_p || old.m_definition.id != m_definition.id || old.m_length != m_length;
    }

    // The star outline of size a around the origin.
    static QPainterPath _starPath(double a);
    // Its j-th point (0..9, outer points even), turning clockwise from the top.
    static QPointF _starVertex(int j, double a);
    // Seconds of one fall of a shape, drawing one value from the generator.
    static double _fallCycleDuration(_CelebrationParticleShape shape, MomentRandom &random);

private:
    struct Frame;
    void drawShape(const Frame &f, QPointF centre, _CelebrationParticleShape shape, double a, double rotation,
                   QPointF tail) const;
    void _drawCelebrationParticle(const Frame &f, const QColor &colour, QPointF centre, _CelebrationParticleShape shape,
                                  double a, double rotation, QPointF tail = {}) const;
    void _paintFallingParticles(const Frame &f, int count, _CelebrationParticleShape shape, bool rising = false,
                                double start = 0) const;
    void _paintBurst(const Frame &f, int index, const std::vector<QPointF> &points, _CelebrationParticleShape shape,
                     double duration, double scale, double start) const;
    void _paintBurstSeries(const Frame &f, const std::vector<QPointF> &points, _CelebrationParticleShape shape,
                           double duration, double end, double interval, double start, double particleScale = 1.0,
                           int seedOffset = 0) const;
    void _paintRepeatingBurstSet(const Frame &f, const std::vector<QPointF> &points, _CelebrationParticleShape shape,
                                 double duration, double interval, double start) const;
    void _paintRocket(const Frame &f, int index, double launch) const;
    void _paintRocketSeries(const Frame &f, double end, double interval, double start, int originOffset = 0) const;
    void _paintRocketLaunch(const Frame &f) const;
    void _paintStageBeams(const Frame &f) const;
    void _paintTravelTrails(const Frame &f) const;

    QColor cycleColour(int k, int alpha) const;

    const MomentTemplateDefinition &m_definition;
    double m_p;
    int m_length;
    CelebrationTrace *m_trace;
};
