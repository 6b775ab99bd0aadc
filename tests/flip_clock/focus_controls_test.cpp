// What the clock page shows during a focus session: the border painter's
// geometry, the viewport, the badge, the pill's texts and progress, the
// control bar and the white-noise quick settings (on the real settings
// store, with the recording audio backend).
#include "countdown_page_fixture.h"
#include "design/themed_switch.h"
#include "design/tv_focus.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/focus_session_overlay.h"
#include "focus/focus_white_noise_dialog.h"
#include "focus/focus_overlays.h"
#include "focus/focus_white_noise_choice.h"
#include "utils/toast.h"

#include <QImage>
#include <QPainter>
#include <cmath>

namespace {

const QDate kDay(2026, 12, 17);
QDateTime at(int h, int m, int s) { return QDateTime(kDay, QTime(h, m, s)); }

QColor pixel(const _FocusStatusBorderPainter &painter, QSize size, QPoint at)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    painter.paint(p, QSizeF(size));
    p.end();
    return image.pixelColor(at);
}

TEST(FocusOverlays, TheBorderIsAStadiumFromTheTopMiddleClockwise)
{
    // A badge 42 high: the outline's rectangle is 39.6 high, its radius 19.8.
    const QRectF rect = QRectF(0, 0, 200, 42).adjusted(1.2, 1.2, -1.2, -1.2);
    EXPECT_DOUBLE_EQ(rect.height(), 39.6);
    const QPainterPath path = _FocusStatusBorderPainter::_buildProgressPath(rect, (42 - 2.4) / 2);
    const auto near = [](QPointF a, QPointF b) { return std::abs(a.x() - b.x()) < 0.05 && std::abs(a.y() - b.y()) < 0.05; };
    EXPECT_TRUE(near(path.pointAtPercent(0), {100, 1.2}));
    EXPECT_TRUE(near(path.pointAtPercent(0.25), {198.8, 21})) << "a quarter reaches the middle of the right end";
    EXPECT_TRUE(near(path.pointAtPercent(0.5), {100, 40.8})) << "a half the middle of the bottom";
    EXPECT_TRUE(near(path.pointAtPercent(0.75), {1.2, 21}));
    EXPECT_TRUE(near(path.pointAtPercent(0.1), {100 + 0.1 * path.length(), 1.2})) << "it starts to the right";
    // A radius beyond half the height is clamped: the ends stay half circles.
    EXPECT_NEAR(_FocusStatusBorderPainter::_buildProgressPath(rect, 500).length(), path.length(), 1e-6);

    const QColor progress(0xFF2F9BFF), track(255, 255, 255, 36);
    const QSize size(200, 42);
    const QPoint bottomMiddle(100, 41);
    struct Case {
        double value;
        bool progressAtBottom;
    } cases[] = {{-0.2, false}, {0, false}, {0.4, false}, {0.6, true}, {1.7, true}, {std::nan(""), false}};
    for (const Case &c : cases) {
        const QColor drawn = pixel(_FocusStatusBorderPainter(c.value, progress, track), size, bottomMiddle);
        EXPECT_EQ(drawn.blue() > 200 && drawn.alpha() > 200, c.progressAtBottom) << c.value;
    }

    const _FocusStatusBorderPainter a(0.5, progress, track);
    EXPECT_FALSE(_FocusStatusBorderPainter(0.5, QColor(0xFF2F9BFF), QColor(255, 255, 255, 36)).shouldRepaint(a));
    EXPECT_TRUE(_FocusStatusBorderPainter(0.5, QColor(0xFF40D78E), track).shouldRepaint(a)) << "focus to break";
    EXPECT_TRUE(_FocusStatusBorderPainter(0.6, progress, track).shouldRepaint(a));
    EXPECT_TRUE(_FocusStatusBorderPainter(std::nan(""), progress, track).shouldRepaint(
        _FocusStatusBorderPainter(std::nan(""), progress, track)));
}

