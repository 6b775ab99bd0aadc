#include "flip_clock/countdown_text.h"

CountdownText::CountdownText(int seconds, std::function<void()> onFinished, QWidget *parent)
    : QLabel(parent), m_seconds(seconds), m_onFinished(std::move(onFinished))
{
    setLayoutDirection(Qt::LeftToRight);  // a time reads left to right in every language
    m_timer.setInterval(1000);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CountdownText::tick);
    start();
}

QString CountdownText::formatTime(int seconds)
{
    const int minutes = seconds / 60;
    const int rest = ((seconds % 60) + 60) % 60;
    return QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(rest, 2, 10, QLatin1Char('0'));
}

void CountdownText::start()
{
    m_remaining = m_seconds;
    setText(formatTime(m_remaining));
    m_timer.start();
}

void CountdownText::setSeconds(int seconds)
{
    if (seconds == m_seconds)
        return;
    m_seconds = seconds;
    m_timer.stop();
    start();
}

void CountdownText::tick()
{
    if (!m_timer.isActive())
        return;
    --m_remaining;
    setText(formatTime(m_remaining));
    if (m_remaining < 1) {
        m_timer.stop();
        if (m_onFinished)
            m_onFinished();
    }
}

void CountdownText::cancelTimer()
{
    m_timer.stop();
    m_remaining = 0;
    setText(formatTime(0));
}
