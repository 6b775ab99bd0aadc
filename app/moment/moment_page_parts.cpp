#include "moment/moment_page_parts.h"

#include "design/app_theme.h"
#include "platform/motion_preference.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace MomentPageParts {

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

void PaintedButton::setSelected(bool selected, int durationMs)
{
    if (selected == m_selected && (!m_animation || m_animation->state() != QAbstractAnimation::Running))
        return;
    m_selected = selected;
    const double target = selected ? 1 : 0;
    if (durationMs <= 0 || MotionPreference::animationsOff() || !isVisible()) {
        if (m_animation)
            m_animation->stop();
        m_selection = target;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setEasingCurve(QEasingCurve::OutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_selection = v.toDouble();
            update();
        });
    }
    m_animation->stop();
    m_animation->setDuration(durationMs);
    m_animation->setStartValue(m_selection);
    m_animation->setEndValue(target);
    m_animation->start();
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    const auto lerp = [t](float x, float y) { return x + (y - x) * float(t); };
    QColor out;
    out.setRgbF(lerp(a.redF(), b.redF()), lerp(a.greenF(), b.greenF()), lerp(a.blueF(), b.blueF()),
                lerp(a.alphaF(), b.alphaF()));
    return out;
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