TEST(FocusOverlays, TheViewportShrinksTheClockToFitAndNeverGrowsIt)
{
    const FocusClockViewport viewport{40, 84};
    const QSizeF page(1280, 800);
    const QRectF inner = viewport.innerRect(page);
    EXPECT_EQ(inner, QRectF(16, 104, 1248, 612));
    EXPECT_EQ(viewport.innerRect(page, QMarginsF(10, 20, 30, 40)), QRectF(26, 124, 1208, 552));

    const QSizeF big(2496, 306);  // twice as wide as the space
    EXPECT_DOUBLE_EQ(viewport.fitScale(big, page), 0.5);
    const QRectF placed = viewport.place(big, page);
    EXPECT_DOUBLE_EQ(placed.width() / placed.height(), big.width() / big.height()) << "proportions kept";
    EXPECT_EQ(placed.center(), inner.center());
    const QSizeF small(300, 100);
    EXPECT_DOUBLE_EQ(viewport.fitScale(small, page), 1.0);
    EXPECT_EQ(viewport.place(small, page).size(), small);

    EXPECT_EQ(FocusClockViewport::forPageScale(0.5).bottomInset, 84);
    EXPECT_EQ(FocusClockViewport::forPageScale(1.5).bottomInset, 126);
    EXPECT_EQ(FocusClockViewport::forPageScale(3).bottomInset, 168);
    EXPECT_EQ(FocusClockViewport::forPageScale(std::nan("")).bottomInset, 84);
}

TEST(FocusOverlays, TheBadgeNamesItsStateAndFadesToAmberWhenPaused)
{
    FreeFocusStatusBadge badge(QStringLiteral("Focusing"), false);
    EXPECT_EQ(badge.sizeHint().height(), 42);
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("Focusing"));
    EXPECT_TRUE(badge.testAttribute(Qt::WA_TransparentForMouseEvents));
    badge.setPaused(true);
    EXPECT_TRUE(badge.animating());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !badge.animating(); }));
    EXPECT_DOUBLE_EQ(badge.pausedShare(), 1.0);
    badge.setLabel(QStringLiteral("Paused"));
    EXPECT_EQ(badge.accessibleName(), QStringLiteral("Paused"));
    const int wide = badge.sizeHint().width();
    badge.setContentScale(0.5);
    EXPECT_LE(badge.sizeHint().width(), wide / 2 + 1);
}

class FocusControlsTest : public CountdownPageTest {
protected:
    void SetUp() override
    {
        CountdownPageTest::SetUp();
        FlipClockPageServices::instance().replacePage = [this](FlipClockPage *) { ++replaced; };
        FlipClockPageServices::instance().showWelcomeDialog = [](FlipClockPage *, std::function<void()>) {};
        clock->set(at(10, 0, 0));
    }
    void TearDown() override
    {
        page.reset();
        CountdownPageTest::TearDown();
    }
    // A page on which a session of that kind has just started.
    _FlipClockPageState *startSession(FocusTimerMode mode, int focusSeconds = 1500)
    {
        SettingsManager::_focusDurationSeconds = focusSeconds;
        page = std::make_unique<FlipClockPage>();
        page->resize(1280, 800);
        page->show();
        page->state()->build();
        _FlipClockPageState *state = page->state();
        if (mode == FocusTimerMode::timed) {
            SettingsManager::_countdownTargetTime = clock->now().addSecs(focusSeconds);
            SettingsManager::_countdownDuration = std::chrono::seconds(focusSeconds);
            SettingsManager::_flipClockMode = 1;
            state->_startFocusSession();
        } else {
            QFuture<void> started = state->_startFreeFocusSession();
            EXPECT_TRUE(TestSupport::waitFor([&] { return started.isFinished(); }));
        }
        state->build();
        settle();
        return state;
    }
    FocusSessionOverlay *overlay() const { return ClockPagePresenter::of(page.get())->focusOverlay(); }
    QString pillLabel() const { return overlay()->pill()->badge()->label(); }
    QStringList buttonIds() const
    {
        QStringList ids;
        for (const FocusControlBar::Button &b : overlay()->bar()->buttons())
            ids << b.id;
        return ids;
    }
    QString buttonLabel(const QString &id) const
    {
        for (const FocusControlBar::Button &b : overlay()->bar()->buttons())
            if (b.id == id)
                return b.label;
        return {};
    }
    FocusWhiteNoiseDialog *quickSettings() const
    {
        return page->window()->findChild<FocusWhiteNoiseDialog *>();
    }
    QStringList whiteNoiseCalls() const { return backend->matching(QStringLiteral("whiteNoise.")); }

