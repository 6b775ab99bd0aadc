#pragma once
#include <QProxyStyle>

// Paints check boxes, radio buttons and sliders in the settings look (what a
// style sheet cannot draw); everything else is Fusion's. Installed for the
// whole application by SettingsStyle::install().
class SettingsStyle : public QProxyStyle {
    Q_OBJECT
public:
    SettingsStyle();
    static void install();  // once; later calls do nothing
    static QStyle *shared();

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                         const QWidget *widget) const override;
};
