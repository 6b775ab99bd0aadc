#pragma once
// The small shapes of the moment painters as filled polygons: a thick line
// with round ends (a stadium) and a ring. A stroked line or ellipse goes
// through the painter's stroker, which offsets every curve of the outline and
// costs many times the fill of the same outline; a particle is a few pixels,
// so a polygon with a few points per round end looks the same. The caller
// sets the brush (the colour) and no pen; these only place the points.
#include <QPen>
#include <QPainter>
#include <QPointF>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace MomentParticleShapes {

// The raster engine hands a fill of 96 spans or more to Qt's thread pool,
// which wakes its workers and, on a busy machine, waits for them: a shape
// of more than a few rows does (an antialiased edge makes several spans a
// row). A tall shape (a beam, a rocket's trail, a burst's flash) is drawn
// band by band of rows, few enough spans each, so each stays on the
// painting thread. A pixel's coverage does not depend on the clip: the
// pixels are the same. Small particles are not worth it: drawing one
// several times costs more than the pool's hand-over.
template <typename Draw>
void inBands(QPainter &p, const QRectF &bounds, bool antialiased, Draw draw)
{
    const int rows = antialiased ? 24 : 90;
    const int top = int(std::floor(bounds.top())), bottom = int(std::ceil(bounds.bottom()));
    if (bottom - top <= rows) {
        draw();
        return;
    }
    const int left = int(std::floor(bounds.left())) - 2, right = int(std::ceil(bounds.right())) + 2;
    for (int y = top - 1; y <= bottom; y += rows) {
        p.save();
        p.setClipRect(QRect(left, y, right - left, rows), Qt::IntersectClip);
        draw();
        p.restore();
    }
}

// cos and sin of k * pi / N for k = 0..N, as a table per N.
template <int N>
const std::array<QPointF, N + 1> &halfTurn()
{
    static const std::array<QPointF, N + 1> table = [] {
        std::array<QPointF, N + 1> t;
        for (int k = 0; k <= N; ++k)
            t[size_t(k)] = QPointF(std::cos(k * std::numbers::pi / N), std::sin(k * std::numbers::pi / N));
        return t;
    }();
    return table;
}

template <int N>
void fillStadium(QPainter &p, QPointF a, QPointF b, QPointF d, double h)
{
    const QPointF n(-d.y(), d.x());
    QPointF points[2 * (N + 1)];
    const auto &t = halfTurn<N>();
    for (int k = 0; k <= N; ++k) {
        const QPointF o = h * (t[size_t(k)].x() * n + t[size_t(k)].y() * d);
        points[k] = b + o;
        points[N + 1 + k] = a - o;
    }
    p.drawPolygon(points, 2 * (N + 1));
}

// A pen of a pixel or less is drawn by the painter's own thin-line code,
// which is cheap and looks different from a filled outline: such shapes keep
// the pen. It is set and taken off again.
inline QPen thinPen(const QPainter &p, double width)
{
    QPen pen(p.brush().color(), width);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// The line from a to b drawn with a round-capped pen of `width`, or, as
// `card`, the filled outline of that line at any width (a card with fully
// rounded ends).
inline void fillRoundLine(QPainter &p, QPointF a, QPointF b, double width, bool card = false)
{
    if (width <= 1 && !card) {
        p.setPen(thinPen(p, width));
        p.drawLine(a, b);
        p.setPen(Qt::NoPen);
        return;
    }
    QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    d = length > 0 ? d / length : QPointF(1, 0);
    const double h = width / 2;
    if (h <= 1.5)
        fillStadium<4>(p, a, b, d, h);
    else if (h <= 6)
        fillStadium<8>(p, a, b, d, h);
    else
        fillStadium<16>(p, a, b, d, h);
}

template <int N>
void fillRingN(QPainter &p, QPointF c, double outer, double inner)
{
    // Around the outer circle one way and the inner one the other, joined by
    // a seam that is walked both ways and so covers nothing.
    QPointF points[4 * N + 4];
    const auto &t = halfTurn<N>();
    int i = 0;
    for (int k = 0; k <= 2 * N; ++k) {
        const QPointF u = k <= N ? t[size_t(k)] : QPointF(t[size_t(k - N)].x() * -1, -t[size_t(k - N)].y());
        points[i++] = c + outer * u;
    }
    for (int k = 2 * N; k >= 0; --k) {
        const QPointF u = k <= N ? t[size_t(k)] : QPointF(t[size_t(k - N)].x() * -1, -t[size_t(k - N)].y());
        points[i++] = c + inner * u;
    }
    p.drawPolygon(points, i, Qt::WindingFill);
}

// The circle of radius r drawn with a pen of `width` and no brush.
inline void fillRing(QPainter &p, QPointF c, double r, double width)
{
    if (width <= 1) {
        const QBrush brush = p.brush();
        p.setPen(thinPen(p, width));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, r, r);
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        return;
    }
    const double outer = r + width / 2, inner = std::max(0.0, r - width / 2);
    if (outer <= 4)
        fillRingN<8>(p, c, outer, inner);
    else if (outer <= 12)
        fillRingN<12>(p, c, outer, inner);
    else
        fillRingN<20>(p, c, outer, inner);
}

}  // namespace MomentParticleShapes
