// The clock page with its layers laid out: which layers and rows show by
// role and mode, the tap that hides the rows, the background cross-fade, the
// anti-burn sweep, and grabs of the main window over a picture and over a
// plain colour.
#include "page_layout_fixture.h"

#include "audio/tick_silence.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "flip_clock/anti_burn_sweep.h"
#include "flip_clock/background_carousel_controller.h"
#include "flip_clock/battery_status_widget.h"
#include "flip_clock/clock_background_view.h"
#include "flip_clock/clock_controls_layer.h"
#include "flip_clock/clock_page_presenter.h"
#include "flip_clock/clock_shadowed_text.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "main/role_services.h"
#include "shell/window_drag_area.h"
#include "fakes/manual_animation_driver.h"
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/custom_time_picker_dialog.h"
#include "utils/date_time_picker.h"
#include "utils/date_time_widget.h"
#include "utils/player_manager.h"

#include <QAbstractButton>
#include <QPointer>
#include <QTest>
#include <QVariantAnimation>

namespace {

using L = PageLayer;

class PageTest : public PageLayoutTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                TickSilence::reset();
                FlipClockPageServices::instance().reset();
                RoleServices::instance().reset();
                ClockBackgroundView::setAnimationsDisabled(false);
            });
            return true;
        }();
        (void)registered;
        PageLayoutTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 12, 17), QTime(9, 41, 0)));
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([](const QString &) {});
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    }
    void TearDown() override
    {
        page.reset();
        settle();
        PageLayoutTest::TearDown();
        clock.reset();
    }
    FlipClockPage *open(QSize size = QSize(1080, 760))
    {
        page = std::make_unique<FlipClockPage>();
        page->resize(size);
        page->show();
        timers->runDue();
        settle();
        return page.get();
    }
    ClockPagePresenter *presenter() const { return ClockPagePresenter::of(page.get()); }
    void rebuild()
    {
        timers->runDue();
        settle();
    }
    void grab(const QString &name)
    {
        const QString path = grabPath(name);
        if (!path.isEmpty())
            page->grab().save(path);
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeAudioBackend> backend;
    std::unique_ptr<FlipClockPage> page;
};

TEST_F(PageTest, MainWindowInTimeModeThenATapHidesTheRows)
{
    SettingsManager::_enableSlogan = true;
    SettingsManager::_showBattery = true;
    battery->set(76);
    open();
    EXPECT_EQ(presenter()->shownLayers(), (QList<L>{L::background, L::clock, L::dateLine, L::battery, L::bottomLine,
                                                     L::topLeftRow, L::mainActionBar, L::bottomRow}));
    EXPECT_DOUBLE_EQ(presenter()->bottomLine()->alignmentY(), 0.75);
    EXPECT_EQ(presenter()->bottomLine()->text(), QStringLiteral("Stay hungry, stay foolish"));

    // A tap on empty space hides the three rows and moves the slogan down.
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 300));
    rebuild();
    EXPECT_EQ(presenter()->shownLayers(),
              (QList<L>{L::background, L::clock, L::dateLine, L::battery, L::bottomLine}));
    EXPECT_DOUBLE_EQ(presenter()->bottomLine()->alignmentY(), 0.9);
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 300));
    rebuild();
    EXPECT_TRUE(presenter()->shownLayers().contains(L::bottomRow));
}

TEST_F(PageTest, ATapReachesThePageInsideTheWindowDragArea)
{
    auto *raw = new FlipClockPage;
    WindowDragArea area(raw);
    area.resize(1080, 760);
    area.show();
    timers->runDue();
    settle();
    ASSERT_TRUE(raw->state()->_controlsVisible);
    QTest::mouseClick(raw, Qt::LeftButton, {}, QPoint(540, 300));
    timers->runDue();
    settle();
    EXPECT_FALSE(raw->state()->_controlsVisible);
    // A drag moves the window and is no tap.
    QTest::mousePress(raw, Qt::LeftButton, {}, QPoint(540, 300));
    QTest::mouseMove(raw, QPoint(600, 340));
    QTest::mouseRelease(raw, Qt::LeftButton, {}, QPoint(600, 340));
    timers->runDue();
    settle();
    EXPECT_FALSE(raw->state()->_controlsVisible);
}

