#include "fakes/fake_clock.h"

FakeClock::FakeClock(const QDateTime &start)
{
    set(start);
    Clock::setSource([this] { return m_micros; });
}

FakeClock::~FakeClock() { Clock::reset(); }

void FakeClock::set(const QDateTime &localTime) { m_micros = localTime.toMSecsSinceEpoch() * 1000; }
