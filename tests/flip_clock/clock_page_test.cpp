// The clock page core: start and disposal order, the time stream's values and
// side effects in each mode and role, tick silencing by owners, keep-awake,
// the update dialog, the AM/PM label, the scale table and page replacement.
// Time moves only by hand: the Clock seam and the Timers seam step together.
#include "audio/hourly_chime.h"
#include "channels/plugin_channels.h"
#include "channels/plugin_registrar.h"
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_timers.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/keyboard_event.h"
#include "flip_clock/pointwatch_listener.h"
#include "flip_clock/screensaver_input_exit.h"
#include "shell/app_window.h"
#include "main/role_services.h"
#include "main/settings_app.h"
#include "moment/countdown_moment_manager.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <QEvent>
#include <gtest/gtest.h>
#include <cmath>
#include <memory>

namespace {

const QDate kDay(2026, 12, 17);
QDateTime at(int h, int m, int s, int ms = 0) { return QDateTime(kDay, QTime(h, m, s, ms)); }

class ClockPageTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                HourlyChime::reset();
                TickSilence::reset();
                FlipClockPageServices::instance().reset();
                RoleServices::instance().reset();
                Pointwatch::reset();
                _FlipClockPageState::_taskbarRefreshPending = false;
            });
            return true;
        }();
        (void)registered;
        IsolatedTest::SetUp();
        clock = std::make_unique<FakeClock>(at(8, 59, 58));
        timers = FakeTimers::install();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        SettingsManager::_bimSound = true;
        SettingsManager::_voiceReport = true;
        // The stand-in white noise start would add journal lines of its own.
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    }

    void TearDown() override
    {
        page.reset();
        AppWindow::destroyInstance();
        IsolatedTest::TearDown();
        clock.reset();
    }

    void screenSaver(bool withSound)
    {
        SettingsManager::_runMode = RunMode::screenSaver;
        SettingsManager::screenSaverAudioEnabled = withSound;
    }

    FlipClockPage *open(QSize size = QSize(1920, 1080))
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(size);
        page->state()->build();
        return page.get();
    }
    _FlipClockPageState *state() const { return page->state(); }

    // Moves the clock and the timers on together: the clock stands at each
    // timer's due time when it fires.
    void run(qint64 ms) { timers->advanceWithClock(*clock, ms); }

    // The journal lines of the sounds since the last call.
    QStringList sounds()
    {
        QStringList out;
        for (; seen < backend->journal.size(); ++seen) {
            const QString &line = backend->journal[seen];
            if (line.startsWith("bim.play") || line.startsWith("hourlyChime.play") ||
                line.startsWith("whiteNoise.pause") || line.startsWith("whiteNoise.resume"))
                out << line;
        }
        return out;
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeAudioBackend> backend;
    std::unique_ptr<FlipClockPage> page;
    int seen = 0;
};

const QString kTick = QStringLiteral("bim.play sounds/bim/2.mp3");

// A plug-in's event channel served in-process: counts listens and cancels.
struct NativeSide {
    explicit NativeSide(const char *name)
        : channel(PluginRegistrar::instance().handle(), name, channels::StandardMethodCodec::instance())
    {
        channel.setStreamHandler(std::make_unique<plugin::StreamHandlerFunctions>(
            [this](const channels::EncodableValue &, std::unique_ptr<plugin::EventSink> s) {
                ++listens;
                sink = std::move(s);
                return std::unique_ptr<plugin::StreamHandlerError>();
            },
            [this](const channels::EncodableValue &) {
                ++cancels;
                return std::unique_ptr<plugin::StreamHandlerError>();
            }));
    }
    plugin::EventChannel channel;
    std::unique_ptr<plugin::EventSink> sink;
    int listens = 0;
    int cancels = 0;
};

// --- start and disposal ------------------------------------------------------

