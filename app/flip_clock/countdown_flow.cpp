// The clock page's countdown and count-up: starting them from the
// timer-type picker, pause and resume, the end of a countdown in the main
// window, and the day badge of a plain countdown.
//
// A mode change stores the values and replaces the page; the new page reads
// mode, target and start from the store. Every continuation after a wait
// checks that the page is still mounted before it touches the page.
#include "flip_clock/flip_clock_page_state.h"

#include "audio/tick_silence.h"
#include "flip_clock/countdown_day_badge.h"
#include "flip_clock/flip_clock_page.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/countdown_picker/countdown_desktop_dialog.h"
#include "utils/future_steps.h"
#include "utils/player_manager.h"
#include "utils/toast.h"

#include <QDebug>
#include <QPointer>

using namespace std::chrono;

namespace {

FlipClockPageServices &services() { return FlipClockPageServices::instance(); }

FlipClockMode storedMode()
{
    const int m = SettingsManager::_flipClockMode;
    return (m == 1 || m == 2) ? FlipClockMode(m) : FlipClockMode::time;
}

}  // namespace

// ---------------------------------------------------------------------------
// Starting and leaving
// ---------------------------------------------------------------------------

void _FlipClockPageState::onTapCountdown()
{
    QPointer<_FlipClockPageState> self(this);
    if (storedMode() == FlipClockMode::time) {
        SettingsManager::setCountdownLoopCount(0);
        showSelectCountdownDialog(m_page, [self](CountdownType type, int h, int m, int s,
                                                 std::optional<QDateTime> countupStart, double loopInterval,
                                                 bool fullscreen, bool compact) {
            if (!self)
                return FutureSteps::failed(QStringLiteral("the clock page has gone"));
            return self->_onCountdownPickerSubmit(type, h, m, s, countupStart, loopInterval, fullscreen, compact);
        });
        return;
    }
    if (SettingsManager::_focusActive) {
        _finishActiveFocusSession();
        return;
    }
    // Time mode is in memory at once; a write that fails does not keep the
    // page half way (a countdown at zero in full screen): the switch is
    // finished and the user is told the setting was not saved.
    FutureSteps::whenFinished(SettingsManager::setFlipClockMode(int(FlipClockMode::time)), this,
                              [self](std::optional<QString> error) {
                                  if (!self)
                                      return;
                                  if (error)
                                      self->_reportLeaveWriteFailure(*error);
                                  FutureSteps::whenFinished(self->_exitDesktopCountdownPresentationIfNeeded(), self,
                                                            [self](std::optional<QString>) {
                                                                if (self && self->mounted())
                                                                    services().replacePage(self->m_page);
                                                            });
                              });
}

void _FlipClockPageState::_reportLeaveWriteFailure(const QString &error)
{
    logInfo(QStringLiteral("Countdown: time mode was not saved when leaving the timer: ") + error);
    if (mounted() && m_page)
        AppToast::show(m_page->window(), S::current().saveFailed(error));
}

QFuture<void> _FlipClockPageState::_onCountdownPickerSubmit(CountdownType type, int hours, int minutes, int seconds,
                                                            std::optional<QDateTime> countupStart,
                                                            std::optional<double> loopInterval, bool fullscreen,
                                                            bool compact)
{
    qDebug().noquote() << QStringLiteral("onCountdownPicker:CountdownType.%1 %2:%3:%4")
                              .arg(countdownTypeName(type))
                              .arg(hours)
                              .arg(minutes)
                              .arg(seconds);
    QPointer<_FlipClockPageState> self(this);
    std::vector<FutureSteps::Step> steps;
    const bool focus = type == CountdownType::focus;
    const bool timedFocus = focus && SettingsManager::_focusTimerMode == FocusTimerMode::timed;
    if (type == CountdownType::countdown || timedFocus) {
        const qint64 duration = qint64(hours) * 3600 + qint64(minutes) * 60 + seconds;
        const QDateTime target = SettingsManager::getCurrentDisplayTime().addSecs(duration);
        steps.push_back([target] { return SettingsManager::setCountdownTargetTime(target); });
        steps.push_back([duration] { return SettingsManager::setCountdownDuration(std::chrono::seconds(duration)); });
        steps.push_back([] { return SettingsManager::setFlipClockMode(int(FlipClockMode::countdown)); });
        if (focus) {
            steps.push_back([] { return SettingsManager::setCountdownLoopInterval(0); });
            steps.push_back([self] { return self ? self->_startFocusSession() : FutureSteps::done(); });
        } else {
            const double interval = loopInterval.value_or(0);
            steps.push_back([interval] { return SettingsManager::setCountdownLoopInterval(interval); });
        }
    } else if (focus) {
        steps.push_back([] { return SettingsManager::setCountdownLoopInterval(0); });
        steps.push_back([self] { return self ? self->_startFreeFocusSession() : FutureSteps::done(); });
    } else if (type == CountdownType::countup) {
        const QDateTime start = countupStart.value_or(Clock::now());
        steps.push_back([start] { return SettingsManager::setCountupStartTime(start); });
        steps.push_back([] { return SettingsManager::setFlipClockMode(int(FlipClockMode::countup)); });
    } else {
        steps.push_back([] { return SettingsManager::setFlipClockMode(int(FlipClockMode::time)); });
    }
    steps.push_back([self, compact, fullscreen] {
        if (!self)
            return FutureSteps::done();
        if (compact)
            return self->_scheduleDesktopCountdownCompact();
        self->_scheduleDesktopCountdownFullscreen(fullscreen);
        return FutureSteps::done();
    });

    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(FutureSteps::inOrder(this, std::move(steps)), this,
                              [self, promise](std::optional<QString> error) {
                                  if (error) {
                                      // No page is built from half-written values.
                                      logInfo(QStringLiteral("Countdown: the timer was not started: ") + *error);
                                      SettingsManager::setFlipClockMode(int(FlipClockMode::time));
                                      promise->setException(SettingsWriteError(*error));
                                      promise->finish();
                                      return;
                                  }
                                  promise->finish();
                                  if (!self)
                                      return;
                                  Timers::singleShot(100, self, [self] {
                                      if (self && self->mounted())
                                          services().replacePage(self->m_page);
                                  });
                              });
    return promise->future();
}

