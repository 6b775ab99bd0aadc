#include "page_layout_fixture.h"

#include "audio/tick_silence.h"
#include "flip_clock/clock_control_widgets.h"
#include "flip_clock/clock_controls_layer.h"
#include "utils/toast.h"
#include "utils/utils.h"

#include <QAbstractButton>
#include <QLayout>
#include <QTest>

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

TEST_F(ControlsTest, PreviewThatDoesNotStartShowsAToastAndStays)
{
    layer->apply(timeFacts(), 1.0, false);
    QTest::mouseClick(button("preview-screensaver"), Qt::LeftButton);
    EXPECT_TRUE(exits.empty());
    EXPECT_EQ(AppToast::currentText(), S::current().screensaverStartFailed());
}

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
