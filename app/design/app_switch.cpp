#include "design/app_switch.h"

#include "design/app_theme.h"
#include "design/overlay_host.h"

#include <QPainter>
#include <QVariantAnimation>

AppSwitch::AppSwitch(bool checked, QWidget *parent) : QAbstractButton(parent), m_position(checked ? 1 : 0)
{
    setCheckable(true);
    setChecked(checked);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor AppSwitch::trackColor() const
{
    if (!isEnabled())
        return AppTheme::color(AppTheme::switchTrackDisabled);
    return AppTheme::color(isChecked() ? AppTheme::switchTrackOn : AppTheme::switchTrackOff);
}

QColor AppSwitch::thumbColor() const
{
    return AppTheme::color(isChecked() ? AppTheme::switchThumbOn : AppTheme::switchThumbOff);
}

void AppSwitch::checkStateSet()
{
    // A value set by the owner shows at once.
    if (m_animation)
        m_animation->stop();
    m_position = isChecked() ? 1 : 0;
    update();
}

void AppSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    m_position = isChecked() ? 0 : 1;
    animateTo(isChecked() ? 1 : 0);
}

void AppSwitch::animateTo(double position)
{
    if (OverlayLayer::reducedMotion()) {
        m_position = position;
        update();
        return;
    }
    if (!m_animation) {
        m_animation = new QVariantAnimation(this);
        m_animation->setDuration(200);
        m_animation->setEasingCurve(QEasingCurve::InOutCubic);
        connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_position = v.toDouble();
            update();
        });
    }
    m_animation->stop();
    m_animation->setStartValue(m_position);
    m_animation->setEndValue(position);
    m_animation->start();
}

void AppSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect());
    const QRectF track(area.center().x() - 18, area.center().y() - 8, 36, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor());
    p.drawRoundedRect(track, 8, 8);
    const double r = 10;
    const double x = track.left() + 2 + (track.width() - 4) * m_position;
    const double cx = std::clamp(x, track.left() + r - 4, track.right() - r + 4);
    if (hasFocus() || underMouse()) {
        p.setBrush(AppTheme::color(isChecked() ? AppTheme::sliderOverlay : 0x14000000));
        p.drawEllipse(QPointF(cx, track.center().y()), 16.0, 16.0);
    }
    p.setBrush(AppTheme::color(0x40000000));
    p.drawEllipse(QPointF(cx, track.center().y() + 1), r, r);
    p.setBrush(thumbColor());
    p.drawEllipse(QPointF(cx, track.center().y()), r, r);
}