TEST_F(ClockPageTest, StartsInOrderAndOpensTheWelcomeDialogOncePerProcess)
{
    QStringList calls;
    auto &s = FlipClockPageServices::instance();
    s.setMomentReachedCallback = [&](auto) { calls << "momentReachedCallback"; };
    s.initMomentEngine = [&] { calls << "initMomentEngine"; };
    s.listenCarouselRevision = [&](QObject *, auto) { calls << "listenCarouselRevision"; };
    SettingsServices::instance().loadTexts = [&](const QString &) { calls << "applyLanguage"; };
    s.keepAwake = [&](bool on) { calls << QStringLiteral("keepAwake %1").arg(on); };
    s.checkUpdate = [&](auto done) {
        calls << "checkUpdate";
        done(std::nullopt);
    };
    s.listenUserStatus = [&](QObject *, auto) { calls << "listenUserStatus"; };
    s.delayedAutoPlayWhiteNoise = [&](FlipClockPage *) { calls << "delayedAutoPlayWhiteNoise"; };
    s.isLogin = [] { return true; };
    s.focusCloudSync = [&](bool force) { calls << QStringLiteral("focusCloudSync %1").arg(force); };
    TimeStream *subscribed = nullptr;
    s.subscribeMomentEngine = [&](TimeStream *stream) {
        calls << "subscribeMomentEngine";
        subscribed = stream;
    };
    s.startBackgroundCarousel = [&](FlipClockPage *) { calls << "startBackgroundCarousel"; };
    s.showWelcomeDialog = [&](FlipClockPage *, auto) { calls << "showWelcomeDialog"; };

    SettingsManager::_firstRun = true;
    SettingsManager::_digitSpacing = 32;
    open();
    EXPECT_EQ(calls, (QStringList{"momentReachedCallback", "initMomentEngine", "listenCarouselRevision",
                                  "applyLanguage", "keepAwake 0", "checkUpdate", "listenUserStatus",
                                  "startBackgroundCarousel"}));
    EXPECT_FALSE(SettingsManager::_firstRun) << "the first page clears the flag";
    EXPECT_EQ(clockSeparatorSpacing, 32);
    EXPECT_TRUE(state()->_controlsVisible);
    EXPECT_TRUE(state()->_timeStream->isRunning()) << "the clock listens from the first build on";

    calls.clear();
    timers->runDue();  // after the first frame
    EXPECT_EQ(calls, (QStringList{"delayedAutoPlayWhiteNoise", "focusCloudSync 0", "subscribeMomentEngine"}));
    EXPECT_EQ(subscribed, state()->_timeStream);

    calls.clear();
    run(99);
    EXPECT_TRUE(calls.isEmpty());
    run(1);
    EXPECT_EQ(calls, QStringList{"showWelcomeDialog"});

    // A page after a mode change: no welcome dialog.
    calls.clear();
    open();
    run(200);
    EXPECT_FALSE(calls.contains("showWelcomeDialog"));
}

TEST_F(ClockPageTest, TheWelcomeDialogsContinueOutlivesItsPage)
{
    std::function<void()> onContinue;
    FlipClockPageServices::instance().showWelcomeDialog = [&](FlipClockPage *, std::function<void()> f) {
        onContinue = std::move(f);
    };
    SettingsManager::_firstRun = true;
    open();
    run(100);
    ASSERT_TRUE(onContinue);
    page.reset();  // a mode change replaced the page while the dialog stayed open
    onContinue();   // Continue: nothing to start the tour on
    run(1000);
    open();
    EXPECT_FALSE(state()->_welcomeTourActive);
}

TEST_F(ClockPageTest, AScreenSaverClearsTheFirstRunFlagWithoutADialog)
{
    screenSaver(true);
    bool shown = false;
    FlipClockPageServices::instance().showWelcomeDialog = [&](FlipClockPage *, auto) { shown = true; };
    SettingsManager::_firstRun = true;
    open();
    run(500);
    EXPECT_FALSE(SettingsManager::_firstRun);
    EXPECT_FALSE(shown);
    EXPECT_FALSE(state()->_controlsVisible);
}

