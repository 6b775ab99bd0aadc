#include "flip_clock/time_stream.h"

#include "platform/timers.h"

#include <algorithm>

namespace {
qint64 floorDiv(qint64 a, qint64 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }
qint64 secondOf(const QDateTime &t) { return floorDiv(t.toMSecsSinceEpoch(), 1000); }
}  // namespace

void TimeSourceSubscription::cancel()
{
    if (isActive())
        m_stream->stopSource();
}

bool TimeSourceSubscription::isActive() const { return m_stream && m_stream->m_running && m_stream->m_run == m_run; }

TimeStream::TimeStream(Build build, DisplayNow displayNow, QObject *parent)
    : QObject(parent), m_build(std::move(build)), m_now(std::move(displayNow))
{
}

TimeStream::~TimeStream() = default;

int TimeStream::delayToNextSecond(const QDateTime &now)
{
    const qint64 ms = now.toMSecsSinceEpoch();
    return int(1000 - (ms - floorDiv(ms, 1000) * 1000));
}

void TimeStream::setOnSourceSubscribed(std::function<void(TimeSourceSubscription)> onSubscribed)
{
    m_onSubscribed = std::move(onSubscribed);
}

int TimeStream::listen(Listener listener)
{
    const int handle = m_nextHandle++;
    m_listeners.push_back({handle, std::move(listener)});
    if (!m_running && m_listeners.size() == 1)
        startSource();
    return handle;
}

void TimeStream::cancel(int handle)
{
    const auto it = std::find_if(m_listeners.begin(), m_listeners.end(), [handle](const Entry &e) { return e.handle == handle; });
    if (it == m_listeners.end())
        return;
    m_listeners.erase(it);
    if (m_listeners.empty())
        stopSource();
}

void TimeStream::startSource()
{
    m_running = true;
    ++m_run;
    m_lastSecond.reset();
    if (m_onSubscribed)
        m_onSubscribed(TimeSourceSubscription(this, m_run));
    emitValue();
    if (m_running)
        schedule();
}

void TimeStream::stopSource()
{
    m_running = false;
    ++m_run;
}

void TimeStream::schedule()
{
    const quint64 run = m_run;
    Timers::singleShot(delayToNextSecond(m_now()), this, [this, run] { onTimer(run); });
}

void TimeStream::onTimer(quint64 run)
{
    if (run != m_run || !m_running)
        return;
    // Early: the display time is still in the second of the last value.
    if (m_lastSecond && secondOf(m_now()) == *m_lastSecond) {
        schedule();
        return;
    }
    emitValue();
    if (run == m_run && m_running)
        schedule();
}

void TimeStream::emitValue()
{
    m_lastSecond = secondOf(m_now());
    const QDateTime value = m_build();
    ++m_values;
    m_last = value;
    // Listeners present now get the value; one removed meanwhile does not.
    std::vector<int> handles;
    handles.reserve(m_listeners.size());
    for (const Entry &e : m_listeners)
        handles.push_back(e.handle);
    for (int handle : handles) {
        const auto it =
            std::find_if(m_listeners.begin(), m_listeners.end(), [handle](const Entry &e) { return e.handle == handle; });
        if (it == m_listeners.end())
            continue;
        const Listener listener = it->listener;  // a copy: the listener may cancel itself
        listener(value);
    }
}
