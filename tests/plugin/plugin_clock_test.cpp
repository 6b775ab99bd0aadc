// The widget clock: its tick rule, the hour it shows, and the shared small
// flip clock it feeds.
#include "common/test_support.h"
#include "desktop/plugin_flip_clock_display.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_timers.h"
#include "flip_clock/flip_clock_label.h"
#include "plugin/plugin_flip_clock_view.h"
#include "plugin/plugin_settings_manager.h"
#include "settings/settings_manager.h"

#include <QLabel>
#include <gtest/gtest.h>

using P = PluginSettingsManager;
using TestSupport::IsolatedTest;

namespace {
QDateTime at(int h, int m, int s, int ms = 0) { return QDateTime(QDate(2026, 12, 17), QTime(h, m, s, ms)); }
}  // namespace

TEST(PluginClockRules, TheNextTickComesOnTheNextWholeSecondOrMinute)
{
    struct Case {
        QTime now;
        bool seconds;
        int delay;
    };
    const Case cases[] = {
        {QTime(12, 0, 0, 990), true, 1010},    // 10 ms is too close: one period more
        {QTime(12, 0, 0, 984), true, 16},
        {QTime(23, 59, 59, 500), true, 500},
        {QTime(12, 0, 0, 0), true, 1000},
        {QTime(12, 0, 59, 995), false, 60005},
        {QTime(12, 0, 30, 250), false, 29750},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PluginFlipClockView::tickDelayMs(c.now, c.seconds), c.delay) << c.now.toString("HH:mm:ss.zzz").toStdString();
}

TEST(PluginClockRules, HoursAndTheirMarkInBothModes)
{
    struct Case {
        QDateTime t;
        bool h24;
        int hour;
        const char *tips;
    };
    const Case cases[] = {
        {at(0, 30, 0), false, 0, "AM"},   // midnight shows 0, as the main clock does
        {at(9, 5, 0), false, 9, "AM"},
        {at(12, 15, 0), false, 12, "PM"},
        {at(23, 5, 0), false, 11, "PM"},
        {at(0, 30, 0), true, 0, ""},
        {at(23, 5, 0), true, 23, ""},
    };
    for (const auto &c : cases) {
        const QDateTime shown = PluginFlipClockView::_clockTime(c.t, c.h24);
        EXPECT_EQ(PluginFlipClockView::_displayHour(c.t, c.h24), c.hour) << c.t.toString().toStdString();
        EXPECT_EQ(PluginFlipClockView::_hourTipsFor(c.t, c.h24), QString(c.tips));
        EXPECT_EQ(PluginFlipClockDisplay::hourOf(shown), c.hour);
        EXPECT_EQ(shown.time().hour(), c.hour);
        EXPECT_EQ(shown.time().minute(), c.t.time().minute());
    }
}

TEST(PluginClockRules, TheClockSpansItsShareOfTheWidth)
{
    EXPECT_DOUBLE_EQ(PluginFlipClockView::_clockScale(400, true), 400 * 0.8 / 312);
    EXPECT_DOUBLE_EQ(PluginFlipClockView::_clockScale(400, false), 400 * 0.6 / 206);
}

TEST(PluginClockRules, ADisplayTimeCarriesHoursTheDayCannotHold)
{
    const QDateTime t = PluginFlipClockDisplay::displayTime(at(1, 2, 3), 99);
    EXPECT_EQ(PluginFlipClockDisplay::hourOf(t), 99);
    EXPECT_EQ(t.time().hour(), 23);
    EXPECT_EQ(t.time().second(), 3);
}

class PluginClockDisplay : public IsolatedTest {};

TEST_F(PluginClockDisplay, CardsFlipOnlyForTheirOwnPartAndTheHourComesFromTheMillisecondField)
{
    PluginFlipClockDisplayConfig c;
    c.initialTime = PluginFlipClockDisplay::displayTime(at(10, 59, 58), 10);
    PluginFlipClockDisplay d(c);
    d.showTime(c.initialTime);  // the stream's first value
    d.hours().flipWidget->setFlipTime(1000);
    d.minutes().flipWidget->setFlipTime(1000);
    d.seconds().flipWidget->setFlipTime(1000);
    d.showTime(PluginFlipClockDisplay::displayTime(at(10, 59, 59), 10));
    EXPECT_FALSE(d.hours().flipWidget->isFlipping());
    EXPECT_FALSE(d.minutes().flipWidget->isFlipping());
    EXPECT_TRUE(d.seconds().flipWidget->isFlipping());
    d.showTime(PluginFlipClockDisplay::displayTime(at(11, 0, 0), 57));
    EXPECT_EQ(d.hours().flipWidget->currentValue(), 57);
    EXPECT_EQ(d.minutes().flipWidget->currentValue(), 0);
    EXPECT_EQ(d.hours().flipWidget->config().flipDurationMs, 500);
}