TEST_F(ClockPageTest, DisposesInOrderAndStopsTheStreamAndTheInputListeners)
{
    screenSaver(true);
    QStringList calls;
    auto &s = FlipClockPageServices::instance();
    s.unlistenUserStatus = [&](QObject *) { calls << "unlistenUserStatus"; };
    s.unlistenCarouselRevision = [&](QObject *) { calls << "unlistenCarouselRevision"; };
    s.disposeMomentEngine = [&](TimeStream *) { calls << "disposeMomentEngine"; };
    s.keepAwake = [&](bool on) { calls << QStringLiteral("keepAwake %1").arg(on); };
    NativeSide mouse("mouse_event/event"), keys("keyboard_event/event");
    open();
    timers->runDue();
    EXPECT_EQ(mouse.listens, 1);
    EXPECT_EQ(keys.listens, 1);
    EXPECT_FALSE(state()->inputReady());
    state()->inputExit()->runReadyStep();  // 500 ms after the first build
    EXPECT_TRUE(state()->inputReady());
    calls.clear();

    page.reset();
    EXPECT_EQ(calls, (QStringList{"unlistenUserStatus", "unlistenCarouselRevision", "disposeMomentEngine",
                                  "keepAwake 0"}));
    EXPECT_EQ(mouse.cancels, 1);
    EXPECT_EQ(keys.cancels, 1);
    sounds();
    run(3000);
    EXPECT_TRUE(sounds().isEmpty()) << "no tick after disposal";
    EXPECT_EQ(timers->pending(), 0u);
}

// --- keep-awake and the update dialog ---------------------------------------

TEST_F(ClockPageTest, KeepAwakeFollowsTheRoleTheModeAndTheSetting)
{
    struct Case {
        RunMode role;
        int mode;
        bool setting;
        std::optional<bool> expected;  // none: left alone
    } cases[] = {
        {RunMode::settings, 0, true, false},  // time mode lets the display sleep again
        {RunMode::settings, 1, true, true},
        {RunMode::settings, 2, true, true},
        {RunMode::screenSaver, 0, true, true},
        {RunMode::settings, 1, false, false},
        {RunMode::screenSaver, 0, false, false},
        {RunMode::plugin, 0, true, std::nullopt},
    };
    for (const Case &c : cases) {
        std::optional<bool> last;
        FlipClockPageServices::instance().keepAwake = [&](bool on) { last = on; };
        SettingsManager::_runMode = c.role;
        SettingsManager::_flipClockMode = c.mode;
        SettingsManager::_enableWakelock = c.setting;
        SettingsManager::_countdownTargetTime = clock->now().addSecs(3600);
        SettingsManager::_countupStartTime = clock->now();
        open();
        EXPECT_EQ(last, c.expected) << int(c.role) << " mode " << c.mode << " setting " << c.setting;
        last.reset();
        page.reset();
        if (c.role != RunMode::screenSaver)
            EXPECT_FALSE(last.has_value()) << "disposing a main-window page leaves keep-awake alone";
    }
}

TEST_F(ClockPageTest, TheUpdateDialogOpensInTheMainWindowButNeverInAScreenSaver)
{
    int shown = 0;
    auto &s = FlipClockPageServices::instance();
    s.checkUpdate = [](auto done) {
        UpdateInfo info;
        info.type = 2;
        info.newVersion = "2.0.0";
        done(info);
    };
    s.showUpdateDialog = [&](FlipClockPage *, const UpdateInfo &info) {
        ++shown;
        EXPECT_EQ(info.newVersion, "2.0.0");
    };
    open();
    EXPECT_EQ(shown, 1);
    open();  // every new page hears the same answer
    EXPECT_EQ(shown, 2);
    screenSaver(true);
    open();
    EXPECT_EQ(shown, 2);
}

// --- the stream's values --------------------------------------------------------

TEST_F(ClockPageTest, TimeModeCarriesTheDisplayHourInTheMillisecondField)
{
    struct Case {
        QTime time;
        bool use24;
        int hour;
    } cases[] = {{QTime(0, 30), false, 0},  {QTime(12, 30), false, 12}, {QTime(13, 30), false, 1},
                 {QTime(13, 30), true, 13}, {QTime(23, 59, 59), false, 11}, {QTime(0, 0), true, 0}};
    open();
    for (const Case &c : cases) {
        SettingsManager::_enable24Hour = c.use24;
        clock->set(QDateTime(kDay, c.time.addMSecs(250)));
        const QDateTime v = state()->buildTimeTick();
        EXPECT_EQ(v.time().msec(), c.hour) << c.time.toString().toStdString() << " " << c.use24;
        EXPECT_EQ(v.time().hour(), c.time.hour());
        EXPECT_EQ(v.time().second(), c.time.second());
    }
}

