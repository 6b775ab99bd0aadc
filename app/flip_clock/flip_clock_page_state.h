#pragma once
// The clock page's state: one per page, created with the page and disposed
// with it. It owns the page's time stream, the countdown and count-up state,
// the clock's digit configuration and the fields that the page's flows
// (countdown, focus, compact view, moments, carousel, layout) work on.
//
// A change of mode stores the new values in the settings store and replaces
// the page with a new one (FlipClockPageServices::replacePage), which reads
// its mode, countdown target and count-up start from the store. Only the
// focus flow (break, next round) and the compact view's loop restart change a
// page's mode and target in place; both clear _countdownCompletionHandled.
#include "desktop/desktop_compact_appearance.h"
#include "flip_clock/countdown_day_badge.h"
#include "flip_clock/desktop_compact_timer.h"
#include "flip_clock/flip_clock.h"
#include "flip_clock/flip_clock_mode.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/time_stream.h"
#include "moment/moment_video.h"
#include "platform/periodic_timer.h"
#include "platform/platform.h"

#include <QDateTime>
#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <chrono>
#include <memory>
#include <optional>

class FlipClockPage;
class PageTooltipController;
class QKeyEvent;
class QWidget;
enum class CountdownType;
class ScreensaverInputExit;

// What the page layout needs to know about a moment's playback; a new value
// is published on every change.
struct _VideoState {
    bool isPlaying = false;
    double clockOpacity = 1.0;
    bool showClock = true;
    bool showDate = true;
    bool showSlogan = true;
    QString slogan;
    bool operator==(const _VideoState &) const = default;
};

class VideoStateNotifier : public QObject {
    Q_OBJECT
public:
    explicit VideoStateNotifier(QObject *parent = nullptr) : QObject(parent) {}
    const _VideoState &value() const { return m_value; }
    void setValue(const _VideoState &value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed();
    }
Q_SIGNALS:
    void changed();

private:
    _VideoState m_value;
};

// A text that widgets listen to (the date line).
class TextNotifier : public QObject {
    Q_OBJECT
public:
    explicit TextNotifier(QObject *parent = nullptr) : QObject(parent) {}
    const QString &value() const { return m_value; }
    void setValue(const QString &value)
    {
        if (value == m_value)
            return;
        m_value = value;
        Q_EMIT changed(m_value);
    }
Q_SIGNALS:
    void changed(const QString &value);

private:
    QString m_value;
};

// The clock's scale and the window size it was computed for.
struct ClockScale {
    double screenWidth = 0;   // physical pixels
    double screenHeight = 0;
    double scale = 0.95;
    int groups = 3;           // hours, minutes and maybe seconds
    bool landscape = true;
};

// What the page gives the flip clock.
struct ClockSetup {
    FlipClockConfig config;
    QString key;                // a new key makes a new clock
    bool plainCountdown = false;  // countdown without a focus session: days go to the day badge
    QSizeF frame;               // the clock's box before scaling
    double scale = 1;           // _clockScale x digitScale
};

class _FlipClockPageState : public QObject {
    Q_OBJECT
public:
    explicit _FlipClockPageState(FlipClockPage *page);
    ~_FlipClockPageState() override;

    FlipClockPage *widget() const { return m_page; }
    bool mounted() const { return !m_disposed; }

    // --- lifecycle ------------------------------------------------------
    void initState();
    // Brings the page up to date: sizes, scale, clock, layers. The page calls
    // it on its first show and on a size change; flows ask for it with
    // markNeedsBuild (one build on the next turn of the loop).
    void build();
    void markNeedsBuild();
    int buildCount() const { return m_builds; }
    void dispose();

    enum class AppLifecycleState { resumed, inactive, hidden, paused, detached };
    static QString lifecycleStateText(AppLifecycleState state);  // "AppLifecycleState.paused"
    void didChangeAppLifecycleState(AppLifecycleState state);
    // Set while the window is hidden and shown again to refresh its taskbar
    // style; lifecycle changes meanwhile are ignored.
    static inline bool _taskbarRefreshPending = false;

    void _resumeWhiteNoiseIfAllowed();
    bool _canResumeWhiteNoiseForTimerState() const;
    void _startWelcomeTooltips();
    void _onUserStatusChanged();

