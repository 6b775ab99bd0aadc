#pragma once
// The screensaver's exit on input: a screensaver process ends (code 0, after
// pending writes) at the first key or pointer event anywhere on the desktop,
// except while exits on input are held off (the update dialog is open) and
// before the page's ready flag is set, 500 ms after the page's first build.
//
// Two kinds of pointer event never end it: injected ones (a program moved the
// pointer, as the page's own cursor nudge does) and moves that leave the
// pointer where it was (sub-pixel jitter of a resting mouse). The cursor
// nudge runs once, in the step that sets the ready flag; later builds do not
// schedule it again.
#include "flip_clock/keyboard_event.h"
#include "flip_clock/pointwatch_listener.h"

#include <QObject>
#include <QPoint>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

class ScreensaverInputExit : public QObject {
    Q_OBJECT
public:
    static constexpr int ReadyDelayMs = 500;

    // The outside world, replaceable in tests.
    struct Seams {
        std::function<void(int code)> exit;             // default: ProcessExit::exit after the current event
        std::function<std::optional<QPoint>()> cursorPos;  // default: the pointer's native screen position
        std::function<void(const QPoint &)> setCursorPos;  // default: moves the pointer there
    };

    explicit ScreensaverInputExit(QObject *parent = nullptr);
    ScreensaverInputExit(Seams seams, QObject *parent);
    ~ScreensaverInputExit() override;  // cancels both listeners

    // Starts both listeners (monitorMouseAndKeyboard in the screensaver role).
    void monitorMouseAndKeyboard();
    // Ends both listeners (the page's disposal).
    void cancelListening();

    // A build of the page: the first one schedules the ready step.
    void pageBuilt();
    bool readyStepPending() const { return m_readyTimer.isActive(); }
    // The ready step: nudges the pointer to where it is, then sets the flag.
    // The timer runs it; tests call it to stand for the 500 ms passing.
    void runReadyStep();
    bool inputReady() const { return m_inputReady; }

    // The handlers of both listeners.
    void onMouseEvent(const MouseEvent &event);
    void onKeyEvent(const KeyEvent &event);
    bool exitRequested() const { return m_exitRequested; }

    // The settings store's process-wide flag: false while the update dialog is open.
    static bool exitOnInputAllowed();
    static void setExitOnInputAllowed(bool allowed);

private:
    bool mayExit() const;
    void requestExit();

    Seams m_seams;
    QTimer m_readyTimer;
    bool m_built = false;
    bool m_inputReady = false;
    bool m_exitRequested = false;
    std::optional<QPoint> m_lastPointer;
    std::unique_ptr<KeyboardEvent> m_keyboard;
    bool m_listening = false;
    int m_pointerSubscription = 0;
};
