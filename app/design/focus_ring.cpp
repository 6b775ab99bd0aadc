#include "design/focus_ring.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>

FocusRing *FocusRing::attach(QWidget *target, double radius, QColor color)
{
    if (!target)
        return nullptr;
    target->setFocusPolicy(Qt::StrongFocus);
    return new FocusRing(target, radius, color);
}

FocusRing::FocusRing(QWidget *target, double radius, QColor color)
    : QWidget(target), m_target(target), m_radius(radius), m_color(color)
{
    setObjectName(QStringLiteral("focus-ring"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    target->installEventFilter(this);
    follow();
}

void FocusRing::follow()
{
    setGeometry(m_target->rect());
    setVisible(m_target->hasFocus());
    raise();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::Show: follow(); break;
        case QEvent::ChildAdded:
            // Whatever the control adds later is drawn under the ring.
            if (static_cast<QChildEvent *>(event)->child() != this)
                QMetaObject::invokeMethod(this, &FocusRing::follow, Qt::QueuedConnection);
            break;
        default: break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_color, kWidth));
    p.setBrush(Qt::NoBrush);
    const double inset = kWidth / 2;
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), m_radius, m_radius);
}
