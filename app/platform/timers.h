#pragma once
#include <QObject>
#include <functional>

// One-shot timers of the UI loop, behind a seam: tests install FakeTimers
// (tests/fakes/fake_timers.h) and fire them by hand instead of waiting.
class Timers {
public:
    using Task = std::function<void()>;
    // Runs task after ms milliseconds (0 = the next turn of the loop). With a
    // context, the task is dropped when the context is destroyed first.
    using Scheduler = std::function<void(int ms, QObject *context, Task task)>;

    static void singleShot(int ms, QObject *context, Task task);
    static void singleShot(int ms, Task task) { singleShot(ms, nullptr, std::move(task)); }
    static void setScheduler(Scheduler scheduler);  // empty = QTimer
    static void reset();
};
