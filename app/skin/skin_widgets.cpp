#include "skin/skin_widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVariantAnimation>

#include "platform/motion_preference.h"

namespace SkinWidgets {

QLabel *label(const QString &text, QWidget *parent, int pixelSize, int weight, quint32 colour)
{
    auto *l = new QLabel(text, parent);
    QFont f = l->font();
    f.setPixelSize(pixelSize);
    f.setWeight(QFont::Weight(weight));
    l->setFont(f);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(colour));
    l->setPalette(pal);
    return l;
}

QWidget *card(QWidget *parent)
{
    auto *w = new QWidget(parent);
    w->setProperty("role", QStringLiteral("card"));
    w->setAttribute(Qt::WA_StyledBackground);
    return w;
}

QWidget *divider(QWidget *parent)
{
    auto *d = new QWidget(parent);
    d->setProperty("role", QStringLiteral("divider"));
    d->setAttribute(Qt::WA_StyledBackground);
    d->setFixedHeight(1);
    return d;
}

}  // namespace SkinWidgets

SkinTapTarget::SkinTapTarget(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void SkinTapTarget::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void SkinTapTarget::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

SelectionFade::SelectionFade(QWidget *owner, int durationMs, bool selected)
    : m_owner(owner), m_animation(new QVariantAnimation(owner)), m_amount(selected ? 1 : 0)
{
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(m_animation, &QVariantAnimation::valueChanged, owner, [this](const QVariant &value) {
        m_amount = value.toDouble();
        m_owner->update();
    });
}

bool SelectionFade::running() const { return m_animation->state() == QAbstractAnimation::Running; }

void SelectionFade::setSelected(bool selected) { runTo(selected ? 1 : 0); }

void SelectionFade::animateFrom(bool wasSelected)
{
    const double target = m_amount;
    m_animation->stop();
    m_amount = wasSelected ? 1 : 0;
    runTo(target);
}

void SelectionFade::runTo(double target)
{
    m_animation->stop();
    if (target == m_amount)
        return;
    if (MotionPreference::animationsOff()) {
        m_amount = target;
        m_owner->update();
        return;
    }
    m_animation->setStartValue(m_amount);
    m_animation->setEndValue(target);
    m_animation->start();
}
