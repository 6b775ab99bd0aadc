#pragma once
// The day badge of a plain countdown: the remaining whole days in a rounded
// box beside the clock (the clock's cards show the remainder below one day).
// It stands in the clock layer next to the clock, not inside it, so it may
// reach past the clock's edges; it is empty below one day.
#include <QDateTime>
#include <QRectF>
#include <QWidget>

// The badge's box, relative to the clock's top-left corner, in digit units.
struct DayBadgeGeometry {
    double height = 0;
    double width = 0;
    double gap = 0;
    QPointF topLeft;  // landscape: above the clock; portrait: left of it
};

// h = digitHeight x 0.26 within 28..56; width = h x f within h x 1.15 ..
// digitWidth x 2 x 0.56 (f 1.52 from 100 days, 1.0 below 10, else 1.22; when
// the lower bound exceeds the upper one the lower wins); gap = digitHeight x
// 0.06 within 6..14.
DayBadgeGeometry dayBadgeGeometry(int days, double digitWidth, double digitHeight, bool landscape);

class CountdownDayBadge : public QWidget {
    Q_OBJECT
public:
    CountdownDayBadge(quint32 cardColor, quint32 digitColor, QWidget *parent = nullptr);

    int days() const { return m_days; }
    // A new number of days; nothing happens when it is the same.
    void setDays(int days);
    // Where the clock stands (in the parent), its digit size and its scale.
    void place(const QRect &clock, double digitWidth, double digitHeight, double scale, bool landscape);
    int changes() const { return m_changes; }
    quint32 cardColor() const { return m_card; }
    quint32 digitColor() const { return m_digit; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyPlace();

    quint32 m_card;
    quint32 m_digit;
    int m_days = 0;
    int m_changes = 0;
    QRect m_clock;
    double m_digitWidth = 0, m_digitHeight = 0, m_scale = 1;
    bool m_landscape = true;
};
