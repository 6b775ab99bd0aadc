#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QtGlobal>

#include "settings/theme_contrast.h"

// Drawing helpers shared by the flip cards: shadows, blur, rounded outlines
// and colour arithmetic. Colours are ARGB quint32.

struct BoxShadow {
    quint32 color = 0;
    double blurRadius = 0;
    QPointF offset;
    double cornerRadius = 0;
    bool operator==(const BoxShadow &) const = default;
};

// A glyph shadow: colour, offset and blur radius in design units.
struct TextShadow {
    quint32 color = 0;
    QPointF offset;
    double blurRadius = 0;
    bool operator==(const TextShadow &) const = default;
};

// The clock's contrast shadows as glyph shadows.
inline TextShadow textShadowFrom(const ClockShadow &s) { return TextShadow{s.color, QPointF(s.dx, s.dy), s.blur}; }

// Standard deviation of the Gaussian for a shadow's blur radius.
double blurSigma(double blurRadius);

// Blurs an image in place (three box passes approximating a Gaussian).
void gaussianBlur(QImage &image, double sigma);

// A blurred copy of a shape filled with one colour. The shape is given in
// design units; the image is made at `pixelsPerUnit` (device pixels).
// `origin` receives the image's top-left in design units.
QImage blurredShape(const QPainterPath &shape, quint32 color, double blurRadius, double pixelsPerUnit,
                    QPointF *origin);

// A rectangle with its own radius per corner.
QPainterPath roundedRectPath(const QRectF &r, double topLeft, double topRight, double bottomRight,
                             double bottomLeft);

// `foreground` composited over `background` (source-over), 8-bit arithmetic.
quint32 alphaBlend(quint32 foreground, quint32 background);

// Relative luminance (sRGB, linearised), 0..1.
double relativeLuminance(quint32 color);

inline QColor argb(quint32 c) { return QColor::fromRgba(c); }
inline int alphaOf(quint32 c) { return int(c >> 24); }
inline quint32 withAlpha(quint32 c, int alpha) { return (c & 0x00FFFFFFu) | (quint32(alpha & 0xFF) << 24); }
