// A reached moment played over a real clock page: the video's plays on the
// recording video backend and fake timers, the template effect's length, the
// clock's opacity, the sounds held and given back, and newer moments taking
// over from older ones.
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_moment_video.h"
#include "fakes/fake_timers.h"
#include "flip_clock/clock_page_layout.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/clock_shadowed_text.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/moment_layers.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_template_backdrop.h"
#include "flip_clock/clock_background_view.h"
#include "settings/settings_manager.h"
#include "settings/theme_assets.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kTrigger = 1'800'000'000'000;

class MomentPlaybackTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        FlipClockPageServices::instance().reset();
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
        clock = std::make_unique<FakeClock>();
        timers = FakeTimers::install();
        video = FakeMomentVideoBackend::install();
        audio = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(audio);
        SettingsManager::init(RunMode::settings);
    }
    void TearDown() override
    {
        page.reset();
        FlipClockPageServices::instance().reset();
        IsolatedTest::TearDown();
        clock.reset();
    }

    _FlipClockPageState &open()
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(960, 540);
        page->state()->build();
        timers->runDue();
        return *page->state();
    }
    static CountdownMomentRef moment(const QString &id, std::function<void(CountdownMoment &)> edit = {})
    {
        CountdownMoment m;
        m.id = id;
        m.title = id;
        m.videoPath = "/videos/" + id + ".mp4";
        if (edit)
            edit(m);
        return std::make_shared<const CountdownMoment>(m);
    }
    void reach(const CountdownMomentRef &m, qint64 trigger = kTrigger)
    {
        page->state()->_onMomentReached(m, trigger);
        timers->runDue();
    }
    // The released players go on the next turn of the loop.
    QStringList callsOf(int controller) const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return video->calls(controller);
    }
    bool released(int controller) const
    {
        const QStringList calls = callsOf(controller);
        return calls.mid(calls.size() - 2) == (QStringList{"pause", "dispose"});
    }
    static bool completed(const QString &id, qint64 trigger = kTrigger)
    {
        return CountdownMomentManager::instance().completedKeys.contains(id + '_' + QString::number(trigger));
    }
    const _VideoState &videoState() const { return page->state()->_videoStateNotifier->value(); }
    bool plays() const { return videoState().isPlaying; }
    int playsOf(int controller) const { return int(video->calls(controller).count(QStringLiteral("play"))); }
    void startWhiteNoise()
    {
        SettingsManager::_whiteNoiseType = 2;
        PlayerManager::playWhiteNoise(QStringLiteral("sounds/background/rain.mp3"), 0.5);
    }
    AudioPlayerState whiteNoise() const { return audio->player(QStringLiteral("whiteNoise"))->state; }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeMomentVideoBackend> video;
    std::shared_ptr<FakeAudioBackend> audio;
    std::unique_ptr<FlipClockPage> page;
};

}  // namespace

TEST_F(MomentPlaybackTest, AVideoPlaysItsNumberOfTimesThenTheClockReturns)
{
    struct Case {
        qint64 loops;
        int playsAfter60s;
        bool completedAfter60s;
    };
    // A 10 s video: plays start 10.2 s apart; three plays end at 30.6 s.
    for (const Case c : {Case{3, 3, true}, Case{1, 1, true}, Case{0, 6, false}, Case{-2, 6, false}}) {
        SCOPED_TRACE(c.loops);
        CountdownMomentManager::instance().completedKeys.clear();
        video->defaults.durationMs = 10000;
        open();
        const int n = int(video->controllers.size()) + 1;
        reach(moment("clip", [&](CountdownMoment &m) { m.loopCount = c.loops; }));
        EXPECT_EQ(playsOf(n), 1);
        EXPECT_EQ(video->calls(n).mid(0, 3), (QStringList{"create /videos/clip.mp4", "initialize", "looping off"}));
        timers->advance(10199);
        EXPECT_EQ(playsOf(n), 1);
        timers->advance(1);
        EXPECT_EQ(playsOf(n), std::min(2, c.playsAfter60s));
        if (c.loops == 3) {
            timers->advance(20399);
            EXPECT_TRUE(plays());
            EXPECT_FALSE(completed("clip"));
            timers->advance(1);
            EXPECT_FALSE(plays());
        }
        timers->advance(60000 - timers->now() % 60000);
        EXPECT_EQ(playsOf(n), c.playsAfter60s);
        EXPECT_EQ(completed("clip"), c.completedAfter60s);
        EXPECT_EQ(plays(), !c.completedAfter60s);
        page.reset();
    }
}

TEST_F(MomentPlaybackTest, APlayEndsAtTheEndOfTheMediaOrOnceALateLengthRunsOut)
{
    video->defaults.durationMs = 0;  // as GStreamer reports it before playing
    open();
    reach(moment("late", [](CountdownMoment &m) { m.loopCount = 2; }));
    video->controller(1)->finishMedia();
    EXPECT_EQ(playsOf(1), 2) << "the end of the media starts the next play";
    timers->advance(1000);
    video->controller(1)->revealDuration(1500);
    timers->advance(1699);
    EXPECT_TRUE(plays());
    timers->advance(1);
    EXPECT_FALSE(plays());
    EXPECT_TRUE(completed("late"));
    EXPECT_TRUE(released(1));
}

