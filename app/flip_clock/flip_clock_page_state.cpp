#include "flip_clock/flip_clock_page_state.h"

#include "audio/hourly_chime.h"
#include "audio/tick_silence.h"
#include "flip_clock/countdown_day_badge.h"
#include "flip_clock/desktop_presentation_window.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_values.h"
#include "flip_clock/screensaver_input_exit.h"
#include "focus/focus_overlays.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "platform/timers.h"
#include "settings/countdown_completed_dialog.h"
#include "settings/settings_manager.h"
#include "settings/theme_contrast.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QTimeZone>
#include <cmath>

namespace {

FlipClockPageServices &services() { return FlipClockPageServices::instance(); }

FlipClockMode storedMode()
{
    const int m = SettingsManager::_flipClockMode;
    return (m == 1 || m == 2) ? FlipClockMode(m) : FlipClockMode::time;
}

const char *modeText(FlipClockMode m)
{
    switch (m) {
    case FlipClockMode::time: return "FlipClockMode.time";
    case FlipClockMode::countdown: return "FlipClockMode.countdown";
    case FlipClockMode::countup: return "FlipClockMode.countup";
    }
    return "";
}

bool isScreenSaver() { return SettingsManager::_runMode == RunMode::screenSaver; }
bool isMainWindow() { return SettingsManager::_runMode == RunMode::settings; }

QString flag(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

_FlipClockPageState::_FlipClockPageState(FlipClockPage *page) : QObject(nullptr), m_page(page)
{
    _mode = storedMode();
    _countdownTargetTime = SettingsManager::_countdownTargetTime;
    _countupStartTime = SettingsManager::_countupStartTime;
    _controlsVisible = controlsVisibleAtStart();
    _showDate = SettingsManager::_showDate;
    _showBattery = SettingsManager::_showBattery;
    _videoStateNotifier = new VideoStateNotifier(this);
    _initTooltips();
}

_FlipClockPageState::~_FlipClockPageState()
{
    if (!m_disposed)
        dispose();
}

bool _FlipClockPageState::controlsVisibleAtStart()
{
    return isMainWindow() && !SettingsManager::_desktopFullscreenActive && !SettingsManager::_desktopCompactActive;
}

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

void _FlipClockPageState::initState()
{
    qDebug().noquote() << "FlipClock initState";
    // 1, 2: the moment engine calls the page when a moment is reached.
    QPointer<_FlipClockPageState> self(this);
    services().setMomentReachedCallback([self](const CountdownMomentRef &moment, qint64 triggerMillis) {
        if (self && self->mounted())
            services().playMoment(self->m_page, moment, triggerMillis);
    });
    services().setMomentUpcomingCallback([self](const CountdownMomentRef &moment, qint64 triggerMillis) {
        if (self && self->mounted())
            self->_prepareMomentVideo(moment, triggerMillis);
    });
    _initCountdownManager();
    // 3: application lifecycle.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        m_lifecycleConnection =
            connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
                switch (state) {
                case Qt::ApplicationActive: didChangeAppLifecycleState(AppLifecycleState::resumed); break;
                case Qt::ApplicationInactive: didChangeAppLifecycleState(AppLifecycleState::inactive); break;
                case Qt::ApplicationHidden: didChangeAppLifecycleState(AppLifecycleState::hidden); break;
                case Qt::ApplicationSuspended: didChangeAppLifecycleState(AppLifecycleState::paused); break;
                }
            });
        m_quitConnection = connect(app, &QCoreApplication::aboutToQuit, this,
                                   [this] { didChangeAppLifecycleState(AppLifecycleState::detached); });
    }
    // 4: the carousel's settings.
    services().listenCarouselRevision(this, [self] {
        if (self && self->mounted())
            services().startBackgroundCarousel(self->m_page);
    });
    // 5: keyboard focus for the whole page.
    m_page->setFocus(Qt::OtherFocusReason);
    // The window the compact and full-screen presentations work on.
    if (isMainWindow())
        DesktopPresentationWindow::use(m_page);
    // 6-8
    SettingsManager::applyLanguage();
    _controlsVisible = controlsVisibleAtStart();
    _dateText = SettingsManager::formatNowDate();
    // 9
    applyKeepAwake();
    // 10: the update service answers once per process; every page hears it.
    services().checkUpdate([self](std::optional<UpdateInfo> info) {
        if (self)
            self->onUpdateInfo(info);
    });
    // 11: after the first frame. Under an open countdown-completed dialog
    // white noise stays paused until the dialog's close resumes it.
    Timers::singleShot(0, this, [this] {
        if (!countdownCompletedDialogOpen())
            services().delayedAutoPlayWhiteNoise(m_page);
        if (services().isLogin())
            services().focusCloudSync(false);
    });
    // 12
    services().listenUserStatus(this, [self] {
        if (self)
            self->_onUserStatusChanged();
    });
    // 13, 14
    clockSeparatorSpacing = SettingsManager::_digitSpacing;
    initTimeStream();
    // 15: after the first frame, once the callback of step 11 has run.
    Timers::singleShot(0, this, [this] {
        services().subscribeMomentEngine(_timeStream);
        qDebug().noquote() << "✅ 已将时间流传递给 CountdownMomentManager";
    });
    // 16: the screensaver ends on input.
    if (isScreenSaver()) {
        m_inputExit = new ScreensaverInputExit(this);
        m_inputExit->monitorMouseAndKeyboard();
    }
    // 17
    services().startBackgroundCarousel(m_page);
    // 18: the welcome dialog, once per process, in the main window only.
    if (SettingsManager::_firstRun) {
        SettingsManager::_firstRun = false;
        Timers::singleShot(100, this, [this, self] {
            // The dialog may outlive the page (a mode change replaces it).
            if (mounted() && isMainWindow())
                services().showWelcomeDialog(m_page, [self] {
                    if (self)
                        self->_startWelcomeTooltips();
                });
        });
    }
}

