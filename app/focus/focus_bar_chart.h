#pragma once
// The statistics page's trend chart, drawn with QPainter: one bar per bucket
// over a pale track, grid lines every quarter of the scale, minute labels at
// the left and date labels under the bars, the current bucket in the
// pomodoro colour. Pointing at a bar shows its tooltip inside the chart. A
// change of data moves the bars and the scale over 150 ms, linearly; no
// timer runs otherwise.
#include "focus/focus_stats_rules.h"

#include <QList>
#include <QWidget>

class QVariantAnimation;

class _FocusBarChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int height = 252;
    static constexpr int leftReserved = 42;
    static constexpr int bottomReserved = 34;
    static constexpr int animationMs = 150;
    static constexpr quint32 pomodoroColor = 0xFFE16B4E;
    static constexpr quint32 barBlue = 0xFF2F9BF4;

    explicit _FocusBarChart(QWidget *parent = nullptr);

    // Shows these points (oldest first); the current bucket is marked by the range.
    void setData(const QList<_FocusChartPoint> &points, _FocusStatsRange range, qint64 nowMicros);
    const QList<_FocusChartPoint> &points() const { return m_points; }
    _FocusStatsRange range() const { return m_range; }

    // The value axis: 0 to the larger of 1.25 × the largest minutes and 30.
    static double axisTop(const QList<_FocusChartPoint> &points);
    static double barWidth(_FocusStatsRange range) { return range == _FocusStatsRange::day ? 18 : 22; }
    // A bar's tooltip: date line, then minutes · sessions [· pomodoros].
    static QString tooltipText(const _FocusChartPoint &point, _FocusStatsRange range);

    // The bar under a point of the widget, -1 for none; the bar's rectangle at full height.
    int barAt(const QPointF &pos) const;
    QRectF slotRect(int index) const;
    int hoveredBar() const { return m_hover; }
    bool animating() const;
    // What is drawn now (moves towards the data while animating).
    double shownMinutes(int index) const { return m_shown.value(index); }
    double shownTop() const { return m_shownTop; }
    // Bar colour of an index (the current bucket's pomodoro colour, else blue).
    quint32 barColor(int index) const;

    QSize sizeHint() const override { return QSize(400, height); }
    QSize minimumSizeHint() const override { return QSize(120, height); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QRectF plotRect() const;

    QList<_FocusChartPoint> m_points;
    QList<bool> m_current;
    _FocusStatsRange m_range = _FocusStatsRange::day;
    QList<double> m_from, m_shown;  // animated minutes per bar
    double m_fromTop = axisTop({}), m_shownTop = axisTop({});
    QVariantAnimation *m_animation;
    int m_hover = -1;
};
