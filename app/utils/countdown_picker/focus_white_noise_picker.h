#pragma once
// The timer-type picker's white-noise picker: the focus white-noise dialog
// over the picker, writing every change into the picker's working copy and
// previewing the chosen sound. Nothing reaches the settings store here: the
// picker's OK stores the copy, its Cancel drops it.
//
// A preview loops its sound until 8 seconds after it began, until the next
// preview replaces it or until a stop (the switch turned off, the dialog
// closed). Every start and stop raises the generation, so the stop timer of a
// preview that was replaced or stopped finds another value and does nothing.
#include "utils/countdown_picker/countdown_picker_model.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class FocusWhiteNoiseDialog;

class FocusNoisePreview {
public:
    static constexpr int previewMs = 8000;

    // previewNoise: nothing more than a stop while white noise is off; nothing
    // at all for a key without a sound.
    void preview(int key, bool enabled, double volume);
    // stopNoisePreview.
    void stop();

    int generation() const { return m_generation; }
    bool timerPending() const { return m_timer != 0; }

private:
    int m_generation = 0;
    int m_timer = 0;  // the pending stop timer's token, 0: none
    int m_tokens = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// Opens the picker over context; redraw redraws the focus section behind it.
// Completes when the dialog has closed and its preview has been stopped.
QFuture<void> _openFocusWhiteNoisePicker(QWidget *context, CountdownPickerWidget &copy, std::function<void()> redraw,
                                         FocusWhiteNoiseDialog **opened = nullptr);