TEST_F(MomentPlaybackTest, FailuresReturnTheClockAndTheSoundsAndMarkTheMoment)
{
    enum class Failure { missingFile, errorWhilePlaying, stall };
    for (const Failure f : {Failure::missingFile, Failure::errorWhilePlaying, Failure::stall}) {
        SCOPED_TRACE(int(f));
        CountdownMomentManager::instance().completedKeys.clear();
        video->controllers.clear();
        video->journal.clear();
        video->defaults = {};
        if (f == Failure::missingFile)
            video->defaults.initError = QStringLiteral("no such file");
        if (f == Failure::stall)
            video->defaults.durationMs = 0;
        open();
        startWhiteNoise();
        reach(moment("bad"));
        if (f == Failure::errorWhilePlaying) {
            EXPECT_TRUE(plays());
            EXPECT_EQ(whiteNoise(), AudioPlayerState::paused);
            EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::momentPlayback));
            video->controller(1)->fail(QStringLiteral("decoder error"));
        }
        if (f == Failure::stall) {
            timers->advance(MomentVideoController::kStallLimitMs - 1);
            EXPECT_TRUE(plays());
            timers->advance(1);
        }
        timers->runDue();
        EXPECT_FALSE(plays());
        EXPECT_TRUE(completed("bad"));
        EXPECT_FALSE(TickSilence::isHeld());
        EXPECT_EQ(whiteNoise(), AudioPlayerState::playing);
        EXPECT_FALSE(page->state()->_momentVideoController);
        page.reset();
    }
}

TEST_F(MomentPlaybackTest, TheClockShowsAtTheMomentsOpacity)
{
    struct Case {
        bool showClock;
        double opacity;
        double expected;
    };
    for (const Case c : {Case{true, 0.55, 0.55}, Case{false, 0.55, 0.0}, Case{true, 1.7, 1.0}, Case{true, -1, 0.0}}) {
        SCOPED_TRACE(c.opacity);
        open();
        reach(moment("dim", [&](CountdownMoment &m) {
            m.showClock = c.showClock;
            m.clockOpacity = c.opacity;
            m.showDate = false;
        }));
        EXPECT_DOUBLE_EQ(videoState().clockOpacity, c.expected);
        EXPECT_FALSE(videoState().showDate);
        ClockPagePresenter *presenter = ClockPagePresenter::of(page.get());
        const ClockPageFacts facts = presenter->facts();
        EXPECT_EQ(ClockPageLayout::shows(facts, PageLayer::clock), c.showClock);
        EXPECT_FALSE(ClockPageLayout::shows(facts, PageLayer::dateLine));
        EXPECT_TRUE(ClockPageLayout::shows(facts, PageLayer::video));
        EXPECT_EQ(presenter->videoView()->controller(), page->state()->_momentVideoController.data());
        const bool dimmed = c.showClock && c.expected < 1;
        EXPECT_EQ(!presenter->clockDimmer()->isHidden(), dimmed);
        if (dimmed)
            EXPECT_DOUBLE_EQ(presenter->clockDimmer()->clockOpacity(), c.expected);
        page.reset();
    }
}

TEST_F(MomentPlaybackTest, ScreensaversWithoutSoundPlayMuted)
{
    struct Case {
        RunMode role;
        bool audioEnabled;
        double volume;
    };
    for (const Case c : {Case{RunMode::settings, false, 0.4}, Case{RunMode::screenSaver, true, 0.4},
                         Case{RunMode::screenSaver, false, 0.0}}) {
        SettingsManager::_runMode = c.role;
        SettingsManager::screenSaverAudioEnabled = c.audioEnabled;
        open();
        const int n = int(video->controllers.size()) + 1;
        reach(moment("loud", [](CountdownMoment &m) { m.videoVolume = 0.4; }));
        EXPECT_DOUBLE_EQ(video->controller(n)->volume(), c.volume);
        page.reset();
    }
}

TEST_F(MomentPlaybackTest, ATemplateEffectPlaysItsDurationWithinFifteenAndThreeHundredSeconds)
{
    struct Case {
        qint64 seconds;
        qint64 plays;
    };
    for (const Case c : {Case{5, 15}, Case{600, 300}, Case{40, 40}}) {
        SCOPED_TRACE(c.seconds);
        CountdownMomentManager::instance().completedKeys.clear();
        open();
        reach(moment("party", [&](CountdownMoment &m) {
            m.templateId = QStringLiteral("birthday");
            m.effectDurationSeconds = c.seconds;
        }));
        EXPECT_TRUE(plays());
        EXPECT_FALSE(videoState().showSlogan);
        EXPECT_TRUE(video->controllers.empty()) << "no video for a template";
        ClockPagePresenter *presenter = ClockPagePresenter::of(page.get());
        auto *backdrop = qobject_cast<MomentTemplateBackdrop *>(presenter->momentLayer());
        ASSERT_TRUE(backdrop);
        EXPECT_EQ(backdrop->objectName(), QStringLiteral("active_moment_party"));
        EXPECT_EQ(backdrop->celebrationSeconds(), c.plays);
        timers->advance(c.plays * 1000 - 1);
        EXPECT_TRUE(plays());
        timers->advance(1);
        EXPECT_FALSE(plays());
        EXPECT_TRUE(completed("party"));
        timers->runDue();
        EXPECT_FALSE(presenter->momentLayer());
        page.reset();
    }
}