TEST_F(ClockPageTest, ACountdownEndsOnceAndNeverShowsATimePastItsTarget)
{
    int finished = 0;
    FlipClockPageServices::instance().showCountdownCompleted = [&](FlipClockPage *) { ++finished; };
    // The end replaces the page once time mode is written; this page has no
    // window to take the new one, which nobody would delete.
    FlipClockPageServices::instance().replacePage = [](FlipClockPage *) {};
    clock->set(at(10, 0, 0));
    const QDateTime target = at(10, 0, 3);
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = target;
    open();
    std::vector<QDateTime> values;
    state()->_timeStream->listen([&](const QDateTime &v) { values.push_back(v); });
    sounds();
    run(2000);
    EXPECT_EQ(sounds(), (QStringList{kTick, kTick}));
    EXPECT_EQ(finished, 0);
    run(1000);  // 10:00:03: the target
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(state()->_countdownCompletionHandled);
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::countdownEnd));
    EXPECT_FALSE(sounds().contains(kTick)) << "the ending tick is already silent";
    run(5000);
    EXPECT_EQ(finished, 1) << "later ticks at the target do nothing more";
    ASSERT_EQ(values.size(), 8u);
    EXPECT_EQ(values[0], at(10, 0, 1));
    EXPECT_EQ(values[2], target);
    // The end stores time mode at once; until the page is replaced its cards stay at zero.
    for (std::size_t i = 2; i < values.size(); ++i)
        EXPECT_EQ(_FlipClockPageState::_countdownRemainderClockTime(target, values[i]),
                  _FlipClockPageState::_countdownDisplayAnchor)
            << i;
    // The plain countdown's cards count the remainder below one day.
    EXPECT_EQ(_FlipClockPageState::_countdownRemainderClockTime(target, at(10, 0, 9)),
              _FlipClockPageState::_countdownDisplayAnchor);
}

TEST_F(ClockPageTest, WhilePausedEveryTickRepeatsTheFrozenTimeAndDoesNothingElse)
{
    int finished = 0;
    FlipClockPageServices::instance().showCountdownCompleted = [&](FlipClockPage *) { ++finished; };
    clock->set(at(10, 0, 0));
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = at(10, 0, 2);
    open();
    state()->_countdownPaused = true;
    state()->_pausedDisplayTime = at(9, 59, 59);
    std::vector<QDateTime> values;
    state()->_timeStream->listen([&](const QDateTime &v) { values.push_back(v); });
    sounds();
    run(5000);
    EXPECT_EQ(finished, 0) << "a paused countdown cannot end";
    EXPECT_TRUE(sounds().isEmpty());
    ASSERT_EQ(values.size(), 5u);
    for (const QDateTime &v : values)
        EXPECT_EQ(v, at(9, 59, 59));
}

TEST_F(ClockPageTest, ACountUpIsTheDisplayTimeAndItsTickFollowsItsOwnSecondsSwitch)
{
    clock->set(at(10, 0, 0, 500));
    SettingsManager::_flipClockMode = 2;
    SettingsManager::_countupStartTime = at(9, 0, 0);
    SettingsManager::_countdownShowSeconds = false;
    SettingsManager::_showSeconds = true;
    open();
    EXPECT_EQ(*state()->_timeStream->lastValue(), at(10, 0, 0, 500));
    sounds();
    run(3000);
    EXPECT_TRUE(sounds().isEmpty()) << "no tick when the timer hides its seconds";
    EXPECT_EQ(*state()->_timeStream->lastValue(), at(10, 0, 3));
}

// --- tick, chime and spoken hour ------------------------------------------------

