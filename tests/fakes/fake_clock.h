#pragma once
#include "platform/clock.h"

#include <QDateTime>

// A settable clock: install() makes it the program's "now"; tests move it by hand.
class FakeClock {
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2026, 12, 17), QTime(9, 30, 0)));
    ~FakeClock();

    void set(const QDateTime &localTime);
    void setMicros(qint64 micros) { m_micros = micros; }
    void advanceMs(qint64 ms) { m_micros += ms * 1000; }
    void advanceMicros(qint64 us) { m_micros += us; }
    qint64 micros() const { return m_micros; }
    QDateTime now() const { return QDateTime::fromMSecsSinceEpoch(m_micros / 1000); }

private:
    qint64 m_micros = 0;
};
