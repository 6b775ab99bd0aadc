#include "page_layout_fixture.h"

#include "audio/tick_silence.h"
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/clock_controls_layer.h"
#include "process/run_mode.h"
#include "shell/app_window.h"
#include "utils/toast.h"
#include "utils/utils.h"

#include <QAbstractButton>
#include <QLayout>
#include <QTest>
#include <cmath>

namespace {

class ControlsTest : public PageLayoutTest {
protected:
    void SetUp() override
    {
        PageLayoutTest::SetUp();
        page = std::make_unique<QWidget>();
        page->resize(1080, 760);
        layer = new ClockControlsLayer(page.get(), [this] { ++rebuilds; }, page.get());
        layer->setGeometry(page->rect());
        page->show();
    }
    void TearDown() override
    {
        page.reset();
        PageLayoutTest::TearDown();
    }
    ClockPageFacts timeFacts() const
    {
        ClockPageFacts f;
        f.controlsVisible = true;
        return f;
    }
    QAbstractButton *button(const char *key) const { return layer->button(QString::fromLatin1(key)); }

    std::unique_ptr<QWidget> page;
    ClockControlsLayer *layer = nullptr;
    int rebuilds = 0;
};

TEST_F(ControlsTest, ButtonsWithoutTheirScreenArePresentButDisabled)
{
    layer->apply(timeFacts(), 1.0, false);
    for (const char *key : {"action-account", "action-moments", "action-audio", "action-skin",
                            "action-basic-settings"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(button(key));
        EXPECT_FALSE(button(key)->isEnabled());
    }
    EXPECT_TRUE(button("action-mobile-app")->isEnabled());
    EXPECT_TRUE(button("action-countdown")->isEnabled());  // the page's own timer picker
    EXPECT_TRUE(button("close")->isEnabled());
    EXPECT_TRUE(layer->timeModeSelector()->customSegment()->isEnabled());  // the page's own picker
    EXPECT_TRUE(layer->timeModeSelector()->systemSegment()->isEnabled());

    // Once an area fills a hook, its button works; the tick is held meanwhile.
    std::function<void()> closeAudio;
    ClockPageHooks::instance().openAudioPanel = [&](QWidget *p, std::function<void()> closed) {
        EXPECT_EQ(p, page.get());
        closeAudio = closed;
    };
    layer->apply(timeFacts(), 1.0, false);
    ASSERT_TRUE(button("action-audio")->isEnabled());
    QTest::mouseClick(button("action-audio"), Qt::LeftButton);
    ASSERT_TRUE(closeAudio);
    EXPECT_TRUE(TickSilence::isHeldBy(TickSilence::settingsScreen));
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    closeAudio();
    EXPECT_FALSE(TickSilence::isHeldBy(TickSilence::settingsScreen));
}

TEST_F(ControlsTest, RowsPlacedAsTheLayoutSays)
{
    layer->apply(timeFacts(), 1.0, false);
    const QRect bar = layer->mainActionBar()->geometry();
    EXPECT_EQ(bar.height(), 44);
    // (0.9, -0.95): 5 % of the free width from the right, 2.5 % of the free height from the top.
    EXPECT_NEAR(1080 - bar.right() - 1, (1080 - bar.width()) * 0.05, 1);
    EXPECT_NEAR(bar.top(), (760 - 44) * 0.025, 1);
    const QRect topLeft = layer->topLeftRow()->geometry();
    EXPECT_NEAR(topLeft.left(), (1080 - topLeft.width()) * 0.025, 1);
    const QRect bottom = layer->bottomRow()->geometry();
    EXPECT_NEAR(bottom.center().x(), 540, 1);
    EXPECT_NEAR(760 - bottom.bottom() - 1, (760 - bottom.height()) * 0.05, 1);
    // Taps outside the rows reach the page.
    EXPECT_FALSE(layer->mask().contains(QPoint(540, 380)));
    EXPECT_TRUE(layer->mask().contains(bar.center()));

    // Countdown: pause/resume and countdown (close icon), no bottom row, no switch.
    SettingsManager::_flipClockMode = 1;
    ClockPageFacts f = timeFacts();
    f.mode = FlipClockMode::countdown;
    f.storedTimeMode = false;
    layer->apply(f, 1.0, true);
    settle();
    EXPECT_EQ(layer->bottomRow(), nullptr);
    EXPECT_EQ(layer->timeModeSelector(), nullptr);
    auto *pause = qobject_cast<ClockIconButton *>(button("action-pause-resume"));
    ASSERT_TRUE(pause);
    EXPECT_EQ(pause->icon(), AppIcons::Icon(0xe039));  // play circle outline while paused
    EXPECT_EQ(qobject_cast<ClockIconButton *>(button("action-countdown"))->icon(), AppIcons::close);
    layer->apply(f, 1.0, false);
    settle();
    EXPECT_EQ(qobject_cast<ClockIconButton *>(button("action-pause-resume"))->icon(), AppIcons::Icon(0xe034));
}

TEST_F(ControlsTest, BottomRowShrinksToFitLongLabelsOrANarrowPage)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        int width;
    } cases[] = {
        {QLocale::Portuguese, QLocale::Portugal, 1080},
        {QLocale::Spanish, QLocale::Spain, 1080},
        {QLocale::German, QLocale::Germany, 1080},
        {QLocale::English, QLocale::UnitedStates, 620},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        S::load(QLocale(c.language, c.territory));
        page->resize(c.width, 760);
        layer->setGeometry(page->rect());
        layer->apply(timeFacts(), 1.0, false);
        const QRect row = layer->bottomRow()->geometry();
        EXPECT_GE(row.left(), 16);
        EXPECT_LE(row.right(), c.width - 16);
        // Every button keeps room for its whole label.
        for (auto *b : layer->bottomRow()->findChildren<ClockLabeledButton *>())
            EXPECT_GE(b->width(), b->sizeHint().width()) << b->label().toStdString();
    }
    // A wide page keeps the full size, gaps included.
    page->resize(1600, 900);
    layer->setGeometry(page->rect());
    layer->apply(timeFacts(), 1.0, false);
    EXPECT_EQ(layer->bottomRow()->layout()->spacing(), 30);
}

