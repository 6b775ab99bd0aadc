#pragma once
// A dark flip-card tile for the sample clock of a moment card when the clock
// texture setting is on: gradient box with a soft shadow and an accent glow,
// a sheen along the top, the digits, and a hinge across the middle with two
// pins.
#include <QRectF>
#include <QString>

class QPainter;

class MomentFlipTile {
public:
    MomentFlipTile(QString text, double width, double height, double fontSize, quint32 accentColor)
        : text(std::move(text)), width(width), height(height), fontSize(fontSize), accentColor(accentColor)
    {
    }
    // Draws the tile with its top-left corner at origin.
    void paint(QPainter &painter, QPointF origin) const;

    QString text;
    double width, height, fontSize;
    quint32 accentColor;
};
