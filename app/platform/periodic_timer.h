#pragma once
#include "platform/timers.h"

#include <QObject>

// A periodic timer on the Timers seam: each expiry schedules the next one,
// so tests drive it with FakeTimers. Stopping (or destroying) it drops the
// expiry that is pending.
class PeriodicTimer : public QObject {
    Q_OBJECT
public:
    explicit PeriodicTimer(QObject *parent = nullptr) : QObject(parent) {}
    // (Re)starts: the first expiry comes one full period from now.
    void start(int periodMs, Timers::Task onExpiry);
    void stop();
    bool isActive() const { return m_active; }
    int periodMs() const { return m_period; }

private:
    void schedule();
    Timers::Task m_task;
    int m_period = 0;
    quint64 m_generation = 0;
    bool m_active = false;
};
