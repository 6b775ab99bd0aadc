#pragma once
// The date-time picker: one local date-time as a row of wheels, one per field
// of a date pattern ("yMMMdHHmmss": year, month, day, hour, minute, second).
// Rows that would leave the allowed range are drawn disabled, a choice outside
// it is pulled back to the nearest bound, and every change of a column is
// reported as a whole date-time. The row maths live in date_time_rows.h.
//
// A pattern whose runs make no picker, or a minimum later than the maximum,
// fails when the picker first shows: the error is logged, kept (error()) and
// signalled (failed), and the picker shows nothing.
#include "design/picker_wheel.h"
#include "utils/date_time_rows.h"

#include <QDateTime>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

// What the picker reads of its caller's option.
struct DateTimePickerOption {
    DateFormatSpec dateFormat;
    QDateTime minimum;
    QDateTime maximum;
    std::optional<QDateTime> initialDate;  // none: now
};

// A text style laid over the surrounding one (14 px, weight 400, black at 87%).
struct PickerTextStyle {
    std::optional<double> fontSize;
    std::optional<int> fontWeight;
    std::optional<quint32> color;
};

struct DateTimePickerStyle {
    std::optional<PickerTextStyle> activeStyle;
    std::optional<PickerTextStyle> inactiveStyle;
    std::optional<PickerTextStyle> disabledStyle;
};

class _DesktopDateTimePicker;

// One column: a picker wheel whose texts, disabled rows and looks come from the picker.
class _DesktopDateTimeColumn : public PickerWheel {
    Q_OBJECT
public:
    _DesktopDateTimeColumn(PickerScrollController *controller, int itemCount, double itemExtent,
                           std::function<int()> selectedRow, QStringList texts,
                           std::function<bool(int)> disabled, std::function<PickerRowLook(int row, bool selected,
                                                                                          bool disabled)> look,
                           std::function<void(int)> onChanged, QWidget *parent = nullptr);

    QString textOf(int row) const { return m_texts.value(row); }
    bool rowDisabled(int row) const { return m_isDisabled(row); }

private:
    QStringList m_texts;
    std::function<bool(int)> m_isDisabled;
};

class _DesktopDateTimePicker : public QWidget {
    Q_OBJECT
public:
    _DesktopDateTimePicker(double itemExtent, int visibleItemCount, DateTimePickerOption option,
                           std::optional<DateTimePickerStyle> style, std::function<void(const QDateTime &)> onChange,
                           QWidget *parent = nullptr);
    ~_DesktopDateTimePicker() override;

    // New inputs from the caller while shown: starts over when the pattern,
    // the minimum's or maximum's year or the initial date changed.
    void setInputs(DateTimePickerOption option, std::optional<DateTimePickerStyle> style);

    const QDateTime &activeDate() const { return _activeDate; }
    const QList<_DesktopDateTimeType> &types() const { return _types; }
    const QStringList &patterns() const { return _patterns; }
    QList<_DesktopDateTimeColumn *> columns() const { return m_columns; }
    bool isDriving() const { return _isDriving; }
    const QString &error() const { return m_error; }
    const DateTimePickerStyle &style() const { return _style; }

    // Column reports and the drive back to the active date.
    void _onColumnChanged(_DesktopDateTimeType type, int row);
    void _driveControllersToActiveDate(bool force = false);

Q_SIGNALS:
    void failed(const QString &error);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool _initializeFromWidget();
    void startOver();
    void clearColumns();
    void addColumnsToRow();
    void scheduleForcedDrive();
    void reconcileColumns();
    PickerRowLook lookFor(bool selected, bool disabled) const;

    double m_itemExtent;
    int m_visibleItemCount;
    DateTimePickerOption m_option;
    DateTimeRows m_rows;
    std::function<void(const QDateTime &)> m_onChange;
    std::optional<DateTimePickerStyle> m_givenStyle;
    DateTimePickerStyle _style;
    QDateTime _activeDate;
    QStringList _patterns;
    QList<_DesktopDateTimeType> _types;
    QList<PickerScrollController *> _controllers;
    QList<_DesktopDateTimeColumn *> m_columns;
    QString m_error;
    bool _isDriving = false;
    bool m_initialized = false;
    quint64 m_generation = 0;         // of the scheduled first drive
    quint64 m_columnsGeneration = 0;  // of the columns in use
    quint64 m_driveGeneration = 0;    // of the latest drive
};

// The caller's picker: the desktop picker, item extent × visible item count high.
class AdaptiveScrollDateTimePicker : public QWidget {
    Q_OBJECT
public:
    AdaptiveScrollDateTimePicker(double itemExtent, int visibleItemCount, DateTimePickerOption option,
                                 std::optional<DateTimePickerStyle> style,
                                 std::function<void(const QDateTime &)> onChange, QWidget *parent = nullptr);

    void setInputs(DateTimePickerOption option, std::optional<DateTimePickerStyle> style = std::nullopt)
    {
        m_picker->setInputs(std::move(option), std::move(style));
    }
    _DesktopDateTimePicker *picker() const { return m_picker; }
    const QString &error() const { return m_picker->error(); }

Q_SIGNALS:
    void failed(const QString &error);

private:
    _DesktopDateTimePicker *m_picker;
};
