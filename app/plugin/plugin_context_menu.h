#pragma once
#include "platform/platform.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractButton;
class ThemedSwitch;

// The widget's right-click menu, a dark popup 180 wide at the pointer:
// "Topmost" (a switch; the menu stays open), "Settings" (starts the widget's
// settings window) and "Close widget" (the close sequence: log-on start off,
// every write done, the log-on entry and the store file removed, then the
// process ends 300 ms later; a failed step leaves the widget running).
class PluginContextMenu : public QWidget {
    Q_OBJECT
public:
    // `widgetWindow` is the widget's top-level window; the menu is a window of its own.
    explicit PluginContextMenu(QWidget *widgetWindow);

    // Opens a menu at a global logical position; it deletes itself when closed.
    static PluginContextMenu *open(QWidget *widgetWindow, const QPoint &globalPos);

    ThemedSwitch *topmostSwitch() const { return m_topmost; }
    QAbstractButton *settingsItem() const { return m_settings; }
    QAbstractButton *closeItem() const { return m_close; }

    // The close sequence; `done(true)` after the process was asked to end,
    // `done(false)` when a step failed.
    static void closeWidget(QObject *context, std::function<void(bool ended)> done = {});
    // The native handle of the widget window, 0 when it has none.
    static platform::WindowHandle handleOf(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setTopmost(bool on);

    QPointer<QWidget> m_window;
    ThemedSwitch *m_topmost = nullptr;
    QAbstractButton *m_settings = nullptr;
    QAbstractButton *m_close = nullptr;
};

// Ends the widget process with exit code 0.
void _exitProcess();