TEST_F(ControlsTest, CloseEndsTheProcessAfterPendingWrites)
{
    layer->apply(timeFacts(), 1.0, false);
    SettingsManager::setShowBattery(true);  // a pending write
    QTest::mouseClick(button("close"), Qt::LeftButton);
    ASSERT_EQ(exits, std::vector<int>{0});
    // The pre-exit hook flushed the write before the exit.
    QFile file(appSupport() + QStringLiteral("/tavlen_main.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_NE(file.readAll().indexOf("\"showBattery\":true"), -1);
}

TEST_F(ControlsTest, TheTwoCrossesOfARunningTimerSayWhatEachDoes)
{
    // A running countdown or count-up shows a cross at the top left and one
    // in the bar: each names its own action.
    for (FlipClockMode mode : {FlipClockMode::countdown, FlipClockMode::countup}) {
        ClockPageFacts f = timeFacts();
        f.mode = mode;
        f.storedTimeMode = false;
        layer->apply(f, 1.0, false);
        ASSERT_TRUE(button("close"));
        ASSERT_TRUE(button("action-countdown"));
        EXPECT_EQ(button("close")->toolTip(), S::current().quitApp());
        EXPECT_EQ(button("action-countdown")->toolTip(), S::current().endTimer());
        EXPECT_NE(button("close")->toolTip(), button("action-countdown")->toolTip());
    }
    EXPECT_EQ(S::current().quitApp(), QStringLiteral("Quit Tavlen"));
    EXPECT_EQ(S::current().endTimer(), QStringLiteral("End timer"));
    // In time mode the bar's button opens the countdown picker, and its tooltip is the tour's.
    layer->apply(timeFacts(), 1.0, false);
    EXPECT_TRUE(button("action-countdown")->toolTip().isEmpty());
}

