#include "platform/timers.h"

#include <QCoreApplication>
#include <QTimer>

namespace {
Timers::Scheduler &scheduler()
{
    static Timers::Scheduler s;
    return s;
}
}  // namespace

void Timers::singleShot(int ms, QObject *context, Task task)
{
    if (!task)
        return;
    if (scheduler()) {
        scheduler()(ms, context, std::move(task));
        return;
    }
    QObject *receiver = context ? context : QCoreApplication::instance();
    if (!receiver)
        return;  // no event loop to run it on
    QTimer::singleShot(ms < 0 ? 0 : ms, receiver, std::move(task));
}

void Timers::setScheduler(Scheduler s) { scheduler() = std::move(s); }
void Timers::reset() { scheduler() = nullptr; }
