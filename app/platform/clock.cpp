#include "platform/clock.h"

#include <chrono>

namespace {
Clock::Source &source()
{
    static Clock::Source s;
    return s;
}
}  // namespace

qint64 Clock::nowMicros()
{
    if (source())
        return source()();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

QDateTime Clock::now()
{
    return QDateTime::fromMSecsSinceEpoch(nowMicros() / 1000);
}

void Clock::setSource(Source s) { source() = std::move(s); }
void Clock::reset() { source() = nullptr; }
