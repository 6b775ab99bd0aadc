#pragma once
// Keeps the display from sleeping while on. On Linux the session's
// org.freedesktop.ScreenSaver service is asked to inhibit the screensaver
// (Inhibit, later UnInhibit with its cookie); without a session bus or that
// service nothing happens. On Windows the UI thread's execution state asks
// for the display (SetThreadExecutionState). Calls never block the UI loop.
#include <functional>

class KeepAwake {
public:
    KeepAwake() = delete;

    static void set(bool on);  // the same state twice asks once
    static bool isOn();

    // Tests: what set() does (default: the desktop's facility).
    using Backend = std::function<void(bool on)>;
    static void setBackend(Backend backend);
    static void reset();  // off, the default backend back, no call made
};
