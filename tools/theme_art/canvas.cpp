#include "canvas.h"

#include <QLinearGradient>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

namespace {

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(std::clamp(a, 0.0, 1.0));
    return c;
}

}  // namespace

Canvas::Canvas(quint32 seed) : m_img(W, H, QImage::Format_RGB32), m_rng(seed)
{
    m_img.fill(Qt::black);
    m_p.begin(&m_img);
    m_p.setRenderHint(QPainter::Antialiasing);
    m_p.setPen(Qt::NoPen);
}

Canvas::~Canvas()
{
    if (m_p.isActive())
        m_p.end();
}

double Canvas::r(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_rng); }
double Canvas::normal(double mean, double sd) { return std::normal_distribution<double>(mean, sd)(m_rng); }

void Canvas::fillRect(const QRectF &rect, const Stops &stops, bool vertical)
{
    QLinearGradient g(vertical ? rect.topLeft() : rect.topLeft(), vertical ? rect.bottomLeft() : rect.topRight());
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    m_p.fillRect(rect, g);
}

void Canvas::sky(const Stops &stops, double y0, double y1) { fillRect(QRectF(0, y0, W, y1 - y0), stops); }

void Canvas::glow(QPointF centre, double radius, QColor colour, double yScale)
{
    m_p.save();
    m_p.translate(centre);
    m_p.scale(1.0, yScale);
    blob(radius, {{0.0, colour}, {0.35, withAlpha(colour, colour.alphaF() * 0.45)}, {1.0, withAlpha(colour, 0)}});
    m_p.restore();
}

void Canvas::blob(double radius, const Stops &stops)
{
    QRadialGradient g(QPointF(0, 0), radius);
    for (const auto &[at, colour] : stops)
        g.setColorAt(at, colour);
    m_p.setBrush(g);
    m_p.drawEllipse(QPointF(0, 0), radius, radius);
}

void Canvas::disc(QPointF centre, double radius, QColor light, QColor dark, QPointF lightFrom)
{
    QRadialGradient g(centre, radius * 1.6, centre + QPointF(lightFrom.x() * radius, lightFrom.y() * radius));
    g.setColorAt(0.0, light);
    g.setColorAt(0.75, dark);
    g.setColorAt(1.0, dark.darker(160));
    m_p.setBrush(g);
    m_p.drawEllipse(centre, radius, radius);
}

void Canvas::stars(int count, QRectF area, double maxSize, double brightness)
{
    for (int i = 0; i < count; ++i) {
        const QPointF at(r(area.left(), area.right()), r(area.top(), area.bottom()));
        const double size = 0.35 + std::pow(r(0, 1), 6.0) * maxSize;
        const double bright = std::clamp((0.25 + std::pow(r(0, 1), 2.5) * 0.9) * brightness, 0.0, 1.0);
        const double tint = r(0, 1);
        QColor c = tint < 0.15 ? QColor(255, 214, 170) : tint < 0.35 ? QColor(190, 214, 255) : QColor(255, 255, 255);
        c.setAlphaF(bright);
        if (size > 1.4)
            glow(at, size * 3.2, withAlpha(c, bright * 0.35));
        m_p.setBrush(c);
        m_p.drawEllipse(at, size, size);
    }
}

