// The compact timer ("Mini widget") and the full-screen presentation of a
// running countdown, count-up or focus round in the main window: the window
// steps that enter and leave them, the compact view's values and buttons, and
// the end of a countdown inside the compact window with its loop.
//
// Window steps run in a fixed order (frame, topmost, style, lock of the
// size); a failed topmost or style step is printed and the sequence goes on
// 80 ms later. Only entering compact rolls back: the window returns to the
// frame and style it had. The flags live in the settings store and the saved
// window values in static fields, so they survive the page's replacement.
#include "flip_clock/flip_clock_page_state.h"

#include "audio/tick_silence.h"
#include "desktop/desktop_window_size.h"
#include "flip_clock/desktop_compact_timer.h"
#include "flip_clock/desktop_presentation_window.h"
#include "flip_clock/flip_clock_page.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/future_steps.h"
#include "utils/player_manager.h"
#include "utils/utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QPromise>
#include <algorithm>
#include <cmath>

using namespace std::chrono;

namespace {

FlipClockPageServices &services() { return FlipClockPageServices::instance(); }
DesktopPresentationWindow &win() { return DesktopPresentationWindow::instance(); }
platform::WindowShell &shell() { return platform::windowShell(); }

bool isMainWindow() { return SettingsManager::_runMode == RunMode::settings; }
double scaleFactor() { return win().dpi() / 96.0; }
bool usable(platform::WindowHandle h) { return h != 0; }

// Win32 values the style steps use.
constexpr int kGwlStyle = -16;
constexpr int kGwlExStyle = -20;
constexpr std::int64_t kCaptionBits = 0x00CF0000;  // caption, system menu, thick frame, min and max box
constexpr std::int64_t kPopupBits = 0x86000000;    // popup, clip siblings, clip children
constexpr std::int64_t kExToolWindow = 0x80;
constexpr std::int64_t kExAppWindow = 0x40000;
constexpr int kSwHide = 0, kSwShowNoActivate = 4, kSwShow = 5;

constexpr QSizeF kCompactSize(400, 160);
constexpr QSizeF kNormalSize(1080, 760);
constexpr double kCompactInset = 24;  // physical pixels from the screen's top right
constexpr int kStyleAgainMs = 180, kFullscreenDelayMs = 180, kTaskbarSettleMs = 600, kFailureWaitMs = 80;
// The longest loop wait: a day. A stored interval beyond it waits that long.
constexpr double kMaxLoopSeconds = 24 * 3600;

QSizeF rectSize(const platform::Rect &r) { return QSizeF(r.right - r.left, r.bottom - r.top); }

void printLine(const QString &text) { qDebug().noquote() << text; }

}  // namespace

void _FlipClockPageState::resetDesktopPresentation()
{
    SettingsManager::_desktopCompactActive = false;
    SettingsManager::_desktopFullscreenActive = false;
    _frameBeforeCompact.reset();
    _exStyleBeforeCompact.reset();
    _sizeBeforeFullscreen.reset();
    _taskbarRefreshPending = false;
    _taskbarRefreshGeneration = 0;
    _desktopCompactAppearance = DesktopCompactAppearance();
}

// ---------------------------------------------------------------------------
// Window steps
// ---------------------------------------------------------------------------

platform::Rect _FlipClockPageState::_currentDesktopWindowFrame()
{
    const platform::Rect f = win().frame();
    const QSizeF size = desktopPhysicalWindowSize(win().logicalSize(), true, scaleFactor());
    return {f.left, f.top, f.left + size.width(), f.top + size.height()};
}

