#pragma once
#include <functional>

// The hourly announcement of a screensaver window with sound: at the hour the
// tick is held and white noise paused at once; the chime sounds 500 ms later and
// the spoken hour 1.6 s after the chime's request; 10 s after the start the tick
// is released and white noise resumes. The caller decides when an hour is
// announced (voiceReport, the chosen hours, the process role); the steps play
// through PlayerManager, whose gate still applies. Delays run on Timers.
class HourlyChime {
public:
    HourlyChime() = delete;

    static constexpr int kChimeDelayMs = 500;
    static constexpr int kSpokenHourDelayMs = 1600;
    static constexpr int kReleaseDelayMs = 10000;

    // Starts the announcement of hour (0..23; any other hour does nothing). A
    // new start replaces the remaining steps of one still running.
    static void start(int hour);
    static bool isRunning();

    // How the tick is held and released; by default as the owner
    // TickSilence::hourlyChime.
    static void setTickHold(std::function<void(bool held)> hold);
    static void reset();
};
