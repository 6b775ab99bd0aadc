#include "focus/focus_bar_chart.h"

#include "design/app_theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

_FocusBarChart::_FocusBarChart(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("focus-bar-chart"));
    setMouseTracking(true);
    setFixedHeight(height);
    m_animation->setDuration(animationMs);
    m_animation->setEasingCurve(QEasingCurve::Linear);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const double t = value.toDouble();
        const double target = axisTop(m_points);
        m_shownTop = m_fromTop + (target - m_fromTop) * t;
        for (qsizetype i = 0; i < m_points.size(); ++i)
            m_shown[i] = m_from.value(i) + (m_points[i].minutes - m_from.value(i)) * t;
        update();
    });
}

double _FocusBarChart::axisTop(const QList<_FocusChartPoint> &points)
{
    double largest = 0;
    for (const _FocusChartPoint &p : points)
        if (std::isfinite(p.minutes))
            largest = std::max(largest, p.minutes);
    // At least 1.25 x the largest bar and 30, rounded up so that the four grid
    // steps are round: 1, 1.2, 1.5, 2, 2.5, 3, 4, 5, 6 or 8 times a power of ten.
    const double step = std::max(1.25 * largest, 30.0) / 4;
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    for (double nice : {1.0, 1.2, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0, 8.0, 10.0})
        if (nice * power >= step - 1e-9)
            return 4 * nice * power;
    return 4 * 10 * power;
}

QString _FocusBarChart::tooltipText(const _FocusChartPoint &point, _FocusStatsRange range)
{
    QString text = _FocusStatsLabels::formatTooltipDate(point.date, range) + QLatin1Char('\n') +
                   _FocusStatsLabels::formatChartMinutes(point.minutes) + QStringLiteral(" · ") +
                   _FocusStatsLabels::formatSessions(point.sessions);
    if (point.pomodoros >= 1)
        text += QStringLiteral(" · ") + _FocusStatsLabels::formatPomodoros(point.pomodoros);
    return text;
}

void _FocusBarChart::setData(const QList<_FocusChartPoint> &points, _FocusStatsRange range, qint64 nowMicros)
{
    const bool sameShape = points.size() == m_points.size();
    m_from = sameShape ? m_shown : QList<double>(points.size(), 0.0);
    m_fromTop = m_shownTop;
    m_points = points;
    m_range = range;
    m_current.clear();
    for (const _FocusChartPoint &p : points)
        m_current.append(_isCurrentChartBucket(p.date, range, nowMicros));
    m_shown = m_from;
    bool moves = !qFuzzyCompare(m_fromTop, axisTop(points));
    for (qsizetype i = 0; i < points.size(); ++i)
        moves = moves || m_from[i] != points[i].minutes;
    m_animation->stop();
    if (moves) {
        m_animation->start();
    } else {
        update();
    }
    if (m_hover >= points.size())
        m_hover = -1;
}

bool _FocusBarChart::animating() const { return m_animation->state() == QAbstractAnimation::Running; }

quint32 _FocusBarChart::barColor(int index) const { return m_current.value(index) ? pomodoroColor : barBlue; }

QRectF _FocusBarChart::plotRect() const
{
    return QRectF(leftReserved, 8, std::max(1, width() - leftReserved - 4), height - 8 - bottomReserved);
}

QRectF _FocusBarChart::slotRect(int index) const
{
    const QRectF plot = plotRect();
    const double slot = plot.width() / std::max<qsizetype>(1, m_points.size());
    return QRectF(plot.left() + slot * index, plot.top(), slot, plot.height());
}

int _FocusBarChart::barAt(const QPointF &pos) const
{
    for (int i = 0; i < m_points.size(); ++i) {
        const QRectF slot = slotRect(i);
        const double w = barWidth(m_range);
        const QRectF bar(slot.center().x() - w / 2, slot.top(), w, slot.height());
        if (bar.adjusted(-4, 0, 4, 0).contains(pos))
            return i;
    }
    return -1;
}

