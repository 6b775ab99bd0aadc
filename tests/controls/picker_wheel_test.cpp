// The picker wheel: the step, settle and clamp rules on their own, then real
// wheel events, taps and the time picker on a shown window. Animations run on
// a driver the test advances; the settle timer on FakeTimers.
#include "controls_fixture.h"

#include "design/picker_wheel.h"
#include "design/picker_wheel_math.h"
#include "fakes/fake_clock.h"
#include "fakes/manual_animation_driver.h"
#include "utils/time_picker.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

using namespace PickerWheelMath;

TEST(PickerWheelMath, StepsByVerticalPixels)
{
    struct Case {
        QPointF delta;
        bool taken;
        int rows;
    };
    const Case cases[] = {
        {{0, 10}, false, 0},  {{0, 16}, true, 1},   {{0, 29}, true, 1},   {{0, 30}, true, 2},
        {{0, 49}, true, 2},   {{0, 50}, true, 3},   {{0, 400}, true, 3},  {{0, -16}, true, -1},
        {{0, -30}, true, -2}, {{0, -50}, true, -3}, {{40, 20}, false, 0}, {{-20, 20}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("dx %1 dy %2").arg(c.delta.x()).arg(c.delta.y()).toStdString());
        EXPECT_EQ(takesWheelStep(c.delta), c.taken);
        if (c.taken)
            EXPECT_EQ(wheelItemDelta(c.delta.y()), c.rows);
    }
}

TEST(PickerWheelMath, WheelEventPixels)
{
    // Pixels when the device gives them, else one row's 20 pixels per notch;
    // towards later rows positive.
    EXPECT_EQ(wheelPixels(QPoint(0, -24), QPoint(0, -120)), QPointF(0, 24));
    EXPECT_EQ(wheelPixels(QPoint(), QPoint(0, -120)), QPointF(0, 20));
    EXPECT_EQ(wheelPixels(QPoint(), QPoint(0, 120)), QPointF(0, -20));
    EXPECT_EQ(wheelPixels(QPoint(), QPoint(-240, 0)), QPointF(40, 0));
    EXPECT_EQ(wheelItemDelta(wheelPixels(QPoint(), QPoint(0, -120)).y()), 1);
}

TEST(PickerWheelMath, ClampsAndTargets)
{
    EXPECT_EQ(clampIndex(5, 0), 0);
    EXPECT_EQ(clampIndex(-3, 10), 0);
    EXPECT_EQ(clampIndex(12, 10), 9);
    EXPECT_EQ(clampIndex(4, 10), 4);
    // From the pending target, not from where the wheel is drawn.
    EXPECT_EQ(wheelStepTarget(60.0, 35.0, 20, 10, 30), 90.0);
    EXPECT_EQ(wheelStepTarget(std::nullopt, 35.0, 20, 10, 30), 65.0);
    // Kept in the scroll range at both ends.
    EXPECT_EQ(wheelStepTarget(std::nullopt, 0, -50, 10, 30), 0.0);
    EXPECT_EQ(wheelStepTarget(std::nullopt, 270, 50, 10, 30), 270.0);
    // Settling rounds half away from zero and clamps.
    EXPECT_EQ(settleRow(std::nullopt, 44, 30, 10), 1);
    EXPECT_EQ(settleRow(std::nullopt, 45, 30, 10), 2);
    EXPECT_EQ(settleRow(400.0, 0, 30, 10), 9);
    EXPECT_EQ(rowAt(-20, 30, 10), 0);
    EXPECT_EQ(rowAt(100, 30, 0), 0);
}

class PickerWheelTest : public ControlsTest {
protected:
    void SetUp() override
    {
        ControlsTest::SetUp();
        animations = std::make_unique<ManualAnimationDriver>();
    }
    void TearDown() override
    {
        animations.reset();
        ControlsTest::TearDown();
    }

    // A wheel of 0..59 in a 200 × 150 box inside a scroll area taller than
    // its viewport, starting on row `start`; focused unless told otherwise
    // (only a focused wheel takes the wheel from a scrolling view).
    _CommonPickerWheelView *makeWheel(int start, bool focused = true)
    {
        scroll = new QScrollArea(window.get());
        scroll->setGeometry(0, 0, 220, 200);
        auto *inner = new QWidget;
        inner->setFixedSize(200, 600);
        scroll->setWidget(inner);
        controller = new PickerScrollController(start, inner);
        QList<int> items;
        for (int i = 0; i < 60; ++i)
            items << i;
        auto *wheel = comomPickerBuildListView(controller, items, [this](int i) { reports.push_back(i); }, "min");
        wheel->setParent(inner);
        wheel->setGeometry(0, 0, 200, 150);
        scroll->show();
        if (focused)
            wheel->setFocus();
        return wheel;
    }

