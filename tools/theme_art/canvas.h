#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QVector>
#include <random>
#include <utility>
#include <vector>

// A 1920×1080 drawing surface with the pieces the theme pictures are made of:
// skies, glows, stars, the Milky Way, aurorae, mountain ridges, mist, water,
// clouds, trees and planets. Every random choice comes from one seeded
// generator, so a picture comes out the same each time it is drawn.
class Canvas {
public:
    static constexpr int W = 1920;
    static constexpr int H = 1080;
    using Stops = std::vector<std::pair<double, QColor>>;

    explicit Canvas(quint32 seed);
    ~Canvas();

    QPainter &painter() { return m_p; }
    double r(double lo, double hi);
    double normal(double mean, double sd);

    void sky(const Stops &stops, double y0 = 0, double y1 = H);
    void fillRect(const QRectF &rect, const Stops &stops, bool vertical = true);
    void glow(QPointF centre, double radius, QColor colour, double yScale = 1.0);
    void disc(QPointF centre, double radius, QColor light, QColor dark, QPointF lightFrom = {-0.4, -0.4});
    void stars(int count, QRectF area, double maxSize = 2.0, double brightness = 1.0);
    void milkyWay(QPointF from, QPointF to, double width, QColor core, QColor edge, int dust = 60);
    void nebula(QPointF centre, double spread, const std::vector<QColor> &colours, int blobs, double strength = 1.0);
    void aurora(double baseY, double height, QColor low, QColor high, double phase, double strength = 1.0);

    // A ridge line across the width: heights in 0..1 (1 = highest).
    std::vector<double> ridge(double roughness, int smoothness = 0);
    QPainterPath ridgePath(const std::vector<double> &heights, double baseY, double amplitude);
    void mountains(double baseY, double amplitude, double roughness, QColor top, QColor bottom,
                   QColor snow = QColor(), double snowDepth = 0, int smoothness = 0);
    void hills(double baseY, double amplitude, double waves, double phase, QColor top, QColor bottom);
    void mist(double y, double height, QColor colour);
    void water(double horizon, QColor top, QColor bottom, double reflection, int ripples = 260);
    void glitter(double x, double horizon, double width, QColor colour, int count = 220);
    void clouds(QRectF area, int count, QColor colour, double minSize, double maxSize);
    void pines(double baseY, double jitter, double minH, double maxH, double spacing, QColor colour);
    void roundTrees(double baseY, double minR, double maxR, double spacing, const std::vector<QColor> &colours);
    void ring(QPointF centre, double rx, double ry, double angle, double width, QColor colour, bool front);
    void vignette(double strength);

    // Ends painting, adds a fine grain and returns the picture.
    QImage finish(int grain);

private:
    // A round blob at the painter's origin, filled with a radial gradient.
    void blob(double radius, const Stops &stops);

    QImage m_img;
    QPainter m_p;
    std::mt19937 m_rng;
};