    std::unique_ptr<FlipClockPage> page;
    int replaced = 0;
};

TEST_F(FocusControlsTest, TheChipNamesTheSoundAndItsVolumeOrSaysItIsOff)
{
    struct Case {
        bool enabled;
        int key;
        double volume;
        const char *label;
    } cases[] = {{false, 3, 0.55, "White noise off"}, {true, 3, 0.55, "Campfire 55%"}, {true, 1, 0.3, "Ocean 30%"},
                 {true, 0, 0.3, "White Noise 30%"},    {true, 13, 0.3, "White Noise 30%"}, {true, 2, 1.7, "Rain 100%"},
                 {true, 2, -1, "Rain 0%"},              {true, 2, std::nan(""), "Rain 0%"}, {true, 12, 0.125, "Raindrops 13%"}};
    for (const Case &c : cases) {
        SettingsManager::_focusWhiteNoiseEnabled = c.enabled;
        SettingsManager::_focusWhiteNoiseKey = c.key;
        SettingsManager::_focusWhiteNoiseVolume = c.volume;
        EXPECT_EQ(_FlipClockPageState::_focusWhiteNoiseChipLabel(), QString::fromUtf8(c.label)) << c.label;
    }
}

TEST_F(FocusControlsTest, ThePillNamesThePhaseWithItsWholeLengthAndDrawsItsProgress)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::timed);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(pillLabel(), QStringLiteral("Focusing · 25 min"));
    EXPECT_TRUE(overlay()->pill()->showsProgress());
    EXPECT_EQ(overlay()->pill()->borderPainter().progressColor.rgba(), FocusStatusPill::focusColor);
    EXPECT_EQ(overlay()->pill()->geometry().top(), 40);
    EXPECT_EQ(overlay()->pill()->geometry().height(), 44);
    const QString key = overlay()->pill()->progressKey();
    EXPECT_EQ(key, QStringLiteral("focus-status-focus-1"));

    clock->set(at(10, 12, 29));
    run(1000);  // 10:12:30, half of the round
    EXPECT_EQ(pillLabel(), QStringLiteral("Focusing · 25 min")) << "the whole length, not the time left";
    EXPECT_DOUBLE_EQ(overlay()->pill()->targetProgress(), 0.5);
    EXPECT_TRUE(overlay()->pill()->progressAnimating()) << "moves over 950 ms";

    // Paused: the frozen time, the paused label, no animation.
    state->_toggleCountdownPaused();
    state->build();
    settle();
    EXPECT_EQ(pillLabel(), QStringLiteral("Paused · 25 min"));
    EXPECT_TRUE(buttonLabel(QStringLiteral("focus-pause")) == QStringLiteral("Resume"));

    // A break: green, its own length, a fresh key shown at once.
    state->_toggleCountdownPaused();
    SettingsManager::_focusPhase = QStringLiteral("break");
    SettingsManager::_countdownDuration = std::chrono::seconds(300);
    SettingsManager::_countdownTargetTime = clock->now().addSecs(300);
    state->build();
    settle();
    EXPECT_EQ(pillLabel(), QStringLiteral("On break · 5 min"));
    EXPECT_EQ(overlay()->pill()->borderPainter().progressColor.rgba(), FocusStatusPill::breakColor);
    EXPECT_EQ(overlay()->pill()->progressKey(), QStringLiteral("focus-status-break-1"));
    EXPECT_FALSE(overlay()->pill()->progressAnimating()) << "a new phase starts without animating down";
    EXPECT_DOUBLE_EQ(overlay()->pill()->drawnProgress(), 0.0);
}

