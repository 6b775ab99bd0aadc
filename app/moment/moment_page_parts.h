#pragma once
// Small pieces the moment list and edit pages share: an icon from the icon
// font (the shared AppIconView), a white rounded card with a thin border, a plain text label and a
// flat tap area that paints itself.
#include "design/app_icon_view.h"
#include "design/app_icons.h"

#include <QAbstractButton>
#include <QColor>
#include <QFont>
#include <QLabel>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

namespace MomentPageParts {

// Icons of the moment pages (Material Design code points).
inline constexpr AppIcons::Icon add = 0xe145;
inline constexpr AppIcons::Icon celebration = 0xea65;
inline constexpr AppIcons::Icon eventAvailable = 0xe614;
inline constexpr AppIcons::Icon videoLibrary = 0xe04a;
inline constexpr AppIcons::Icon lock = 0xe897;
inline constexpr AppIcons::Icon info = 0xe88e;
inline constexpr AppIcons::Icon globe = 0xe80b;
inline constexpr AppIcons::Icon sparkles = 0xe65f;
inline constexpr AppIcons::Icon pencil = 0xe3c9;
inline constexpr AppIcons::Icon eyeOff = 0xe8f5;
inline constexpr AppIcons::Icon syncArrows = 0xe627;
inline constexpr AppIcons::Icon quoteMark = 0xe244;
inline constexpr AppIcons::Icon forwardArrow = 0xe5e1;
inline constexpr AppIcons::Icon backArrow = 0xe5e0;  // forwardArrow in a right-to-left layout

using IconView = AppIconView;

// A rounded card: fill, border colour and width, radius.
class Card : public QWidget {
public:
    Card(QColor fill, QColor border, double borderWidth, double radius, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill, m_border;
    double m_borderWidth, m_radius;
};

QLabel *label(const QString &text, double pixelSize, int weight, quint32 argb, QWidget *parent = nullptr);

// A button drawn entirely by paint. Its selection (0 not selected .. 1
// selected) moves to a new target over the given time with an ease-out
// curve, or at once when the desktop asks for no animations; paint reads it.
class PaintedButton : public QAbstractButton {
public:
    explicit PaintedButton(std::function<void(QPainter &, const QRectF &, const PaintedButton &)> paint,
                           QWidget *parent = nullptr);
    std::function<void(QPainter &, const QRectF &, const PaintedButton &)> paint;

    void setSelected(bool selected, int durationMs);
    bool isSelected() const { return m_selected; }
    double selection() const { return m_selection; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_selected = false;
    double m_selection = 0;
    QVariantAnimation *m_animation = nullptr;
};

// The colour part way from a to b.
QColor mix(const QColor &a, const QColor &b, double t);

}  // namespace MomentPageParts