void Canvas::milkyWay(QPointF from, QPointF to, double width, QColor core, QColor edge, int dust)
{
    const QPointF d = to - from;
    const double length = std::hypot(d.x(), d.y());
    const double angle = std::atan2(d.y(), d.x()) * 180.0 / M_PI;
    const QPointF mid = (from + to) / 2.0;
    m_p.save();
    m_p.translate(mid);
    m_p.rotate(angle);
    m_p.setCompositionMode(QPainter::CompositionMode_Plus);
    // Broad glow, then brighter knots along the band.
    for (int i = 0; i < 60; ++i) {
        const double x = r(-length / 2, length / 2);
        const double w = r(width * 0.4, width * 1.5);
        QColor c = r(0, 1) < 0.5 ? core : edge;
        c.setAlphaF(r(0.025, 0.07) * (1.0 - 0.6 * std::abs(x) / (length / 2)));
        m_p.save();
        m_p.translate(x, normal(0, width * 0.3));
        m_p.scale(r(1.5, 3.0), 1.0);
        blob(w, {{0, c}, {1, withAlpha(c, 0)}});
        m_p.restore();
    }
    // Dense faint stars across the band.
    for (int i = 0; i < 9000; ++i) {
        const double x = r(-length / 2, length / 2);
        const double y = normal(0, width * 0.45) + std::sin(x / length * 9.0) * width * 0.15;
        const double a = r(0.05, 0.4) * std::exp(-std::abs(y) / width) * (1.0 - 0.5 * std::abs(x) / (length / 2));
        m_p.setBrush(QColor(255, 250, 240, int(a * 255)));
        const double s = r(0.3, 0.9);
        m_p.drawEllipse(QPointF(x, y), s, s);
    }
    m_p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // Dark dust lanes along the centre.
    for (int i = 0; i < dust; ++i) {
        const double x = r(-length / 2, length / 2);
        const double w = r(width * 0.05, width * 0.22);
        const QColor lane(8, 8, 16, int(r(30, 70)));
        m_p.save();
        m_p.translate(x, normal(0, width * 0.08));
        m_p.scale(r(2.0, 5.0), 1.0);
        blob(w, {{0, lane}, {1, QColor(8, 8, 16, 0)}});
        m_p.restore();
    }
    m_p.restore();
}

void Canvas::nebula(QPointF centre, double spread, const std::vector<QColor> &colours, int blobs, double strength)
{
    m_p.save();
    m_p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < blobs; ++i) {
        const QPointF at = centre + QPointF(normal(0, spread), normal(0, spread * 0.6));
        const double radius = r(spread * 0.15, spread * 0.7);
        QColor c = colours[size_t(r(0, double(colours.size()) - 0.001))];
        c.setAlphaF(r(0.03, 0.09) * strength);
        m_p.save();
        m_p.translate(at);
        m_p.rotate(r(0, 180));
        m_p.scale(r(1.0, 2.6), 1.0);
        blob(radius, {{0, c}, {0.6, withAlpha(c, c.alphaF() * 0.35)}, {1, withAlpha(c, 0)}});
        m_p.restore();
    }
    m_p.restore();
}

void Canvas::aurora(double baseY, double height, QColor low, QColor high, double phase, double strength)
{
    m_p.save();
    m_p.setCompositionMode(QPainter::CompositionMode_Plus);
    const double step = 3;
    for (double x = -20; x < W + 20; x += step) {
        const double t = x / W;
        const double y = baseY + std::sin(t * 5.1 + phase) * 60 + std::sin(t * 13.7 + phase * 2.0) * 18;
        const double h = height * (0.55 + 0.45 * std::sin(t * 7.3 + phase * 1.7)) * (0.8 + 0.2 * std::sin(t * 31.0));
        const double a = strength * (0.10 + 0.08 * std::sin(t * 23.0 + phase)) * (0.6 + 0.4 * std::sin(t * 3.1 + phase));
        if (a <= 0.005)
            continue;
        QLinearGradient g(QPointF(x, y), QPointF(x, y - h));
        g.setColorAt(0.0, withAlpha(low, 0));
        g.setColorAt(0.06, withAlpha(low, a * 1.4));
        g.setColorAt(0.35, withAlpha(low, a * 0.8));
        g.setColorAt(0.75, withAlpha(high, a * 0.5));
        g.setColorAt(1.0, withAlpha(high, 0));
        m_p.fillRect(QRectF(x, y - h, step + 0.5, h), g);
    }
    m_p.restore();
}