TEST_F(PluginClockDisplay, PartsSitInARowOrAColumnSixUnitsApart)
{
    for (Qt::Orientation o : {Qt::Horizontal, Qt::Vertical}) {
        PluginFlipClockDisplayConfig c;
        c.initialTime = at(1, 2, 3);
        c.scale = 2;
        c.orientation = o;
        PluginFlipClockDisplay d(c);
        const QRect a = d.partRect(0), b = d.partRect(1), s = d.partRect(2);
        EXPECT_EQ(a.size(), QSize(200, 184));
        if (o == Qt::Horizontal) {
            EXPECT_EQ(b.left() - a.right() - 1, 12);
            EXPECT_EQ(s.top(), a.top());
        } else {
            EXPECT_EQ(b.top() - a.bottom() - 1, 12);
            EXPECT_EQ(s.left(), a.left());
        }
        EXPECT_TRUE(d.rect().contains(s));
    }
}

class PluginClockView : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        timers = FakeTimers::install();
    }
    // The view in a 400 x 160 widget window, as the widget shows it.
    std::unique_ptr<QWidget> makeWindow(QSize size = {400, 160})
    {
        auto window = std::make_unique<QWidget>();
        window->resize(size);
        view = new PluginFlipClockView(window.get());
        view->resize(size);
        window->show();
        return window;
    }
    std::shared_ptr<FakeTimers> timers;
    PluginFlipClockView *view = nullptr;
};

TEST_F(PluginClockView, PanelOpacityMakesTheCardsSeeThroughAndTheHingeFollows)
{
    struct Case {
        int opacity;
        quint32 panel, hinge;
        bool transparent;
    };
    const Case cases[] = {{128, 0x80222222u, 0x73222222u, true}, {255, 0xFF222222u, 0xE5222222u, false}};
    for (const auto &c : cases) {
        P::opacity = c.opacity;
        auto window = makeWindow();
        const PluginFlipClockDisplayConfig &cfg = view->display()->config();
        EXPECT_EQ(cfg.panelColor, c.panel);
        EXPECT_EQ(cfg.hingeColor, c.hinge);  // alpha 115 at 128, 229 at 255
        EXPECT_EQ(view->display()->hours().flipWidget->config().transparentPanel, c.transparent);
    }
}

TEST_F(PluginClockView, ATallWindowStacksTheParts)
{
    auto window = makeWindow({160, 400});
    EXPECT_EQ(view->display()->config().orientation, Qt::Vertical);
}

TEST_F(PluginClockView, TicksOnTheBoundaryAndChangesTheDateAndMarkInPlace)
{
    FakeClock clock(at(11, 59, 59, 500));
    P::showDate = true;
    auto window = makeWindow();
    EXPECT_EQ(view->hourTips(), "AM");
    ASSERT_EQ(timers->requestedDelays, std::vector<int>{500});
    PluginFlipClockDisplay *display = view->display();

    timers->advanceWithClock(clock, 500);
    EXPECT_EQ(view->hourTips(), "PM");
    EXPECT_EQ(display->amPmLabel()->text(), "PM");
    EXPECT_EQ(view->display(), display) << "the cards are not rebuilt";
    EXPECT_EQ(display->hours().flipWidget->currentValue(), 12);
    EXPECT_EQ(timers->requestedDelays.back(), 1000);

    // Across midnight the date line follows the day.
    clock.set(at(23, 59, 59, 500));
    view->_handleTick();
    const QString before = view->dateLabel()->text();
    timers->advanceWithClock(clock, timers->requestedDelays.back());
    EXPECT_NE(view->dateLabel()->text(), before);
    EXPECT_EQ(display->hours().flipWidget->currentValue(), 0);
}

TEST_F(PluginClockView, WithoutSecondsItWakesOnceAMinute)
{
    FakeClock clock(at(9, 0, 30, 250));
    P::showSeconds = false;
    auto window = makeWindow();
    EXPECT_EQ(view->display()->seconds().widget, nullptr);
    timers->advanceWithClock(clock, 29750);
    timers->advanceWithClock(clock, 60000);
    EXPECT_EQ(timers->requestedDelays, (std::vector<int>{29750, 60000, 60000}));
    EXPECT_EQ(timers->pending(), 1u);
    EXPECT_EQ(view->display()->minutes().flipWidget->currentValue(), 2);
}

TEST_F(PluginClockView, AClosedViewLeavesNoTickBehind)
{
    FakeClock clock(at(9, 0, 0, 0));
    auto window = makeWindow();
    window.reset();
    timers->advance(1000);
    EXPECT_EQ(timers->pending(), 0u);
}

TEST_F(PluginClockView, InCustomTimeModeItShowsTheCustomTimeOnTheRealClocksBoundaries)
{
    FakeClock clock(at(9, 0, 0, 700));
    SettingsManager::_customTimeMode = true;
    SettingsManager::_customStartTime = at(20, 15, 30, 0);
    SettingsManager::_customStartMoment = at(9, 0, 0, 700);
    auto window = makeWindow();
    EXPECT_EQ(timers->requestedDelays, std::vector<int>{300}) << "to the real clock's next second";
    timers->advanceWithClock(clock, 300);
    EXPECT_EQ(view->display()->hours().flipWidget->currentValue(), 8);  // 20:15 in 12-hour mode
    EXPECT_EQ(view->display()->minutes().flipWidget->currentValue(), 15);
    EXPECT_EQ(view->hourTips(), "PM");
}
