#pragma once
// The dialog in which the user picks the date and time from which the clock
// counts in custom time mode: a title row with a close icon, the date-time
// wheels (1980 to 2099, rows 54 high, 3 shown), a tip and Confirm. Confirm
// closes it with the picked time; the close icon, Escape or a click outside
// close it without one. It stores nothing: the clock page does.
#include <QDateTime>
#include <QWidget>
#include <functional>
#include <optional>

class AdaptiveScrollDateTimePicker;
class QAbstractButton;

class _CustomTimePickerDialog : public QWidget {
    Q_OBJECT
public:
    explicit _CustomTimePickerDialog(const QDateTime &initial, QWidget *parent = nullptr);

    const QDateTime &selectedTime() const { return _selectedTime; }
    AdaptiveScrollDateTimePicker *picker() const { return m_picker; }
    QAbstractButton *confirmButton() const { return m_confirm; }
    QAbstractButton *closeButton() const { return m_close; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QDateTime _selectedTime;
    AdaptiveScrollDateTimePicker *m_picker = nullptr;
    QAbstractButton *m_confirm = nullptr;
    QAbstractButton *m_close = nullptr;
};

// Opens the dialog over context's window and returns at once; done gets the
// picked time, or nullopt when the dialog was dismissed.
void showCustomTimePicker(QWidget *context, const QDateTime &initial,
                          std::function<void(std::optional<QDateTime> picked)> done);
