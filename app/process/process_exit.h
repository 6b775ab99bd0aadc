#pragma once
#include <functional>

// The one way the program ends its own process. Hooks registered here run
// first (the settings store flushes its pending writes, bounded in time),
// then the exit function ends the process. Tests replace the exit function.
class ProcessExit {
public:
    using Hook = std::function<void()>;
    using ExitFunction = std::function<void(int code)>;

    // Returns an id for removePreExitHook. Hooks run in the order added.
    static int addPreExitHook(Hook hook);
    static void removePreExitHook(int id);

    // Runs the hooks (once; an exit asked for again ends at once), then the exit function.
    static void exit(int code);

    // Ends the process at once, from any thread, without the hooks: for a
    // bound that must hold while the UI thread is blocked (a lock wait, a
    // slow disk). Files stay whole: every settings write is atomic. Tests'
    // exit function receives it like any other exit.
    static void exitNow(int code);

    // Whether an exit has been asked for: start-up stops at its next step.
    static bool exiting();

    static void setExitFunction(ExitFunction function);  // empty = the real one
    static void reset();  // no hooks, the real exit function

    // The real exit: leaves the event loop with code; a process that still
    // runs two seconds later (a loop that does not return) ends hard.
    static void exitProcess(int code);
};
