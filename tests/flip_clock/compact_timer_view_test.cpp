// The compact timer's view: the display time, the buttons per state, the
// overlay's 4 seconds, the progress bar and that a new second flips only
// the seconds pair.
#include "common/test_support.h"
#include "desktop/plugin_flip_clock_display.h"
#include "fakes/fake_timers.h"
#include "flip_clock/desktop_compact_timer.h"
#include "flip_clock/flip_widget.h"
#include "generated/intl/s.h"
#include "widget_render.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <gtest/gtest.h>

using namespace std::chrono;

namespace {

class CompactTimerViewTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        timers = FakeTimers::install();
        S::load(QLocale(QLocale::English));
    }
    QStringList keys(const DesktopCompactTimerValues &v)
    {
        QStringList out;
        for (const DesktopCompactAction &a : DesktopCompactTimer::actionsFor(v))
            out << a.key.mid(QStringLiteral("compact-action-").size());
        return out;
    }
    std::shared_ptr<FakeTimers> timers;
};

TEST_F(CompactTimerViewTest, DisplayTimeCarriesHoursInTheMillisecondField)
{
    struct Case {
        milliseconds d;
        int minute, second, msec;
    } cases[] = {
        {hours(1) + minutes(2) + seconds(3) + milliseconds(999), 2, 3, 1},
        {hours(120), 0, 0, 99},
        {hours(100) + minutes(59) + seconds(58), 59, 58, 99},
        {milliseconds(-5000), 0, 0, 0},
        {milliseconds(0), 0, 0, 0},
    };
    for (const Case &c : cases) {
        const QDateTime t = desktopCompactTimerDisplayTime(c.d);
        SCOPED_TRACE(c.d.count());
        EXPECT_EQ(t.date(), QDate(2000, 1, 1));
        EXPECT_EQ(t.timeSpec(), Qt::UTC);
        EXPECT_EQ(t.time().hour(), 0);
        EXPECT_EQ(t.time().minute(), c.minute);
        EXPECT_EQ(t.time().second(), c.second);
        EXPECT_EQ(t.time().msec(), c.msec);
    }
}

TEST_F(CompactTimerViewTest, ButtonsTooltipsAndLabelPerState)
{
    DesktopCompactTimerValues running;
    running.statusLabel = QStringLiteral("Countdown");
    running.audioAvailable = true;
    running.tickEnabled = true;
    EXPECT_EQ(keys(running), (QStringList{"pause", "end", "expand", "audio", "tick", "topmost"}));
    EXPECT_EQ(DesktopCompactTimer::_overlayStatusLabel(running), QStringLiteral("Countdown"));

    DesktopCompactTimerValues plain = running;
    plain.audioAvailable = false;
    plain.tickEnabled = false;
    EXPECT_EQ(keys(plain), (QStringList{"pause", "end", "expand", "topmost"}));

    DesktopCompactTimerValues finished = running;
    finished.completed = true;
    finished.statusLabel = QStringLiteral("Countdown Complete");
    EXPECT_EQ(keys(finished), (QStringList{"end", "audio", "topmost"}));
    EXPECT_EQ(DesktopCompactTimer::_overlayStatusLabel(finished), QStringLiteral("Countdown Complete"));
    DesktopCompactTimerValues waiting = finished;
    waiting.loopSecondsLeft = 42;
    EXPECT_EQ(DesktopCompactTimer::_overlayStatusLabel(waiting), QStringLiteral("Countdown Complete · 42s"));

    // Tooltips and colours of the muted, paused and not-topmost forms.
    DesktopCompactTimerValues muted = running;
    muted.paused = true;
    muted.audioMuted = true;
    muted.tickMuted = true;
    muted.topmost = false;
    muted.accentColor = 0xFFD99B3D;
    const QList<DesktopCompactAction> a = DesktopCompactTimer::actionsFor(muted);
    ASSERT_EQ(a.size(), 6);
    EXPECT_EQ(a[0].tooltip, QStringLiteral("Resume"));
    EXPECT_EQ(a[1].tooltip, QStringLiteral("End"));
    EXPECT_EQ(a[1].color, 0xFFF2A1A7u);
    EXPECT_EQ(a[2].tooltip, QStringLiteral("Current window"));
    EXPECT_EQ(a[3].tooltip, QStringLiteral("White noise off"));
    EXPECT_EQ(a[3].color, 0xFF8A93A2u);
    EXPECT_EQ(a[4].tooltip, QStringLiteral("Bim sound · Disabled"));
    EXPECT_EQ(a[5].tooltip, QStringLiteral("Topmost · Disabled"));
    EXPECT_EQ(a[5].color, 0xFF8A93A2u);
    const QList<DesktopCompactAction> on = DesktopCompactTimer::actionsFor(running);
    EXPECT_EQ(on[0].tooltip, QStringLiteral("Pause"));
    EXPECT_EQ(on[3].tooltip, QStringLiteral("Voice"));
    EXPECT_EQ(on[3].color, running.accentColor);
    EXPECT_EQ(on[5].tooltip, QStringLiteral("Topmost"));
    EXPECT_EQ(on[5].color, running.accentColor);
}

