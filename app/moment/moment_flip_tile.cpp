#include "moment/moment_flip_tile.h"

#include "flip_clock/digit_font.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
QColor white(double opacity)
{
    QColor c(Qt::white);
    c.setAlphaF(float(opacity));
    return c;
}
}  // namespace

void MomentFlipTile::paint(QPainter &p, QPointF origin) const
{
    const double w = width, h = height;
    const double k = std::max(7.0, 0.11 * w);
    const QRectF box(origin, QSizeF(w, h));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shadows: a dark drop and the accent's glow, as soft rings of the box.
    QColor drop(0, 0, 0);
    QColor glow = QColor::fromRgba(accentColor);
    for (int i = 6; i >= 1; --i) {
        const double spread = 0.18 * h * i / 6;
        drop.setAlphaF(float(0.42 / 6));
        p.setPen(Qt::NoPen);
        p.setBrush(drop);
        p.drawRoundedRect(box.translated(0, 0.09 * h).adjusted(-spread / 2, -spread / 2, spread / 2, spread / 2), k, k);
        glow.setAlphaF(float(0.10 / 6));
        p.setBrush(glow);
        const double inner = spread / 2 - 0.08 * h;
        p.drawRoundedRect(box.adjusted(-inner, -inner, inner, inner), k, k);
    }
    QPainterPath shape;
    shape.addRoundedRect(box, k, k);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, QColor::fromRgba(0xFF24202C));
    fill.setColorAt(1, QColor::fromRgba(0xFF100E15));
    p.fillPath(shape, fill);
    p.setClipPath(shape);
    // Sheen along the top.
    QLinearGradient sheen(box.topLeft(), QPointF(box.left(), box.top() + 0.46 * h));
    sheen.setColorAt(0, white(0.075));
    sheen.setColorAt(1, white(0));
    p.fillRect(QRectF(box.topLeft(), QSizeF(w, 0.46 * h)), sheen);
    // The digits with their shadow.
    const QFont font = DigitFont::font(std::max(1.0, fontSize));
    p.setFont(font);
    p.setPen(QColor::fromRgba(0xA6000000));
    p.drawText(box.translated(0, 3), Qt::AlignCenter, text);
    p.setPen(QColor::fromRgba(0xFFF7F4FA));
    p.drawText(box, Qt::AlignCenter, text);
    // The hinge and its pins.
    const double hinge = std::max(1.0, 0.018 * h);
    const QRectF bar(box.left(), box.center().y() - hinge / 2, w, hinge);
    p.fillRect(bar.translated(0, 1), white(0.08));
    p.fillRect(bar, QColor::fromRgba(0xFF09080C));
    const double pinW = std::max(2.0, 0.035 * w), pinH = std::max(6.0, 0.12 * h);
    for (const double align : {-0.96, 0.96}) {
        const double cx = box.left() + (align + 1) / 2 * (w - pinW) + pinW / 2;
        const QRectF pin(cx - pinW / 2, box.center().y() - pinH / 2, pinW, pinH);
        p.setPen(QPen(QColor(255, 255, 255, 20), 1));
        p.setBrush(QColor::fromRgba(0xFF08070B));
        p.drawRoundedRect(pin, 2, 2);
    }
    p.setClipping(false);
    p.setPen(QPen(white(0.13), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), k, k);
    p.restore();
}
