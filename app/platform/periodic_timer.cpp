#include "platform/periodic_timer.h"

void PeriodicTimer::start(int periodMs, Timers::Task onExpiry)
{
    stop();
    m_task = std::move(onExpiry);
    m_period = periodMs < 1 ? 1 : periodMs;
    m_active = true;
    schedule();
}

void PeriodicTimer::stop()
{
    ++m_generation;
    m_active = false;
}

void PeriodicTimer::schedule()
{
    const quint64 generation = m_generation;
    Timers::singleShot(m_period, this, [this, generation] {
        if (generation != m_generation || !m_active)
            return;
        schedule();  // the next expiry first: the task may stop or restart us
        Timers::Task task = m_task;
        if (task)
            task();
    });
}