platform::Rect _FlipClockPageState::_desktopCompactTargetFrame(const platform::Rect &current)
{
    const QSizeF size =
        desktopFitToLargestScreen(desktopPhysicalWindowSize(kCompactSize, true, scaleFactor()), platform::screens().screens());
    const double x = SettingsManager::_desktopCountdownCompactX, y = SettingsManager::_desktopCountdownCompactY;
    if (x != 0 || y != 0) {
        const platform::Rect stored{x, y, x + size.width(), y + size.height()};
        if (!Utils::isOutScreen(stored))
            return stored;
    }
    double left, top;
    if (const auto screen = win().screen()) {
        left = screen->visibleFrame.right - size.width() - kCompactInset;
        top = screen->visibleFrame.top + kCompactInset;
    } else {
        left = current.right - size.width();
        top = current.top;
    }
    return desktopPhysicalWindowFrame(size, QPointF(left, top), false, 1);
}

QFuture<void> _FlipClockPageState::_applyDesktopCompactWindowFrame(const platform::Rect &frame, bool topmost,
                                                                   bool restoreWindowsFrameStyle)
{
    const QSizeF logical = desktopLogicalWindowSize(rectSize(frame), true, scaleFactor());
    win().setMinimumSize(QSizeF(240, 100));
    win().setMaximumSize(QSizeF(10000, 10000));
    if (!win().setFrame(frame))
        return FutureSteps::failed(QStringLiteral("the window could not be moved"));
    QString error;
    bool failed = false;
    const platform::WindowHandle handle = win().handle();
    if (usable(handle) && !Utils::setWindowTopmost(handle, topmost)) {
        failed = true;
        error = QStringLiteral("the window's level was not changed");
    }
    if (!failed && restoreWindowsFrameStyle && !_restoreWindowsSettingsWindowFrame(&error))
        failed = true;
    auto lock = [logical] {
        win().setMinimumSize(logical);
        win().setMaximumSize(logical);
    };
    if (!failed) {
        lock();
        return FutureSteps::done();
    }
    printLine(QStringLiteral("set desktop compact window level failed: ") + error);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    Timers::singleShot(kFailureWaitMs, [promise, lock] {
        lock();
        promise->finish();
    });
    return promise->future();
}

bool _FlipClockPageState::_setDesktopCompactWindowTransparent(bool, QString *error)
{
    // Entering and leaving both keep the see-through backdrop of the start-up set-up.
    return win().setTransparentEffect(error);
}

bool _FlipClockPageState::_setDesktopCompactWindowTopmost(bool topmost, QString *error)
{
    const platform::WindowHandle handle = win().handle();
    if (!usable(handle))
        return true;
    if (Utils::setWindowTopmost(handle, topmost))
        return true;
    if (error)
        *error = QStringLiteral("the window's level was not changed");
    return false;
}

bool _FlipClockPageState::_restoreWindowsSettingsWindowFrame(QString *error)
{
    const platform::WindowHandle handle = win().handle();
    if (!isMainWindow() || !usable(handle))
        return true;
    auto apply = [](platform::WindowHandle h, QString *reason) {
        const std::optional<std::int64_t> style = shell().windowLong(h, kGwlStyle);
        if (!style) {
            if (reason)
                *reason = QStringLiteral("the window's style could not be read");
            return false;
        }
        const std::int64_t wanted = (*style & ~kCaptionBits) | kPopupBits;
        if (wanted != *style && !shell().setWindowLong(h, kGwlStyle, wanted)) {
            if (reason)
                *reason = QStringLiteral("the window's style could not be set");
            return false;
        }
        shell().refreshFrame(h);
        return true;
    };
    if (!apply(handle, error))
        return false;
    // Once more a little later: the toolkit may still put its frame back meanwhile.
    Timers::singleShot(kStyleAgainMs, [handle, apply] { apply(handle, nullptr); });
    return true;
}

bool _FlipClockPageState::_hideWindowsDesktopCompactTaskbarIcon(QString *error)
{
    const platform::WindowHandle handle = win().handle();
    if (!isMainWindow() || !usable(handle))
        return true;
    const std::optional<std::int64_t> ex = shell().windowLong(handle, kGwlExStyle);
    if (!ex) {
        if (error)
            *error = QStringLiteral("the window's extended style could not be read");
        return false;
    }
    if (!_exStyleBeforeCompact)
        _exStyleBeforeCompact = *ex;
    const std::int64_t wanted = (*ex | kExToolWindow) & ~kExAppWindow;
    if (wanted == *ex)
        return true;
    if (!shell().setWindowLong(handle, kGwlExStyle, wanted)) {
        if (error)
            *error = QStringLiteral("the window's extended style could not be set");
        return false;
    }
    _refreshWindowsTaskbarStyle(handle, false);
    return true;
}

