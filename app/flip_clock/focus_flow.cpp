// The clock page's focus sessions: the start of a timed or free session, what
// a phase's zero leads to (record, chime, break, next round or end), the end
// of a session with its completion dialog, the sound of each phase and the
// white noise after a page's first frame.
//
// Every phase change and end writes settings and the focus store. A failed
// write is logged and shown as a toast, and the flow goes on with the values
// the store already holds in memory: a session never gets stuck on a disk
// error. The one exception is the record of a free session, whose failure
// keeps the session running so that End can try again.
//
// Continuations run on the application object, so the stores and sounds of
// a step are done even when the page went away meanwhile; everything that
// touches the page checks first that it is still mounted.
#include "flip_clock/flip_clock_page_state.h"

#include "audio/tick_silence.h"
#include "flip_clock/flip_clock_page.h"
#include "focus/focus_session_record.h"
#include "focus/focus_session_rules.h"
#include "focus/focus_stats_manager.h"
#include "focus/focus_texts.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "shell/app_services.h"
#include "settings/json_file_store.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/common_dialog.h"
#include "utils/future_steps.h"
#include "utils/player_manager.h"
#include "utils/toast.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QPointer>
#include <QPromise>
#include <QVBoxLayout>
#include <algorithm>

using namespace std::chrono;

