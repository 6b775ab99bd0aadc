#pragma once
#include <QProxyStyle>

// Paints check boxes, radio buttons and sliders in the settings look (what a
// style sheet cannot draw); everything else is Fusion's. Installed for the
// whole application by SettingsStyle::install() (the main window does it first).
//
// It also starts a line edit's text and placeholder on the leading side of the
// field's layout: the right in Arabic, the left elsewhere. Qt aligns a
// placeholder by the direction of its own words instead, so an English hint
// (the account texts stay English in Arabic) sat at the left of a right-to-left
// form. A field's leading alignment becomes an absolute side when the field is
// polished and again when its direction changes; a field aligned otherwise
// (centred, trailing, absolute) keeps its alignment.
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
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget *widget) override;
    void unpolish(QWidget *widget) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
