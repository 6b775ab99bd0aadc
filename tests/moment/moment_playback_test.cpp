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
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/clock_controls_layer.h"
#include "moment/moment_atmosphere_painter.h"
#include "settings/settings_manager.h"
#include "settings/theme_assets.h"
#include "settings/theme_contrast.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainterPath>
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

// The date line stays readable over a celebration's backdrop whatever the
// theme's date colour: its strongest pixel stands out from the backdrop under
// it at least 4.5 to 1, as the clock's cards do from their digits.
TEST_F(MomentPlaybackTest, TheDateLineReadsOverACelebrationOnEveryTheme)
{
    struct Case {
        int theme;  // 2: light, black date; 1: light, dark grey date; 0: dark, light grey date
        const char *templateId;
    };
    const Case cases[] = {{2, "birthday"}, {1, "concert"}, {0, "birthday"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.theme) + " " + c.templateId);
        SettingsManager::_applyThemeInMemory(*ThemeAssets::getThemeItem(c.theme));
        SettingsManager::_showDate = true;
        open();
        page->show();
        reach(moment("party", [&](CountdownMoment &m) {
            m.templateId = QString::fromLatin1(c.templateId);
            m.showDate = true;
        }));
        QCoreApplication::processEvents();
        ClockShadowedText *line = ClockPagePresenter::of(page.get())->dateLine();
        ASSERT_TRUE(line->isVisible());
        const QRect area = line->geometry().translated(line->parentWidget()->mapTo(page.get(), QPoint(0, 0)));
        const QImage with = page->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        line->hide();
        const QImage without = page->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        line->show();
        double strongest = 1;
        for (int y = 0; y < with.height(); ++y)
            for (int x = 0; x < with.width(); ++x) {
                const double a = ThemeContrast::luminance(with.pixel(x, y));
                const double b = ThemeContrast::luminance(without.pixel(x, y));
                strongest = std::max(strongest, (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05));
            }
        EXPECT_GE(strongest, 4.5);
        if (const QByteArray dir = qgetenv("TAVLEN_GRAB_DIR"); !dir.isEmpty())
            page->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/celebration-date-%1.png").arg(c.theme));
        page.reset();
    }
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

// An atmosphere theme's particles lie under the page's control panels: none
// shows through a panel's veil (the light themes' veils are half clear).
TEST_F(MomentPlaybackTest, AnAtmospheresParticlesStayUnderTheControlPanels)
{
    int checked = 0;
    for (const int theme : {58, 62, 57, 55}) {
        SCOPED_TRACE(theme);
        const ThemeItem &item = *ThemeAssets::getThemeItem(theme);
        SettingsManager::_themeIndex = theme;
        SettingsManager::_applyThemeInMemory(item);
        page = std::make_unique<FlipClockPage>();
        page->resize(1080, 760);
        page->state()->build();
        timers->runDue();
        page->show();
        QCoreApplication::processEvents();
        ClockControlsLayer *controls = ClockPagePresenter::of(page.get())->controls();
        QList<QRect> panels, icons;
        QPainterPath veils;  // the panels' rounded shapes, inside their borders
        for (QWidget *w : controls->findChildren<QWidget *>()) {
            if (!w->isVisible())
                continue;
            const QRect r(w->mapTo(page.get(), QPoint(0, 0)), w->size());
            const auto *panel = qobject_cast<ControlPanel *>(w);
            const auto *button = qobject_cast<ClockLabeledButton *>(w);
            if (panel || button) {
                panels << r;
                const double radius = panel ? panel->decoration().radius : button->panelRadius();
                const QRectF inner = QRectF(r).adjusted(3, 3, -3, -3);
                const double corner = std::max(0.0, std::min(radius, std::min(r.width(), r.height()) / 2.0) - 3);
                veils.addRoundedRect(inner, corner, corner);
            }
            // What a panel shows on its veil, kept out of the comparison: an
            // icon button's centred icon, every other button whole.
            if (qobject_cast<ClockIconButton *>(w))
                icons << QRect(r.center() - QPoint(12, 12), QSize(25, 25));
            else if (qobject_cast<QAbstractButton *>(w))
                icons << r;
        }
        ASSERT_FALSE(panels.isEmpty());
        const QImage image = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
        auto *backdrop = ClockPagePresenter::of(page.get())->background()->findChild<MomentTemplateBackdrop *>();
        ASSERT_TRUE(backdrop);
        const QPoint origin = backdrop->mapTo(page.get(), QPoint(0, 0));
        const MomentTemplateDefinition &def = MomentTemplateCatalog::byId(item.atmosphereId);
        const _MomentAtmospherePainter painter(def, backdrop->ambientValue());
        for (AtmosphereParticle p : painter.particles(QSizeF(backdrop->size()))) {
            p.centre += origin;
            const int reach = int(std::ceil(2.3 * p.size)) + 2;
            const QRect box(p.centre.toPoint() - QPoint(reach, reach), QSize(2 * reach + 1, 2 * reach + 1));
            if (p.colour.alpha() == 0)
                continue;
            // The part of the box on a panel (inside its border)...
            QRect under;
            for (const QRect &r : panels)
                under |= box & r.adjusted(3, 3, -3, -3);
            if (under.isEmpty())
                continue;
            // ...off the icons, pixel by pixel against the first of them.
            std::optional<QColor> first;
            int deviation = 0, compared = 0;
            for (int y = under.top(); y <= under.bottom(); ++y)
                for (int x = under.left(); x <= under.right(); ++x) {
                    if (!veils.contains(QPointF(x + 0.5, y + 0.5)) ||
                        std::any_of(icons.begin(), icons.end(), [&](const QRect &r) { return r.contains(x, y); }))
                        continue;
                    const QColor c = image.pixelColor(x, y);
                    if (!first)
                        first = c;
                    ++compared;
                    deviation = std::max({deviation, std::abs(c.red() - first->red()),
                                          std::abs(c.green() - first->green()), std::abs(c.blue() - first->blue())});
                }
            if (compared < 40)
                continue;
            ++checked;
            EXPECT_LE(deviation, 6) << "a particle at " << p.centre.x() << "," << p.centre.y();
        }
        if (const QByteArray dir = qgetenv("TAVLEN_GRAB_DIR"); !dir.isEmpty())
            image.save(QString::fromLocal8Bit(dir) + QStringLiteral("/atmosphere-controls-%1.png").arg(theme));
        page.reset();
    }
    EXPECT_GE(checked, 1) << "some particle lies under a panel";
}
