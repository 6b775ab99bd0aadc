#include "fakes/fake_clock.h"

#include "fakes/fake_timers.h"

#include <algorithm>

FakeClock::FakeClock(const QDateTime &start)
{
    set(start);
    Clock::setSource([this] { return m_micros; });
}

FakeClock::~FakeClock() { Clock::reset(); }

void FakeClock::set(const QDateTime &localTime) { m_micros = localTime.toMSecsSinceEpoch() * 1000; }

void runClockAndTimers(FakeClock &clock, FakeTimers &timers, qint64 ms)
{
    const qint64 end = timers.now() + ms;
    for (;;) {
        const auto due = timers.nextDue();
        const qint64 step = (due && *due <= end ? std::max(*due, timers.now()) : end) - timers.now();
        clock.advanceMs(step);
        timers.advance(step);
        if (timers.now() >= end && !(timers.nextDue() && *timers.nextDue() <= end))
            break;
    }
}
