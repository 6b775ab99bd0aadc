#pragma once
#include "process/run_mode.h"

#include <functional>

class AppWindow;

// What the entry calls in services that other areas own: the analytics
// start-up action, the settings store's run mode, and window placement by
// role. Each area replaces its hook when it lands; the defaults are minimal.
class StartupHooks {
public:
    static StartupHooks &instance();

    std::function<void()> reportStartup = [] {};
    std::function<void(RunMode)> setRunMode = [](RunMode) {};
    std::function<void(AppWindow &, const AppEntry &)> placeWindow;

    void reset();

private:
    StartupHooks();
};