void _FlipClockPageState::applyKeepAwake()
{
    if (!SettingsManager::_enableWakelock) {
        services().keepAwake(false);
        return;
    }
    if (isScreenSaver()) {
        services().keepAwake(true);
    } else if (isMainWindow()) {
        // A main window in time mode lets the display sleep again (after a
        // countdown that held it awake); a timer holds it awake.
        services().keepAwake(storedMode() != FlipClockMode::time);
    }
}

void _FlipClockPageState::onUpdateInfo(const std::optional<UpdateInfo> &info)
{
    if (!info || info->type <= 0 || !mounted())
        return;
    // A screensaver window never opens it: it would hold off the exit on
    // input on every monitor.
    if (isScreenSaver())
        return;
    services().showUpdateDialog(m_page, *info);
}

void _FlipClockPageState::_startWelcomeTooltips()
{
    if (!mounted() || !isMainWindow())
        return;
    _welcomeTourActive = true;
    _controlsVisible = true;
    markNeedsBuild();
    // Card 1 opens 260 ms after the next frame, at its button of that frame.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(this, &_FlipClockPageState::built, this, [this, connection] {
        disconnect(*connection);
        Timers::singleShot(260, this, [this] {
            if (mounted() && isMainWindow())
                _showTourCard(1);
        });
    });
}

void _FlipClockPageState::_onUserStatusChanged()
{
    if (mounted() && services().isLogin())
        services().focusCloudSync(true);
}

QString _FlipClockPageState::lifecycleStateText(AppLifecycleState state)
{
    switch (state) {
    case AppLifecycleState::resumed: return QStringLiteral("AppLifecycleState.resumed");
    case AppLifecycleState::inactive: return QStringLiteral("AppLifecycleState.inactive");
    case AppLifecycleState::hidden: return QStringLiteral("AppLifecycleState.hidden");
    case AppLifecycleState::paused: return QStringLiteral("AppLifecycleState.paused");
    case AppLifecycleState::detached: return QStringLiteral("AppLifecycleState.detached");
    }
    return {};
}

