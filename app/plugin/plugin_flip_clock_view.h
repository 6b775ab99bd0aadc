#pragma once
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QWidget>

class PluginFlipClockDisplay;
class QLabel;

// The desktop widget's clock: reads its options from the widget store, owns
// one one-shot timer aligned to the next whole second (or minute without
// seconds) of the real clock, and feeds display times to a
// PluginFlipClockDisplay centred in it, with the date line above.
//
// Nothing runs between ticks: without seconds the view wakes once a minute.
// The cards move through display times; the date line and AM/PM change in
// place when their text changes.
class PluginFlipClockView : public QWidget {
    Q_OBJECT
public:
    explicit PluginFlipClockView(QWidget *parent = nullptr);
    ~PluginFlipClockView() override;

    // The delay (ms) from a real local time to the next tick: to the next
    // whole second with seconds, else to the next whole minute; a delay
    // below 16 ms waits one period more.
    static int tickDelayMs(const QTime &now, bool showSeconds);
    // The hour shown: 24-hour as is; else 1..12 with midnight as 0.
    static int _displayHour(const QDateTime &t, bool enable24Hour);
    // "AM"/"PM" in 12-hour mode, empty in 24-hour mode.
    static QString _hourTipsFor(const QDateTime &t, bool enable24Hour);
    // The display time of t (hour in the millisecond field).
    static QDateTime _clockTime(const QDateTime &t, bool enable24Hour);
    // Scale from the available width: 80 % (60 % without seconds) of it for
    // the cards' natural width (312 or 206 design units).
    static double _clockScale(double availableWidth, bool showSeconds);

    PluginFlipClockDisplay *display() const { return m_display; }
    QLabel *dateLabel() const { return m_date; }
    QString dateText() const { return _dateText; }
    QString hourTips() const { return _hourTips; }
    bool tickPending() const { return _tickPending; }

    // One tick now (tests drive it; the timer calls it).
    void _handleTick();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _scheduleTick();
    void _syncClockToNow();
    void layoutClock();

    QDateTime _initialTime;
    QString _dateText;
    QString _hourTips;
    bool _ticking = true;
    bool _tickPending = false;
    quint64 _tickGeneration = 0;
    QDateTime _lastTime;  // the display time fed last
    PluginFlipClockDisplay *m_display = nullptr;
    QLabel *m_date = nullptr;
    double m_builtScale = 0;
    QSize m_builtFor;
};
