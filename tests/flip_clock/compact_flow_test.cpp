// The compact timer and full screen of the main window on a recording window:
// the target frame, the order of the window steps on entry and exit, the
// rollback, the exclusive flags, the taskbar refresh, the view's values, and
// the end of a countdown in the compact window with its loop.
#include "countdown_page_fixture.h"
#include "desktop/desktop_compact_appearance.h"
#include "desktop/desktop_window_size.h"
#include "flip_clock/desktop_compact_timer.h"
#include "flip_clock/countdown_day_badge.h"
#include "flip_clock/desktop_presentation_window.h"
#include "utils/toast.h"

#include <QAbstractButton>

using namespace std::chrono;

namespace {

const QDate kDay(2026, 12, 17);
QDateTime at(int h, int m, int s, int ms = 0) { return QDateTime(kDay, QTime(h, m, s, ms)); }
constexpr platform::WindowHandle kHandle = 0x4242;

// The window as the steps see it; every step lands in the shell's journal,
// so window and style steps read in one order.
class RecordingWindow : public DesktopPresentationWindow {
public:
    explicit RecordingWindow(std::shared_ptr<FakeWindowShell> shell) : shell(std::move(shell)) {}
    std::shared_ptr<FakeWindowShell> shell;
    platform::WindowHandle h = kHandle;
    double dpiValue = 96;
    platform::Rect frameValue{300, 200, 1380, 960};
    std::optional<platform::ScreenInfo> screenValue;
    bool frameFails = false, transparentFails = false, fullscreenExitFails = false;
    QSizeF minimum, maximum;

    void rec(const char *op, double a = 0, double b = 0) { shell->calls.push_back({op, h, int(a), int(b)}); }
    double ratio() const { return _validDesktopWindowScaleFactor(dpiValue / 96); }

    platform::WindowHandle handle() override { return h; }
    double dpi() override { return dpiValue; }
    platform::Rect frame() override { return frameValue; }
    QSizeF logicalSize() override
    {
        return QSizeF(frameValue.right - frameValue.left, frameValue.bottom - frameValue.top) / ratio();
    }
    void setMinimumSize(const QSizeF &s) override
    {
        minimum = s;
        rec("min", s.width(), s.height());
    }
    void setMaximumSize(const QSizeF &s) override
    {
        maximum = s;
        rec("max", s.width(), s.height());
    }
    bool setFrame(const platform::Rect &f) override
    {
        rec("frame", f.left, f.top);
        if (frameFails)
            return false;
        frameValue = f;
        return true;
    }
    void setSize(const QSizeF &s) override
    {
        rec("setSize", s.width(), s.height());
        frameValue.right = frameValue.left + s.width() * ratio();
        frameValue.bottom = frameValue.top + s.height() * ratio();
    }
    void centre() override { rec("centre"); }
    std::optional<platform::ScreenInfo> screen() override { return screenValue; }
    bool setTransparentEffect(QString *error) override
    {
        rec("transparent");
        if (transparentFails && error)
            *error = QStringLiteral("no effect");
        return !transparentFails;
    }
    bool enterFullScreen(QString *) override
    {
        rec("enterFullScreen");
        return true;
    }
    bool exitFullScreen(QString *error) override
    {
        rec("exitFullScreen");
        if (fullscreenExitFails && error)
            *error = QStringLiteral("refused");
        return !fullscreenExitFails;
    }
};

class CompactFlowTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        shell = FakeWindowShell::install();
        screens = FakeScreens::install();
        screens->add(0, 0, 1920, 1080, true, 40);
        window = std::make_shared<RecordingWindow>(shell);
        window->screenValue = screens->screens().front();
        DesktopPresentationWindow::install(window);
        shell->longs[{kHandle, -16}] = 0x16CF0000;  // a captioned, visible window
        shell->longs[{kHandle, -20}] = 0x40100;
        FlipClockPageServices &services = FlipClockPageServices::instance();
        services.replacePage = [this](FlipClockPage *) { ++replaced; };
        services.showCountdownCompleted = [this](FlipClockPage *) { ++completedDialogs; };
    }
    void TearDown() override
    {
        page.reset();
        CountdownPageTest::TearDown();
    }

    // A page in countdown mode: target `left` from now, of a duration.
    _FlipClockPageState *openCountdown(seconds left, std::optional<seconds> duration = seconds(600))
    {
        SettingsManager::_flipClockMode = 1;
        SettingsManager::_countdownTargetTime = clock->now().addSecs(left.count());
        SettingsManager::_countdownDuration = duration ? std::optional<microseconds>(*duration) : std::nullopt;
        return open();
    }
    _FlipClockPageState *open()
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(1080, 760);
        page->show();
        page->state()->build();
        return page->state();
    }
    template <typename F> static void finish(const F &future)
    {
        ASSERT_TRUE(TestSupport::waitFor([&] { return future.isFinished(); }));
    }
    void enter(_FlipClockPageState *state)
    {
        finish(state->_enterDesktopCountdownCompact());
        settle();
        timers->runDue();
    }
    std::vector<std::string> ops() const
    {
        std::vector<std::string> out;
        for (const auto &c : shell->calls)
            out.push_back(c.op);
        return out;
    }
    DesktopCompactTimer *view() const { return page->findChild<DesktopCompactTimer *>(); }
    // The end's writes finish on the store's writer: wait for the flag.
    static void waitFor(const std::function<bool()> &done) { ASSERT_TRUE(TestSupport::waitFor(done)); }
    std::int64_t longOf(int index) const { return shell->longs[{kHandle, index}]; }

    std::shared_ptr<FakeWindowShell> shell;
    std::shared_ptr<FakeScreens> screens;
    std::shared_ptr<RecordingWindow> window;
    std::unique_ptr<FlipClockPage> page;
    int replaced = 0;
    int completedDialogs = 0;
};