TEST_F(ClockPageTest, AtTheHourAScreenSaverWithSoundTicksChimesAndSpeaksTheHour)
{
    screenSaver(true);
    SettingsManager::_voiceGenderIndex = 1;
    SettingsManager::_voiceLanguageIndex = 2;
    PlayerManager::playWhiteNoise("sounds/background/rain.mp3", 0.5);
    open();  // 08:59:58
    EXPECT_EQ(sounds(), QStringList{kTick});
    run(1000);
    EXPECT_EQ(sounds(), QStringList{kTick});
    run(1000);  // 09:00:00
    EXPECT_EQ(sounds(), (QStringList{kTick, "whiteNoise.pause"}));
    run(499);
    EXPECT_TRUE(sounds().isEmpty());
    run(1);  // the chime 500 ms after the hour
    EXPECT_EQ(sounds(), QStringList{"hourlyChime.play sounds/hourly/chime/1.mp3"});
    run(1599);
    EXPECT_TRUE(sounds().isEmpty()) << "the ticks of 09:00:01 and 09:00:02 are silent";
    run(1);  // 1.6 s after the chime
    EXPECT_EQ(sounds(), QStringList{"hourlyChime.play sounds/hourly/male/english/09.mp3"});
    run(7899);  // 09:00:09.999
    EXPECT_TRUE(sounds().isEmpty()) << "the tick stays silent for 10 s";
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::hourlyChime));
    run(1);  // 10 s after the hour: released, white noise resumes
    EXPECT_FALSE(TickSilence::isHeld());
    EXPECT_TRUE(sounds().contains("whiteNoise.resume"));
    run(1000);
    EXPECT_EQ(sounds(), QStringList{kTick});
    run(600 * 1000 - 11 * 1000 - 1);  // up to 09:09:59.999: a tick a second, no further chime
    const QStringList hour = sounds();
    EXPECT_EQ(hour.count(kTick), 600 - 12);
    EXPECT_FALSE(hour.contains("hourlyChime.play sounds/hourly/chime/1.mp3"));
}

TEST_F(ClockPageTest, WithoutSoundAScreenSaverIsSilentAndTheMainWindowNeverChimes)
{
    screenSaver(false);
    open();
    run(15000);
    EXPECT_TRUE(sounds().isEmpty());

    SettingsManager::_runMode = RunMode::settings;
    clock->set(at(8, 59, 58));
    open();
    run(15000);
    const QStringList main = sounds();
    EXPECT_EQ(main.count(kTick), 16) << "every second ticks, the hour included";
    EXPECT_EQ(main.size(), 16) << "no chime, no white-noise pause in the main window";
}

TEST_F(ClockPageTest, TheChimeFollowsTheDisplayedHourOfACustomTime)
{
    screenSaver(true);
    SettingsManager::_customTimeMode = true;
    SettingsManager::_customStartTime = at(14, 59, 59);
    SettingsManager::_customStartMoment = clock->now();  // real 08:59:58
    SettingsManager::_hourlyChimeList["15"] = true;
    open();
    run(4000);
    EXPECT_TRUE(sounds().contains("hourlyChime.play sounds/hourly/female/mandarin/15.mp3"));
}

TEST_F(ClockPageTest, TheHourIsAnnouncedOnceEvenWhenTheTickComesLate)
{
    struct Case {
        std::optional<QDateTime> previous;
        QDateTime current;
        bool crosses;
    } cases[] = {
        {std::nullopt, at(9, 0, 0, 300), true},      // a page opened on the hour
        {std::nullopt, at(9, 0, 1), false},
        {at(8, 59, 59), at(9, 0, 0), true},
        {at(8, 59, 59, 100), at(9, 0, 1, 400), true},  // the loop was held up over the hour
        {at(9, 0, 0), at(9, 0, 1), false},             // the hour is not announced twice
        {at(7, 10, 0), at(9, 0, 5), false},            // a jump of the custom time
        {at(10, 0, 5), at(9, 0, 0), true},             // set back onto an hour
    };
    for (const Case &c : cases)
        EXPECT_EQ(_FlipClockPageState::crossesHour(c.previous, c.current), c.crosses)
            << c.current.toString(Qt::ISODateWithMs).toStdString();
}

// --- tick silencing ---------------------------------------------------------------

TEST_F(ClockPageTest, TheTickPlaysOnlyWhenNoOwnerHoldsIt)
{
    open();
    sounds();
    TickSilence::hold(TickSilence::settingsScreen);
    TickSilence::hold(TickSilence::hourlyChime);
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    run(1000);
    EXPECT_TRUE(sounds().isEmpty());
    TickSilence::release(TickSilence::hourlyChime);  // the chime's end does not unmute the open settings screen
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    run(1000);
    EXPECT_TRUE(sounds().isEmpty());
    TickSilence::hold(TickSilence::settingsScreen);  // holding twice is holding once
    TickSilence::release(TickSilence::settingsScreen);
    EXPECT_FALSE(SettingsManager::tickSuppressed);
    EXPECT_TRUE(TickSilence::owners().isEmpty());
    run(1000);
    EXPECT_EQ(sounds(), QStringList{kTick});
    TickSilence::release(TickSilence::momentPlayback);  // not held: nothing changes
    EXPECT_FALSE(TickSilence::isHeld());

    // The compact view's mute silences the tick only.
    state()->_compactTickMuted = true;
    run(1000);
    EXPECT_TRUE(sounds().isEmpty());
}