TEST_F(PageTest, ATapOnAControlIsNoTapOnThePage)
{
    open();
    QAbstractButton *phone = presenter()->controls()->button(QStringLiteral("action-mobile-app"));
    ASSERT_TRUE(phone);
    QTest::mouseClick(phone, Qt::LeftButton);
    rebuild();
    EXPECT_TRUE(page->state()->_controlsVisible);
    // Its QR panel opens on hover and closes when the pointer leaves.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(phone, &enter);
    QPointer<QWidget> qr = page->findChild<QWidget *>(QStringLiteral("mobile-app-qr"));
    ASSERT_TRUE(qr);
    EXPECT_TRUE(qr->isVisible());
    EXPECT_GE(qr->width(), 256);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(phone, &leave);
    settle();
    EXPECT_FALSE(qr && qr->isVisible());

    // During the tour a tap leaves the rows shown; the screensaver button ends the tour.
    page->state()->_welcomeTourActive = true;
    QTest::mouseClick(page.get(), Qt::LeftButton, {}, QPoint(540, 300));
    rebuild();
    EXPECT_TRUE(page->state()->_controlsVisible);
    QTest::mouseClick(presenter()->controls()->button(QStringLiteral("system-screensaver")), Qt::LeftButton);
    EXPECT_FALSE(page->state()->_welcomeTourActive);
}

TEST_F(PageTest, ScreensaverHasNoRowsNoCursorAndSquareCorners)
{
    SettingsManager::_runMode = RunMode::screenSaver;
    open();
    EXPECT_EQ(presenter()->shownLayers(), (QList<L>{L::background, L::clock, L::dateLine}));
    EXPECT_EQ(page->cursor().shape(), Qt::BlankCursor);
    EXPECT_TRUE(page->findChild<QWidget *>(QStringLiteral("page-frame"))->isHidden());
}

TEST_F(PageTest, CountUpModeRows)
{
    SettingsManager::_flipClockMode = 2;
    SettingsManager::_countupStartTime = clock->now().addSecs(-65);
    SettingsManager::_showCurrentTime = true;
    open();
    EXPECT_EQ(presenter()->shownLayers(),
              (QList<L>{L::background, L::clock, L::dateLine, L::topLeftRow, L::mainActionBar}));
    EXPECT_EQ(presenter()->controls()->timeModeSelector(), nullptr);
    EXPECT_TRUE(presenter()->controls()->button(QStringLiteral("action-pause-resume")));
    // The live date and time of the wall clock, every second, at size 20 in the date colour.
    DateTimeWidget *live = presenter()->liveLine();
    ASSERT_TRUE(live);
    EXPECT_TRUE(presenter()->dateLine()->isHidden());
    EXPECT_EQ(live->text(), QStringLiteral("Thu, December 17, 09:41:00"));
    EXPECT_EQ(live->color(), SettingsManager::_dateColor);
    EXPECT_DOUBLE_EQ(live->fontSize(), 20 * page->state()->_clockScale);
    clock->advanceMs(1000);
    timers->advance(1000);
    EXPECT_EQ(live->text(), QStringLiteral("Thu, December 17, 09:41:01"));
    grab(QStringLiteral("countup_live_line.png"));

    // Back in time mode the shadowed date line returns and the live line goes.
    SettingsManager::_flipClockMode = 0;
    page->state()->_mode = FlipClockMode::time;
    page->state()->markNeedsBuild();
    rebuild();
    EXPECT_FALSE(presenter()->liveLine());
    EXPECT_FALSE(presenter()->dateLine()->isHidden());
}

TEST_F(PageTest, TheBackgroundFadesOnlyWhileTheCarouselRuns)
{
    SettingsManager::_themeIndex = 0;
    open();
    ClockBackgroundView *view = presenter()->background();
    EXPECT_TRUE(view->identity().startsWith(QStringLiteral("solid:0:")));

    // Carousel off: a new theme replaces the background at once.
    SettingsManager::_applyThemeInMemory(*SettingsManager::getThemeItem(26));
    page->state()->markNeedsBuild();
    rebuild();
    EXPECT_TRUE(view->identity().startsWith(QStringLiteral("theme-image:26:assets/images/themes/")));
    EXPECT_FALSE(view->fading());

    // Carousel on: the next one fades in over 320 ms.
    SettingsManager::_applyThemeInMemory(*SettingsManager::getThemeItem(27));
    SettingsManager::_backgroundImagePlay = true;
    page->state()->markNeedsBuild();
    rebuild();
    ASSERT_TRUE(view->fading());
    EXPECT_EQ(view->crossFade()->duration(), 320);
    view->crossFade()->setCurrentTime(0);
    EXPECT_DOUBLE_EQ(view->incomingOpacity(), 0.0);
    EXPECT_DOUBLE_EQ(view->outgoingOpacity(), 1.0);
    view->crossFade()->setCurrentTime(160);
    EXPECT_NEAR(view->incomingOpacity(), 0.875, 1e-9);  // ease-out cubic
    EXPECT_NEAR(view->outgoingOpacity(), 0.125, 1e-9);  // ease-in cubic, backwards
    view->crossFade()->setCurrentTime(320);
    EXPECT_FALSE(view->fading());
    EXPECT_DOUBLE_EQ(view->incomingOpacity(), 1.0);

    // A rebuild without a new identity starts no fade.
    page->state()->markNeedsBuild();
    rebuild();
    EXPECT_FALSE(view->fading());
}