TEST_F(CompactFlowTest, TargetFrameByDpiStoredPlaceAndScreens)
{
    struct Case {
        const char *name;
        double dpi;
        double storedX, storedY;
        bool knowsScreen;
        platform::Rect expected;
    } cases[] = {
        {"96 dpi, no stored place: 24 px in from the visible top right", 96, 0, 0, true, {1496, 24, 1896, 184}},
        {"144 dpi is 600 x 240 physical", 144, 0, 0, true, {1296, 24, 1896, 264}},
        {"a stored X of 0 with a Y of 50 is a place", 96, 0, 50, true, {0, 50, 400, 210}},
        {"a stored place on a removed monitor is not used", 96, 2500, 100, true, {1496, 24, 1896, 184}},
        {"no screen known: the current frame's top right", 96, 0, 0, false, {980, 200, 1380, 360}},
        {"DPI 0 counts as 96", 0, 0, 0, true, {1496, 24, 1896, 184}},
        {"DPI NaN counts as 96", std::nan(""), 0, 0, true, {1496, 24, 1896, 184}},
        {"a DPI beyond every screen keeps the window within the largest one", 96 * 20, 0, 0, true,
         {1920 - 1920 - 24, 24, 1896, 24 + 768}},
        {"a stored place near the largest real", 96, 1e308, 1e308, true, {1496, 24, 1896, 184}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        window->dpiValue = c.dpi;
        window->screenValue = c.knowsScreen ? std::optional(screens->screens().front()) : std::nullopt;
        SettingsManager::_desktopCountdownCompactX = c.storedX;
        SettingsManager::_desktopCountdownCompactY = c.storedY;
        const platform::Rect r = _FlipClockPageState::_desktopCompactTargetFrame(window->frameValue);
        EXPECT_DOUBLE_EQ(r.left, c.expected.left);
        EXPECT_DOUBLE_EQ(r.top, c.expected.top);
        EXPECT_DOUBLE_EQ(r.right, c.expected.right);
        EXPECT_DOUBLE_EQ(r.bottom, c.expected.bottom);
    }
}

TEST_F(CompactFlowTest, EnterAndLeaveRunTheWindowStepsInOrder)
{
    _FlipClockPageState *state = openCountdown(seconds(300));
    SettingsManager::_desktopFullscreenActive = true;
    enter(state);
    EXPECT_TRUE(SettingsManager::_desktopCompactActive);
    EXPECT_FALSE(SettingsManager::_desktopFullscreenActive) << "at most one presentation at a time";
    EXPECT_EQ(ops(), (std::vector<std::string>{"min", "max", "frame", "topmost", "min", "max", "transparent",
                                               "setLong", "refreshFrame", "show", "show"}));
    EXPECT_EQ(window->minimum, QSizeF(400, 160)) << "the size is locked";
    EXPECT_EQ(window->maximum, QSizeF(400, 160));
    EXPECT_EQ(longOf(-20), (0x40100 | 0x80) & ~0x40000) << "tool window, no app window";
    EXPECT_EQ(shell->calls[9].a, 0) << "hidden";
    EXPECT_EQ(shell->calls[10].a, 4) << "and shown without activation";
    ASSERT_TRUE(view());
    for (int i = 0; i < FlipClockPage::kLayerCount; ++i)
        EXPECT_TRUE(page->layer(FlipClockPage::Layer(i))->isHidden()) << "the compact view alone shows";

    shell->calls.clear();
    window->frameValue = {1000, 500, 1400, 660};  // dragged elsewhere
    finish(state->_exitDesktopCountdownCompactIfNeeded());
    settle();
    timers->runDue();
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(SettingsManager::_desktopCountdownCompactX, 1000);
    EXPECT_EQ(SettingsManager::_desktopCountdownCompactY, 500);
    EXPECT_EQ(ops(), (std::vector<std::string>{"min", "max", "frame", "topmost", "setLong", "refreshFrame", "min",
                                               "max", "transparent", "setLong", "refreshFrame", "show", "show"}));
    EXPECT_EQ(shell->calls[2].a, 300) << "back on the frame it had";
    EXPECT_EQ(shell->calls[2].b, 200);
    EXPECT_EQ(shell->calls[3].a, 0) << "not topmost";
    EXPECT_EQ(longOf(-16), (0x16CF0000 & ~0x00CF0000) | 0x86000000) << "caption-less popup";
    EXPECT_EQ(longOf(-20), 0x40100) << "the taskbar button is back";
    EXPECT_EQ(shell->calls.back().a, 5) << "shown and activated";
    EXPECT_EQ(window->minimum, QSizeF(1080, 760));
    EXPECT_FALSE(view());
    EXPECT_FALSE(page->layer(FlipClockPage::Layer::background)->isHidden());

    // The popup style goes on once more 180 ms later.
    shell->calls.clear();
    timers->advance(180);
    EXPECT_EQ(ops(), (std::vector<std::string>{"refreshFrame"})) << "the style was already right";

    // With the stored place the next entry goes there.
    shell->calls.clear();
    enter(state);
    EXPECT_EQ(shell->calls[2].a, 1000);
    EXPECT_EQ(shell->calls[2].b, 500);
}

TEST_F(CompactFlowTest, AFailedEntryRollsTheWindowBack)
{
    _FlipClockPageState *state = openCountdown(seconds(300));
    window->transparentFails = true;
    enter(state);
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(window->frameValue.left, 300) << "the saved frame again";
    EXPECT_EQ(window->frameValue.right, 1380);
    EXPECT_EQ(window->minimum, QSizeF(1080, 760));
    EXPECT_FALSE(_FlipClockPageState::_frameBeforeCompact);
    EXPECT_FALSE(view());
    EXPECT_EQ(longOf(-20), 0x40100);
}

TEST_F(CompactFlowTest, AFailedTopmostStepWaits80MsThenLocksTheSize)
{
    openCountdown(seconds(300));
    shell->answer = false;  // every shell step fails
    QFuture<void> applied = _FlipClockPageState::_applyDesktopCompactWindowFrame({0, 0, 400, 160}, true);
    timers->advance(79);
    EXPECT_FALSE(applied.isFinished());
    EXPECT_EQ(window->maximum, QSizeF(10000, 10000));
    timers->advance(1);
    finish(applied);
    EXPECT_EQ(window->maximum, QSizeF(400, 160));
}

TEST_F(CompactFlowTest, HandleZeroSkipsTheStyleAndTopmostSteps)
{
    _FlipClockPageState *state = openCountdown(seconds(300));
    window->h = 0;
    enter(state);
    EXPECT_TRUE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(ops(), (std::vector<std::string>{"min", "max", "frame", "min", "max", "transparent"}));
}

TEST_F(CompactFlowTest, LifecycleChangesDuringTheTaskbarRefreshAreIgnored)
{
    SettingsManager::_whiteNoiseType = 2;
    _FlipClockPageState *state = openCountdown(seconds(300));
    PlayerManager::playWhiteNoise(QStringLiteral("sounds/white_noise/2.mp3"), 0.5);
    settle();
    enter(state);
    EXPECT_TRUE(_FlipClockPageState::_taskbarRefreshPending);
    const std::size_t before = backend->matching("whiteNoise.pause").size();
    state->didChangeAppLifecycleState(_FlipClockPageState::AppLifecycleState::paused);
    EXPECT_EQ(backend->matching("whiteNoise.pause").size(), before) << "the hide does not pause white noise";
    timers->advance(599);
    EXPECT_TRUE(_FlipClockPageState::_taskbarRefreshPending);
    timers->advance(1);
    EXPECT_FALSE(_FlipClockPageState::_taskbarRefreshPending);
}

TEST_F(CompactFlowTest, FullScreenRelaxesThenEntersAndLeavingRestoresTheWindow)
{
    _FlipClockPageState *state = openCountdown(seconds(300));
    SettingsManager::_desktopCompactActive = true;
    state->_scheduleDesktopCountdownFullscreen(true);
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_TRUE(SettingsManager::_desktopFullscreenActive);
    EXPECT_EQ(window->minimum, QSizeF(320, 240));
    EXPECT_EQ(ops(), (std::vector<std::string>{"min", "max"}));
    timers->advance(179);
    EXPECT_EQ(ops().size(), 2u);
    timers->advance(1);
    EXPECT_EQ(ops().back(), "enterFullScreen");
    EXPECT_FALSE(state->_canSwitchRunningTimerToDesktopCompact()) << "no switch to compact in full screen";

    shell->calls.clear();
    window->fullscreenExitFails = true;  // the constraints come back all the same
    finish(state->_exitDesktopCountdownFullscreenIfNeeded());
    EXPECT_FALSE(SettingsManager::_desktopFullscreenActive);
    EXPECT_EQ(ops(), (std::vector<std::string>{"exitFullScreen", "min", "max", "setSize", "centre", "setLong",
                                               "refreshFrame"}));
    EXPECT_EQ(window->minimum, QSizeF(1080, 760));
    EXPECT_FALSE(_FlipClockPageState::_sizeBeforeFullscreen);

    state->_scheduleDesktopCountdownFullscreen(false);
    EXPECT_FALSE(SettingsManager::_desktopFullscreenActive);
}

TEST_F(CompactFlowTest, TheSwitchIsOfferedOnlyForARunningTimer)
{
    SettingsManager::_flipClockMode = 0;
    EXPECT_FALSE(open()->_canSwitchRunningTimerToDesktopCompact()) << "time mode";
    _FlipClockPageState *state = openCountdown(seconds(300));
    EXPECT_TRUE(state->_canSwitchRunningTimerToDesktopCompact());
    auto *button = page->findChild<QAbstractButton *>(QStringLiteral("running-timer-enter-compact"));
    settle();
    button = page->findChild<QAbstractButton *>(QStringLiteral("running-timer-enter-compact"));
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isEnabled());
    button->click();
    ASSERT_TRUE(TestSupport::waitFor([] { return SettingsManager::_desktopCompactActive; }));
    EXPECT_TRUE(SettingsManager::_desktopCountdownCompact);
    EXPECT_FALSE(SettingsManager::_desktopCountdownFullscreen);
    EXPECT_FALSE(state->_canSwitchRunningTimerToDesktopCompact());

    SettingsManager::_runMode = RunMode::screenSaver;
    SettingsManager::_desktopCompactActive = false;
    EXPECT_FALSE(state->_canSwitchRunningTimerToDesktopCompact()) << "the main window only";
    SettingsManager::_runMode = RunMode::settings;
}

