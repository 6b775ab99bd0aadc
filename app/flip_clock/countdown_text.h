#pragma once
#include <QLabel>
#include <QTimer>
#include <functional>

// Whole seconds counting down once a second, shown as minutes and seconds
// ("05:00"). Calls onFinished once, at the tick that reaches zero.
class CountdownText : public QLabel {
    Q_OBJECT
public:
    explicit CountdownText(int seconds, std::function<void()> onFinished = {}, QWidget *parent = nullptr);

    // A different number of seconds restarts the count from it; the same
    // number keeps the count running.
    void setSeconds(int seconds);
    void setOnFinished(std::function<void()> onFinished) { m_onFinished = std::move(onFinished); }

    // Stops the count at zero without calling onFinished.
    void cancelTimer();

    int remainingSeconds() const { return m_remaining; }
    bool isCounting() const { return m_timer.isActive(); }

    // minutes (at least two digits, not capped) ":" seconds (two digits).
    static QString formatTime(int seconds);

    // One second of the count (the timer's tick; tests call it directly).
    void tick();

private:
    void start();

    int m_seconds;
    int m_remaining = 0;
    std::function<void()> m_onFinished;
    QTimer m_timer;
};