TEST_F(PageTest, ACarouselPictureWhoseFileWentResetsTheSelection)
{
    const QString file = appSupport() + QStringLiteral("/mine.png");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(file));
    const ImageSkinItem mine{SkinType::local, file};
    SettingsManager::_imageSkinList = {mine};
    SettingsManager::_imageSkinNonFolderList = {mine};
    SettingsManager::_themeIndex = 0;
    SettingsManager::_backgroundImagePlay = true;
    SettingsManager::_backgroundCarouselMode = int(BackgroundCarouselMode::myImages);
    SettingsManager::_backgroundImageIndex = 0;
    open();
    ASSERT_EQ(SettingsManager::_carouselCustomImage, mine);
    EXPECT_TRUE(presenter()->background()->hasPicture());

    QFile::remove(file);  // gone behind the program's back
    page->state()->markNeedsBuild();
    rebuild();
    EXPECT_EQ(SettingsManager::_backgroundImageIndex, -1);
    EXPECT_EQ(presenter()->background()->identity(), QStringLiteral("image-skin:local:") + file);
    EXPECT_FALSE(presenter()->background()->hasPicture());
}

TEST_F(PageTest, AtmosphereBackdropMovesOnlyInTheScreensaver)
{
    int atmosphereTheme = -1;
    for (const ThemeItem &t : SettingsManager::themeList())
        if (t.hasAtmosphereBackground()) {
            atmosphereTheme = t.index;
            break;
        }
    ASSERT_GE(atmosphereTheme, 0);
    QList<std::pair<QString, bool>> made;
    ClockPageHooks::instance().atmosphereBackdrop = [&](QWidget *parent, const QString &id, bool animated) {
        made.append({id, animated});
        return new QWidget(parent);
    };
    SettingsManager::_themeIndex = atmosphereTheme;
    const QString id = SettingsManager::getThemeAtmosphereId(atmosphereTheme);
    open();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.first(), std::make_pair(id, false));
    page.reset();
    SettingsManager::_runMode = RunMode::screenSaver;
    open();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made.last(), std::make_pair(id, true));
}

TEST_F(PageTest, AntiBurnSweepRunsEightSecondsThenPauses)
{
    SettingsManager::_antiScreenBurn = true;
    SettingsManager::_antiScreenBurnInterval = 1;
    open();
    AntiBurnSweep *sweep = presenter()->sweep();
    EXPECT_TRUE(sweep->sweeping());
    timers->advance(AntiBurnSweep::sweepMs - 1);
    EXPECT_TRUE(sweep->sweeping());
    timers->advance(1);
    EXPECT_FALSE(sweep->sweeping());
    timers->advance(60 * 1000 - 1);
    EXPECT_FALSE(sweep->sweeping());
    timers->advance(1);
    EXPECT_TRUE(sweep->sweeping());

    SettingsManager::_antiScreenBurn = false;
    page->state()->markNeedsBuild();
    rebuild();
    EXPECT_FALSE(sweep->sweeping());
    timers->advance(10 * 60 * 1000);
    EXPECT_FALSE(sweep->sweeping());
}

TEST_F(PageTest, TheCarouselRunsOnThePageAndRestartsOnARevision)
{
    SettingsManager::_runMode = RunMode::screenSaver;  // memory only
    SettingsManager::_backgroundImagePlay = true;
    SettingsManager::_backgroundCarouselMode = int(BackgroundCarouselMode::theme);
    SettingsManager::_backgroundCarouselOrder = int(BackgroundCarouselOrder::sequential);
    SettingsManager::_backgroundImageFreqIndex = 0;
    const QList<ThemeItem> themes = SettingsManager::getBackgroundCarouselThemes();
    SettingsManager::_themeIndex = themes.first().index;
    open();
    EXPECT_TRUE(presenter()->carousel()->timerActive());
    timers->advance(60 * 1000);
    rebuild();
    EXPECT_EQ(SettingsManager::_themeIndex, themes[1].index);
    EXPECT_TRUE(presenter()->background()->identity().startsWith(QStringLiteral("theme-image:%1:").arg(themes[1].index)));
    // Half-way through the next wait a revision starts it again: the switch
    // due at 120 s comes a whole minute after the revision instead.
    timers->advance(30 * 1000);
    SettingsManager::backgroundCarouselRevision().increment();
    timers->advance(59 * 1000);
    EXPECT_EQ(SettingsManager::_themeIndex, themes[1].index);  // the wait started again
    timers->advance(1000);
    EXPECT_EQ(SettingsManager::_themeIndex, themes[2].index);
}