TEST_F(CompactFlowTest, ViewValuesAccentAndLabelTables)
{
    struct Case {
        const char *name;
        int mode;
        bool paused, completed, focus;
        QString phase;
        quint32 accent;
        QString label;
    } cases[] = {
        {"countdown", 1, false, false, false, "focus", 0xFF3C8CFF, "Countdown"},
        {"paused countdown", 1, true, false, false, "focus", 0xFFD99B3D, "Countdown · Paused"},
        {"count-up", 2, false, false, false, "focus", 0xFF3C8CFF, "Timer"},
        {"completed", 1, true, true, false, "focus", 0xFF40D78E, "Countdown Complete"},
        {"focus round", 1, false, false, true, "focus", 0xFF3C8CFF, "Focus · #3"},
        {"focus break", 1, false, false, true, "break", 0xFF40D78E, "Break · #3"},
        {"paused focus", 1, true, false, true, "focus", 0xFFD99B3D, "Focus · #3 · Paused"},
    };
    _FlipClockPageState *state = openCountdown(seconds(300));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        state->_mode = FlipClockMode(c.mode);
        state->_countdownPaused = c.paused;
        state->_compactCountdownCompleted = c.completed;
        state->_focusRound = 3;
        SettingsManager::_focusActive = c.focus;
        SettingsManager::_focusPhase = c.phase;
        EXPECT_EQ(state->_desktopCompactAccentColor(), c.accent);
        EXPECT_EQ(state->_desktopCompactStatusLabel(), c.label);
    }
    SettingsManager::_focusActive = true;
    SettingsManager::_focusTimerMode = FocusTimerMode::free;
    state->_countdownPaused = false;
    state->_compactCountdownCompleted = false;
    EXPECT_EQ(state->_desktopCompactStatusLabel(), QStringLiteral("Free Focus"));
    SettingsManager::_focusActive = false;

    // The appearance's colours, the card's alpha the opacity.
    _FlipClockPageState::_desktopCompactAppearance = {0xFF102030, 0xFFEEDDCC, 128};
    const DesktopCompactTimerValues v = state->_desktopCompactTimerValues(clock->now());
    EXPECT_EQ(v.backgroundColor, 0x80102030u);
    EXPECT_EQ(v.digitColor, 0xFFEEDDCCu);
}

