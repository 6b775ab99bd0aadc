#pragma once
#include <QWidget>
#include <functional>

// A surface that moves its window when dragged anywhere on it; a double
// click maximises the window or restores it. Holds one child that fills it.
//
// With a long-press handler the press alone does not move the window: the
// move starts once the pointer has gone the platform's drag distance, and a
// press held still for kLongPressMs (on the Timers seam) is a long press.
class WindowDragArea : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit WindowDragArea(QWidget *child = nullptr, QWidget *parent = nullptr);
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }
    // A window of fixed size keeps it: a double click then does nothing.
    void setDoubleClickMaximises(bool on) { m_doubleClickMaximises = on; }
    // Called with the pointer's global position when a press is held still.
    void setLongPressHandler(std::function<void(QPoint globalPos)> handler) { m_longPress = std::move(handler); }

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
    std::function<void(QPoint)> m_longPress;
    bool m_pressHeld = false;  // a left press that has neither moved nor ended
    int m_pressId = 0;

    void startMove(QMouseEvent *event);
};