TEST_F(FocusControlsTest, AFreeSessionShowsTheBadgeWithoutProgress)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::free);
    EXPECT_EQ(pillLabel(), QStringLiteral("Free focus"));
    EXPECT_FALSE(overlay()->pill()->showsProgress());
    state->_toggleCountdownPaused();
    state->build();
    settle();
    EXPECT_EQ(pillLabel(), QStringLiteral("Paused"));
    EXPECT_TRUE(overlay()->pill()->badge()->isPaused());
}

TEST_F(FocusControlsTest, TheBarPausesEndsAndHidesOnATapAndTheClockKeepsClearOfIt)
{
    _FlipClockPageState *state = startSession(FocusTimerMode::timed);
    EXPECT_EQ(buttonIds(), (QStringList{"focus-pause", "focus-end", "focus-compact", "focus-white-noise-chip"}))
        << "the main window's running timer can move to the mini widget";
    EXPECT_EQ(buttonLabel(QStringLiteral("focus-white-noise-chip")), QStringLiteral("Ocean 30%"));
    FocusControlBar *bar = overlay()->bar();
    clock->set(at(10, 8, 59));
    run(1000);
    run(1000);  // the progress has moved on
    EXPECT_TRUE(TestSupport::waitFor([&] { return !overlay()->pill()->progressAnimating(); }));
    grab(page.get(), QStringLiteral("focus-session.png"));
    EXPECT_EQ(bar->geometry().bottom() + 1, 800 - 40);
    EXPECT_NEAR(bar->geometry().center().x(), 640, 1);

    // The clock lies inside the space between the pill and the bar.
    const QRect clockRect = state->flipClock()->geometry();
    EXPECT_GE(clockRect.top(), 104);
    EXPECT_LE(clockRect.bottom(), 800 - 84);

    int compactSwitches = 0;
    ClockPageHooks::instance().switchToCompact = [&](QWidget *) { ++compactSwitches; };
    EXPECT_TRUE(overlay()->bar()->press(QStringLiteral("focus-compact")));
    EXPECT_EQ(compactSwitches, 1);
    overlay()->apply(state, false, 1);
    EXPECT_FALSE(buttonIds().contains(QStringLiteral("focus-compact"))) << "only while the page can switch";
    state->build();
    settle();

    // A tap on the page hides the bar, the next shows it; Pause shows it in any case.
    ClockPagePresenter::of(page.get())->onTapScreen();
    state->build();
    settle();
    EXPECT_FALSE(bar->isShown());
    EXPECT_TRUE(bar->testAttribute(Qt::WA_TransparentForMouseEvents));
    ClockPagePresenter::of(page.get())->onTapScreen();
    state->build();
    settle();
    EXPECT_TRUE(bar->isShown());
    ClockPagePresenter::of(page.get())->onTapScreen();
    state->build();
    EXPECT_TRUE(bar->press(QStringLiteral("focus-pause")));
    state->build();
    settle();
    EXPECT_TRUE(state->_countdownPaused);
    EXPECT_TRUE(bar->isShown());
    EXPECT_TRUE(whiteNoiseCalls().last().startsWith(QStringLiteral("whiteNoise.pause")));

    EXPECT_TRUE(bar->press(QStringLiteral("focus-end")));
    ASSERT_TRUE(TestSupport::waitFor([&] { return replaced == 1; }));
    EXPECT_FALSE(SettingsManager::_focusActive);
}

