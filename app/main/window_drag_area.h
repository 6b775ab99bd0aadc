#pragma once
#include <QWidget>

// A surface that moves its window when dragged anywhere on it; a double
// click maximises the window or restores it. Holds one child that fills it.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    explicit WindowDragArea(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    // A window of fixed size keeps it: a double click then does nothing.
    void setDoubleClickMaximises(bool on) { m_doubleClickMaximises = on; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_child = nullptr;
    QPoint m_pressGlobal;
    QPoint m_windowStart;
    bool m_dragging = false;
    bool m_doubleClickMaximises = true;
};
