#pragma once
// The keyboard-focus ring of a control that draws its face with children of
// its own (cards with backdrops and thumbnails): a thin rounded outline in the
// accent colour above everything the control shows, while the control has the
// focus. It never takes the pointer.
#include <QColor>
#include <QWidget>

class FocusRing : public QWidget {
public:
    static constexpr QRgb kAccent = 0xFF2374D9;
    static constexpr double kWidth = 2.5;

    // A ring for target, which takes the focus by Tab and by a click from now on.
    static FocusRing *attach(QWidget *target, double radius, QColor color = QColor::fromRgba(kAccent));

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FocusRing(QWidget *target, double radius, QColor color);
    void follow();

    QWidget *m_target;
    double m_radius;
    QColor m_color;
};