    static bool sendWheel(QWidget *target, QPoint pixelDelta, QPoint angleDelta)
    {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), pixelDelta, angleDelta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
        return event.isAccepted();
    }

    // Finishes the running animations.
    void finishAnimations() { animations->advanceMs(400); }

    std::unique_ptr<ManualAnimationDriver> animations;
    QScrollArea *scroll = nullptr;
    PickerScrollController *controller = nullptr;
    std::vector<int> reports;
};

TEST_F(PickerWheelTest, WheelEventsStepOrPassThrough)
{
    struct Case {
        QPoint pixels;
        QPoint angle;
        int row;  // after settling, from row 5
    };
    // A small vertical event scrolls by its pixels and settles back; a
    // sideways one is not the wheel's.
    const Case cases[] = {
        {{0, -16}, {}, 6}, {{0, -29}, {}, 6}, {{0, -30}, {}, 7}, {{0, -49}, {}, 7},   {{0, -50}, {}, 8},
        {{}, {0, -120}, 6}, {{}, {0, -240}, 7}, {{0, 30}, {}, 3},  {{0, -10}, {}, 5}, {{-40, -20}, {}, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("pixels %1,%2 angle %3,%4")
                         .arg(c.pixels.x()).arg(c.pixels.y()).arg(c.angle.x()).arg(c.angle.y()).toStdString());
        auto *wheel = makeWheel(5);
        sendWheel(wheel, c.pixels, c.angle);
        finishAnimations();
        timers->advance(110);
        finishAnimations();
        EXPECT_EQ(wheel->currentItem(), c.row);
        EXPECT_EQ(wheel->offset(), c.row * 30.0);
        EXPECT_FALSE(wheel->pendingTarget());
        delete scroll;
        reports.clear();
    }
}

