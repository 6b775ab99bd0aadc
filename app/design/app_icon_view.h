#pragma once
// One icon from the icon font at a fixed size, in a colour that can change;
// clicks pass through to the widget below.
#include "design/app_icons.h"

#include <QColor>
#include <QWidget>

class AppIconView : public QWidget {
public:
    AppIconView(AppIcons::Icon icon, double size, const QColor &color, QWidget *parent = nullptr);
    void setColor(const QColor &color);
    void setIcon(AppIcons::Icon icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AppIcons::Icon m_icon;
    double m_size;
    QColor m_color;
};