void _FlipClockPageState::_restoreWindowsDesktopCompactTaskbarIcon()
{
    const std::optional<std::int64_t> taken = std::exchange(_exStyleBeforeCompact, std::nullopt);
    const platform::WindowHandle handle = win().handle();
    if (!taken || !usable(handle))
        return;
    if (shell().windowLong(handle, kGwlExStyle) == taken)
        return;
    if (shell().setWindowLong(handle, kGwlExStyle, *taken))
        _refreshWindowsTaskbarStyle(handle, true);
}

void _FlipClockPageState::_refreshWindowsTaskbarStyle(platform::WindowHandle handle, bool activate)
{
    shell().refreshFrame(handle);
    if (!shell().isWindowVisible(handle))
        return;
    const int generation = ++_taskbarRefreshGeneration;
    _taskbarRefreshPending = true;
    shell().showWindow(handle, kSwHide);
    shell().showWindow(handle, activate ? kSwShow : kSwShowNoActivate);
    Timers::singleShot(kTaskbarSettleMs, [generation] {
        if (_taskbarRefreshGeneration == generation)
            _taskbarRefreshPending = false;
    });
}

// ---------------------------------------------------------------------------
// Compact: entry and exit
// ---------------------------------------------------------------------------

bool _FlipClockPageState::_canSwitchRunningTimerToDesktopCompact() const
{
    return isMainWindow() && (_mode == FlipClockMode::countdown || _mode == FlipClockMode::countup) &&
           !SettingsManager::_desktopCompactActive && !SettingsManager::_desktopFullscreenActive;
}

QFuture<void> _FlipClockPageState::_switchRunningTimerToDesktopCompact()
{
    if (!_canSwitchRunningTimerToDesktopCompact())
        return FutureSteps::done();
    QPointer<_FlipClockPageState> self(this);
    return FutureSteps::inOrder(QCoreApplication::instance(),
                                {[] { return SettingsManager::setDesktopCountdownFullscreen(false); },
                                 [] { return SettingsManager::setDesktopCountdownCompact(true); },
                                 [self] { return self ? self->_scheduleDesktopCountdownCompact() : FutureSteps::done(); }});
}

QFuture<void> _FlipClockPageState::_scheduleDesktopCountdownCompact()
{
    if (!isMainWindow())
        return FutureSteps::done();
    return _enterDesktopCountdownCompact();
}