// ---------------------------------------------------------------------------
// Pause and resume
// ---------------------------------------------------------------------------

void _FlipClockPageState::_toggleCountdownPaused()
{
    const bool pausing = !_countdownPaused;
    _countdownPaused = pausing;
    _showFocusControls = true;
    QFuture<void> store = FutureSteps::done();
    if (pausing) {
        _pausedDisplayTime = _clampCountdownClockTime(SettingsManager::getCurrentDisplayTime());
        _pausedAt = Clock::now();
    } else {
        const QDateTime now = Clock::now();
        const qint64 pauseMs = _pausedAt.value_or(now).msecsTo(now);
        qDebug().noquote() << QStringLiteral("暂停时长:%1ms").arg(pauseMs);
        // A clock set back during the pause moves nothing.
        if (pauseMs > 0) {
            if (_mode == FlipClockMode::countdown && _countdownTargetTime) {
                _countdownTargetTime = _countdownTargetTime->addMSecs(pauseMs);
                store = SettingsManager::setCountdownTargetTime(*_countdownTargetTime);
            } else if (_mode == FlipClockMode::countup && _countupStartTime) {
                _countupStartTime = _countupStartTime->addMSecs(pauseMs);
                qDebug().noquote() << "计时器新的起始时间:" + _countupStartTime->toString(Qt::ISODateWithMs);
                store = SettingsManager::setCountupStartTime(*_countupStartTime);
            }
        }
        _pausedDisplayTime.reset();
        _pausedAt.reset();
    }
    markNeedsBuild();

    if (SettingsManager::_focusActive) {
        if (pausing)
            PlayerManager::pauseWhiteNoise();
        else
            _resumeWhiteNoiseIfAllowed();
        return;
    }
    if (pausing)
        return;
    QPointer<_FlipClockPageState> self(this);
    FutureSteps::whenFinished(store, this, [self](std::optional<QString> error) {
        if (error)
            logInfo(QStringLiteral("Countdown: the moved time was not saved: ") + *error);
        if (self && self->mounted() && !SettingsManager::_desktopCompactActive)
            services().replacePage(self->m_page);
    });
}

// ---------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------

void _FlipClockPageState::_handleCountdownCompleted()
{
    if (_countdownCompletionHandled)
        return;
    _countdownCompletionHandled = true;
    TickSilence::hold(TickSilence::countdownEnd);
    PlayerManager::pauseWhiteNoise();
    if (SettingsManager::_focusActive) {
        _handleFocusCountdownCompleted();
        return;
    }
    if (SettingsManager::_desktopCompactActive) {
        _handleCompactCountdownCompleted();
        return;
    }
    PlayerManager::playHourlyChime(PlayerManager::chimePath());
    _finishCountdownInCurrentWindow();
}

void _FlipClockPageState::_finishCountdownInCurrentWindow()
{
    QPointer<_FlipClockPageState> self(this);
    FutureSteps::whenFinished(_exitDesktopCountdownFullscreenIfNeeded(), this, [self](std::optional<QString>) {
        if (!self || !self->mounted())
            return;
        services().showCountdownCompleted(self->m_page);
        FutureSteps::whenFinished(SettingsManager::setFlipClockMode(int(FlipClockMode::time)), self,
                                  [self](std::optional<QString> error) {
                                      if (error)
                                          logInfo(QStringLiteral("Countdown: time mode was not saved: ") + *error);
                                      if (self && self->mounted())
                                          services().replacePage(self->m_page);
                                  });
    });
}

// ---------------------------------------------------------------------------
// Remaining time and the day badge
// ---------------------------------------------------------------------------

milliseconds _FlipClockPageState::_remainingCountdownDuration(const QDateTime &target, const QDateTime &time)
{
    const qint64 ms = time.msecsTo(target);
    return milliseconds(ms > 0 ? ms : 0);
}

int _FlipClockPageState::_remainingCountdownDays(const QDateTime &target, const QDateTime &time)
{
    return int(_remainingCountdownDuration(target, time) / hours(24));
}

CountdownDayBadge *_FlipClockPageState::_buildCountdownDayBadge(quint32 cardColor, quint32 digitColor,
                                                                const QDateTime &target)
{
    delete m_dayBadge.data();
    auto *badge = new CountdownDayBadge(cardColor, digitColor, m_page->layer(FlipClockPage::Layer::clock));
    m_dayBadge = badge;
    m_dayBadgeTarget = target;
    const QDateTime opening =
        _countdownPaused && _pausedDisplayTime ? *_pausedDisplayTime : SettingsManager::getCurrentDisplayTime();
    badge->setDays(_remainingCountdownDays(target, opening));
    if (_timeStream) {
        QPointer<CountdownDayBadge> guard(badge);
        const int handle = _timeStream->listen([guard, target](const QDateTime &value) {
            if (guard)
                guard->setDays(_remainingCountdownDays(target, value));
        });
        QPointer<TimeStream> stream(_timeStream);
        connect(badge, &QObject::destroyed, this, [stream, handle] {
            if (stream)
                stream->cancel(handle);
        });
    }
    placeDayBadge();
    return badge;
}
