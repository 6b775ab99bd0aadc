#pragma once
#include <QDateTime>
#include <functional>

// The one source of "now" for the whole program: local wall time with
// microseconds. Tests replace the source and advance it by hand.
class Clock {
public:
    using Source = std::function<qint64()>;  // microseconds since the epoch (UTC)

    static qint64 nowMicros();
    static QDateTime now();  // local time, millisecond precision
    static void setSource(Source source);  // empty = the system clock
    static void reset();
};
