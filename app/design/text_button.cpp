#include "design/text_button.h"

#include "design/app_theme.h"

#include <QKeyEvent>
#include <QPainter>

TextButton::TextButton(const QString &text, Look look, double fontSize, QWidget *parent)
    : QAbstractButton(parent), m_look(look)
{
    setText(text);
    setFont(AppTheme::font(fontSize, look == raised ? 600 : 500));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TextButton::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

QSize TextButton::sizeHint() const
{
    const QFontMetrics fm(font());
    // Material's padding: 16 either side (24 with the shadow's room), 36 high at least.
    const int pad = m_look == raised ? 20 : 16;
    return QSize(std::max(64, fm.horizontalAdvance(text()) + 2 * pad), std::max(36, fm.height() + 16));
}

void TextButton::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void TextButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool hot = (underMouse() || hasFocus()) && isEnabled();
    const QColor accent = AppTheme::color(AppTheme::accent, isEnabled() ? 1.0 : 0.38);
    if (m_look == raised) {
        const QRectF r = QRectF(rect()).adjusted(2, 1, -2, -3);
        AppTheme::paintShadow(p, r, 6, isDown() ? 4 : 2);
        QColor fill = accent;
        if (isDown())
            fill = fill.darker(115);
        else if (hot)
            fill = fill.lighter(108);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(r, 6, 6);
        p.setPen(Qt::white);
        p.setFont(font());
        p.drawText(r, Qt::AlignCenter, text());
        return;
    }
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isDown())
        p.setBrush(AppTheme::color(AppTheme::pressedFill));
    else if (hot)
        p.setBrush(AppTheme::color(AppTheme::hoverFill));
    else
        p.setBrush(Qt::NoBrush);
    p.setPen(QPen(hasFocus() ? accent : AppTheme::color(AppTheme::outline), hasFocus() ? 1.5 : 1.0));
    p.drawRoundedRect(r, 6, 6);
    QColor textColor = accent;
    if (m_textColor.isValid()) {
        textColor = m_textColor;
        if (!isEnabled())
            textColor.setAlphaF(0.38f);
    }
    p.setPen(textColor);
    p.setFont(font());
    p.drawText(r, Qt::AlignCenter, text());
}