    // --- time stream --------------------------------------------------------
    void initTimeStream();
    // One value of the stream, with the tick's side effects: the countdown's
    // end, the tick sound, the hourly chime, the date line.
    QDateTime buildTimeTick();
    QDateTime _clampCountdownClockTime(const QDateTime &time) const;
    // The start of a countdown's end: once per countdown, the tick held and
    // white noise paused, then the flow that finishes it.
    void _handleCountdownCompleted();
    // The normal window's end of a countdown: the completion dialog, time
    // mode and a new page (full screen left first).
    void _finishCountdownInCurrentWindow();
    // --- countdown and count-up (countdown_flow.cpp) ----------------------------
    // The timer button: the timer-type picker in time mode; ends a focus
    // session; otherwise back to time mode.
    void onTapCountdown();
    // The picker's hand-over: stores the timer's values and mode, prepares the
    // presentation and replaces the page 100 ms later. A failed write stops it
    // (logged), stores time mode again and fails the returned future.
    QFuture<void> _onCountdownPickerSubmit(CountdownType type, int hours, int minutes, int seconds,
                                           std::optional<QDateTime> countupStart, std::optional<double> loopInterval,
                                           bool fullscreen, bool compact);
    // Pause and resume: a resume moves the target (or the count-up start) later
    // by the wall-clock length of the pause; a negative length moves nothing.
    void _toggleCountdownPaused();
    static std::chrono::milliseconds _remainingCountdownDuration(const QDateTime &target, const QDateTime &time);
    static int _remainingCountdownDays(const QDateTime &target, const QDateTime &time);
    // The day badge of a plain countdown, in the clock layer beside the clock.
    CountdownDayBadge *_buildCountdownDayBadge(quint32 cardColor, quint32 digitColor, const QDateTime &target);
    CountdownDayBadge *dayBadge() const { return m_dayBadge; }

    // --- focus sessions (focus_flow.cpp) ----------------------------------------
    // A timed session is a chain of countdown phases (focus, break) on this
    // page; a free one is a count-up until End. The session itself lives in
    // the settings store's memory; the round fields below live with the page.
    QFuture<void> _startFocusSession();
    QFuture<void> _startFreeFocusSession();
    QFuture<void> _finishActiveFocusSession();
    // A phase reached zero (after the countdown's own first steps).
    void _handleFocusCountdownCompleted();
    QFuture<void> _startFocusBreak();
    QFuture<void> _startNextFocusRound();
    QFuture<void> _startFocusPhase(bool round, int lengthSeconds);
    void _applyFocusAudio();
    QFuture<void> _recordCompletedFocusRound();
    QFuture<void> _completeFreeFocusSession();
    std::chrono::milliseconds _currentFreeFocusDuration() const;
    QFuture<void> _endFocusSession(bool completed = false, std::optional<qint64> freeFocusDurationSeconds = {},
                                   bool endingAlreadyClaimed = false);
    QFuture<void> _showFocusCompletedDialog(const QString &endedPhase, std::optional<qint64> freeSeconds);
    static QString _durationText(std::chrono::seconds duration);
    // White noise 500 ms after the page's first frame, by the current sound rule.
    void _delayedAutoPlayWhiteNoise();
    // --- focus controls and status pill (focus_controls.cpp) --------------------
    // A tap on the page during a session shows or hides the control bar.
    void _toggleFocusControls();
    // The length of the current phase and the share of it passed at t.
    std::chrono::milliseconds _currentFocusPhaseDuration() const;
    double _focusPhaseProgress(const QDateTime &t) const;
    // The status pill's label: Paused, Free focus, On break or Focusing.
    QString _focusStatusLabel() const;
    // The white-noise chip's label: name and volume, or "White noise off".
    static QString _focusWhiteNoiseChipLabel();
    static QString _whiteNoiseName(int type);
    // Applies and stores the focus white noise (a missing value keeps the
    // setting); memory follows at once, so sound and chip do even when the
    // write fails (logged and toasted).
    QFuture<void> _setFocusWhiteNoise(std::optional<bool> enabled, std::optional<int> type,
                                      std::optional<double> volume);
    // The quick settings of the chip; completes when they close.
    QFuture<void> _openFocusWhiteNoiseQuickSettings();
    // Whether the clock is fitted into the focus viewport now.
    bool focusViewportApplies() const;
    // A failed write or record in a phase change: logged and toasted; the flow goes on.
    void _reportFocusWriteFailure(const QString &what, const QString &error);