TEST_F(PageTest, GrabsOverAPictureAndOverAPlainColour)
{
    ClockBackgroundView::setAnimationsDisabled(true);
    SettingsManager::_enableSlogan = true;
    SettingsManager::_showBattery = true;
    battery->set(76);
    SettingsManager::_applyThemeInMemory(*SettingsManager::getThemeItem(26));
    open();
    EXPECT_TRUE(presenter()->background()->hasPicture());
    // The theme turns text shadows on: the light date line gets one dark shadow.
    ASSERT_EQ(presenter()->dateLine()->shadows().size(), 1);
    EXPECT_EQ(presenter()->dateLine()->shadows().first().color, 0x80000000u);
    grab(QStringLiteral("page_time_picture.png"));

    SettingsManager::_applyThemeInMemory(*SettingsManager::getThemeItem(3));
    page->state()->markNeedsBuild();
    rebuild();
    EXPECT_FALSE(presenter()->background()->hasPicture());
    EXPECT_TRUE(presenter()->dateLine()->shadows().isEmpty());
    grab(QStringLiteral("page_time_plain.png"));
}

}  // namespace

namespace {

TEST_F(PageTest, CustomTimeOpensTheDialogAndConfirmStartsTheClockThere)
{
    ManualAnimationDriver animations;
    open();
    TimeModeSelector *selector = presenter()->controls()->timeModeSelector();
    ASSERT_TRUE(selector);
    ASSERT_TRUE(selector->customSegment()->isEnabled());
    QTest::mouseClick(selector->customSegment(), Qt::LeftButton);
    rebuild();
    auto *dialog = page->findChild<_CustomTimePickerDialog *>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->selectedTime(), QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
    _DesktopDateTimePicker *picker = dialog->picker()->picker();
    ASSERT_EQ(picker->columns().size(), 6);
    animations.advanceMs(200);
    grab(QStringLiteral("custom_time_dialog.png"));

    // The hour row above the centre: 22:59 on the same day.
    _DesktopDateTimeColumn *hours = picker->columns()[3];
    QTest::mouseClick(hours, Qt::LeftButton, {}, hours->rowRect(22).center().toPoint());
    animations.advanceMs(400);
    EXPECT_EQ(dialog->selectedTime(), QDateTime(QDate(2026, 12, 31), QTime(22, 59, 0)));

    QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([] { return SettingsManager::_customTimeMode; }));
    rebuild();
    EXPECT_EQ(SettingsManager::_customStartTime, QDateTime(QDate(2026, 12, 31), QTime(22, 59, 0)));
    EXPECT_EQ(SettingsManager::getCurrentDisplayTime(), QDateTime(QDate(2026, 12, 31), QTime(22, 59, 0)));
    EXPECT_FALSE(page->findChild<_CustomTimePickerDialog *>());
    EXPECT_TRUE(presenter()->controls()->timeModeSelector()->customSelected());
}

TEST_F(PageTest, ADismissedCustomTimeDialogChangesNothing)
{
    open();
    QTest::mouseClick(presenter()->controls()->timeModeSelector()->customSegment(), Qt::LeftButton);
    rebuild();
    auto *dialog = page->findChild<_CustomTimePickerDialog *>();
    ASSERT_TRUE(dialog);
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    rebuild();
    EXPECT_FALSE(page->findChild<_CustomTimePickerDialog *>());
    EXPECT_FALSE(SettingsManager::_customTimeMode);
    EXPECT_FALSE(SettingsManager::_customStartTime);
}

}  // namespace

namespace {

// The main window in each language with longer texts: every labelled control
// lies inside the page with room for its whole label.
TEST_F(PageTest, LabelsFitThePageInEachLanguage)
{
    const struct {
        int languageIndex;
        QLocale::Language language;
        QLocale::Territory territory;
    } cases[] = {
        {3, QLocale::German, QLocale::Germany},
        {4, QLocale::Spanish, QLocale::Spain},
        {5, QLocale::Portuguese, QLocale::Portugal},
        {6, QLocale::French, QLocale::France},
    };
    for (const auto &c : cases) {
        SettingsManager::_languageIndex = c.languageIndex;
        S::load(QLocale(c.language, c.territory));
        open();
        SCOPED_TRACE(S::current().settings().toStdString());
        int labelled = 0;
        for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->text().isEmpty())
                continue;
            ++labelled;
            const QRect r(b->mapTo(page.get(), QPoint(0, 0)), b->size());
            EXPECT_TRUE(page->rect().contains(r)) << b->text().toStdString();
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
        }
        EXPECT_GE(labelled, 3);  // the bottom row at least
        grab(QStringLiteral("page_time_%1.png").arg(QLocale(c.language, c.territory).name()));
    }
}

}  // namespace
