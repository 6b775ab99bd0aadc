#include "design/app_icon_view.h"

#include <QPainter>
#include <cmath>

AppIconView::AppIconView(AppIcons::Icon icon, double size, const QColor &color, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_color(color)
{
    setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AppIconView::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void AppIconView::setIcon(AppIcons::Icon icon)
{
    if (icon == m_icon)
        return;
    m_icon = icon;
    update();
}

void AppIconView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    AppIcons::paint(p, QRectF(rect()), m_icon, m_size, m_color);
}