namespace {

FlipClockPageServices &services() { return FlipClockPageServices::instance(); }

QObject *app() { return QCoreApplication::instance(); }

qint64 microsOf(const QDateTime &t) { return t.toMSecsSinceEpoch() * 1000; }

// Runs the steps one after another. A failed step is handed to failed (with
// its label) and the next one runs all the same; done runs after the last.
struct Step {
    QString label;
    FutureSteps::Step run;
};

void runAll(std::vector<Step> steps, std::function<void(const QString &label, const QString &error)> failed,
            std::function<void()> done, size_t index = 0)
{
    if (index >= steps.size()) {
        if (done)
            done();
        return;
    }
    QFuture<void> future = steps[index].run();
    FutureSteps::whenFinished(future, app(),
                              [steps = std::move(steps), failed, done, index](std::optional<QString> error) mutable {
                                  if (error && failed)
                                      failed(steps[index].label, *error);
                                  runAll(std::move(steps), failed, done, index + 1);
                              });
}

// A failed write of the focus flow: reported on the page while it lives,
// logged once it is gone.
std::function<void(const QString &, const QString &)> focusWriteFailed(QPointer<_FlipClockPageState> self)
{
    return [self](const QString &label, const QString &error) {
        if (self)
            self->_reportFocusWriteFailure(label, error);
        else
            logInfo(QStringLiteral("[Focus] ") + label + QStringLiteral(" failed: ") + error);
    };
}

// A future that finishes when finish() is called.
struct Completion {
    std::shared_ptr<QPromise<void>> promise = std::make_shared<QPromise<void>>();
    Completion() { promise->start(); }
    QFuture<void> future() const { return promise->future(); }
    void finish() const
    {
        if (!promise->future().isFinished())
            promise->finish();
    }
};

// The completion dialog's content: the title in bold over the message in grey.
QWidget *completedContent(const QString &title, const QString &message)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("focus-completed-content"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addStretch(1);
    auto *titleLabel = new QLabel(title, content);
    titleLabel->setObjectName(QStringLiteral("focus-completed-title"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    bold.setPixelSize(17);
    titleLabel->setFont(bold);
    auto *messageLabel = new QLabel(message, content);
    messageLabel->setObjectName(QStringLiteral("focus-completed-message"));
    messageLabel->setAlignment(Qt::AlignCenter);
    messageLabel->setWordWrap(true);
    messageLabel->setStyleSheet(QStringLiteral("color: #8A8F99;"));
    column->addWidget(titleLabel);
    column->addWidget(messageLabel);
    column->addStretch(1);
    return content;
}

}  // namespace

// ---------------------------------------------------------------------------
// Starts
// ---------------------------------------------------------------------------

QFuture<void> _FlipClockPageState::_startFocusSession()
{
    qDebug().noquote() << "[Focus] _startFocusSession before " + SettingsManager::focusDebugSummary();
    SettingsManager::startFocusSession(FocusTimerMode::timed);
    _countdownPaused = false;
    _pausedDisplayTime.reset();
    _pausedAt.reset();
    _countdownTargetTime = SettingsManager::_countdownTargetTime;
    _mode = FlipClockMode::countdown;
    _focusEndingClaimed = false;
    _showFocusControls = true;
    _focusRound = 1;
    _focusRoundStartedAt = Clock::now();
    _applyFocusAudio();
    qDebug().noquote() << "[Focus] _startFocusSession after " + SettingsManager::focusDebugSummary();
    markNeedsBuild();
    return FutureSteps::done();
}

QFuture<void> _FlipClockPageState::_startFreeFocusSession()
{
    const QDateTime start = SettingsManager::getCurrentDisplayTime();
    QPointer<_FlipClockPageState> self(this);
    return FutureSteps::inOrder(
        app(), {[start] { return SettingsManager::setCountupStartTime(start); },
                [] { return SettingsManager::setFlipClockMode(int(FlipClockMode::countup)); },
                [self, start] {
                    SettingsManager::startFocusSession(FocusTimerMode::free);
                    if (self && self->mounted()) {
                        self->_countdownPaused = false;
                        self->_pausedDisplayTime.reset();
                        self->_pausedAt.reset();
                        self->_countupStartTime = start;
                        self->_mode = FlipClockMode::countup;
                        self->_focusEndingClaimed = false;
                        self->_showFocusControls = true;
                        self->_focusRound = 1;
                        self->_focusRoundStartedAt = Clock::now();
                        self->_applyFocusAudio();
                        self->markNeedsBuild();
                    }
                    return FutureSteps::done();
                }});
}

// ---------------------------------------------------------------------------
// A phase reaches zero
// ---------------------------------------------------------------------------

void _FlipClockPageState::_handleFocusCountdownCompleted()
{
    // The countdown's first steps held the tick as a countdown's end; from
    // here it is the focus phase's end that holds it.
    TickSilence::hold(TickSilence::focusPhaseEnd);
    TickSilence::release(TickSilence::countdownEnd);
    const QString phase = SettingsManager::_focusPhase;
    QPointer<_FlipClockPageState> self(this);

    auto afterRecord = [self, phase] {
        if (SettingsManager::_focusEndSoundEnabled)
            PlayerManager::playHourlyChime(PlayerManager::chimePath());
        const FocusCompletionAction action = focusCompletionAction(phase, SettingsManager::_focusAutoBreakEnabled,
                                                                   SettingsManager::_focusLoopEnabled);
        if (!self) {
            // The page went away: the session cannot go on without it.
            SettingsManager::_focusActive = false;
            SettingsManager::_focusPhase = QStringLiteral("focus");
            TickSilence::release(TickSilence::focusPhaseEnd);
            return;
        }
        switch (action) {
        case FocusCompletionAction::endSession: self->_endFocusSession(true); break;
        case FocusCompletionAction::startBreak:
            FutureSteps::whenFinished(self->_startFocusBreak(), app(), [](std::optional<QString>) {
                TickSilence::release(TickSilence::focusPhaseEnd);
            });
            break;
        case FocusCompletionAction::startNextFocusRound:
            FutureSteps::whenFinished(self->_startNextFocusRound(), app(), [](std::optional<QString>) {
                TickSilence::release(TickSilence::focusPhaseEnd);
            });
            break;
        }
    };
    if (phase != QLatin1String("focus")) {
        afterRecord();
        return;
    }
    FutureSteps::whenFinished(_recordCompletedFocusRound(), app(), [self, afterRecord](std::optional<QString> error) {
        if (error && self)
            self->_reportFocusWriteFailure(QStringLiteral("record the focus round"), *error);
        else if (error)
            logInfo(QStringLiteral("[Focus] the focus round was not recorded: ") + *error);
        afterRecord();
    });
}

QFuture<void> _FlipClockPageState::_recordCompletedFocusRound()
{
    const qint64 ended = Clock::nowMicros();
    const int planned = SettingsManager::_focusDurationSeconds;
    const qint64 started = _focusRoundStartedAt ? microsOf(*_focusRoundStartedAt) : ended - qint64(planned) * 1000000;
    FocusRound round;
    round.durationSeconds = planned;
    round.endedAt = ended;
    round.loopEnabled = SettingsManager::_focusLoopEnabled;
    round.plannedSeconds = planned;
    round.round = _focusRound;
    round.startedAt = started;
    round.timerMode = FocusTimerMode::timed;
    QFuture<void> recorded = FocusStatsManager::recordCompletedFocus(round);
    Completion completion;
    FutureSteps::whenFinished(recorded, app(), [completion](std::optional<QString> error) {
        // Reported and synced even when the store kept nothing (under 300 s).
        AppServices::reportAction(QStringLiteral("focusComplete"));
        services().focusCloudSync(false);
        if (error)
            completion.promise->setException(SettingsWriteError(*error));
        completion.finish();
    });
    return completion.future();
}

QFuture<void> _FlipClockPageState::_startFocusBreak()
{
    return _startFocusPhase(false, effectiveFocusBreakSeconds(SettingsManager::_focusBreakDurationSeconds));
}

QFuture<void> _FlipClockPageState::_startNextFocusRound()
{
    return _startFocusPhase(true, SettingsManager::_focusDurationSeconds);
}

// A break or the next round: its countdown stored (mode, target, length, no
// loop), then run on the page; a round counts itself and keeps its start.
QFuture<void> _FlipClockPageState::_startFocusPhase(bool round, int lengthSeconds)
{
    const QDateTime target = SettingsManager::getCurrentDisplayTime().addSecs(lengthSeconds);
    const std::optional<QDateTime> roundStart = round ? std::optional<QDateTime>(Clock::now()) : std::nullopt;
    SettingsManager::_focusPhase = round ? QStringLiteral("focus") : QStringLiteral("break");
    const QString whose = round ? QStringLiteral("round's") : QStringLiteral("break's");
    QPointer<_FlipClockPageState> self(this);
    Completion completion;
    runAll({{QStringLiteral("store the countdown mode"), [] { return SettingsManager::setFlipClockMode(1); }},
            {QStringLiteral("store the %1 target").arg(whose),
             [target] { return SettingsManager::setCountdownTargetTime(target); }},
            {QStringLiteral("store the %1 length").arg(whose),
             [lengthSeconds] { return SettingsManager::setCountdownDuration(seconds(lengthSeconds)); }},
            {QStringLiteral("store the loop interval"), [] { return SettingsManager::setCountdownLoopInterval(0); }}},
           focusWriteFailed(self), [self, target, roundStart, completion] {
               if (self && self->mounted()) {
                   self->_countdownPaused = false;
                   self->_pausedDisplayTime.reset();
                   self->_pausedAt.reset();
                   self->_countdownTargetTime = target;
                   self->_mode = FlipClockMode::countdown;
                   self->_focusRoundStartedAt = roundStart;
                   if (roundStart)
                       self->_focusRound += 1;
                   self->_countdownCompletionHandled = false;
                   self->markNeedsBuild();
                   self->_applyFocusAudio();
               }
               completion.finish();
           });
    return completion.future();
}

void _FlipClockPageState::_applyFocusAudio()
{
    qDebug().noquote() << "[FocusAudio] _applyFocusAudio " + SettingsManager::focusDebugSummary();
    TickSilence::release(TickSilence::focusPhaseEnd);
    TickSilence::release(TickSilence::countdownEnd);
    const int type = SettingsManager::effectiveWhiteNoiseType();
    if (type > 0 && _canResumeWhiteNoiseForTimerState())
        PlayerManager::autoPlayWhiteNoise();
    else if (type < 1)
        PlayerManager::stopWhiteNoise();
    else
        PlayerManager::pauseWhiteNoise();
}

// ---------------------------------------------------------------------------
// The end
// ---------------------------------------------------------------------------

QFuture<void> _FlipClockPageState::_finishActiveFocusSession()
{
    if (SettingsManager::_focusTimerMode == FocusTimerMode::free)
        return _completeFreeFocusSession();
    return _endFocusSession();
}

milliseconds _FlipClockPageState::_currentFreeFocusDuration() const
{
    if (!SettingsManager::_countupStartTime)
        return milliseconds(0);
    const qint64 start = microsOf(*SettingsManager::_countupStartTime);
    const QDateTime until = _countdownPaused && _pausedDisplayTime ? *_pausedDisplayTime
                                                                    : SettingsManager::getCurrentDisplayTime();
    return duration_cast<milliseconds>(microseconds(freeFocusElapsed(microsOf(until), start)));
}

QFuture<void> _FlipClockPageState::_completeFreeFocusSession()
{
    if (_focusEndingClaimed)
        return FutureSteps::done();
    _focusEndingClaimed = true;
    qint64 s = duration_cast<seconds>(_currentFreeFocusDuration()).count();
    qint64 ended = Clock::nowMicros();
    QPointer<_FlipClockPageState> self(this);
    // A retry after a failed write records the session as it was ended the
    // first time, under the same id. When the store took that record into
    // its memory all the same, the next write (time mode, below) carries it
    // to the file; recording it again would count the session twice.
    if (_freeFocusFailedRecord) {
        const auto [failedEnd, failedSeconds] = *_freeFocusFailedRecord;
        const QString id = focusRecordId(FocusTimerMode::free, FocusTime{failedEnd, false}, 1);
        const QList<FocusSessionRecord> held = FocusStatsManager::loadRecordsNow(FocusStatsManager::_storageKey());
        if (std::any_of(held.begin(), held.end(), [&](const FocusSessionRecord &r) { return r.id == id; })) {
            _freeFocusFailedRecord.reset();
            AppServices::reportAction(QStringLiteral("focusComplete"));
            services().focusCloudSync(false);
            return _endFocusSession(true, failedSeconds, true);
        }
        ended = failedEnd;
        s = failedSeconds;
    }
    if (s < kFocusMinCountedSeconds)
        return _endFocusSession(true, s, true);

    FocusRound round;
    round.durationSeconds = int(qMin<qint64>(s, std::numeric_limits<int>::max()));
    round.endedAt = ended;
    round.loopEnabled = false;
    round.plannedSeconds = round.durationSeconds;
    round.round = 1;
    round.startedAt = ended - s * 1000000;
    round.timerMode = FocusTimerMode::free;
    Completion completion;
    FutureSteps::whenFinished(FocusStatsManager::recordCompletedFocus(round), app(),
                              [self, s, ended, completion](std::optional<QString> error) {
                                  if (!error) {
                                      AppServices::reportAction(QStringLiteral("focusComplete"));
                                      services().focusCloudSync(false);
                                      if (!self) {
                                          completion.finish();
                                          return;
                                      }
                                      FutureSteps::whenFinished(self->_endFocusSession(true, s, true), app(),
                                                                [completion](std::optional<QString>) {
                                                                    completion.finish();
                                                                });
                                      return;
                                  }
                                  // The session keeps running; End can try again.
                                  if (self)
                                      self->_freeFocusFailedRecord = std::pair<qint64, qint64>(ended, s);
                                  qDebug().noquote() << "Failed to record free focus: " + *error;
                                  logInfo(QStringLiteral("[Focus] the free session was not recorded: ") + *error);
                                  if (!self || !self->mounted()) {
                                      if (self)
                                          self->_focusEndingClaimed = false;
                                      completion.finish();
                                      return;
                                  }
                                  CommonDialogOptions options;
                                  options.width = 300;
                                  options.height = 120;
                                  options.showCancel = false;
                                  auto *label = new QLabel(S::current().focusFreeSaveFailed());
                                  label->setObjectName(QStringLiteral("focus-free-save-failed"));
                                  label->setWordWrap(true);
                                  label->setAlignment(Qt::AlignCenter);
                                  QFuture<QVariant> shown = showCommonDialog(self->m_page, label, options);
                                  FutureSteps::whenFinished(QFuture<void>(shown), app(),
                                                            [self, completion](std::optional<QString>) {
                                                                if (self)
                                                                    self->_focusEndingClaimed = false;
                                                                completion.finish();
                                                            });
                              });
    return completion.future();
}

QFuture<void> _FlipClockPageState::_endFocusSession(bool completed, std::optional<qint64> freeFocusDurationSeconds,
                                                    bool endingAlreadyClaimed)
{
    if (_focusEndingClaimed && !endingAlreadyClaimed)
        return FutureSteps::done();
    _focusEndingClaimed = true;
    const QString endedPhase = SettingsManager::_focusPhase;
    TickSilence::hold(TickSilence::focusPhaseEnd);
    SettingsManager::_focusActive = false;
    SettingsManager::_focusPhase = QStringLiteral("focus");
    PlayerManager::stopWhiteNoise();

    QPointer<_FlipClockPageState> self(this);
    Completion completion;
    auto failed = focusWriteFailed(self);
    auto finish = [self, completion] {
        TickSilence::release(TickSilence::focusPhaseEnd);
        if (self) {
            self->_countdownCompletionHandled = false;
            if (self->mounted())
                services().replacePage(self->m_page);
        }
        completion.finish();
    };
    runAll({{QStringLiteral("store time mode"), [] { return SettingsManager::setFlipClockMode(0); }},
            {QStringLiteral("leave the mini widget or full screen"),
             [self] { return self ? self->_exitDesktopCountdownPresentationIfNeeded() : FutureSteps::done(); }}},
           failed, [self, completed, endedPhase, freeFocusDurationSeconds, finish, completion] {
               if (!self || !self->mounted()) {
                   TickSilence::release(TickSilence::focusPhaseEnd);
                   if (self)
                       self->_countdownCompletionHandled = false;
                   completion.finish();
                   return;
               }
               self->_mode = FlipClockMode::time;
               self->_countdownPaused = false;
               self->_pausedDisplayTime.reset();
               self->_pausedAt.reset();
               self->_showFocusControls = true;
               self->_focusRoundStartedAt.reset();
               self->_focusRound = 1;
               self->markNeedsBuild();
               if (!completed || endedPhase == QLatin1String("break")) {
                   finish();
                   return;
               }
               FutureSteps::whenFinished(self->_showFocusCompletedDialog(endedPhase, freeFocusDurationSeconds), app(),
                                         [finish](std::optional<QString>) { finish(); });
           });
    return completion.future();
}

QFuture<void> _FlipClockPageState::_showFocusCompletedDialog(const QString &, std::optional<qint64> freeSeconds)
{
    if (!mounted())
        return FutureSteps::done();
    CommonDialogOptions options;
    options.width = 280;
    options.height = 104;
    options.showCancel = false;
    options.okText = S::current().done();
    QWidget *content = completedContent(S::current().focusCompleted(),
                                        focusCompletedMessage(SettingsManager::_focusDurationSeconds, freeSeconds));
    Completion completion;
    FutureSteps::whenFinished(QFuture<void>(showCommonDialog(m_page, content, options)), app(),
                              [completion](std::optional<QString>) { completion.finish(); });
    return completion.future();
}

QString _FlipClockPageState::_durationText(seconds duration) { return focusDurationText(duration.count()); }

void _FlipClockPageState::_reportFocusWriteFailure(const QString &what, const QString &error)
{
    logInfo(QStringLiteral("[Focus] could not ") + what + QStringLiteral(": ") + error);
    if (mounted() && m_page)
        AppToast::show(m_page->window(), S::current().saveFailed(error));
}

// ---------------------------------------------------------------------------
// White noise after the first frame
// ---------------------------------------------------------------------------

void _FlipClockPageState::_delayedAutoPlayWhiteNoise()
{
    const RunMode mode = SettingsManager::_runMode;
    const bool soundRole =
        mode == RunMode::settings || (mode == RunMode::screenSaver && SettingsManager::screenSaverAudioEnabled);
    if (!soundRole) {
        qDebug().noquote() << "⏭️ 当前模式不需要自动播放白噪音";
        return;
    }
    if (SettingsManager::effectiveWhiteNoiseType() == 0) {
        qDebug().noquote() << "⏭️ 未开启白噪音，跳过播放器初始化";
        return;
    }
    qDebug().noquote() << "🎵 准备自动播放白噪音...";
    QPointer<_FlipClockPageState> self(this);
    Timers::singleShot(500, app(), [self] {
        if (!self || !self->mounted()) {
            qDebug().noquote() << "⏭️ 页面已销毁，跳过白噪音播放";
            return;
        }
        if (!PlayerManager::_canPlayInCurrentMode()) {
            qDebug().noquote() << "⏭️ 屏保音频已禁用，跳过延迟白噪音播放";
            return;
        }
        if (!self->_canResumeWhiteNoiseForTimerState()) {
            PlayerManager::pauseWhiteNoise();
            qDebug().noquote() << "⏭️ 当前计时状态保持白噪音暂停";
            return;
        }
        qDebug().noquote() << "🌊 开始自动播放白噪音";
        PlayerManager::autoPlayWhiteNoise();
        qDebug().noquote() << "✅ 白噪音自动播放完成";
    });
}
