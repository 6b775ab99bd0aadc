#include "design/app_theme.h"

#include <QAbstractScrollArea>
#include <QCache>
#include <QScrollArea>
#include <QScrollBar>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <vector>

namespace AppTheme {

QColor color(quint32 argb) { return QColor::fromRgba(argb); }

QColor color(quint32 argb, double opacity)
{
    QColor c = QColor::fromRgba(argb);
    c.setAlphaF(float(c.alphaF() * std::clamp(opacity, 0.0, 1.0)));
    return c;
}

QFont font(double pixelSize, int weight)
{
    QFont f(QString::fromUtf8(fontFamily));
    f.setPixelSize(qMax(1, qRound(pixelSize)));
    f.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return f;
}

namespace {

// Three box blurs of the alpha channel approximate a gaussian.
void blurAlpha(QImage &image, int radius)
{
    if (radius < 1)
        return;
    const int w = image.width(), h = image.height();
    std::vector<int> line(std::max(w, h));
    auto pass = [&](bool horizontal) {
        const int outer = horizontal ? h : w, inner = horizontal ? w : h;
        for (int o = 0; o < outer; ++o) {
            auto px = [&](int i) -> uchar & {
                const int x = horizontal ? i : o, y = horizontal ? o : i;
                return reinterpret_cast<uchar *>(image.scanLine(y))[x];
            };
            for (int i = 0; i < inner; ++i)
                line[i] = px(i);
            int sum = 0;
            const int span = 2 * radius + 1;
            for (int i = -radius; i <= radius; ++i)
                sum += line[std::clamp(i, 0, inner - 1)];
            for (int i = 0; i < inner; ++i) {
                px(i) = uchar(sum / span);
                sum += line[std::min(i + radius + 1, inner - 1)] - line[std::max(i - radius, 0)];
            }
        }
    };
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
}

}  // namespace

void paintShadow(QPainter &painter, const QRectF &rect, double radius, double elevation)
{
    if (rect.isEmpty() || elevation <= 0)
        return;
    const int blur = qMax(1, qRound(elevation * 0.6));
    const QSize size = rect.size().toSize();
    const QString key = QStringLiteral("%1x%2r%3e%4").arg(size.width()).arg(size.height()).arg(radius).arg(elevation);
    static QCache<QString, QImage> cache(8);
    QImage *shadow = cache.object(key);
    if (!shadow) {
        QImage alpha(size.width() + 4 * blur, size.height() + 4 * blur, QImage::Format_Alpha8);
        alpha.fill(0);
        {
            QPainter p(&alpha);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 70));
            p.drawRoundedRect(QRectF(2 * blur, 2 * blur, size.width(), size.height()), radius, radius);
        }
        blurAlpha(alpha, blur);
        shadow = new QImage(alpha);
        cache.insert(key, shadow);
    }
    const QPointF offset(-2 * blur, -2 * blur + elevation * 0.4);
    painter.drawImage(rect.topLeft() + offset, *shadow);
}

void paintPlainCard(QPainter &painter, const QRectF &rect, double radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(0.4, 0.4, -0.4, -0.4), radius, radius);
    painter.fillPath(shape, color(surface));
    painter.setPen(QPen(color(cardBorder), 0.8));
    painter.drawPath(shape);
    painter.restore();
}

void styleScrollArea(QAbstractScrollArea *area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    if (auto *scroll = qobject_cast<QScrollArea *>(area); scroll && scroll->widget())
        scroll->widget()->setAutoFillBackground(false);  // setWidget turns it on
    const QString bar = QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px 1px; }"
        "QScrollBar:horizontal { background: transparent; height: 8px; margin: 1px 2px; }"
        "QScrollBar::handle { background: rgba(0, 0, 0, 70); border-radius: 3px; }"
        "QScrollBar::handle:vertical { min-height: 24px; }"
        "QScrollBar::handle:horizontal { min-width: 24px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }");
    area->verticalScrollBar()->setStyleSheet(bar);
    area->horizontalScrollBar()->setStyleSheet(bar);
}

QScrollArea *verticalScrollArea(QWidget *content)
{
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    styleScrollArea(scroll);
    return scroll;
}

}  // namespace AppTheme
