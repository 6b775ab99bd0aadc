#pragma once
// The timer-type picker's dialog: the picker in a framed dialog with Cancel
// and OK. OK runs the submit step: it refuses a target that is not later than
// the next minute, stores the seconds switch (or the focus settings) and the
// run-mode flags, hands the result to the caller's onSubmit and, for a
// countdown, remembers its length. Cancel and the close button store nothing.
//
// OK stays disabled from its press until the submit step ends, so a second
// press cannot start a second timer. Once onSubmit has completed the dialog
// closes even when remembering the length fails (that is logged); a failed
// write before it, or a failed onSubmit, keeps the dialog open.
#include "utils/countdown_picker/countdown_picker_model.h"

#include <QFuture>
#include <QPointer>
#include <QWidget>
#include <optional>

class CountdownPickerView;
class QAbstractButton;
class QVariantAnimation;

// The clock page's action: type, hours, minutes, seconds, count-up start,
// loop interval (minutes), fullscreen, compact. Its future ends when the
// timer has been started (a failure keeps the dialog open).
using CountdownSubmit = std::function<QFuture<void>(CountdownType type, int hours, int minutes, int seconds,
                                                    std::optional<QDateTime> countupStart, double loopInterval,
                                                    bool fullscreen, bool compact)>;

class CountdownDesktopDialog : public QWidget {
    Q_OBJECT
public:
    explicit CountdownDesktopDialog(CountdownSubmit onSubmit, QWidget *parent = nullptr);
    ~CountdownDesktopDialog() override;

    CountdownPickerView *picker() const { return _pickerWidget; }
    _CountdownPickerWidgetState *pickerState() const;
    CountdownType selectedType() const { return _selectedType; }
    QAbstractButton *okButton() const { return m_ok; }
    QAbstractButton *cancelButton() const { return m_cancel; }
    bool submitting() const { return m_submitting; }

    // The OK action.
    void _handleSubmit();

Q_SIGNALS:
    // The type changed (the layer resizes the dialog).
    void typeChanged(CountdownType type);

private:
    void onTypeChanged(CountdownType type);
    void updateOk();

    CountdownSubmit m_onSubmit;
    CountdownPickerWidget m_copy;
    CountdownPickerView *_pickerWidget = nullptr;
    CountdownType _selectedType = CountdownType::focus;
    QAbstractButton *m_ok = nullptr;
    QAbstractButton *m_cancel = nullptr;
    bool m_submitting = false;
};

// Opens the picker over context's window; the future ends when it has closed.
QFuture<void> showSelectCountdownDialog(QWidget *context, CountdownSubmit onSubmit);

// The submit step: true when the result was handed over and the dialog may close.
QFuture<bool> _submitCountdownPicker(QWidget *context, _CountdownPickerWidgetState *picker, CountdownSubmit onSubmit);

// The refusal tip: the text for 2 seconds with an orange information icon.
void _showCountdownPickerValidationError(QWidget *context, const QString &text);
