#pragma once
// The clock page's one clock: a broadcast stream of date-times. It computes a
// value at once when it gets its first listener and then one value at each
// whole second of the display time, and hands every value to all listeners
// present at that moment. A listener that joins later gets the next value.
//
// Each tick is due at the next whole second of the display time, measured
// again after every value, so a late timer never drifts and a value is never
// computed twice for one second: a timer that fires before the display time
// has reached the next second waits out the rest instead of repeating.
//
// The timer runs on the Timers seam; "now" comes from the function given
// (the page gives SettingsManager::getCurrentDisplayTime, which reads the
// Clock seam). Tests move both by hand.
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

class TimeStream;

// The subscription of the broadcast wrapper to its source. Cancelling it ends
// the source; the page keeps it for its disposal.
class TimeSourceSubscription {
public:
    TimeSourceSubscription() = default;
    void cancel();
    bool isActive() const;

private:
    friend class TimeStream;
    TimeSourceSubscription(TimeStream *stream, quint64 run) : m_stream(stream), m_run(run) {}
    QPointer<TimeStream> m_stream;
    quint64 m_run = 0;
};

class TimeStream : public QObject {
    Q_OBJECT
public:
    using Listener = std::function<void(const QDateTime &value)>;
    using Build = std::function<QDateTime()>;        // computes one value, with its side effects
    using DisplayNow = std::function<QDateTime()>;   // the time whose whole seconds the ticks follow

    TimeStream(Build build, DisplayNow displayNow, QObject *parent = nullptr);
    ~TimeStream() override;

    // Adds a listener and returns its handle. The first listener starts the
    // source: a value is computed and handed out before listen returns.
    int listen(Listener listener);
    // Removes a listener; the last one to go ends the source.
    void cancel(int handle);

    // Told when the wrapper subscribes to its source (the page keeps it).
    void setOnSourceSubscribed(std::function<void(TimeSourceSubscription)> onSubscribed);

    int listenerCount() const { return int(m_listeners.size()); }
    bool isRunning() const { return m_running; }
    quint64 valueCount() const { return m_values; }  // values computed so far
    std::optional<QDateTime> lastValue() const { return m_last; }

    // Milliseconds from `now` to its next whole second: 1..1000.
    static int delayToNextSecond(const QDateTime &now);

private:
    friend class TimeSourceSubscription;
    void startSource();
    void stopSource();
    void schedule();
    void onTimer(quint64 run);
    void emitValue();

    struct Entry {
        int handle;
        Listener listener;
    };
    Build m_build;
    DisplayNow m_now;
    std::function<void(TimeSourceSubscription)> m_onSubscribed;
    std::vector<Entry> m_listeners;
    int m_nextHandle = 1;
    bool m_running = false;
    quint64 m_run = 0;  // bumped by every start and stop; stale timers see a different run
    std::optional<qint64> m_lastSecond;  // the display second of the last value
    std::optional<QDateTime> m_last;
    quint64 m_values = 0;
};