// --- the label ------------------------------------------------------------------------

TEST_F(ClockPageTest, TheMeridiemLabelFollowsTheDisplayHourAcrossNoonAndMidnight)
{
    SettingsManager::_enable24Hour = false;
    clock->set(at(11, 59, 59));
    open();
    EXPECT_EQ(state()->flipClock()->config().labelText, "AM");
    run(1000);
    EXPECT_EQ(state()->flipClock()->config().labelText, "PM");

    // A custom time before midnight while the wall clock shows the morning.
    SettingsManager::_customTimeMode = true;
    SettingsManager::_customStartTime = at(23, 59, 59);
    SettingsManager::_customStartMoment = clock->now();
    open();
    EXPECT_EQ(state()->flipClock()->config().labelText, "PM");
    run(1000);
    EXPECT_EQ(state()->flipClock()->config().labelText, "AM");

    SettingsManager::_enable24Hour = true;
    open();
    EXPECT_EQ(state()->flipClock()->config().labelText, "");
}

// --- scale and digits ----------------------------------------------------------------

TEST(ClockScaleTable, FillsTheWindowWithOrWithoutSeconds)
{
    struct Case {
        QSizeF size;
        double ratio;
        bool seconds;
        double spacing;
        double scale;
        bool landscape;
    } cases[] = {
        {{1920, 1080}, 1, true, 40, 1728.0 / 680, true},
        {{1920, 1080}, 1, false, 40, 1152.0 / 440, true},
        {{800, 1200}, 1, true, 40, 900.0 / 620, false},
        {{800, 1200}, 1, false, 40, 1200 * 0.65 / 400, false},
        {{960, 540}, 2, true, 40, 1920 * 0.9 / (680 * 2), true},  // physical 1920 wide, logical scale
        {{1080, 760}, 1, true, 0, 1080 * 0.9 / 600, true},
        {{1000, 1000}, 1, true, 40, 750.0 / 620, false},         // a square counts as portrait
        {{1920, 1080}, std::nan(""), true, 40, 1728.0 / 680, true},  // a bad ratio counts as 1
    };
    for (const Case &c : cases) {
        const ClockScale s = _FlipClockPageState::computeClockScale(c.size, c.ratio, c.seconds, c.spacing, 100, 180);
        EXPECT_NEAR(s.scale, c.scale, 1e-9) << c.size.width() << "x" << c.size.height() << " r" << c.ratio;
        EXPECT_EQ(s.landscape, c.landscape);
        EXPECT_EQ(s.groups, c.seconds ? 3 : 2);
    }
}

TEST_F(ClockPageTest, TheScaleUsesTheSecondsTheClockReallyShows)
{
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = clock->now().addSecs(26 * 3600 + 5 * 60 + 7);
    SettingsManager::_countdownShowSeconds = false;
    SettingsManager::_showSeconds = true;
    open();
    EXPECT_NEAR(state()->_clockScale, 1152.0 / 440, 1e-9) << "two groups, sized for two";
    const FlipClockConfig &c = state()->flipClock()->config();
    EXPECT_FALSE(c.showSeconds);
    EXPECT_EQ(c.labelText, "Countdown");
    EXPECT_NEAR(c.scale, 1152.0 / 440, 1e-9);
    // 26 h 5 min 7 s left: the cards open on 02:05:07 (the day goes to the badge).
    const FlipClockParts first = initialParts(c.mode, *c.initialTime, c.openingTime, true);
    EXPECT_EQ(first, (FlipClockParts{2, 5, 7}));
    EXPECT_EQ(state()->_screenWidth, 1920);
    EXPECT_EQ(state()->_screenHeight, 1080);
}

