#pragma once
#include "platform/timers.h"

#include <QPointer>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <vector>

class FakeClock;

// Timers that fire only when the test advances them. install() makes a fresh
// instance the program's timers; IsolatedTest puts QTimer back.
class FakeTimers : public std::enable_shared_from_this<FakeTimers> {
public:
    static std::shared_ptr<FakeTimers> install();

    // Moves time on by ms and fires every task that falls due, in order of
    // due time (then of scheduling); tasks scheduled meanwhile fire too when due.
    void advance(qint64 ms);
    void runDue() { advance(0); }
    // Moves the timers and the clock on together by ms: the clock stands at
    // each task's due time when the task fires.
    void advanceWithClock(FakeClock &clock, qint64 ms);
    std::size_t pending() const { return m_tasks.size(); }
    // The due time of the earliest pending task, if any.
    std::optional<qint64> nextDue() const;
    qint64 now() const { return m_now; }
    // The delays asked for, in order of scheduling.
    std::vector<int> requestedDelays;

private:
    struct Entry {
        qint64 due;
        quint64 seq;
        bool hasContext;
        QPointer<QObject> context;
        Timers::Task task;
    };
    std::vector<Entry> m_tasks;
    qint64 m_now = 0;
    quint64 m_seq = 0;
};
