#include "fakes/fake_timers.h"

#include "fakes/fake_clock.h"

#include <algorithm>

std::shared_ptr<FakeTimers> FakeTimers::install()
{
    auto timers = std::make_shared<FakeTimers>();
    std::weak_ptr<FakeTimers> weak = timers;
    Timers::setScheduler([weak](int ms, QObject *context, Timers::Task task) {
        if (auto t = weak.lock()) {
            t->requestedDelays.push_back(ms);
            t->m_tasks.push_back({t->m_now + std::max(ms, 0), t->m_seq++, context != nullptr, context, std::move(task)});
        }
    });
    return timers;
}

void FakeTimers::advance(qint64 ms)
{
    const qint64 target = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        auto next = std::min_element(m_tasks.begin(), m_tasks.end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.seq < b.seq;
        });
        if (next == m_tasks.end() || next->due > target)
            break;
        Entry e = std::move(*next);
        m_tasks.erase(next);
        m_now = std::max(m_now, e.due);
        if (e.hasContext && !e.context)
            continue;
        e.task();
    }
    m_now = target;
}

std::optional<qint64> FakeTimers::nextDue() const
{
    std::optional<qint64> due;
    for (const Entry &e : m_tasks)
        if (!due || e.due < *due)
            due = e.due;
    return due;
}

void FakeTimers::advanceWithClock(FakeClock &clock, qint64 ms)
{
    const qint64 end = m_now + ms;
    for (;;) {
        const auto due = nextDue();
        const qint64 step = (due && *due <= end ? std::max(*due, m_now) : end) - m_now;
        clock.advanceMs(step);
        advance(step);
        if (m_now >= end && !(nextDue() && *nextDue() <= end))
            break;
    }
}