TEST_F(ClockPageTest, TheClockIsKeptWhileItsKeyStaysAndRemadeWhenItChanges)
{
    SettingsManager::_flipClockMode = 2;
    SettingsManager::_countupStartTime = at(8, 0, 0);
    open();
    QPointer<FlipClock> first = state()->flipClock();
    const QString key = state()->clockSetup().key;
    EXPECT_EQ(key, QStringLiteral("2-%1-timed-focus-true").arg(at(8, 0, 0).toMSecsSinceEpoch()));
    SettingsManager::_digitColor = 0xFFFF0000u;
    state()->build();
    EXPECT_EQ(state()->flipClock(), first.data()) << "an appearance change keeps the clock";
    EXPECT_EQ(first->config().digitColor, 0xFFFF0000u);
    // Its cards are made again at the time of now, not at the time it was made.
    EXPECT_EQ(*first->config().openingTime, clock->now());
    run(5000);
    state()->build();
    EXPECT_EQ(*first->config().openingTime, clock->now().addSecs(-5)) << "an unchanged look keeps the cards";
    SettingsManager::_digitColor = 0xFF00FF00u;
    state()->build();
    EXPECT_EQ(*first->config().openingTime, clock->now());

    state()->_countupStartTime = at(8, 10, 0);  // a resumed count-up moves its start
    state()->build();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(*state()->flipClock()->config().initialTime, at(8, 10, 0));
    EXPECT_TRUE(state()->_timeStream->isRunning());
    const int engine = CountdownMomentManager::instance().isListeningTo(state()->_timeStream) ? 1 : 0;
    EXPECT_EQ(state()->_timeStream->listenerCount(), 1 + engine) << "the page's clock listener stays one";
}

// --- page replacement -------------------------------------------------------------------

TEST_F(ClockPageTest, ACountdownEndInTheMainWindowReplacesThePageWithOneInTimeMode)
{
    // A moment engine that follows the newest stream.
    TimeStream *engine = nullptr;
    auto &s = FlipClockPageServices::instance();
    s.subscribeMomentEngine = [&](TimeStream *stream) { engine = stream; };
    s.disposeMomentEngine = [&](TimeStream *stream) {
        if (engine == stream)
            engine = nullptr;
    };
    std::vector<bool> keepAwake;
    s.keepAwake = [&](bool on) { keepAwake.push_back(on); };

    clock->set(at(10, 0, 0));
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = at(10, 0, 2);
    AppWindow *window = AppWindow::instance();
    window->resize(1080, 760);
    window->setPage(RoleServices::instance().makeSettingsApp());
    auto *first = window->page()->findChild<FlipClockPage *>();
    ASSERT_NE(first, nullptr);
    first->state()->build();
    timers->runDue();
    EXPECT_EQ(engine, first->state()->_timeStream);
    EXPECT_EQ(keepAwake, std::vector<bool>{true});
    QPointer<FlipClockPage> old(first);

    sounds();
    run(2000);  // the target
    timers->runDue();
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_TRUE(sounds().contains("hourlyChime.play sounds/hourly/chime/1.mp3"));
    auto *second = window->page()->findChild<FlipClockPage *>();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    EXPECT_EQ(second->state()->_mode, FlipClockMode::time);
    EXPECT_EQ(keepAwake, (std::vector<bool>{true, false})) << "the new page in time mode lets the display sleep";

    timers->runDue();  // the new page's first frame: the engine moves to its stream
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the old root goes
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(engine, second->state()->_timeStream) << "the old page's disposal leaves the new subscription";
}

TEST_F(ClockPageTest, LifecycleChangesPauseAndResumeWhiteNoise)
{
    SettingsManager::_whiteNoiseType = 2;
    PlayerManager::playWhiteNoise("sounds/background/rain.mp3", 0.5);
    open();
    using L = _FlipClockPageState::AppLifecycleState;
    sounds();
    state()->didChangeAppLifecycleState(L::inactive);
    EXPECT_EQ(sounds(), QStringList{"whiteNoise.pause"});
    state()->didChangeAppLifecycleState(L::resumed);
    EXPECT_EQ(sounds(), QStringList{"whiteNoise.resume"});

    SettingsManager::_focusActive = true;
    state()->didChangeAppLifecycleState(L::inactive);
    EXPECT_TRUE(sounds().isEmpty()) << "a focus session keeps its white noise";
    state()->_countdownPaused = true;
    state()->didChangeAppLifecycleState(L::paused);
    state()->didChangeAppLifecycleState(L::resumed);
    EXPECT_EQ(sounds(), QStringList{"whiteNoise.pause"}) << "a paused focus round does not resume it";

    _FlipClockPageState::_taskbarRefreshPending = true;
    state()->didChangeAppLifecycleState(L::paused);
    EXPECT_TRUE(sounds().isEmpty());
}

}  // namespace