void _FlipClockPageState::didChangeAppLifecycleState(AppLifecycleState state)
{
    qDebug().noquote() << "当前的应用生命周期状态 : " + lifecycleStateText(state);
    if (_taskbarRefreshPending || m_disposed)
        return;
    switch (state) {
    case AppLifecycleState::paused:
        qDebug().noquote() << "应用进入后台 paused";
        PlayerManager::pauseWhiteNoise();
        break;
    case AppLifecycleState::resumed:
        qDebug().noquote() << "应用进入前台 resumed";
        _resumeWhiteNoiseIfAllowed();
        break;
    case AppLifecycleState::inactive:
        qDebug().noquote() << "应用进入非活动状态 inactive";
        if (!SettingsManager::_focusActive)
            PlayerManager::pauseWhiteNoise();
        break;
    case AppLifecycleState::detached:
        qDebug().noquote() << "应用进入 detached 状态 detached";
        PlayerManager::pauseWhiteNoise();
        break;
    case AppLifecycleState::hidden: break;
    }
}

bool _FlipClockPageState::_canResumeWhiteNoiseForTimerState() const
{
    int type = SettingsManager::_whiteNoiseType;
    if (SettingsManager::_focusActive)
        type = SettingsManager::_focusWhiteNoiseEnabled ? qMax(1, SettingsManager::_focusWhiteNoiseKey) : 0;
    if (type <= 0)
        return false;
    if (SettingsManager::_focusActive && _countdownPaused)
        return false;
    if (SettingsManager::_desktopCompactActive && _compactAudioMuted)
        return false;
    return true;
}

void _FlipClockPageState::_resumeWhiteNoiseIfAllowed()
{
    if (_canResumeWhiteNoiseForTimerState())
        PlayerManager::resumeWhiteNoise();
}

void _FlipClockPageState::dispose()
{
    if (m_disposed)
        return;
    qDebug().noquote() << "FlipClock dispose";
    m_disposed = true;
    // 1
    services().unlistenUserStatus(this);
    services().unlistenCarouselRevision(this);
    // 2: the page's focus goes with the page.
    // 3: late completions of a moment playback are ignored from now on.
    if (_momentVideoController) {
        _momentVideoController->pause();
        delete _momentVideoController.data();
    }
    _isMomentVideoPlaying = false;
    ++_momentPlaybackGeneration;
    _lightweightMoment.reset();
    dropPreparedVideo();
    // Every hold the page took goes with it: nobody else would give it back.
    releaseMomentTick();
    // 4
    delete _dateTextNotifier;
    _dateTextNotifier = nullptr;
    // 5
    services().disposeMomentEngine(_timeStream);
    // 6
    disconnect(m_lifecycleConnection);
    disconnect(m_quitConnection);
    // 7
    if (isScreenSaver())
        services().keepAwake(false);
    // 8
    _timeSubscription.cancel();
    if (_carouselTimer)
        _carouselTimer->stop();
    if (_compactLoopTimer)
        _compactLoopTimer->stop();
    // 9
    if (m_inputExit)
        m_inputExit->cancelListening();
}

void _FlipClockPageState::markNeedsBuild()
{
    if (m_buildPending || m_disposed)
        return;
    m_buildPending = true;
    Timers::singleShot(0, this, [this] {
        m_buildPending = false;
        if (mounted())
            build();
    });
}

void _FlipClockPageState::build()
{
    if (m_disposed)
        return;
    ++m_builds;
    qDebug().noquote() << "FlipClock build";
    _showDate = SettingsManager::_showDate;
    _showBattery = SettingsManager::_showBattery;
    initScale();
    if (m_inputExit)
        m_inputExit->pageBuilt();

    // The compact window shows the compact view and nothing else.
    if (isMainWindow() && SettingsManager::_desktopCompactActive) {
        _buildDesktopCompactTimer();
        Q_EMIT built();
        return;
    }
    dropDesktopCompactTimer();
    _flipClock();

    // The layout (background, date line, controls and the rest) follows.
    Q_EMIT built();
}

// ---------------------------------------------------------------------------
// Time stream
// ---------------------------------------------------------------------------