// The colour over white of a pixel drawn over nothing.
static QColor overWhite(QRgb px)
{
    const double a = qAlpha(px) / 255.0;
    auto mix = [a](int c) { return int(std::lround(c * a + 255 * (1 - a))); };
    return QColor(mix(qRed(px)), mix(qGreen(px)), mix(qBlue(px)));
}

TEST_F(ControlsTest, KeyboardFocusShowsAClearRingOnLightThemesAndEnterPresses)
{
    // A light theme: dark date and digit colours over a white page.
    SettingsManager::_backgroundColor = 0xFFFFFFFF;
    SettingsManager::_dateColor = 0xFF303030;
    SettingsManager::_digitColor = 0xFF303030;
    SettingsManager::_digitBackgroundColor = 0xFFF2F2F2;
    ClockPageHooks::instance().reset();
    layer->apply(timeFacts(), 1.0, false);
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
    for (const char *key : {"action-countdown", "desktop-widget", "close"}) {
        SCOPED_TRACE(key);
        QAbstractButton *b = button(key);
        ASSERT_TRUE(b);
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus);
        page->setFocus();
        const QImage plain = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        b->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(page->focusWidget(), b);
        const QImage focused = b->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(plain.size(), focused.size());
        // Somewhere the ring stands out from what was there by far (the
        // faint wash of a hover does not).
        int strong = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x) {
                const QColor a = overWhite(plain.pixel(x, y)), f = overWhite(focused.pixel(x, y));
                if (std::abs(a.lightness() - f.lightness()) >= 100)
                    ++strong;
            }
        EXPECT_GT(strong, 2 * (plain.width() + plain.height())) << "a ring around the button";
    }

    // Enter presses the focused button as Space does (every window of the
    // program is the main window's kind).
    AppWindow::instance();
    processes->starts.clear();
    QAbstractButton *widget = button("desktop-widget");
    widget->setFocus(Qt::TabFocusReason);
    QTest::keyClick(widget, Qt::Key_Return);
    EXPECT_EQ(processes->starts.size(), 1u) << "Enter";
    QTest::keyClick(widget, Qt::Key_Space);
    EXPECT_EQ(processes->starts.size(), 2u) << "Space";
    QTest::keyClick(widget, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(processes->starts.size(), 3u) << "the keypad's Enter";
    AppWindow::destroyInstance();
}

TEST_F(ControlsTest, PreviewThatDoesNotStartShowsAToastAndStays)
{
    processes->nextResult = {false, 2, "not found"};
    layer->apply(timeFacts(), 1.0, false);
    QTest::mouseClick(button("preview-screensaver"), Qt::LeftButton);
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(AppToast::currentText(), S::current().screensaverStartFailed());
}

#ifndef Q_OS_WIN
TEST_F(ControlsTest, PreviewStartsTheProgramsOwnScreensaverOnEveryMonitorAndCloses)
{
    auto screens = FakeScreens::install();
    screens->add(0, 0, 1920, 1080, true);
    screens->add(1920, 0, 1280, 1024);
    layer->apply(timeFacts(), 1.0, false);
    QTest::mouseClick(button("preview-screensaver"), Qt::LeftButton);
    ASSERT_EQ(processes->starts.size(), 2u) << "one screensaver process per monitor";
    for (int i = 0; i < 2; ++i) {
        const auto json = decodeLaunchArgument(QString::fromStdString(processes->starts[size_t(i)].arguments.at(0)));
        ASSERT_TRUE(json);
        EXPECT_EQ((*json)["name"], "screen_saver");
        EXPECT_EQ((*json)["screen_index"], i + 1);
    }
    EXPECT_EQ(exits, std::vector<int>{0}) << "the main window gives way to the screensaver";
    EXPECT_EQ(AppToast::current(), nullptr);
}
#endif