TEST_F(FocusControlsTest, QuickSettingsStoreEachChangeAtOnceAndResizeWithTheSwitch)
{
    SettingsManager::_focusWhiteNoiseEnabled = false;
    SettingsManager::_focusWhiteNoiseKey = 0;
    _FlipClockPageState *state = startSession(FocusTimerMode::timed);
    EXPECT_EQ(buttonLabel(QStringLiteral("focus-white-noise-chip")), QStringLiteral("White noise off"));
    EXPECT_TRUE(overlay()->bar()->press(QStringLiteral("focus-white-noise-chip")));
    settle();
    FocusWhiteNoiseDialog *dialog = quickSettings();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->card()->height(), 180);
    EXPECT_EQ(dialog->card()->width(), 560);
    EXPECT_FALSE(dialog->slider()) << "only the header while off";

    // On: 420 high (animated over 180 ms), the last type at least Ocean plays.
    OverlayLayer::setReducedMotion(false);
    dialog->enabledSwitch()->click();
    EXPECT_TRUE(dialog->resizing());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !dialog->resizing(); }));
    OverlayLayer::setReducedMotion(true);
    EXPECT_EQ(dialog->card()->height(), 420);
    settle();
    grab(page->window(), QStringLiteral("focus-quick-settings.png"));
    ASSERT_TRUE(TestSupport::waitFor([&] { return SettingsManager::_focusWhiteNoiseEnabled; }));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !whiteNoiseCalls().isEmpty() &&
                                                  whiteNoiseCalls().last() == "whiteNoise.play sounds/background/ocean.mp3"; }));
    EXPECT_EQ(SettingsManager::_focusWhiteNoiseKey, 1);

    // A drag changes the loudness live without a restart; its release stores and restarts.
    const int plays = int(backend->matching(QStringLiteral("whiteNoise.play")).size());
    dialog->dragVolume(0.55);
    EXPECT_EQ(whiteNoiseCalls().last(), QStringLiteral("whiteNoise.setVolume 0.55"));
    EXPECT_EQ(backend->matching(QStringLiteral("whiteNoise.play")).size(), plays);
    dialog->endVolume(0.55);
    ASSERT_TRUE(TestSupport::waitFor([&] { return backend->matching(QStringLiteral("whiteNoise.play")).size() == plays + 1; }));
    EXPECT_DOUBLE_EQ(SettingsManager::_focusWhiteNoiseVolume, 0.55);

    // A sound chosen while paused plays (kept as intended).
    state->_toggleCountdownPaused();
    auto *campfire = dialog->findChild<FocusWhiteNoiseChoice *>(QStringLiteral("focus-white-noise-choice-3"));
    ASSERT_TRUE(campfire);
    campfire->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return whiteNoiseCalls().last() == "whiteNoise.play sounds/background/campfire.mp3"; }));
    EXPECT_TRUE(campfire->isSelected());
    state->build();
    settle();
    EXPECT_EQ(buttonLabel(QStringLiteral("focus-white-noise-chip")), QStringLiteral("Campfire 55%"));

    // A failed write: memory, sound and chip follow; the failure is shown.
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    dialog->findChild<FocusWhiteNoiseChoice *>(QStringLiteral("focus-white-noise-choice-5"))->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return whiteNoiseCalls().last() == "whiteNoise.play sounds/background/forest.mp3"; }));
    EXPECT_EQ(SettingsManager::_focusWhiteNoiseKey, 5);
    EXPECT_TRUE(AppToast::currentText().startsWith(QStringLiteral("Save failed")));
    JsonFileStore::setWriteFault({});

    // Off: stops, and the dialog shrinks to its header; closing undoes nothing.
    dialog->enabledSwitch()->click();
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return whiteNoiseCalls().lastIndexOf(QStringLiteral("whiteNoise.stop")) >
               whiteNoiseCalls().lastIndexOf(QStringLiteral("whiteNoise.play sounds/background/forest.mp3"));
    }))
        << whiteNoiseCalls().join(", ").toStdString();
    EXPECT_EQ(dialog->card()->height(), 180);
    dialog->requestClose();
    settle();
    EXPECT_FALSE(SettingsManager::_focusWhiteNoiseEnabled);
    ASSERT_TRUE(SettingsManager::flush(5000));
    SettingsManager::reset();
    SettingsManager::init(RunMode::settings);
    EXPECT_FALSE(SettingsManager::_focusWhiteNoiseEnabled);
    EXPECT_DOUBLE_EQ(SettingsManager::_focusWhiteNoiseVolume, 0.55);
}

}  // namespace