std::vector<double> Canvas::ridge(double roughness, int smoothness)
{
    const int n = 1025;
    std::vector<double> h(n, 0.0);
    h[0] = r(0.2, 0.8);
    h[n - 1] = r(0.2, 0.8);
    double scale = 0.9;
    for (int step = n - 1; step > 1; step /= 2) {
        for (int i = step / 2; i < n; i += step)
            h[i] = (h[i - step / 2] + h[i + step / 2]) / 2.0 + r(-scale, scale) * 0.5;
        scale *= roughness;
    }
    for (int pass = 0; pass < smoothness; ++pass) {
        std::vector<double> s = h;
        for (int i = 2; i < n - 2; ++i)
            s[i] = (h[i - 2] + h[i - 1] * 2 + h[i] * 3 + h[i + 1] * 2 + h[i + 2]) / 9.0;
        h = s;
    }
    const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
    const double span = std::max(1e-6, *hi - *lo);
    const double low = *lo;
    for (double &v : h)
        v = (v - low) / span;
    return h;
}

QPainterPath Canvas::ridgePath(const std::vector<double> &heights, double baseY, double amplitude)
{
    QPainterPath path;
    path.moveTo(-10, H + 10);
    const size_t n = heights.size();
    for (size_t i = 0; i < n; ++i)
        path.lineTo(-10 + (W + 20) * double(i) / double(n - 1), baseY - heights[i] * amplitude);
    path.lineTo(W + 10, H + 10);
    path.closeSubpath();
    return path;
}

void Canvas::mountains(double baseY, double amplitude, double roughness, QColor top, QColor bottom, QColor snow,
                       double snowDepth, int smoothness)
{
    const std::vector<double> h = ridge(roughness, smoothness);
    const QPainterPath path = ridgePath(h, baseY, amplitude);
    QLinearGradient g(QPointF(0, baseY - amplitude), QPointF(0, baseY + 80));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    m_p.setBrush(g);
    m_p.drawPath(path);
    if (!snow.isValid() || snowDepth <= 0)
        return;
    // Snow on the higher slopes: from the ridge down to a depth that grows
    // with the height of the ridge above the snow line, ragged by a second ridge.
    const std::vector<double> rag = ridge(0.65);
    const size_t n = h.size();
    const double line = 0.45;
    QPainterPath cap;
    cap.setFillRule(Qt::WindingFill);
    auto xAt = [&](size_t i) { return -10 + (W + 20) * double(i) / double(n - 1); };
    cap.moveTo(xAt(0), baseY - h[0] * amplitude);
    for (size_t i = 0; i < n; ++i)
        cap.lineTo(xAt(i), baseY - h[i] * amplitude);
    for (size_t i = n; i-- > 0;) {
        const double above = std::max(0.0, h[i] - line) / (1.0 - line);
        // Well under the ridge's own height, so the snow follows the peaks
        // down their gullies instead of ending on a level line.
        const double depth = std::sqrt(above) * snowDepth * 0.4 * (0.35 + 1.3 * rag[i]);
        cap.lineTo(xAt(i), baseY - h[i] * amplitude + depth);
    }
    cap.closeSubpath();
    QLinearGradient sg(QPointF(0, baseY - amplitude), QPointF(0, baseY - amplitude * line));
    sg.setColorAt(0, snow);
    sg.setColorAt(1, withAlpha(snow, 0.6));
    m_p.setBrush(sg);
    m_p.drawPath(cap);
    // Light from the left: slopes that fall to the right lie in shade.
    m_p.save();
    m_p.setClipPath(cap);
    QLinearGradient shade(QPointF(0, 0), QPointF(W, 0));
    for (int k = 0; k <= 40; ++k) {
        const size_t i = size_t(double(k) / 40 * double(n - 1));
        const size_t j = std::min(n - 1, i + 12);
        const double fall = h[i] - h[j];
        QColor c = bottom;
        c.setAlphaF(std::clamp(fall * 3.0, 0.0, 0.45));
        shade.setColorAt(double(k) / 40, c);
    }
    m_p.fillRect(QRectF(0, 0, W, H), shade);
    m_p.restore();
}

