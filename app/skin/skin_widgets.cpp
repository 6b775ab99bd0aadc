#include "skin/skin_widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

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