TEST_F(CompactFlowTest, PausedValuesAreThoseOfThePauseInstant)
{
    // A countdown of 10 minutes with 5 left, paused; 30 s later the view still shows the pause instant.
    _FlipClockPageState *state = openCountdown(seconds(300));
    state->_toggleCountdownPaused();
    run(30'000);
    const DesktopCompactTimerValues v = state->_desktopCompactTimerValues(clock->now());
    EXPECT_EQ(duration_cast<seconds>(v.duration), seconds(300));
    EXPECT_NEAR(v.progress, 0.5, 1e-3);
    EXPECT_TRUE(v.paused);
    EXPECT_EQ(v.accentColor, 0xFFD99B3Du);

    // A paused count-up shows the elapsed time at the pause.
    SettingsManager::_flipClockMode = 2;
    SettingsManager::_countupStartTime = clock->now().addSecs(-90);
    state = open();
    state->_toggleCountdownPaused();
    run(20'000);
    EXPECT_EQ(duration_cast<seconds>(state->_desktopCompactTimerDuration(clock->now())), seconds(90));
    EXPECT_EQ(state->_desktopCompactTimerProgress(clock->now()), 0) << "no bar for a count-up";
    // A target already passed shows zero, never a negative time.
    state->_mode = FlipClockMode::countdown;
    state->_countdownPaused = false;
    SettingsManager::_countdownTargetTime = clock->now().addSecs(-5);
    EXPECT_EQ(state->_desktopCompactTimerDuration(clock->now()), milliseconds(0));
}

TEST_F(CompactFlowTest, LoopWaitIsAtLeastOneSecond)
{
    struct Case {
        double interval;
        int seconds;
    } cases[] = {{0.005, 1}, {2.5, 150}, {1, 60}, {1e12, 24 * 3600}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.interval);
        SettingsManager::_countdownLoopInterval = c.interval;
        _FlipClockPageState *state = openCountdown(seconds(2));
        enter(state);
        run(3000);
        waitFor([&] { return state->_compactCountdownCompleted; });
        EXPECT_EQ(state->_compactLoopSecondsLeft, c.seconds);
        finish(state->_exitDesktopCountdownCompactIfNeeded());
        TickSilence::reset();
    }
}

TEST_F(CompactFlowTest, TheLoopRestartsTheCountdownWithANewTarget)
{
    SettingsManager::_countdownLoopInterval = 1;
    SettingsManager::_whiteNoiseType = 2;
    finish(SettingsManager::setCountdownLoopCount(4));
    _FlipClockPageState *state = openCountdown(seconds(2), seconds(600));
    enter(state);
    run(3000);  // the end comes with the tick of 10:00:03
    waitFor([&] { return state->_compactCountdownCompleted; });
    EXPECT_EQ(chimes(), 1);
    EXPECT_TRUE(state->_compactCountdownCompleted);
    EXPECT_EQ(state->_compactLoopSecondsLeft, 60);
    EXPECT_EQ(SettingsManager::_countdownLoopCount, 5);
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::countdownEnd));
    EXPECT_EQ(completedDialogs, 0) << "the compact window keeps its own end";
    run(1000);
    EXPECT_EQ(state->_compactLoopSecondsLeft, 59);
    settle();
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->values().loopSecondsLeft, 59);
    EXPECT_EQ(view()->values().progress, 1);

    run(59'000);
    waitFor([&] { return !state->_compactCountdownCompleted; });
    EXPECT_FALSE(state->_compactLoopSecondsLeft);
    EXPECT_EQ(*SettingsManager::_countdownTargetTime, clock->now().addSecs(600));
    EXPECT_EQ(state->_countdownTargetTime, SettingsManager::_countdownTargetTime);
    EXPECT_EQ(SettingsManager::_flipClockMode, 1);
    EXPECT_FALSE(TickSilence::isHeldBy(TickSilence::countdownEnd));
    EXPECT_FALSE(state->_countdownCompletionHandled);
    EXPECT_EQ(replaced, 0) << "the page goes on in place";

    // End: time mode, loop count 0, compact left, a fresh page.
    view()->findChild<QAbstractButton *>(QStringLiteral("compact-action-end"))->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_EQ(SettingsManager::_countdownLoopCount, 0);
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
}