void Canvas::hills(double baseY, double amplitude, double waves, double phase, QColor top, QColor bottom)
{
    QPainterPath path;
    path.moveTo(-10, H + 10);
    for (int x = -10; x <= W + 10; x += 8) {
        const double t = double(x) / W;
        const double y = baseY - amplitude * (0.5 + 0.35 * std::sin(t * waves * M_PI + phase) +
                                              0.15 * std::sin(t * waves * 2.7 * M_PI + phase * 1.9));
        path.lineTo(x, y);
    }
    path.lineTo(W + 10, H + 10);
    path.closeSubpath();
    QLinearGradient g(QPointF(0, baseY - amplitude), QPointF(0, H));
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    m_p.setBrush(g);
    m_p.drawPath(path);
}

void Canvas::mist(double y, double height, QColor colour)
{
    QLinearGradient g(QPointF(0, y - height / 2), QPointF(0, y + height / 2));
    g.setColorAt(0, withAlpha(colour, 0));
    g.setColorAt(0.5, colour);
    g.setColorAt(1, withAlpha(colour, 0));
    m_p.fillRect(QRectF(0, y - height / 2, W, height), g);
}

void Canvas::water(double horizon, QColor top, QColor bottom, double reflection, int ripples)
{
    m_p.end();
    const int depth = H - int(horizon);
    const int from = std::max(0, int(horizon) - depth);
    const QImage above = m_img.copy(0, from, W, int(horizon) - from).mirrored(false, true);
    m_p.begin(&m_img);
    m_p.setRenderHint(QPainter::Antialiasing);
    m_p.setPen(Qt::NoPen);
    fillRect(QRectF(0, horizon, W, depth), {{0, top}, {1, bottom}});
    m_p.setOpacity(reflection);
    m_p.drawImage(QRectF(0, horizon, W, above.height()), above);
    m_p.setOpacity(1.0);
    fillRect(QRectF(0, horizon, W, depth), {{0, withAlpha(top, 0.15)}, {1, withAlpha(bottom, 0.75)}});
    // Ripples: thin light and dark streaks, denser and shorter near the horizon.
    for (int i = 0; i < ripples; ++i) {
        const double t = std::pow(r(0, 1), 1.6);
        const double y = horizon + 2 + t * (depth - 2);
        const double len = 20 + t * 260 * r(0.3, 1.0);
        const double x = r(-50, W);
        const bool light = r(0, 1) < 0.5;
        m_p.setBrush(light ? QColor(255, 255, 255, int(r(6, 18))) : QColor(0, 0, 0, int(r(10, 26))));
        m_p.drawRoundedRect(QRectF(x, y, len, 0.8 + t * 2.2), 1, 1);
    }
}

void Canvas::glitter(double x, double horizon, double width, QColor colour, int count)
{
    m_p.save();
    m_p.setCompositionMode(QPainter::CompositionMode_Plus);
    for (int i = 0; i < count; ++i) {
        const double t = std::pow(r(0, 1), 1.3);
        const double y = horizon + 3 + t * (H - horizon);
        const double spread = width * (0.15 + t);
        const double cx = x + normal(0, spread * 0.45);
        const double len = r(6, 30) * (0.4 + t * 1.8);
        QColor c = colour;
        c.setAlphaF(r(0.08, 0.35) * (1.0 - t * 0.5));
        m_p.setBrush(c);
        m_p.drawRoundedRect(QRectF(cx - len / 2, y, len, 1.0 + t * 2.0), 1, 1);
    }
    m_p.restore();
}

void Canvas::clouds(QRectF area, int count, QColor colour, double minSize, double maxSize)
{
    for (int i = 0; i < count; ++i) {
        const QPointF c(r(area.left(), area.right()), r(area.top(), area.bottom()));
        const double size = r(minSize, maxSize);
        const int puffs = int(r(5, 11));
        for (int k = 0; k < puffs; ++k) {
            const QPointF at = c + QPointF(normal(0, size * 0.9), normal(0, size * 0.18));
            const double rad = size * r(0.35, 0.8);
            QColor col = colour;
            col.setAlphaF(colour.alphaF() * r(0.5, 1.0));
            glow(at, rad, col, r(0.35, 0.6));
        }
    }
}