    // --- compact timer and full screen (compact_flow.cpp) ---------------------
    // The main window shrinks to a small borderless topmost window without a
    // taskbar button ("Mini widget") or goes full screen. Only the main window
    // (run mode settings) does either; elsewhere these do nothing. The flags
    // and saved window values are process-wide: they outlive the page, which
    // is replaced at every mode change.
    bool _canSwitchRunningTimerToDesktopCompact() const;
    QFuture<void> _switchRunningTimerToDesktopCompact();
    QFuture<void> _scheduleDesktopCountdownCompact();
    QFuture<void> _enterDesktopCountdownCompact();
    QFuture<void> _exitDesktopCountdownCompactIfNeeded();
    void _scheduleDesktopCountdownFullscreen(bool fullscreen);
    QFuture<void> _exitDesktopCountdownFullscreenIfNeeded();
    QFuture<void> _exitDesktopCountdownPresentationIfNeeded();
    static platform::Rect _currentDesktopWindowFrame();
    static platform::Rect _desktopCompactTargetFrame(const platform::Rect &current);
    // Fails only when the window could not be moved; a failed topmost or
    // style step is printed and the rest follows 80 ms later.
    static QFuture<void> _applyDesktopCompactWindowFrame(const platform::Rect &frame, bool topmost,
                                                         bool restoreWindowsFrameStyle = false);
    static bool _setDesktopCompactWindowTransparent(bool transparent, QString *error = nullptr);
    static bool _setDesktopCompactWindowTopmost(bool topmost, QString *error = nullptr);
    static bool _restoreWindowsSettingsWindowFrame(QString *error = nullptr);
    static bool _hideWindowsDesktopCompactTaskbarIcon(QString *error = nullptr);
    static void _restoreWindowsDesktopCompactTaskbarIcon();
    static void _refreshWindowsTaskbarStyle(platform::WindowHandle handle, bool activate);
    static void _relaxDesktopCountdownWindowConstraintsForFullscreen();
    static void _restoreDesktopCountdownWindowConstraintsAfterFullscreen();
    static void _enterDesktopCountdownNativeFullscreen();

    // The compact view: its end of a countdown, the loop, its buttons.
    void _handleCompactCountdownCompleted();
    void _clearCompactCountdownCompletion();
    QFuture<void> _stopCompactTimer();
    QFuture<void> _expandDesktopCompactTimer();
    QFuture<void> _toggleCompactTopmost();
    void _toggleCompactTick();
    void _toggleCompactAudio();
    // Makes or updates the compact view for the time t (null: now).
    DesktopCompactTimer *_buildDesktopCompactTimer();
    DesktopCompactTimerValues _desktopCompactTimerValues(const QDateTime &t) const;
    std::chrono::milliseconds _desktopCompactTimerDuration(const QDateTime &t) const;
    double _desktopCompactTimerProgress(const QDateTime &t) const;
    QString _desktopCompactStatusLabel() const;
    quint32 _desktopCompactAccentColor() const;
    DesktopCompactTimer *compactView() const { return m_compactView; }

    static inline std::optional<platform::Rect> _frameBeforeCompact;
    static inline std::optional<std::int64_t> _exStyleBeforeCompact;
    static inline std::optional<QSizeF> _sizeBeforeFullscreen;
    static inline int _taskbarRefreshGeneration = 0;
    static inline DesktopCompactAppearance _desktopCompactAppearance;
    // Tests: every process-wide value of the presentations back to its start.
    static void resetDesktopPresentation();

    // Whether the hour turned between two ticks' display times (none: the
    // first tick, which turns it only when it falls on the hour).
    static bool crossesHour(const std::optional<QDateTime> &previous, const QDateTime &current);

