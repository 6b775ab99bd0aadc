#include "design/themed_switch.h"

#include "design/settings_page_theme.h"

#include <QPainter>

ThemedSwitch::ThemedSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_animation.setDuration(150);
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_position = v.toDouble();
        update();
    });
}

QSize ThemedSwitch::sizeHint() const { return QSize(48, 28); }

void ThemedSwitch::nextCheckState()
{
    QAbstractButton::nextCheckState();
    animateTo(isChecked() ? 1.0 : 0.0);
}

void ThemedSwitch::checkStateSet()
{
    // Set from code: no slide, the thumb is where it belongs at once.
    m_animation.stop();
    m_position = isChecked() ? 1.0 : 0.0;
    update();
}

void ThemedSwitch::animateTo(double target)
{
    m_animation.stop();
    m_animation.setStartValue(m_position);
    m_animation.setEndValue(target);
    m_animation.start();
}

void ThemedSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isChecked();
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    const qreal trackH = 14, thumbD = 20;
    const QRectF track(area.left() + 2, area.center().y() - trackH / 2, area.width() - 4, trackH);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(SettingsPageTheme::switchTrack(isEnabled(), on)));
    p.drawRoundedRect(track, trackH / 2, trackH / 2);

    const qreal left = area.left(), right = area.right() - thumbD;
    const QRectF thumb(left + (right - left) * m_position, area.center().y() - thumbD / 2, thumbD, thumbD);
    // A soft shadow under the thumb, as a raised control has.
    for (int i = 3; i >= 1; --i) {
        p.setBrush(QColor(0, 0, 0, 14));
        p.drawEllipse(thumb.translated(0, 1).adjusted(-i * 0.5, -i * 0.5, i * 0.5, i * 0.5));
    }
    p.setBrush(QColor::fromRgba(SettingsPageTheme::switchThumb(on)));
    p.setPen(QPen(QColor(0, 0, 0, 20), 0.5));
    p.drawEllipse(thumb);
}
