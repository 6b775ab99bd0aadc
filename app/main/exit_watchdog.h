#pragma once
// A time limit that holds without the event loop: a thread that waits for
// the bound and then runs onExpiry (on that thread), unless cancelled first.
// For runs that must end in time even while the UI thread is blocked in a
// lock wait or on a slow disk (the installer report run).
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class ExitWatchdog {
public:
    ExitWatchdog(int boundMs, std::function<void()> onExpiry);
    ~ExitWatchdog();  // cancels and waits for the thread
    ExitWatchdog(const ExitWatchdog &) = delete;
    ExitWatchdog &operator=(const ExitWatchdog &) = delete;

    void cancel();

private:
    std::mutex m_lock;
    std::condition_variable m_changed;
    bool m_cancelled = false;
    std::thread m_thread;
};