TEST_F(CompactTimerViewTest, ATapShowsTheOverlayForFourSecondsAndAButtonKeepsItUp)
{
    int stops = 0;
    DesktopCompactTimerActions actions;
    actions.onStop = [&] { ++stops; };
    DesktopCompactTimerValues v;
    v.statusLabel = QStringLiteral("Countdown");
    DesktopCompactTimer view(v, actions);
    view.resize(400, 160);
    view.show();
    EXPECT_FALSE(view.controlsVisible());
    EXPECT_EQ(view.accessibleName(), QStringLiteral("Countdown"));

    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_TRUE(view.controlsVisible());
    timers->advance(3000);
    auto *end = view.findChild<QAbstractButton *>(QStringLiteral("compact-action-end"));
    ASSERT_TRUE(end);
    end->click();
    EXPECT_EQ(stops, 1);
    timers->advance(3999);
    EXPECT_TRUE(view.controlsVisible()) << "a press keeps the overlay up for another 4 seconds";
    timers->advance(1);
    EXPECT_FALSE(view.controlsVisible());

    // A second tap hides it at once.
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 40));
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(200, 40));
    EXPECT_FALSE(view.controlsVisible());
}

TEST_F(CompactTimerViewTest, ProgressBarSizeScaleAndClamp)
{
    DesktopCompactTimerValues v;
    v.showProgress = true;
    v.showSeconds = true;
    DesktopCompactTimer view(v, {});
    view.resize(400, 160);
    // Clock area 384 wide: 384 x 0.8 = 307.2 wide, 307.2 / 312 x 45 + 8 below the centre.
    QRectF bar = view.progressRect();
    EXPECT_NEAR(bar.width(), 307.2, 1e-9);
    EXPECT_NEAR(bar.center().x(), 200, 1e-9);
    EXPECT_NEAR(bar.top(), 5 + 146 / 2.0 + 307.2 / 312 * 45 + 8, 1e-9);
    EXPECT_EQ(bar.height(), 3);

    v.digitScale = 1.2;
    view.setValues(v);
    EXPECT_NEAR(view.progressRect().width(), 307.2 * 1.2, 1e-9);
    v.digitScale = 1.5;  // 460.8 wanted: never wider than the area
    view.setValues(v);
    EXPECT_NEAR(view.progressRect().width(), 384, 1e-9);

    v.digitScale = 1;
    v.showSeconds = false;
    view.setValues(v);
    EXPECT_NEAR(view.progressRect().width(), 384 * 0.6, 1e-9);
    EXPECT_NEAR(DesktopCompactFlipClock::scaleFor(384, false, 1), 384 * 0.6 / 206, 1e-12);
    EXPECT_NEAR(DesktopCompactFlipClock::scaleFor(384, true, 1.2), 384 * 0.8 / 312 * 1.2, 1e-12);

    // A value beyond 0..1 draws a full or an empty bar.
    auto filled = [&](double progress) {
        v.progress = progress;
        view.setValues(v);
        const QImage img = render(&view);
        const QRect r = view.progressRect().toRect();
        int accent = 0;
        for (int x = r.left() + 2; x < r.right() - 2; ++x)
            if (QColor(img.pixel(x, r.center().y())).blue() > 200)
                ++accent;
        return double(accent) / (r.width() - 4);
    };
    EXPECT_GT(filled(1.7), 0.95);
    EXPECT_LT(filled(-0.3), 0.05);
    EXPECT_NEAR(filled(0.5), 0.5, 0.05);

    v.showProgress = false;
    view.setValues(v);
    EXPECT_TRUE(view.progressRect().isEmpty());
}

TEST_F(CompactTimerViewTest, ANewSecondFlipsOnlyTheSecondsPairAndTheSameTimeNothing)
{
    DesktopCompactTimerValues v;
    v.duration = minutes(5) + seconds(30);
    DesktopCompactTimer view(v, {});
    view.resize(400, 160);
    view.show();
    PluginFlipClockDisplay *display = view.flipClock()->display();
    ASSERT_TRUE(display);
    auto animating = [&](const PartDisplay &p) { return p.flipWidget && p.flipWidget->isFlipping(); };

    view.setValues(v);
    timers->runDue();
    EXPECT_FALSE(animating(display->seconds()));

    v.duration -= seconds(1);
    v.progress = 0.1;
    view.setValues(v);
    EXPECT_FALSE(animating(display->seconds())) << "the cards turn after the current frame";
    timers->runDue();
    EXPECT_EQ(view.flipClock()->display(), display) << "the view is updated, never made anew";
    EXPECT_TRUE(animating(display->seconds()));
    EXPECT_FALSE(animating(display->minutes()));
    EXPECT_FALSE(animating(display->hours()));
}

}  // namespace