QFuture<void> _FlipClockPageState::_enterDesktopCountdownCompact()
{
    if (!isMainWindow())
        return FutureSteps::done();
    _desktopCompactAppearance = DesktopCompactAppearanceStore::load();
    const platform::Rect frame = _currentDesktopWindowFrame();
    if (!_frameBeforeCompact)
        _frameBeforeCompact = frame;
    const platform::Rect target = _desktopCompactTargetFrame(frame);
    SettingsManager::_desktopFullscreenActive = false;
    _compactTickMuted = false;
    _compactTopmost = true;

    QPointer<_FlipClockPageState> self(this);
    // The flags are the process's: the steps finish even when the page is
    // replaced meanwhile.
    QObject *context = QCoreApplication::instance();
    const QFuture<void> steps = FutureSteps::inOrder(
        context, {[target] { return _applyDesktopCompactWindowFrame(target, true); },
                  [] {
                      QString error;
                      return _setDesktopCompactWindowTransparent(true, &error) ? FutureSteps::done()
                                                                               : FutureSteps::failed(error);
                  },
                  [] {
                      QString error;
                      return _hideWindowsDesktopCompactTaskbarIcon(&error) ? FutureSteps::done()
                                                                           : FutureSteps::failed(error);
                  }});
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(steps, context, [self, promise](std::optional<QString> error) {
        if (error) {
            SettingsManager::_desktopCompactActive = false;
            _setDesktopCompactWindowTransparent(false);
            const std::optional<platform::Rect> saved = std::exchange(_frameBeforeCompact, std::nullopt);
            QFuture<void> back = saved ? _applyDesktopCompactWindowFrame(*saved, false, true) : FutureSteps::done();
            FutureSteps::whenFinished(back, QCoreApplication::instance(), [promise, error](std::optional<QString>) {
                _restoreWindowsDesktopCompactTaskbarIcon();
                printLine(QStringLiteral("enter desktop countdown compact failed: ") + *error);
                promise->finish();
            });
            return;
        }
        SettingsManager::_desktopCompactActive = true;
        if (self && self->mounted()) {
            self->_controlsVisible = false;
            self->_showFocusControls = false;
            self->markNeedsBuild();
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<void> _FlipClockPageState::_exitDesktopCountdownCompactIfNeeded()
{
    if (!SettingsManager::_desktopCompactActive)
        return FutureSteps::done();
    const platform::Rect current = _currentDesktopWindowFrame();
    QFuture<void> position = SettingsManager::setDesktopCountdownCompactPosition(current.left, current.top);
    SettingsManager::_desktopCompactActive = false;
    _compactTickMuted = false;
    _compactTopmost = true;
    const platform::Rect frame = _frameBeforeCompact.value_or(
        desktopPhysicalWindowFrame(kNormalSize, QPointF(0, 0), true, scaleFactor()));
    _frameBeforeCompact.reset();

    QPointer<_FlipClockPageState> self(this);
    QObject *context = QCoreApplication::instance();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(position, context, [self, promise, frame, context](std::optional<QString> error) {
        if (error)
            printLine(QStringLiteral("save desktop countdown compact position failed: ") + *error);
        FutureSteps::whenFinished(
            _applyDesktopCompactWindowFrame(frame, false, true), context,
            [self, promise](std::optional<QString> error) {
                if (error)
                    printLine(QStringLiteral("exit desktop countdown compact failed: ") + *error);
                QString transparentError;
                if (!_setDesktopCompactWindowTransparent(false, &transparentError))
                    printLine(QStringLiteral("restore desktop countdown window background failed: ") +
                              transparentError);
                _restoreWindowsDesktopCompactTaskbarIcon();
                if (self && self->mounted()) {
                    self->_controlsVisible = true;
                    self->_showFocusControls = true;
                    self->markNeedsBuild();
                }
                promise->finish();
            });
    });
    return promise->future();
}

// ---------------------------------------------------------------------------
// Full screen
// ---------------------------------------------------------------------------

void _FlipClockPageState::_scheduleDesktopCountdownFullscreen(bool fullscreen)
{
    if (!isMainWindow())
        return;
    if (!fullscreen) {
        SettingsManager::_desktopFullscreenActive = false;
        return;
    }
    SettingsManager::_desktopCompactActive = false;
    SettingsManager::_desktopFullscreenActive = true;
    _relaxDesktopCountdownWindowConstraintsForFullscreen();
    if (mounted()) {
        _controlsVisible = false;
        _showFocusControls = true;
        markNeedsBuild();
    }
    Timers::singleShot(kFullscreenDelayMs, [] { _enterDesktopCountdownNativeFullscreen(); });
}

void _FlipClockPageState::_relaxDesktopCountdownWindowConstraintsForFullscreen()
{
    if (!isMainWindow())
        return;
    const QSizeF size = win().logicalSize();
    if (!_sizeBeforeFullscreen && size.width() > 0 && size.height() > 0)
        _sizeBeforeFullscreen = size;
    win().setMinimumSize(QSizeF(320, 240));
    win().setMaximumSize(QSizeF(10000, 10000));
}

void _FlipClockPageState::_enterDesktopCountdownNativeFullscreen()
{
    if (!isMainWindow())
        return;
    // Left again before the delay ran out: nothing to enter.
    if (!SettingsManager::_desktopFullscreenActive)
        return;
    _relaxDesktopCountdownWindowConstraintsForFullscreen();
    QString error;
    if (!win().enterFullScreen(&error))
        printLine(QStringLiteral("enter desktop countdown fullscreen failed: ") + error);
}

void _FlipClockPageState::_restoreDesktopCountdownWindowConstraintsAfterFullscreen()
{
    if (!isMainWindow())
        return;
    const QSizeF size = _sizeBeforeFullscreen.value_or(kNormalSize);
    win().setMinimumSize(size);
    win().setMaximumSize(size);
    win().setSize(size);
    win().centre();
    _restoreWindowsSettingsWindowFrame();
    _sizeBeforeFullscreen.reset();
}

QFuture<void> _FlipClockPageState::_exitDesktopCountdownFullscreenIfNeeded()
{
    if (!SettingsManager::_desktopFullscreenActive)
        return FutureSteps::done();
    SettingsManager::_desktopFullscreenActive = false;
    QString error;
    if (!win().exitFullScreen(&error))
        printLine(QStringLiteral("exit desktop countdown fullscreen failed: ") + error);
    _restoreDesktopCountdownWindowConstraintsAfterFullscreen();
    if (mounted()) {
        _controlsVisible = isMainWindow();
        _showFocusControls = true;
        markNeedsBuild();
    }
    return FutureSteps::done();
}

QFuture<void> _FlipClockPageState::_exitDesktopCountdownPresentationIfNeeded()
{
    QPointer<_FlipClockPageState> self(this);
    return FutureSteps::inOrder(QCoreApplication::instance(),
                                {[self] { return self ? self->_exitDesktopCountdownCompactIfNeeded() : FutureSteps::done(); },
                                 [self] {
                                     return self ? self->_exitDesktopCountdownFullscreenIfNeeded() : FutureSteps::done();
                                 }});
}

// ---------------------------------------------------------------------------
// The end of a countdown in the compact window, and its loop
// ---------------------------------------------------------------------------

void _FlipClockPageState::_handleCompactCountdownCompleted()
{
    PlayerManager::playHourlyChime(PlayerManager::chimePath());
    QPointer<_FlipClockPageState> self(this);
    // Once the chime has been started (the next turn of the loop).
    Timers::singleShot(0, QCoreApplication::instance(), [self] {
        if (!self || !self->mounted() || !SettingsManager::_desktopCompactActive) {
            // Compact was left during the chime: a page still there ends the
            // countdown as the normal window does; without one nobody would
            // ever give the tick and white noise back.
            if (self && self->mounted()) {
                self->_finishCountdownInCurrentWindow();
                return;
            }
            TickSilence::release(TickSilence::countdownEnd);
            if (!SettingsManager::_focusActive && SettingsManager::_whiteNoiseType > 0)
                PlayerManager::resumeWhiteNoise();
            return;
        }
        FutureSteps::whenFinished(SettingsManager::setFlipClockMode(int(FlipClockMode::time)), self,
                                  [self](std::optional<QString> error) {
                                      if (error)
                                          logInfo(QStringLiteral("Compact timer: time mode was not saved: ") + *error);
                                      if (!self)
                                          return;
                                      if (self->_compactLoopTimer)
                                          self->_compactLoopTimer->stop();
                                      const double interval = SettingsManager::_countdownLoopInterval;
                                      if (interval > 0 && std::isfinite(interval)) {
                                          SettingsManager::setCountdownLoopCount(SettingsManager::_countdownLoopCount + 1);
                                          if (!self->mounted())
                                              return;
                                          const double wait = std::min(interval * 60, kMaxLoopSeconds);
                                          self->_compactCountdownCompleted = true;
                                          self->_compactLoopSecondsLeft = std::max(1, int(std::lround(wait)));
                                          self->markNeedsBuild();
                                          if (!self->_compactLoopTimer)
                                              self->_compactLoopTimer = new PeriodicTimer(self);
                                          QPointer<_FlipClockPageState> page = self;
                                          self->_compactLoopTimer->start(1000, [page] {
                                              if (page)
                                                  page->compactLoopTick();
                                          });
                                          return;
                                      }
                                      if (!self->mounted())
                                          return;
                                      self->_compactCountdownCompleted = true;
                                      self->_compactLoopSecondsLeft.reset();
                                      self->markNeedsBuild();
                                  });
    });
}

void _FlipClockPageState::compactLoopTick()
{
    if (!mounted() || !SettingsManager::_desktopCompactActive) {
        if (_compactLoopTimer)
            _compactLoopTimer->stop();
        return;
    }
    const int left = _compactLoopSecondsLeft.value_or(1) - 1;
    if (left > 0) {
        _compactLoopSecondsLeft = left;
        markNeedsBuild();
        return;
    }
    if (_compactLoopTimer)
        _compactLoopTimer->stop();
    const std::optional<microseconds> duration = SettingsManager::_countdownDuration;
    if (!duration || *duration <= microseconds(0)) {
        _stopCompactTimer();
        return;
    }
    const QDateTime target =
        SettingsManager::getCurrentDisplayTime().addMSecs(duration_cast<milliseconds>(*duration).count());
    QPointer<_FlipClockPageState> self(this);
    FutureSteps::whenFinished(
        FutureSteps::inOrder(this, {[target] { return SettingsManager::setCountdownTargetTime(target); },
                                    [] { return SettingsManager::setFlipClockMode(int(FlipClockMode::countdown)); }}),
        this, [self, target](std::optional<QString> error) {
            if (error)
                logInfo(QStringLiteral("Compact timer: the next round was not saved: ") + *error);
            if (!self || !self->mounted())
                return;
            self->_countdownTargetTime = target;
            self->_mode = FlipClockMode::countdown;
            self->_countdownPaused = false;
            self->_pausedDisplayTime.reset();
            self->_pausedAt.reset();
            self->_compactCountdownCompleted = false;
            self->_compactLoopSecondsLeft.reset();
            self->_countdownCompletionHandled = false;
            self->markNeedsBuild();
            TickSilence::release(TickSilence::countdownEnd);
            self->_resumeWhiteNoiseIfAllowed();
        });
}

void _FlipClockPageState::_clearCompactCountdownCompletion()
{
    if (_compactLoopTimer)
        _compactLoopTimer->stop();
    _compactCountdownCompleted = false;
    _compactLoopSecondsLeft.reset();
    _countdownCompletionHandled = false;
    TickSilence::release(TickSilence::countdownEnd);
    SettingsManager::setCountdownLoopCount(0);
}

QFuture<void> _FlipClockPageState::_stopCompactTimer()
{
    _clearCompactCountdownCompletion();
    if (SettingsManager::_focusActive)
        return _finishActiveFocusSession();
    QPointer<_FlipClockPageState> self(this);
    // A failed write of time mode does not leave the compact window on a
    // stopped timer: the switch is finished and the user is told.
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(
        SettingsManager::setFlipClockMode(int(FlipClockMode::time)), QCoreApplication::instance(),
        [self, promise](std::optional<QString> error) {
            if (error && self)
                self->_reportLeaveWriteFailure(*error);
            FutureSteps::whenFinished(
                self ? self->_exitDesktopCountdownCompactIfNeeded() : FutureSteps::done(), QCoreApplication::instance(),
                [self, promise](std::optional<QString>) {
                    if (self && self->mounted()) {
                        self->_resumeWhiteNoiseIfAllowed();
                        services().replacePage(self->m_page);
                    }
                    promise->finish();
                });
        });
    return promise->future();
}

QFuture<void> _FlipClockPageState::_expandDesktopCompactTimer()
{
    const bool audioWasMuted = _compactAudioMuted;
    QPointer<_FlipClockPageState> self(this);
    QFuture<void> exit = _exitDesktopCountdownCompactIfNeeded();
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    FutureSteps::whenFinished(exit, QCoreApplication::instance(), [self, audioWasMuted, promise](std::optional<QString>) {
        if (self) {
            self->_compactAudioMuted = false;
            self->_compactTickMuted = false;
            self->_compactTopmost = true;
            if (audioWasMuted)
                self->_resumeWhiteNoiseIfAllowed();
        }
        promise->finish();
    });
    return promise->future();
}

QFuture<void> _FlipClockPageState::_toggleCompactTopmost()
{
    if (!SettingsManager::_desktopCompactActive)
        return FutureSteps::done();
    const bool wanted = !_compactTopmost;
    QString error;
    if (!_setDesktopCompactWindowTopmost(wanted, &error)) {
        printLine(QStringLiteral("toggle desktop compact topmost failed: ") + error);
        return FutureSteps::done();
    }
    if (mounted()) {
        _compactTopmost = wanted;
        markNeedsBuild();
    }
    return FutureSteps::done();
}

void _FlipClockPageState::_toggleCompactTick()
{
    if (!mounted())
        return;
    _compactTickMuted = !_compactTickMuted;
    markNeedsBuild();
}

void _FlipClockPageState::_toggleCompactAudio()
{
    const bool muted = !_compactAudioMuted;
    if (mounted()) {
        _compactAudioMuted = muted;
        markNeedsBuild();
    }
    if (muted)
        PlayerManager::pauseWhiteNoise();
    else
        _resumeWhiteNoiseIfAllowed();
}

// ---------------------------------------------------------------------------
// The compact content
// ---------------------------------------------------------------------------

milliseconds _FlipClockPageState::_desktopCompactTimerDuration(const QDateTime &time) const
{
    QDateTime t = time;
    if (_countdownPaused && _pausedDisplayTime)
        t = *_pausedDisplayTime;
    qint64 ms = 0;
    if (_mode == FlipClockMode::countdown) {
        if (!SettingsManager::_countdownTargetTime)
            return milliseconds(0);
        ms = t.msecsTo(*SettingsManager::_countdownTargetTime);
    } else if (_mode == FlipClockMode::countup) {
        if (!SettingsManager::_countupStartTime)
            return milliseconds(0);
        ms = SettingsManager::_countupStartTime->msecsTo(t);
    }
    return milliseconds(std::max<qint64>(0, ms));
}

double _FlipClockPageState::_desktopCompactTimerProgress(const QDateTime &time) const
{
    if (_compactCountdownCompleted)
        return 1;
    const auto &duration = SettingsManager::_countdownDuration;
    const auto &target = SettingsManager::_countdownTargetTime;
    if (_mode != FlipClockMode::countdown || !duration || *duration <= microseconds(0) || !target)
        return 0;
    QDateTime t = time;
    if (_countdownPaused && _pausedDisplayTime)
        t = *_pausedDisplayTime;
    const double remaining = double(t.msecsTo(*target));
    const double total = double(duration_cast<milliseconds>(*duration).count());
    if (total <= 0)
        return 0;
    return std::clamp(1 - remaining / total, 0.0, 1.0);
}

QString _FlipClockPageState::_desktopCompactStatusLabel() const
{
    const S &s = S::current();
    if (_compactCountdownCompleted)
        return s.countdownComplete();
    QString label;
    if (SettingsManager::_focusActive) {
        if (SettingsManager::_focusTimerMode == FocusTimerMode::free)
            label = s.focusFreeMode();
        else
            label = (SettingsManager::_focusPhase == QLatin1String("break") ? s.focusBreak() : s.focus()) +
                    QStringLiteral(" · #") + QString::number(_focusRound);
    } else if (_mode == FlipClockMode::countup) {
        label = s.countupTip();
    } else if (_mode == FlipClockMode::countdown) {
        label = s.countdownTip();
    }
    if (_countdownPaused)
        label += QStringLiteral(" · ") + s.paused();
    return label;
}

quint32 _FlipClockPageState::_desktopCompactAccentColor() const
{
    if (_compactCountdownCompleted)
        return 0xFF40D78E;
    if (_countdownPaused)
        return 0xFFD99B3D;
    if (SettingsManager::_focusActive && SettingsManager::_focusPhase == QLatin1String("break"))
        return 0xFF40D78E;
    return 0xFF3C8CFF;
}

DesktopCompactTimerValues _FlipClockPageState::_desktopCompactTimerValues(const QDateTime &time) const
{
    const bool focus = SettingsManager::_focusActive;
    const DesktopCompactAppearance &a = _desktopCompactAppearance;
    DesktopCompactTimerValues v;
    v.duration = _desktopCompactTimerDuration(time);
    v.progress = _desktopCompactTimerProgress(time);
    v.statusLabel = _desktopCompactStatusLabel();
    v.accentColor = _desktopCompactAccentColor();
    v.digitColor = a.digitColor;
    v.backgroundColor = a.cardColor();
    v.paused = _countdownPaused;
    v.completed = _compactCountdownCompleted;
    v.showSeconds = focus ? SettingsManager::_focusShowSeconds : SettingsManager::_countdownShowSeconds;
    v.showProgress = _mode == FlipClockMode::countdown;
    v.audioAvailable = focus ? SettingsManager::_focusWhiteNoiseEnabled : SettingsManager::_whiteNoiseType > 0;
    v.audioMuted = _compactAudioMuted;
    v.tickMuted = _compactTickMuted;
    v.topmost = _compactTopmost;
    v.loopSecondsLeft = _compactLoopSecondsLeft;
    v.tickEnabled = focus ? SettingsManager::_focusTickEnabled : SettingsManager::_bimSound;
    v.digitScale = SettingsManager::_digitScale;
    return v;
}

DesktopCompactTimer *_FlipClockPageState::_buildDesktopCompactTimer()
{
    const QDateTime now = _countdownPaused && _pausedDisplayTime ? *_pausedDisplayTime
                          : m_lastCompactTime                    ? *m_lastCompactTime
                                                                 : SettingsManager::getCurrentDisplayTime();
    const DesktopCompactTimerValues values = _desktopCompactTimerValues(now);
    for (int i = 0; i < FlipClockPage::kLayerCount; ++i)
        m_page->layer(FlipClockPage::Layer(i))->hide();
    if (!m_compactView) {
        QPointer<_FlipClockPageState> self(this);
        DesktopCompactTimerActions actions;
        actions.onTogglePause = [self] {
            if (self)
                self->_toggleCountdownPaused();
        };
        actions.onStop = [self] {
            if (self)
                self->_stopCompactTimer();
        };
        actions.onExpand = [self] {
            if (self)
                self->_expandDesktopCompactTimer();
        };
        actions.onToggleAudio = [self] {
            if (self)
                self->_toggleCompactAudio();
        };
        actions.onToggleTick = [self] {
            if (self)
                self->_toggleCompactTick();
        };
        actions.onToggleTopmost = [self] {
            if (self)
                self->_toggleCompactTopmost();
        };
        m_compactView = new DesktopCompactTimer(values, std::move(actions), m_page);
        m_compactView->setGeometry(m_page->rect());
        m_compactView->show();
        if (_timeStream) {
            m_compactListener = _timeStream->listen([self](const QDateTime &t) {
                if (self && self->m_compactView) {
                    self->m_lastCompactTime = t;
                    self->m_compactView->setValues(self->_desktopCompactTimerValues(t));
                }
            });
        }
    } else {
        m_compactView->setGeometry(m_page->rect());
        m_compactView->setValues(values);
    }
    m_compactView->raise();
    return m_compactView;
}

void _FlipClockPageState::dropDesktopCompactTimer()
{
    if (!m_compactView)
        return;
    if (_timeStream && m_compactListener)
        _timeStream->cancel(m_compactListener);
    m_compactListener = 0;
    m_lastCompactTime.reset();
    delete m_compactView.data();
    m_compactView = nullptr;
    for (int i = 0; i < FlipClockPage::kLayerCount; ++i)
        m_page->layer(FlipClockPage::Layer(i))->show();
}
