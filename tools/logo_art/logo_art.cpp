// Draws the logo mark: a dark blue rounded tile with a flip card on it, the
// card's upper flap half turned down over its hinge, in the share poster's
// blues and amber. Pure QPainter geometry, so it draws the same everywhere.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QTextStream>

namespace {

constexpr int side = 512;

void roundedFill(QPainter &p, const QRectF &r, double radius, const QBrush &brush)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, brush);
}

QImage draw()
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The tile.
    QLinearGradient tile(0, 0, side, side);
    tile.setColorAt(0, QColor(0x0B, 0x2A, 0x4A));
    tile.setColorAt(1, QColor(0x0E, 0x4C, 0x43));
    roundedFill(p, QRectF(0, 0, side, side), 112, tile);

    // The card: two halves with a hinge gap between them.
    const QRectF card(116, 92, 280, 328);
    const double hinge = card.center().y();
    QLinearGradient upper(0, card.top(), 0, hinge);
    upper.setColorAt(0, QColor(0x3A, 0x9B, 0xF5));
    upper.setColorAt(1, QColor(0x2F, 0x86, 0xF6));
    QLinearGradient lower(0, hinge, 0, card.bottom());
    lower.setColorAt(0, QColor(0x24, 0x6F, 0xD6));
    lower.setColorAt(1, QColor(0x1C, 0x5A, 0xB8));
    p.save();
    QPainterPath cardShape;
    cardShape.addRoundedRect(card, 44, 44);
    p.setClipPath(cardShape);
    p.fillRect(QRectF(card.left(), card.top(), card.width(), hinge - card.top()), upper);
    p.fillRect(QRectF(card.left(), hinge, card.width(), card.bottom() - hinge), lower);
    p.restore();
    p.fillRect(QRectF(card.left(), hinge - 6, card.width(), 12), QColor(0x0B, 0x2A, 0x4A));
    // The hinge pins.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xC8, 0x57));
    p.drawEllipse(QPointF(card.left() + 6, hinge), 14, 14);
    p.drawEllipse(QPointF(card.right() - 6, hinge), 14, 14);

    // A bold "1" in white, cut by the hinge like a flip digit.
    QPainterPath one;
    one.moveTo(226, 150);
    one.lineTo(286, 128);
    one.lineTo(300, 128);
    one.lineTo(300, 384);
    one.lineTo(252, 384);
    one.lineTo(252, 190);
    one.lineTo(226, 200);
    one.closeSubpath();
    p.save();
    p.setClipRect(QRectF(0, 0, side, hinge - 6));
    p.fillPath(one, Qt::white);
    p.setClipRect(QRectF(0, hinge + 6, side, side));
    p.fillPath(one, QColor(0xEE, 0xF4, 0xFB));
    p.restore();
    p.end();
    return image;
}

}  // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: logo_art <out.png>\n";
        return 2;
    }
    if (!draw().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        err << "cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