void _FlipClockPageState::initTimeStream()
{
    _dateTextNotifier = new TextNotifier(this);
    _dateTextNotifier->setValue(SettingsManager::formatNowDate());
    _timeStream = new TimeStream([this] { return buildTimeTick(); }, [] { return SettingsManager::getCurrentDisplayTime(); },
                                 this);
    _timeStream->setOnSourceSubscribed([this](TimeSourceSubscription subscription) { _timeSubscription = subscription; });
}

QDateTime _FlipClockPageState::_clampCountdownClockTime(const QDateTime &time) const
{
    const auto &target = SettingsManager::_countdownTargetTime;
    if (storedMode() == FlipClockMode::countdown && target && time >= *target)
        return *target;
    return time;
}

bool _FlipClockPageState::crossesHour(const std::optional<QDateTime> &previous, const QDateTime &current)
{
    const QTime t = current.time();
    const bool onTheHour = t.minute() == 0 && t.second() == 0;
    if (!previous)
        return onTheHour;
    const qint64 gap = previous->msecsTo(current);
    // A jump (custom time set, the machine woke up) announces nothing, unless
    // it lands on the hour itself.
    if (gap <= 0 || gap > 60'000)
        return onTheHour;
    const QDateTime hourStart(current.date(), QTime(t.hour(), 0), current.timeZone());
    return *previous < hourStart && hourStart <= current;
}

QDateTime _FlipClockPageState::buildTimeTick()
{
    // 1: paused, the frozen time and nothing else.
    if (_countdownPaused && _pausedDisplayTime)
        return *_pausedDisplayTime;

    // 2
    const QDateTime display = SettingsManager::getCurrentDisplayTime();
    const QDateTime clamped = _clampCountdownClockTime(display);
    const FlipClockMode mode = storedMode();

    // 3: the end of a countdown.
    if (mode == FlipClockMode::countdown && SettingsManager::_countdownTargetTime &&
        display >= *SettingsManager::_countdownTargetTime && !_countdownCompletionHandled) {
        qDebug().noquote() << "倒计时结束";
        _handleCountdownCompleted();
    }

    // 4: the tick sound.
    const bool tickOn = SettingsManager::effectiveBimSound();
    const bool secondsShown = mode == FlipClockMode::time ? SettingsManager::_showSeconds
                              : SettingsManager::_focusActive ? SettingsManager::_focusShowSeconds
                                                              : SettingsManager::_countdownShowSeconds;
    const bool screenSaverWithSound = isScreenSaver() && SettingsManager::screenSaverAudioEnabled;
    const bool mayPlay = isMainWindow() || screenSaverWithSound;
    const bool silenced = SettingsManager::tickSuppressed || TickSilence::isHeld();
    const bool ticks = tickOn && secondsShown && mayPlay && !silenced && !_compactTickMuted;
    if (ticks)
        PlayerManager::playBim(PlayerManager::bimSoundPath(SettingsManager::_bimSoundIndex));
    // One log line when the tick stops or starts again (not one per second).
    if (ticks != m_ticking) {
        m_ticking = ticks;
        QStringList owners = TickSilence::owners().values();
        owners.sort();
        logInfo(ticks ? QStringLiteral("Tick: playing")
                      : QStringLiteral("Tick: quiet") + (owners.isEmpty() ? QString()
                                                                           : QStringLiteral(" (held by %1)").arg(owners.join(QStringLiteral(", ")))));
    }

    // 5: the hourly chime, when the display time turns the hour.
    const std::optional<QDateTime> previous = std::exchange(m_previousTickTime, display);
    if (SettingsManager::_voiceReport && screenSaverWithSound && crossesHour(previous, display) &&
        SettingsManager::isHourChimeEnable(display.time().hour()))
        HourlyChime::start(display.time().hour());

    // 6: the date line.
    const QString date = SettingsManager::formatNowDate();
    if (date != _dateText) {
        qDebug().noquote() << "Update Flip Clock Date";
        _dateText = date;
        if (_dateTextNotifier)
            _dateTextNotifier->setValue(date);
    }

    // 7
    if (mode != FlipClockMode::time)
        return clamped;
    return timeModeEvent(display, SettingsManager::_enable24Hour);
}

// ---------------------------------------------------------------------------
// Digits
// ---------------------------------------------------------------------------

ClockScale _FlipClockPageState::computeClockScale(const QSizeF &logicalSize, double devicePixelRatio, bool showSeconds,
                                                  double separatorSpacing, double digitWidth, double digitHeight)
{
    const double r = (std::isfinite(devicePixelRatio) && devicePixelRatio > 0) ? devicePixelRatio : 1.0;
    ClockScale out;
    out.screenWidth = logicalSize.width() * r;
    out.screenHeight = logicalSize.height() * r;
    out.landscape = out.screenWidth > out.screenHeight;
    out.groups = showSeconds ? 3 : 2;
    const int n = out.groups;
    double denominator = 0;
    if (out.landscape) {
        denominator = (digitWidth * 2 * n + separatorSpacing * (n - 1)) * r;
        out.scale = out.screenWidth * (n == 3 ? 0.9 : 0.6) / denominator;
    } else {
        denominator = (digitHeight * n + separatorSpacing * (n - 1)) * r;
        out.scale = out.screenHeight * (n == 3 ? 0.75 : 0.65) / denominator;
    }
    if (!std::isfinite(out.scale) || out.scale <= 0)
        out.scale = 0.95;
    return out;
}

bool _FlipClockPageState::clockShowsSeconds() const
{
    if (_mode == FlipClockMode::time)
        return SettingsManager::_showSeconds;
    return SettingsManager::_focusActive ? SettingsManager::_focusShowSeconds : SettingsManager::_countdownShowSeconds;
}

QSize _FlipClockPageState::windowLogicalSize() const
{
    const QWidget *w = m_page->window();
    return w && w != m_page && !w->size().isEmpty() ? w->size() : m_page->size();
}

double _FlipClockPageState::windowDevicePixelRatio() const { return m_page->devicePixelRatioF(); }

void _FlipClockPageState::initScale()
{
    const QSize size = windowLogicalSize();
    const double r = windowDevicePixelRatio();
    logInfo(QStringLiteral("FlipClock initScale screen width:%1 height:%2 devicePixelRatio:%3")
                .arg(size.width())
                .arg(size.height())
                .arg(r));
    // The groups the clock really shows: in the timer modes their own seconds switch.
    const ClockScale s =
        computeClockScale(size, r, clockShowsSeconds(), clockSeparatorSpacing, _digitWidth, _digitHeight);
    _screenWidth = s.screenWidth;
    _screenHeight = s.screenHeight;
    _clockScale = s.scale;
    logInfo(QStringLiteral("Screen Width:%1 Height:%2 devicePixelRatio:%3 scale:%4")
                .arg(_screenWidth)
                .arg(_screenHeight)
                .arg(r)
                .arg(_clockScale));
    logInfo(QStringLiteral("Digit Width:%1 Height:%2 _digitSize:%3 numCount:%4")
                .arg(_digitWidth)
                .arg(_digitHeight)
                .arg(_digitSize)
                .arg(s.groups));
}

QDateTime _FlipClockPageState::_countdownRemainderClockTime(const QDateTime &target, const QDateTime &tickTime)
{
    const qint64 day = 24LL * 3600 * 1000;
    qint64 remaining = tickTime.msecsTo(target);
    if (remaining < 0)
        remaining = 0;
    return _countdownDisplayAnchor.addMSecs(-(remaining % day));
}

QString _FlipClockPageState::meridiemLabel(const QDateTime &displayTime, bool use24Hour)
{
    if (use24Hour)
        return QString();
    return displayTime.time().hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
}

ClockSetup _FlipClockPageState::clockSetup() const
{
    ClockSetup out;
    FlipClockConfig &c = out.config;
    const bool focus = SettingsManager::_focusActive;
    const bool seconds = clockShowsSeconds();
    const QDateTime now = SettingsManager::getCurrentDisplayTime();

    // 1: label.
    QString label;
    double labelSize = 16;
    if (_mode == FlipClockMode::time) {
        // The display hour decides, so a custom time shows its own half of the day.
        label = meridiemLabel(now, SettingsManager::_enable24Hour);
        labelSize = isScreenSaver() ? 24 : 20;
    } else if (focus) {
        if (SettingsManager::_focusTimerMode == FocusTimerMode::free)
            label = S::current().focusFreeMode();
        else if (SettingsManager::_focusPhase == QLatin1String("break"))
            label = S::current().focusBreak();
        else
            label = S::current().focus();
    } else {
        label = _mode == FlipClockMode::countdown ? S::current().countdownTip() : S::current().countupTip();
    }

    // 2: the initial time.
    std::optional<QDateTime> initial;
    if (_mode == FlipClockMode::countdown)
        initial = _countdownTargetTime;
    else if (_mode == FlipClockMode::countup)
        initial = _countupStartTime;
    else
        initial = now;
    qDebug().noquote() << QStringLiteral("FlipClock flipClockMode:%1: initValue:%2")
                              .arg(QLatin1String(modeText(_mode)),
                                   initial ? initial->toString(Qt::ISODateWithMs) : QStringLiteral("null"));

    // 3: the key.
    if (_mode == FlipClockMode::time) {
        out.key = QStringLiteral("time-") + flag(seconds) + QLatin1Char('-') + flag(SettingsManager::_enable24Hour);
    } else {
        out.key = QStringList{QString::number(int(_mode)),
                              initial ? QString::number(initial->toMSecsSinceEpoch()) : QStringLiteral("null"),
                              SettingsManager::_focusTimerMode == FocusTimerMode::free ? QStringLiteral("free")
                                                                                        : QStringLiteral("timed"),
                              SettingsManager::_focusPhase, flag(seconds)}
                      .join(QLatin1Char('-'));
    }

    // 4, 6: colours and parameters.
    c.mode = _mode;
    c.digitColor = SettingsManager::_digitColor;
    c.panelColor = (SettingsManager::_digitBackgroundColor & 0x00FFFFFFu) |
                   (quint32(qBound(0, SettingsManager::_digitBackgroundOpacity, 255)) << 24);
    if (const auto shadows = ThemeContrast::clockDigitShadows(c.digitColor, SettingsManager::_enableTextShadow)) {
        for (const ClockShadow &s : *shadows)
            c.digitShadows.append(textShadowFrom(s));
    }
    c.enableTexture = SettingsManager::_enableFlipClockTexture;
    c.digitTextScale = SettingsManager::_digitTextScale;
    c.fontSize = _digitSize;
    c.digitHeight = _digitHeight;
    c.digitWidth = _digitWidth;
    c.labelFontSize = labelSize;
    c.labelText = label;
    c.use24Hour = SettingsManager::_enable24Hour;
    c.paddingZero = SettingsManager::_paddingZero;
    c.showSeconds = seconds;
    c.singleDigitFlip = SettingsManager::_singleDigitFlip;
    c.orientation = FlipClock::orientationFor(windowLogicalSize());

    // 5: a plain countdown shows the remainder below one day; its days go to the badge.
    out.plainCountdown = _mode == FlipClockMode::countdown && !focus;
    const QDateTime openingDisplay = _countdownPaused && _pausedDisplayTime ? *_pausedDisplayTime : _clampCountdownClockTime(now);
    if (out.plainCountdown) {
        c.initialTime = _countdownDisplayAnchor;
        c.openingTime = _countdownTargetTime ? _countdownRemainderClockTime(*_countdownTargetTime, openingDisplay)
                                             : _countdownDisplayAnchor;
    } else if (_mode == FlipClockMode::time) {
        c.initialTime = now;
    } else {
        c.initialTime = initial ? *initial : now;
        c.openingTime = openingDisplay;
    }

    // 7: the frame before scaling.
    const int n = seconds ? 3 : 2;
    if (c.orientation == Qt::Horizontal)
        out.frame = QSizeF(_digitWidth * 2 * n + clockSeparatorSpacing * (n - 1), _digitHeight + 2);
    else
        out.frame = QSizeF(_digitWidth * 2, (_digitHeight + 2) * n + clockSeparatorSpacing * (n - 1));

    // 9: scale.
    out.scale = _clockScale * SettingsManager::_digitScale;
    // During a focus session the clock keeps clear of the pill and the bar:
    // scaled down by its own scale (never up) to fit the space left.
    if (focusViewportApplies()) {
        const FocusClockViewport viewport = FocusClockViewport::forPageScale(_clockScale);
        out.scale *= viewport.fitScale(out.frame * out.scale, QSizeF(windowLogicalSize()));
    }
    c.scale = out.scale;
    return out;
}

bool _FlipClockPageState::focusViewportApplies() const
{
    return SettingsManager::_focusActive && isMainWindow() && !_isMomentVideoPlaying && !_lightweightMoment;
}

FlipClock *_FlipClockPageState::_flipClock()
{
    ClockSetup setup = clockSetup();
    QWidget *layer = m_page->layer(FlipClockPage::Layer::clock);
    if (m_clock && setup.key == m_clockKey) {
        // The same clock. Its cards go on as they are unless its look changed
        // (size, colours); then they are made again showing the time of now.
        FlipClockConfig sameTimes = setup.config;
        sameTimes.initialTime = m_clock->config().initialTime;
        sameTimes.openingTime = m_clock->config().openingTime;
        if (!(sameTimes == m_clock->config()))
            m_clock->setConfig(setup.config);
    } else {
        delete m_clock.data();
        m_clock = new FlipClock(setup.config, layer);
        m_clockKey = setup.key;
        m_clock->show();
    }
    m_plainCountdown = setup.plainCountdown;
    // A plain countdown's days go to the badge beside the clock. It counts
    // to the target of now in the colours of now: a resume or a loop restart
    // in the compact view moves the target in place, and the carousel
    // changes the colours under a running countdown.
    if (m_plainCountdown && _countdownTargetTime) {
        const FlipClockConfig &c = setup.config;
        if (!m_dayBadge || m_dayBadgeTarget != *_countdownTargetTime || m_dayBadge->cardColor() != c.panelColor ||
            m_dayBadge->digitColor() != c.digitColor)
            _buildCountdownDayBadge(c.panelColor, c.digitColor, *_countdownTargetTime);
    } else {
        delete m_dayBadge.data();
    }
    placeClock();
    // The clock listens to the stream from the first build on, for the page's life.
    if (!m_clockListener && _timeStream)
        m_clockListener = _timeStream->listen([this](const QDateTime &value) { onClockValue(value); });
    return m_clock;
}

void _FlipClockPageState::placeClock()
{
    if (!m_clock)
        return;
    const QWidget *layer = m_page->layer(FlipClockPage::Layer::clock);
    if (focusViewportApplies()) {
        const QRectF inner = FocusClockViewport::forPageScale(_clockScale).innerRect(QSizeF(layer->size()));
        m_clock->move(int(std::lround(inner.center().x() - m_clock->width() / 2.0)),
                      int(std::lround(inner.center().y() - m_clock->height() / 2.0)));
    } else {
        m_clock->move((layer->width() - m_clock->width()) / 2, (layer->height() - m_clock->height()) / 2);
    }
    placeDayBadge();
}

void _FlipClockPageState::placeDayBadge()
{
    if (!m_dayBadge || !m_clock)
        return;
    const FlipClockConfig &c = m_clock->config();
    m_dayBadge->place(m_clock->geometry(), c.digitWidth, c.digitHeight, c.scale, c.orientation == Qt::Horizontal);
}

void _FlipClockPageState::onClockValue(const QDateTime &value)
{
    if (!m_clock)
        return;
    if (m_plainCountdown && _countdownTargetTime) {
        m_clock->showTime(_countdownRemainderClockTime(*_countdownTargetTime, value));
        return;
    }
    if (_mode == FlipClockMode::time)
        m_clock->setLabelText(meridiemLabel(value, SettingsManager::_enable24Hour));
    m_clock->showTime(value);
}

bool _FlipClockPageState::inputReady() const { return m_inputExit && m_inputExit->inputReady(); }
