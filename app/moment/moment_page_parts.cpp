#include "moment/moment_page_parts.h"

#include "design/app_theme.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace MomentPageParts {

IconView::IconView(AppIcons::Icon icon, double size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_color(color)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void IconView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void IconView::setIcon(AppIcons::Icon icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    AppIcons::paint(p, QRectF(rect()), m_icon, m_size, m_color);
}

Card::Card(QColor fill, QColor border, double borderWidth, double radius, QWidget *parent)
    : QWidget(parent), m_fill(fill), m_border(border), m_borderWidth(borderWidth), m_radius(radius)
{
}

void Card::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double half = m_borderWidth / 2;
    const QRectF r = QRectF(rect()).adjusted(half, half, -half, -half);
    p.setBrush(m_fill);
    p.setPen(m_borderWidth > 0 ? QPen(m_border, m_borderWidth) : QPen(Qt::NoPen));
    p.drawRoundedRect(r, m_radius, m_radius);
}

QLabel *label(const QString &text, double pixelSize, int weight, quint32 argb, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(AppTheme::font(pixelSize, weight));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, AppTheme::color(argb));
    l->setPalette(pal);
    return l;
}

PaintedButton::PaintedButton(std::function<void(QPainter &, const QRectF &, const PaintedButton &)> painter,
                             QWidget *parent)
    : QAbstractButton(parent), paint(std::move(painter))
{
    setCursor(Qt::PointingHandCursor);
}

void PaintedButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (paint)
        paint(p, QRectF(rect()), *this);
}

}  // namespace MomentPageParts
