#pragma once
// The dialog that a main-window countdown ends in. In loop mode (a loop
// interval above 0 when it opens) it counts the completed loops and shows a
// "next time" countdown of the interval; when that reaches zero the same
// countdown starts again: a new target is stored, the mode goes back to
// countdown and the window's current page is replaced. The dialog lives on
// the window's overlay host, not on the page that opened it (that page is
// replaced right after the dialog opens).
//
// While it is open the tick stays silent (TickSilence::countdownEnd) and
// white noise paused; every way out hands both back once.
#include <QFuture>
#include <optional>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "flip_clock/countdown_text.h"
class QAbstractButton;
class QLabel;
class OverlayLayer;

// The dialog's content: the title row and the action row.
class CountdownCompletedContent : public QWidget {
    Q_OBJECT
public:
    // loopSeconds: the next-time countdown, in loop mode only.
    CountdownCompletedContent(bool loopMode, int loopCount, int loopSeconds, QWidget *parent = nullptr);

    bool loopMode() const { return m_loopMode; }
    CountdownText *nextTime() const { return m_nextTime; }  // nullptr outside loop mode
    QAbstractButton *button() const { return m_button; }
    QLabel *countLabel() const { return m_count; }      // nullptr outside loop mode

private:
    bool m_loopMode;
    QPointer<CountdownText> m_nextTime;
    QAbstractButton *m_button = nullptr;
    QLabel *m_count = nullptr;
};

// Shows the dialog over context's window; the future ends when it closes.
QFuture<QVariant> showCountdownCompleted(QWidget *context);

// Whether a countdown-completed dialog is open in this process (a new page
// leaves white noise paused meanwhile).
bool countdownCompletedDialogOpen();

// The loop interval's length as whole seconds: minutes × 60 cut to a whole
// number, within 0..INT_MAX; nullopt when the interval makes no loop (not a
// number, 0 or below).
std::optional<int> countdownLoopSeconds(double minutes);
