#include "design/enter_presses_buttons.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QKeyEvent>

void EnterPressesButtons::install()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || app->findChild<EnterPressesButtons *>(QStringLiteral("enterPressesButtons"), Qt::FindDirectChildrenOnly))
        return;
    auto *filter = new EnterPressesButtons(app);
    filter->setObjectName(QStringLiteral("enterPressesButtons"));
    app->installEventFilter(filter);
}

bool EnterPressesButtons::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || button->window()->focusWidget() != button || !button->isEnabled() || !button->isVisible())
        return false;
    // Pressed once per key, whatever the button does with Enter itself.
    if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
        button->click();
    return true;
}