void Canvas::pines(double baseY, double jitter, double minH, double maxH, double spacing, QColor colour)
{
    m_p.setBrush(colour);
    QPainterPath ground;
    ground.addRect(QRectF(-10, baseY, W + 20, H - baseY + 10));
    m_p.drawPath(ground);
    for (double x = -20; x < W + 20; x += spacing * r(0.5, 1.2)) {
        const double bottom = baseY + r(-jitter, jitter * 0.3);
        const double h = r(minH, maxH);
        const double w = h * r(0.22, 0.32);
        QPainterPath tree;
        tree.setFillRule(Qt::WindingFill);
        const int tiers = 5;
        for (int t = 0; t < tiers; ++t) {
            const double ty = bottom - h * double(t) / tiers;
            const double tw = w * (1.0 - double(t) / tiers) * 0.9 + w * 0.1;
            tree.moveTo(x - tw / 2, ty);
            tree.lineTo(x, ty - h * 0.42);
            tree.lineTo(x + tw / 2, ty);
            tree.closeSubpath();
        }
        tree.addRect(QRectF(x - w * 0.04, bottom - h * 0.1, w * 0.08, h * 0.12));
        m_p.drawPath(tree.simplified());
    }
}

void Canvas::roundTrees(double baseY, double minR, double maxR, double spacing, const std::vector<QColor> &colours)
{
    for (double x = -20; x < W + 20; x += spacing * r(0.4, 1.1)) {
        const double rad = r(minR, maxR);
        const double y = baseY - rad * r(0.4, 0.9);
        QColor c = colours[size_t(r(0, double(colours.size()) - 0.001))];
        for (int k = 0; k < 4; ++k) {
            const QPointF at(x + normal(0, rad * 0.3), y + normal(0, rad * 0.25));
            QRadialGradient g(at - QPointF(rad * 0.3, rad * 0.3), rad * 1.2);
            g.setColorAt(0, c.lighter(118));
            g.setColorAt(1, c.darker(135));
            m_p.setBrush(g);
            m_p.drawEllipse(at, rad * r(0.6, 0.9), rad * r(0.55, 0.8));
        }
    }
}

void Canvas::ring(QPointF centre, double rx, double ry, double angle, double width, QColor colour, bool front)
{
    m_p.save();
    m_p.translate(centre);
    m_p.rotate(angle);
    // The front half lies below the planet's centre line.
    m_p.setClipRect(front ? QRectF(-rx * 2, 0, rx * 4, ry * 4) : QRectF(-rx * 2, -ry * 4, rx * 4, ry * 4));
    QPen pen;
    for (int band = 0; band < 14; ++band) {
        const double k = 1.0 + band * width / 14.0 / rx;
        QColor c = colour;
        c.setAlphaF(colour.alphaF() * (0.35 + 0.65 * std::abs(std::sin(band * 1.7))) * (band == 9 ? 0.15 : 1.0));
        pen = QPen(c, width / 14.0 * rx / rx + 1.2);
        m_p.setPen(pen);
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(QPointF(0, 0), rx * k, ry * k);
    }
    m_p.setPen(Qt::NoPen);
    m_p.restore();
}

void Canvas::vignette(double strength)
{
    QRadialGradient g(QPointF(W / 2.0, H / 2.0), W * 0.75);
    g.setColorAt(0.45, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, int(255 * strength)));
    m_p.fillRect(QRectF(0, 0, W, H), g);
}

QImage Canvas::finish(int grain)
{
    if (m_p.isActive())
        m_p.end();
    std::uniform_int_distribution<int> noise(-grain, grain);
    for (int y = 0; y < H; ++y) {
        auto *line = reinterpret_cast<QRgb *>(m_img.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const int n = grain > 0 ? noise(m_rng) : 0;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    return m_img;
}