TEST_F(CompactFlowTest, AMissingDurationEndsAsEndWhenTheWaitRunsOut)
{
    SettingsManager::_countdownLoopInterval = 0.02;  // 1.2 s: 1 s
    _FlipClockPageState *state = openCountdown(seconds(1), std::nullopt);
    enter(state);
    run(2000);
    waitFor([&] { return state->_compactCountdownCompleted; });
    ASSERT_EQ(state->_compactLoopSecondsLeft, 1);
    run(1000);
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
}

TEST_F(CompactFlowTest, WithoutALoopTheViewStaysFinishedUntilEnd)
{
    SettingsManager::_countdownLoopInterval = 0;
    SettingsManager::_whiteNoiseType = 2;
    _FlipClockPageState *state = openCountdown(seconds(1));
    PlayerManager::playWhiteNoise(QStringLiteral("sounds/white_noise/2.mp3"), 0.5);
    settle();
    enter(state);
    state->_toggleCompactAudio();
    EXPECT_TRUE(state->_compactAudioMuted);
    run(2000);
    waitFor([&] { return state->_compactCountdownCompleted; });
    EXPECT_FALSE(state->_compactLoopSecondsLeft);
    run(120'000);
    EXPECT_TRUE(state->_compactCountdownCompleted) << "finished until the user acts";
    settle();
    ASSERT_TRUE(view());
    QStringList offered;
    for (const DesktopCompactAction &a : DesktopCompactTimer::actionsFor(view()->values()))
        offered << a.key;
    EXPECT_EQ(offered, (QStringList{"compact-action-end", "compact-action-audio", "compact-action-topmost"}))
        << "no way back to the normal window from a finished countdown but End";
    EXPECT_EQ(replaced, 0);

    const std::size_t resumes = backend->matching("whiteNoise.resume").size();
    view()->findChild<QAbstractButton *>(QStringLiteral("compact-action-end"))->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_FALSE(TickSilence::isHeld()) << "the end's silence goes with it";
    EXPECT_GT(backend->matching("whiteNoise.resume").size(), resumes) << "white noise muted in the view comes back";
}

TEST_F(CompactFlowTest, CompactLeftDuringTheChimeEndsAsTheNormalWindow)
{
    _FlipClockPageState *state = openCountdown(seconds(1));
    enter(state);
    // The end: the chime is asked for, the rest follows on the next turn.
    state->_handleCountdownCompleted();
    EXPECT_EQ(chimes(), 1);
    SettingsManager::_desktopCompactActive = false;
    timers->runDue();
    settle();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_EQ(completedDialogs, 1) << "no page left silent at 00:00";
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
}

TEST_F(CompactFlowTest, TopmostAndTickToggles)
{
    _FlipClockPageState *state = openCountdown(seconds(300));
    enter(state);
    shell->calls.clear();
    finish(state->_toggleCompactTopmost());
    EXPECT_FALSE(state->_compactTopmost);
    ASSERT_EQ(ops(), (std::vector<std::string>{"topmost"}));
    EXPECT_EQ(shell->calls[0].a, 0);
    shell->answer = false;
    finish(state->_toggleCompactTopmost());
    EXPECT_FALSE(state->_compactTopmost) << "a failure leaves the flag";
    shell->answer = true;

    SettingsManager::_bimSound = true;
    SettingsManager::_countdownShowSeconds = true;
    state->_toggleCompactTick();
    EXPECT_TRUE(state->_compactTickMuted);
    const std::size_t ticks = backend->matching("bim.play").size();
    run(3000);
    EXPECT_EQ(backend->matching("bim.play").size(), ticks) << "no tick while muted in the view";
}

TEST_F(CompactFlowTest, TheDayBadgeFollowsATargetMovedInTheCompactWindow)
{
    // A resume in the compact view moves the target in place.
    _FlipClockPageState *state = openCountdown(seconds(24 * 3600 + 10));
    ASSERT_TRUE(state->dayBadge());
    EXPECT_EQ(state->dayBadge()->days(), 1);
    enter(state);
    state->_toggleCountdownPaused();
    clock->set(clock->now().addSecs(3600));  // an hour's pause
    state->_toggleCountdownPaused();
    settle();
    EXPECT_EQ(replaced, 0) << "the compact view keeps its page";
    finish(state->_expandDesktopCompactTimer());
    settle();
    state->build();
    run(1000);
    ASSERT_TRUE(state->dayBadge());
    EXPECT_EQ(state->dayBadge()->days(), 1) << "a day and 10 s were left at the pause";

    // The loop's restart sets a new target in place too.
    SettingsManager::_countdownLoopInterval = 0.02;  // a wait of 1 s
    state = openCountdown(seconds(2), seconds(2 * 24 * 3600 + 3600));
    enter(state);
    run(3000);
    waitFor([&] { return state->_compactCountdownCompleted; });
    run(1000);
    waitFor([&] { return !state->_compactCountdownCompleted; });
    ASSERT_EQ(state->_countdownTargetTime, clock->now().addSecs(2 * 24 * 3600 + 3600));
    finish(state->_expandDesktopCompactTimer());
    settle();
    state->build();
    run(1000);
    ASSERT_TRUE(state->dayBadge());
    EXPECT_EQ(state->dayBadge()->days(), 2);
    EXPECT_TRUE(state->dayBadge()->isVisible());
}

TEST_F(CompactFlowTest, EndWithAFailedWriteStillLeavesTheCompactWindowAndSaysSo)
{
    _FlipClockPageState *state = openCountdown(seconds(300));
    enter(state);
    ASSERT_TRUE(view());
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    view()->findChild<QAbstractButton *>(QStringLiteral("compact-action-end"))->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; })) << "no page left between the two";
    EXPECT_FALSE(SettingsManager::_desktopCompactActive);
    EXPECT_EQ(SettingsManager::_flipClockMode, 0);
    EXPECT_TRUE(AppToast::currentText().startsWith(QStringLiteral("Save failed"))) << "the user is told";
}

}  // namespace