    // --- digits -------------------------------------------------------------
    // Recomputes _screenWidth, _screenHeight and _clockScale from the window.
    void initScale();
    static ClockScale computeClockScale(const QSizeF &logicalSize, double devicePixelRatio, bool showSeconds,
                                        double separatorSpacing, double digitWidth, double digitHeight);
    // Whether the clock shows seconds in the current mode.
    bool clockShowsSeconds() const;
    // The clock's configuration for the page's mode and role now.
    ClockSetup clockSetup() const;
    // Configures the clock in the clock layer: the same key keeps the clock
    // (its appearance may change), a new key makes a new one.
    FlipClock *_flipClock();
    FlipClock *flipClock() const { return m_clock; }
    static QDateTime _countdownRemainderClockTime(const QDateTime &target, const QDateTime &tickTime);
    static inline const QDateTime _countdownDisplayAnchor = QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    // "AM" before noon and "PM" from noon on, of the display hour; "" in the
    // 24-hour display.
    static QString meridiemLabel(const QDateTime &displayTime, bool use24Hour);

    // The screensaver's ready flag (set 500 ms after the first build).
    bool inputReady() const;
    ScreensaverInputExit *inputExit() const { return m_inputExit; }

    // --- moment playback (moment_playback.cpp) --------------------------------
    // A reached moment plays over the clock: its video a number of times, or a
    // template effect for its effect duration. The generation moves with every
    // start and stop and with the page's disposal, so a playback that was
    // replaced ends without touching the newer one.
    void _initCountdownManager();
    void _onMomentReached(const CountdownMomentRef &moment, qint64 triggerMillis);
    void _playMomentEffect(const CountdownMomentRef &moment, qint64 triggerMillis);
    void _playMomentVideo(const CountdownMomentRef &moment, qint64 triggerMillis);
    void _playLightweightMoment(const CountdownMomentRef &moment, qint64 triggerMillis);
    void _stopMomentVideo();
    // Loads the video of a moment that is a few seconds ahead, so that it
    // starts on its second; the moment's playback takes it when reached.
    void _prepareMomentVideo(const CountdownMomentRef &moment, qint64 triggerMillis);

    QPointer<MomentVideoController> _momentVideoController;
    bool _isMomentVideoPlaying = false;
    CountdownMomentRef _lightweightMoment;  // null: none
    int _momentPlaybackGeneration = 0;
    VideoStateNotifier *_videoStateNotifier = nullptr;

    // --- tooltips and the first-run tour (clock_page_tour.cpp) ----------------
    // One controller per tour station, cards 1/8 to 8/8 in this order. The
    // system-screensaver button's controller holds card 1 while the tour runs
    // and the install prompt otherwise.
    PageTooltipController *_screensaverTip = nullptr;
    PageTooltipController *_desktopWidgetTip = nullptr;
    PageTooltipController *_momentTip = nullptr;
    PageTooltipController *_countdownTip = nullptr;
    PageTooltipController *_audioTip = nullptr;
    PageTooltipController *_skinTip = nullptr;
    PageTooltipController *_settingsTip = nullptr;
    PageTooltipController *_previewTip = nullptr;
    static constexpr int kTourSteps = 8;
    PageTooltipController *_tourTip(int step) const;  // 1..8, else nullptr
    static QString tourButtonKey(int step);
    // Opens card step at its button; a card whose button is gone is skipped
    // (the next one opens), and past the last card the tour ends.
    void _showTourCard(int step);
    // What card step's button does: closes it and opens the next one; the
    // last one ends the tour and rebuilds.
    void _onTourCardNext(int step);
    // The system-screensaver button when the screensaver is not set up (or
    // its settings did not open): its tooltip, with card 1 while the tour
    // runs, else the install prompt. An open tooltip stays as it is.
    void _openScreensaverTip();
    QWidget *buildInstallScreensaverWidget();
    static QStringList buildScreenSaverInstallSteps();
    // After a build: every open tooltip finds its button again.
    void _relocateTooltips();

    // --- keys and remote-control navigation (clock_page_keys.cpp) ----------------
    // The page's key handler: true when the event stops here.
    bool _onPageKeyEvent(QKeyEvent *event);
    bool _handleTvMainKeyEvent(QKeyEvent *event);
    static bool _isTvDirectionKey(int key);
    static bool _isTvReverseDirectionKey(int key);
    static bool _isTvSelectKey(int key);
    static bool _isTvBackKey(int key);
    static bool _isTvSettingsKey(const QKeyEvent *event);
    static QString keyLabel(const QKeyEvent *event);  // "Arrow Down", "Go Back", ...
    // The stations of the main action bar that exist now (none off the TV platform).
    QList<QWidget *> _visibleTvMainActionFocusNodes() const;
    QWidget *_focusedTvMainActionNode() const;
    void _focusTvMainAction(bool reverse);
    void _focusTvMainActionAfterBuild(bool reverse);
    // On the TV platform the bar's buttons take the focus, in reading order,
    // and show it; elsewhere the bar is left as it is.
    QWidget *_buildTvMainActionsFocusTheme(QWidget *bar);