void _FocusBarChart::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = plotRect();
    const double top = std::max(1.0, m_shownTop);
    auto yOf = [&](double v) { return plot.bottom() - plot.height() * std::clamp(v / top, 0.0, 1.0); };

    // Grid lines and their labels, every quarter of the scale.
    QFont small = AppTheme::font(11);
    p.setFont(small);
    for (int k = 0; k <= 4; ++k) {
        const double v = top * k / 4;
        const double y = yOf(v);
        p.setPen(QPen(AppTheme::color(0xFFE9EDF3), 1));
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(AppTheme::color(0xFF8A929D));
        p.drawText(QRectF(0, y - 8, leftReserved - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   _FocusStatsLabels::formatAxisMinutes(v));
    }

    const double w = barWidth(m_range);
    for (int i = 0; i < m_points.size(); ++i) {
        const QRectF slot = slotRect(i);
        const double x = slot.center().x() - w / 2;
        const double radius = std::min(6.0, w / 2);
        // The pale track from 0 to the top of the scale.
        QPainterPath track;
        track.addRoundedRect(QRectF(x, plot.top(), w, plot.height()), radius, radius);
        p.fillPath(track, AppTheme::color(0xFFEEF3F9));
        const double value = std::isfinite(m_shown.value(i)) ? m_shown.value(i) : 0;
        const double barTop = yOf(value);
        if (plot.bottom() - barTop > 0.5) {
            // Rounded at the top only.
            const double r = std::min(radius, (plot.bottom() - barTop) / 2);
            QPainterPath bar;
            bar.moveTo(x, plot.bottom());
            bar.lineTo(x, barTop + r);
            bar.quadTo(x, barTop, x + r, barTop);
            bar.lineTo(x + w - r, barTop);
            bar.quadTo(x + w, barTop, x + w, barTop + r);
            bar.lineTo(x + w, plot.bottom());
            bar.closeSubpath();
            p.fillPath(bar, AppTheme::color(barColor(i)));
        }
        p.setPen(AppTheme::color(0xFF8A929D));
        p.drawText(QRectF(slot.left() - 8, plot.bottom() + 6, slot.width() + 16, bottomReserved - 8),
                   Qt::AlignHCenter | Qt::AlignTop, _FocusStatsLabels::formatChartDate(m_points[i].date, m_range));
    }

    if (m_hover >= 0 && m_hover < m_points.size()) {
        const QString text = tooltipText(m_points[m_hover], m_range);
        const QStringList lines = text.split(QLatin1Char('\n'));
        QFont bold = AppTheme::font(12, 700);
        QFont plain = AppTheme::font(12);
        const QFontMetricsF fb(bold), fp(plain);
        const double boxW = std::max(fb.horizontalAdvance(lines.value(0)), fp.horizontalAdvance(lines.value(1))) + 20;
        const double boxH = fb.height() + fp.height() + 14;
        const QRectF slot = slotRect(m_hover);
        double bx = std::clamp(slot.center().x() - boxW / 2, 0.0, std::max(0.0, width() - boxW));
        double by = std::max(0.0, yOf(m_shown.value(m_hover)) - boxH - 8);
        const QRectF box(bx, by, boxW, boxH);
        p.setPen(Qt::NoPen);
        p.setBrush(AppTheme::color(0xE6232A36));
        p.drawRoundedRect(box, 6, 6);
        p.setPen(Qt::white);
        p.setFont(bold);
        p.drawText(box.adjusted(10, 7, -10, 0), Qt::AlignLeft | Qt::AlignTop, lines.value(0));
        p.setFont(plain);
        p.drawText(box.adjusted(10, 7 + fb.height(), -10, 0), Qt::AlignLeft | Qt::AlignTop, lines.value(1));
    }
}

void _FocusBarChart::mouseMoveEvent(QMouseEvent *event)
{
    const int bar = barAt(event->position());
    if (bar != m_hover) {
        m_hover = bar;
        update();
    }
}

void _FocusBarChart::mousePressEvent(QMouseEvent *event) { mouseMoveEvent(event); }

void _FocusBarChart::leaveEvent(QEvent *)
{
    if (m_hover != -1) {
        m_hover = -1;
        update();
    }
}