TEST_F(PickerWheelTest, ATakenEventDoesNotScrollTheEnclosingView)
{
    auto *wheel = makeWheel(5);
    QWheelEvent event(QPointF(100, 75), wheel->mapToGlobal(QPointF(100, 75)), QPoint(0, -30), QPoint(0, -60),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(wheel, &event);
    EXPECT_TRUE(event.isAccepted());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    EXPECT_EQ(wheel->pendingTarget(), 210.0);
}

TEST_F(PickerWheelTest, AnUnfocusedWheelLeavesTheWheelToItsScrollingView)
{
    struct Case {
        const char *name;
        bool focused;
        bool clicked;
        bool taken;
    };
    const Case cases[] = {
        {"passing over", false, false, false},
        {"focused", true, false, true},
        {"clicked first", false, true, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *wheel = makeWheel(5, c.focused);
        if (c.clicked) {
            QTest::mouseClick(wheel, Qt::LeftButton, {}, QPoint(100, 75));
            finishAnimations();
        }
        reports.clear();
        const bool accepted = sendWheel(wheel, QPoint(), QPoint(0, -120));
        finishAnimations();
        timers->advance(110);
        finishAnimations();
        EXPECT_EQ(accepted, c.taken);
        EXPECT_EQ(wheel->currentItem(), c.taken ? 6 : 5);
        EXPECT_EQ(reports.empty(), !c.taken);
        delete scroll;
    }
}

TEST_F(PickerWheelTest, AWheelOutsideAScrollingViewTakesTheWheelUnfocused)
{
    controller = new PickerScrollController(5, window.get());
    QList<int> items;
    for (int i = 0; i < 60; ++i)
        items << i;
    auto *wheel = comomPickerBuildListView(controller, items, [this](int i) { reports.push_back(i); }, "min");
    wheel->setParent(window.get());
    wheel->setGeometry(0, 0, 200, 150);
    wheel->show();
    EXPECT_TRUE(sendWheel(wheel, QPoint(), QPoint(0, -120)));
    finishAnimations();
    timers->advance(110);
    finishAnimations();
    EXPECT_EQ(wheel->currentItem(), 6);
}

TEST_F(PickerWheelTest, QuickStepsAddUpThenSettle)
{
    auto *wheel = makeWheel(2);
    sendWheel(wheel, QPoint(0, -20), QPoint());
    animations->advanceMs(40);  // the first move is under way
    timers->advance(50);
    sendWheel(wheel, QPoint(0, -20), QPoint());
    animations->advanceMs(40);
    timers->advance(50);
    sendWheel(wheel, QPoint(0, -20), QPoint());
    EXPECT_EQ(wheel->pendingTarget(), 150.0);
    timers->advance(100);
    EXPECT_TRUE(wheel->settlePending());  // not yet 110 ms after the last event
    finishAnimations();
    EXPECT_EQ(wheel->currentItem(), 5);
    timers->advance(10);
    finishAnimations();
    EXPECT_EQ(wheel->offset(), 150.0);
    EXPECT_FALSE(wheel->pendingTarget());
    EXPECT_EQ(reports, (std::vector<int>{3, 4, 5}));
}

TEST_F(PickerWheelTest, StepsStopAtTheEnds)
{
    auto *first = makeWheel(0);
    sendWheel(first, QPoint(0, 50), QPoint());
    finishAnimations();
    timers->advance(110);
    finishAnimations();
    EXPECT_EQ(first->currentItem(), 0);
    delete scroll;

    auto *last = makeWheel(59);
    sendWheel(last, QPoint(0, -50), QPoint());
    finishAnimations();
    timers->advance(110);
    finishAnimations();
    EXPECT_EQ(last->currentItem(), 59);
    EXPECT_TRUE(reports.empty());
}

TEST_F(PickerWheelTest, TapsMoveOrReportAgain)
{
    auto *wheel = makeWheel(10);
    const QRectF below2 = wheel->rowRect(12);
    ASSERT_FALSE(below2.isEmpty());
    QTest::mouseClick(wheel, Qt::LeftButton, {}, below2.center().toPoint());
    EXPECT_TRUE(reports.empty());  // reported by the move, not by the tap
    EXPECT_EQ(wheel->pendingTarget(), 360.0);
    animations->advanceMs(20);
    EXPECT_EQ(reports, (std::vector<int>{11}));
    animations->advanceMs(140);
    EXPECT_EQ(reports, (std::vector<int>{11, 12}));
    EXPECT_FALSE(wheel->pendingTarget());

    // The centre row reports itself again at once.
    QTest::mouseClick(wheel, Qt::LeftButton, {}, wheel->rowRect(12).center().toPoint());
    EXPECT_EQ(reports, (std::vector<int>{11, 12, 12}));

    // Without its controller a wheel reports the tapped row straight away.
    delete controller;
    wheel->handleItemTap(70);
    EXPECT_EQ(reports.back(), 59);
}

TEST_F(PickerWheelTest, TimePickerStartsOnTheTimeOfDayAndReportsOneObject)
{
    FakeClock clock(QDateTime(QDate(2026, 12, 16), QTime(14, 5, 9)));
    std::vector<TimeInfo *> seen;
    auto *picker = new TimePickerWidget(nullptr, [&](TimeInfo &t) { seen.push_back(&t); }, false, window.get());
    picker->setGeometry(0, 0, 360, 320);
    picker->show();
    EXPECT_EQ(picker->height(), 320);
    EXPECT_EQ(picker->value().hours, 14);
    EXPECT_EQ(picker->value().minutes, 5);
    EXPECT_EQ(picker->value().seconds, 9);
    EXPECT_EQ(picker->hourWheel()->currentItem(), 14);
    EXPECT_EQ(picker->hourWheel()->textOf(14), "14h");
    EXPECT_EQ(picker->minuteWheel()->textOf(5), "5min");
    EXPECT_EQ(picker->secondWheel()->textOf(9), "9s");

    picker->minuteWheel()->handleItemTap(7);
    finishAnimations();
    picker->secondWheel()->handleItemTap(9);  // the centre: reported again
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[1], seen[2]);
    EXPECT_EQ(seen[0], &picker->value());
    EXPECT_EQ(picker->value().minutes, 7);
    delete picker;
    EXPECT_EQ(seen.size(), 3u);  // no report on removal without reportOnClose
}

TEST_F(PickerWheelTest, ReportOnCloseHandsOverTheLastValue)
{
    auto value = std::make_shared<TimeInfo>(TimeInfo{1, 30, 0});
    std::vector<TimeInfo> reports;
    auto *picker =
        new TimePickerWidget(value, [&](TimeInfo &t) { reports.push_back(t); }, true, window.get());
    picker->show();
    EXPECT_EQ(picker->hourWheel()->currentItem(), 1);
    EXPECT_EQ(picker->minuteWheel()->currentItem(), 30);
    picker->hourWheel()->handleItemTap(2);
    finishAnimations();
    delete picker;
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back().hours, 2);
    EXPECT_EQ(reports.back().minutes, 30);
    EXPECT_EQ(value->hours, 2);  // the caller's object, changed in place
}

}  // namespace
