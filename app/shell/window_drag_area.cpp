#include "shell/window_drag_area.h"

#include "platform/timers.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWindow>

WindowDragArea::WindowDragArea(QWidget *child, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("windowDragArea"));
    setChild(child);
}

void WindowDragArea::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    delete m_child;
    m_child = child;
    if (child) {
        child->setParent(this);
        child->setGeometry(rect());
        child->show();
    }
}

void WindowDragArea::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}

void WindowDragArea::startMove(QMouseEvent *event)
{
    // The window system moves the window where it can; else we follow the pointer.
    if (QWindow *handle = window()->windowHandle(); handle && handle->startSystemMove())
        return;
    m_dragging = true;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = window()->pos();
}

void WindowDragArea::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    if (!m_longPress) {
        startMove(event);
        return;
    }
    m_pressHeld = true;
    m_dragging = false;
    m_pressGlobal = event->globalPosition().toPoint();
    m_windowStart = window()->pos();
    const int id = ++m_pressId;
    const QPoint at = m_pressGlobal;
    Timers::singleShot(kLongPressMs, this, [this, id, at] {
        if (!m_pressHeld || id != m_pressId)
            return;
        m_pressHeld = false;
        m_longPress(at);
    });
}

void WindowDragArea::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressHeld && (event->buttons() & Qt::LeftButton) &&
        (event->globalPosition().toPoint() - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance()) {
        // A drag, not a long press: the window moves from where the press was.
        m_pressHeld = false;
        const QPoint pressGlobal = m_pressGlobal;
        startMove(event);
        if (m_dragging)
            m_pressGlobal = pressGlobal;
    }
    if (m_dragging && (event->buttons() & Qt::LeftButton)) {
        window()->move(m_windowStart + event->globalPosition().toPoint() - m_pressGlobal);
        event->accept();
        return;
    }
    QWidget::mouseMoveEvent(event);
}

void WindowDragArea::mouseReleaseEvent(QMouseEvent *event)
{
    m_dragging = false;
    m_pressHeld = false;
    QWidget::mouseReleaseEvent(event);
}

void WindowDragArea::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_doubleClickMaximises) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    QWidget *w = window();
    if (w->isMaximized())
        w->showNormal();
    else
        w->showMaximized();
    event->accept();
}
