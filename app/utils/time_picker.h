#pragma once
// The time picker: a length of time on three number wheels (hours 0..99,
// minutes and seconds 0..59), for the countdown length and the focus and
// break lengths. It works on the very TimeInfo it is given and reports that
// same object after every change, so a caller that keeps a value copies it.
#include "design/picker_wheel.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <memory>

// A length of time as three whole numbers.
struct TimeInfo {
    qint64 hours = 0;
    qint64 minutes = 0;
    qint64 seconds = 0;
};

// One number wheel: the items top to bottom, each shown as its digits followed
// directly by the unit suffix, rows 30 high, rows off the centre at 30%.
class _CommonPickerWheelView : public PickerWheel {
    Q_OBJECT
public:
    _CommonPickerWheelView(PickerScrollController *controller, QList<int> items,
                           std::function<void(int index)> onSelected, QString suffix, QWidget *parent = nullptr);

    const QList<int> &items() const { return m_items; }
    QString textOf(int row) const;

private:
    QList<int> m_items;
    QString m_suffix;
};

// One wheel that takes an equal share of the width of the row it stands in.
// The controller stays the caller's.
_CommonPickerWheelView *comomPickerBuildListView(PickerScrollController *controller, const QList<int> &items,
                                                 std::function<void(int index)> onSelected, const QString &suffix);

class TimePickerWidget : public QWidget {
    Q_OBJECT
public:
    using OnChange = std::function<void(TimeInfo &value)>;

    // initial may be null: the picker then starts on the time of day now.
    // With reportOnClose the picker reports its value once more when it is
    // removed.
    TimePickerWidget(std::shared_ptr<TimeInfo> initial = nullptr, OnChange onChange = {}, bool reportOnClose = false,
                     QWidget *parent = nullptr);
    ~TimePickerWidget() override;

    TimeInfo &value() const { return *_selectTime; }
    _CommonPickerWheelView *hourWheel() const { return m_hours; }
    _CommonPickerWheelView *minuteWheel() const { return m_minutes; }
    _CommonPickerWheelView *secondWheel() const { return m_seconds; }

private:
    void notify();

    std::shared_ptr<TimeInfo> _selectTime;
    PickerScrollController *_hourController;
    PickerScrollController *_minController;
    PickerScrollController *_secController;
    OnChange m_onChange;
    bool m_reportOnClose;
    _CommonPickerWheelView *m_hours = nullptr;
    _CommonPickerWheelView *m_minutes = nullptr;
    _CommonPickerWheelView *m_seconds = nullptr;
};