    // --- fields -------------------------------------------------------------

    FlipClockMode _mode = FlipClockMode::time;
    std::optional<QDateTime> _countdownTargetTime;
    std::optional<QDateTime> _countupStartTime;
    std::optional<QDateTime> _pausedDisplayTime;
    std::optional<QDateTime> _pausedAt;
    bool _countdownPaused = false;
    bool _countdownCompletionHandled = false;
    bool _focusEndingClaimed = false;
    bool _showFocusControls = true;
    std::optional<QDateTime> _focusRoundStartedAt;
    int _focusRound = 1;
    // A free session's record whose write failed: end (microseconds) and
    // length. The store keeps it in memory, so End again must not add it twice.
    std::optional<std::pair<qint64, qint64>> _freeFocusFailedRecord;
    bool _controlsVisible = false;
    bool _showDate = true;
    bool _showBattery = false;
    TimeStream *_timeStream = nullptr;
    QString _dateText;
    bool _welcomeTourActive = false;
    double _clockScale = 0.95;
    double _digitWidth = 100;
    double _digitHeight = 180;
    double _digitSize = 170;
    double _screenWidth = 0;
    double _screenHeight = 0;
    QPointer<QTimer> _carouselTimer;
    bool _carouselSwitching = false;
    TimeSourceSubscription _timeSubscription;
    QPointer<PeriodicTimer> _compactLoopTimer;
    bool _compactAudioMuted = false;
    bool _compactTickMuted = false;
    bool _compactTopmost = true;
    bool _compactCountdownCompleted = false;
    std::optional<int> _compactLoopSecondsLeft;
    TextNotifier *_dateTextNotifier = nullptr;

Q_SIGNALS:
    // After every build (the layout's layers refresh on it).
    void built();

private:
    struct LoopRun;
    void playConfiguredLoops(const std::shared_ptr<LoopRun> &run);
    void endPlay(const std::shared_ptr<LoopRun> &run, int play);
    void failMomentVideo(const CountdownMomentRef &moment, qint64 triggerMillis, const QString &error);
    void holdSounds(const CountdownMoment &moment);
    struct PreparedVideo;
    std::shared_ptr<PreparedVideo> m_preparedVideo;
    std::shared_ptr<PreparedVideo> takePreparedVideo(const QString &id, qint64 triggerMillis);
    void dropPreparedVideo();
    // Leaving a timer whose time mode could not be written: logged and toasted.
    void _reportLeaveWriteFailure(const QString &error);
    void releaseMomentTick();
    bool m_holdsMomentTick = false;  // this page's playback holds the tick silent
    void publishVideoState(const _VideoState &state);
    static bool controlsVisibleAtStart();
    void _initTooltips();
    QWidget *tooltipButton(const QString &key) const;
    void applyKeepAwake();
    void onUpdateInfo(const std::optional<UpdateInfo> &info);
    void onClockValue(const QDateTime &value);
    QSize windowLogicalSize() const;
    double windowDevicePixelRatio() const;
    void placeClock();

    FlipClockPage *m_page;
    ScreensaverInputExit *m_inputExit = nullptr;
    QPointer<FlipClock> m_clock;
    QPointer<CountdownDayBadge> m_dayBadge;
    QDateTime m_dayBadgeTarget;  // the target the badge counts to
    void placeDayBadge();
    QString m_clockKey;
    bool m_plainCountdown = false;
    int m_clockListener = 0;
    std::optional<QDateTime> m_previousTickTime;  // display time of the last running tick
    bool m_ticking = false;                       // the last running tick played the tick sound
    QPointer<DesktopCompactTimer> m_compactView;
    int m_compactListener = 0;
    std::optional<QDateTime> m_lastCompactTime;  // the stream's last value while compact shows
    void dropDesktopCompactTimer();
    void compactLoopTick();
    bool m_disposed = false;
    bool m_buildPending = false;
    int m_builds = 0;
    QMetaObject::Connection m_lifecycleConnection;
    QMetaObject::Connection m_quitConnection;
};
