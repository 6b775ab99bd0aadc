#pragma once
#include <QColor>
#include <QImage>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QtGlobal>
#include <QWidget>
#include <functional>

class QPainter;

#include "design/paint_regions.h"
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

// A cached premultiplied picture that is drawn often (a card, a resting
// half). Where it is opaque over whole bands of rows, those pixels need no
// blending: they are drawn as a plain copy through an RGB32 view of the same
// memory (an opaque premultiplied pixel is its RGB32 value), and only the
// rest is blended. The pixels are those of drawing it whole.
class OpaqueSplitImage {
public:
    OpaqueSplitImage() = default;
    explicit OpaqueSplitImage(QImage premultiplied);

    const QImage &image() const { return m_image; }
    bool isNull() const { return m_image.isNull(); }
    // The opaque bands in logical pixels, the image placed at `pos`.
    QRegion opaqueRegion(QPointF pos) const;
    // The widest of those bands: the body of a card without the rows of its
    // rounded corners (few rectangles, so a clip to them stays cheap).
    QRegion widestBands(QPointF pos) const;
    // Draws it at `pos` (logical; the image's own pixel ratio). Where it
    // copies its opaque bands, it leaves out their part in `leaveOut`.
    void draw(QPainter &p, QPointF pos, const QRegion &leaveOut = QRegion()) const;
    // Only its opaque bands within `within`, as draw paints them there.
    void drawOpaque(QPainter &p, QPointF pos, const QRegion &within) const;
    bool copiesAt(QPointF pos) const;  // whether draw copies its opaque bands there

private:
    QImage m_image;
    QImage m_opaqueView;  // the same pixels read as RGB32
    QList<QRect> m_opaque;  // bands opaque from their left to right column, device pixels
};

// The part of a widget that it surely paints opaque, told to Qt as a child
// widget: Qt leaves out what lies under an opaque child (the page's
// background, the widget's own paint) and lets the child paint it. The
// child covers its parent, is masked to that part and paints through the
// parent's own painting function, so every pixel is the one the parent
// would have painted there. Hidden while it has no part (an unmasked child
// would be taken as opaque over all of it). A repaint the parent asks for
// leaves the part out: worth it for a part that does not change while
// other widgets over it move (a card under its digits), not for one that
// must be repainted with its parent every frame.
class OpaqueCover : public QWidget {
public:
    using Paint = std::function<void(QPainter &painter, const QRegion &region)>;
    OpaqueCover(QWidget *parent, Paint paint);
    // The opaque part in the parent's coordinates; empty: none.
    void setPart(const QRegion &part);
    const QRegion &part() const { return m_part; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Paint m_paint;
    QRegion m_part;
};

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
