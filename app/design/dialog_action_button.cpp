#include "design/dialog_action_button.h"

#include "design/app_theme.h"

#include <QKeyEvent>
#include <QPainter>

DialogActionButton::DialogActionButton(Kind kind, const QString &text, double fontSize, int height, QWidget *parent)
    : QAbstractButton(parent), m_kind(kind)
{
    setText(text);
    setFont(AppTheme::font(fontSize, 600));
    setFixedSize(100, height);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void DialogActionButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void DialogActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    const bool hot = underMouse() || hasFocus();
    if (m_kind == Cancel) {
        QColor fill = Qt::transparent;
        if (isDown())
            fill = AppTheme::color(AppTheme::pressedFill);
        else if (hot && isEnabled())
            fill = AppTheme::color(AppTheme::hoverFill);
        const bool focused = hasFocus();
        p.setPen(QPen(focused ? AppTheme::color(AppTheme::accent) : AppTheme::color(AppTheme::outline),
                      focused ? 1.5 : 1.0));
        p.setBrush(fill);
        p.drawRoundedRect(r, 10, 10);
        QColor label = AppTheme::color(0xFF6E7480);
        if (!isEnabled())
            label = AppTheme::color(0xFF9EA4AE);
        else if (hot)
            label = AppTheme::color(0xFF3E4654);
        p.setPen(label);
    } else {
        const quint32 base = m_kind == Danger ? 0xFFE5484D : AppTheme::accent;
        QColor fill = AppTheme::color(base);
        if (!isEnabled())
            fill = AppTheme::color(base, 0.38);
        else if (isDown())
            fill = fill.darker(115);
        else if (hot)
            fill = fill.lighter(108);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 10, 10);
        if (hasFocus()) {
            p.setPen(QPen(AppTheme::color(0xFFFFFFFF, 0.7), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(r.adjusted(2.5, 2.5, -2.5, -2.5), 8, 8);
        }
        p.setPen(Qt::white);
    }
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, fontMetrics().elidedText(text(), Qt::ElideRight, width() - 8));
}
