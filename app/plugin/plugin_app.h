#pragma once
#include <QPointer>
#include <QWidget>

class PeriodicTimer;
class PluginFlipClockView;
class WindowDragArea;

// The widget area: the clock in the middle, the context menu on a right
// click or a long press. On creation it writes or removes its log-on entry to match the
// store; from 1 s on, every second, the tracker stores the window's place
// and size (physical pixels) when they have changed.
class PluginWidget : public QWidget {
    Q_OBJECT
public:
    explicit PluginWidget(QWidget *parent = nullptr);

    PluginFlipClockView *clockView() const { return m_view; }
    // Starts (or restarts) the tracker: one check a second.
    void monitorPluginPosAndSize();
    // One check of the tracker now.
    void trackOnce();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    PluginFlipClockView *m_view = nullptr;
    PeriodicTimer *_positionTimer = nullptr;
};

// The widget process's root: a transparent page that is one drag area (a
// press and drag moves the window; the size is fixed, so a double click does
// nothing) holding the widget area.
class PluginApp : public QWidget {
    Q_OBJECT
public:
    explicit PluginApp(int index, QWidget *parent = nullptr);
    PluginWidget *pluginWidget() const { return m_widget; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    WindowDragArea *m_drag = nullptr;
    PluginWidget *m_widget = nullptr;
};

// Places, sizes and styles the widget window (physical pixels from the
// store, see placePluginWindow), once, before it is shown.
void initPluginWindow(QWidget &window);
