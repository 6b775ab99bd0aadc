#pragma once
#include "platform/platform.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QAbstractAnimation;
class QAbstractButton;
class QVariantAnimation;
class ThemedSwitch;

// The widget's right-click (or long-press) menu, a dark popup 180 wide at
// the pointer; it fades in while it grows from 80 % of its size at the
// pointer over 150 ms, and fades out over 75 ms before it goes:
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

    static constexpr int kInMs = 150, kOutMs = 75;
    static constexpr double kStartScale = 0.8;

    ThemedSwitch *topmostSwitch() const { return m_topmost; }
    // The animation that runs (in or out), null when none; the content's scale.
    QAbstractAnimation *animation() const;
    double contentScale() const { return m_scale; }
    QAbstractButton *settingsItem() const { return m_settings; }
    QAbstractButton *closeItem() const { return m_close; }

    // The close sequence; `done(true)` after the process was asked to end,
    // `done(false)` when a step failed.
    static void closeWidget(QObject *context, std::function<void(bool ended)> done = {});
    // The native handle of the widget window, 0 when it has none.
    static platform::WindowHandle handleOf(QWidget *window);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setTopmost(bool on);
    void animateIn(QPoint anchor);
    void setReveal(double t);
    void endReveal();

    QPointer<QWidget> m_window;
    QWidget *m_body = nullptr;         // the entries
    QPixmap m_snapshot;                // the whole menu, drawn scaled while it grows
    QPoint m_anchor;                   // the pointer, in the menu's coordinates
    double m_scale = 1;
    QPointer<QVariantAnimation> m_animation;
    bool m_fading = false, m_faded = false;
    ThemedSwitch *m_topmost = nullptr;
    QAbstractButton *m_settings = nullptr;
    QAbstractButton *m_close = nullptr;
};

// Ends the widget process with exit code 0.
void _exitProcess();