TEST_F(MomentPlaybackTest, TheTickKeepsGoingOnlyWhenTheMomentAsksForIt)
{
    for (const bool keep : {true, false}) {
        for (const QString templateId : {QStringLiteral("video"), QStringLiteral("basic")}) {
            open();
            reach(moment("tick", [&](CountdownMoment &m) {
                m.keepBimSound = keep;
                m.templateId = templateId;
            }));
            EXPECT_TRUE(plays());
            EXPECT_EQ(TickSilence::isHeldBy(TickSilence::momentPlayback), !keep) << templateId.toStdString();
            timers->advance(16000);
            EXPECT_FALSE(plays());
            EXPECT_FALSE(TickSilence::isHeld());
            page.reset();
        }
    }
}

TEST_F(MomentPlaybackTest, AnOpenSettingsScreenKeepsTheSoundsQuietAfterTheEnd)
{
    open();
    startWhiteNoise();
    reach(moment("quiet"));
    TickSilence::hold(TickSilence::settingsScreen);
    timers->advance(1200);
    EXPECT_FALSE(plays());
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
    EXPECT_FALSE(TickSilence::isHeldBy(TickSilence::momentPlayback));
    EXPECT_EQ(whiteNoise(), AudioPlayerState::paused);
}

TEST_F(MomentPlaybackTest, ANewerMomentTakesThePageFromAnOlderOne)
{
    const auto video1 = moment("v1", [](CountdownMoment &m) { m.loopCount = 3; });
    const auto video2 = moment("v2");
    const auto effect1 = moment("e1", [](CountdownMoment &m) { m.templateId = QStringLiteral("exam"); });
    const auto effect2 = moment("e2", [](CountdownMoment &m) { m.templateId = QStringLiteral("basic"); });
    struct Case {
        const char *what;
        CountdownMomentRef older, newer;
    };
    for (const Case &c : {Case{"video over video", video1, video2}, Case{"effect over video", video1, effect1},
                          Case{"video over effect", effect1, video2}, Case{"effect over effect", effect1, effect2}}) {
        SCOPED_TRACE(c.what);
        CountdownMomentManager::instance().completedKeys.clear();
        video->controllers.clear();
        video->journal.clear();
        open();
        reach(c.older, kTrigger);
        timers->advance(500);
        reach(c.newer, kTrigger + 500);
        if (!c.older->usesLightweightTemplate())
            EXPECT_TRUE(released(1)) << "the older video goes at once";
        timers->advance(400000);
        EXPECT_FALSE(plays());
        EXPECT_TRUE(completed(c.newer->id, kTrigger + 500));
        EXPECT_FALSE(completed(c.older->id, kTrigger));
        page.reset();
    }
}

TEST_F(MomentPlaybackTest, ThePagesEndStopsThePlaybackWithoutMarkingIt)
{
    open();
    reach(moment("gone", [](CountdownMoment &m) { m.loopCount = 0; }));
    page.reset();
    EXPECT_TRUE(released(1));
    timers->advance(60000);
    EXPECT_FALSE(completed("gone"));
}

TEST_F(MomentPlaybackTest, TheVideosSloganReplacesThePagesOwnAtTheBottom)
{
    SettingsManager::_enableSlogan = true;
    SettingsManager::_slogan = QStringLiteral("Page slogan");
    open();
    reach(moment("words", [](CountdownMoment &m) {
        m.setSloganMode(MomentSloganMode::custom);
        m.slogan = QStringLiteral("Happy day");
    }));
    timers->runDue();
    ClockPagePresenter *presenter = ClockPagePresenter::of(page.get());
    EXPECT_EQ(videoState().slogan, QStringLiteral("Happy day"));
    EXPECT_FALSE(presenter->bottomLine()->isHidden());
    EXPECT_EQ(presenter->bottomLine()->text(), QStringLiteral("Happy day"));
}

TEST_F(MomentPlaybackTest, AnAtmosphereThemeMovesOnlyInAScreensaverWindow)
{
    for (const RunMode role : {RunMode::settings, RunMode::screenSaver}) {
        SettingsManager::_runMode = role;
        SettingsManager::_themeIndex = 60;  // amber
        SettingsManager::_applyThemeInMemory(*ThemeAssets::getThemeItem(60));
        open();
        auto *backdrop = ClockPagePresenter::of(page.get())->background()->findChild<MomentTemplateBackdrop *>();
        ASSERT_TRUE(backdrop);
        EXPECT_EQ(backdrop->templateId(), QStringLiteral("atmosphere_amber"));
        EXPECT_EQ(backdrop->hasAmbientController(), role == RunMode::screenSaver) << "no timer behind a still backdrop";
        EXPECT_FALSE(backdrop->hasCelebrationController());
        page.reset();
    }
}