TEST_F(ControlsTest, DesktopWidgetStartsWidgetOneAndSaysSo)
{
    // Without a way to start the widget its button is disabled and starts nothing.
    ClockPageHooks::instance().startDesktopWidget = nullptr;
    layer->apply(timeFacts(), 1.0, false);
    EXPECT_FALSE(button("desktop-widget")->isEnabled());
    QTest::mouseClick(button("desktop-widget"), Qt::LeftButton);
    EXPECT_TRUE(processes->starts.empty());

    // The widget's own start is the page's default.
    ClockPageHooks::instance().reset();
    const std::pair<bool, QString> cases[] = {{true, S::current().desktopWidgetOpenedHint()},
                                              {false, S::current().desktopWidgetStartFailed()}};
    for (const auto &[starts, toast] : cases) {
        SCOPED_TRACE(starts);
        processes->starts.clear();
        processes->nextResult = {starts, starts ? 0 : 2, starts ? "" : "not found"};
        layer->apply(timeFacts(), 1.0, false);
        ASSERT_TRUE(button("desktop-widget")->isEnabled());
        QTest::mouseClick(button("desktop-widget"), Qt::LeftButton);
        EXPECT_EQ(SettingsManager::_pluginIndex, 1);
        ASSERT_EQ(processes->starts.size(), 1u);
        EXPECT_EQ(AppToast::currentText(), toast);
    }
}

TEST_F(ControlsTest, TimeModeSwitch)
{
    std::optional<QDateTime> offered;
    std::function<void(std::optional<QDateTime>)> answer;
    ClockPageHooks::instance().pickCustomTime = [&](QWidget *, const QDateTime &initial,
                                                   std::function<void(std::optional<QDateTime>)> done) {
        offered = initial;
        answer = done;
    };
    layer->apply(timeFacts(), 1.0, false);
    TimeModeSelector *selector = layer->timeModeSelector();
    ASSERT_TRUE(selector);
    EXPECT_FALSE(selector->customSelected());

    // Dismissing the picker keeps the system time; the default start is offered.
    QTest::mouseClick(selector->customSegment(), Qt::LeftButton);
    ASSERT_TRUE(offered);
    EXPECT_EQ(*offered, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 0)));
    answer(std::nullopt);
    EXPECT_FALSE(SettingsManager::_customTimeMode);
    EXPECT_EQ(rebuilds, 0);

    // A picked time is stored, then the mode, then the page rebuilds.
    QTest::mouseClick(selector->customSegment(), Qt::LeftButton);
    answer(QDateTime(QDate(2027, 2, 3), QTime(4, 5, 0)));
    ASSERT_TRUE(TestSupport::waitFor([&] { return rebuilds == 1; }));
    EXPECT_TRUE(SettingsManager::_customTimeMode);
    EXPECT_EQ(SettingsManager::_customStartTime, QDateTime(QDate(2027, 2, 3), QTime(4, 5, 0)));

    // A picker answer after the mode left time mode is dropped.
    layer->apply(timeFacts(), 1.0, false);
    QTest::mouseClick(layer->timeModeSelector()->customSegment(), Qt::LeftButton);
    SettingsManager::_flipClockMode = 1;
    answer(QDateTime(QDate(2028, 1, 1), QTime(0, 0)));
    settle();
    EXPECT_EQ(SettingsManager::_customStartTime, QDateTime(QDate(2027, 2, 3), QTime(4, 5, 0)));
    SettingsManager::_flipClockMode = 0;

    layer->apply(timeFacts(), 1.0, false);
    QTest::mouseClick(layer->timeModeSelector()->systemSegment(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return rebuilds == 2; }));
    EXPECT_FALSE(SettingsManager::_customTimeMode);
}

}  // namespace
