#include "flip_clock/clock_page_layout.h"

#include <gtest/gtest.h>

namespace {

using L = PageLayer;

ClockPageFacts mainTime()
{
    ClockPageFacts f;
    f.role = RunMode::settings;
    f.mode = FlipClockMode::time;
    f.storedTimeMode = true;
    f.controlsVisible = true;
    f.showDate = true;
    return f;
}

TEST(ClockPageLayout, LayersByModeAndRole)
{
    struct Case {
        const char *name;
        ClockPageFacts facts;
        QList<PageLayer> layers;
    };
    QList<Case> cases;
    cases.append({"main window, time mode", mainTime(),
                  {L::background, L::clock, L::dateLine, L::topLeftRow, L::mainActionBar, L::bottomRow}});
    {
        ClockPageFacts f = mainTime();
        f.controlsVisible = false;
        f.hasSlogan = true;
        f.showBattery = true;
        cases.append({"controls hidden, slogan and battery", f, {L::background, L::clock, L::dateLine, L::battery,
                                                                 L::bottomLine}});
    }
    {
        ClockPageFacts f = mainTime();
        f.role = RunMode::screenSaver;
        f.controlsVisible = false;
        cases.append({"screensaver", f, {L::background, L::clock, L::dateLine}});
    }
    {
        ClockPageFacts f = mainTime();
        f.mode = FlipClockMode::countdown;
        f.storedTimeMode = false;
        f.showCurrentTime = false;
        cases.append({"countdown without the current time", f, {L::background, L::clock, L::topLeftRow,
                                                                L::mainActionBar}});
    }
    {
        ClockPageFacts f = mainTime();
        f.mode = FlipClockMode::countdown;
        f.storedTimeMode = false;
        f.focusActive = true;
        f.hasSlogan = true;
        cases.append({"focus session in the main window", f, {L::background, L::clock, L::focus}});
        f.role = RunMode::screenSaver;
        cases.append({"focus session in a screensaver", f, {L::background, L::clock}});
    }
    {
        ClockPageFacts f = mainTime();
        f.lightweightMoment = true;
        f.momentPlays = true;
        f.showBattery = true;
        f.hasSlogan = true;
        cases.append({"lightweight moment", f, {L::background, L::lightweightMoment, L::clock, L::dateLine}});
    }
    {
        ClockPageFacts f = mainTime();
        f.momentVideoPlaying = true;
        f.momentPlays = true;
        f.hasVideoController = true;
        f.momentShowsClock = false;
        f.momentShowsDate = false;
        f.momentShowsSlogan = true;
        f.momentHasSlogan = true;
        cases.append({"moment video without clock or date", f, {L::background, L::video, L::bottomLine}});
    }
    {
        ClockPageFacts f = mainTime();
        f.showDate = false;
        f.hasSlogan = true;
        cases.append({"date off, slogan on", f, {L::background, L::clock, L::bottomLine, L::topLeftRow,
                                                 L::mainActionBar, L::bottomRow}});
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClockPageLayout::visibleLayers(c.facts), c.layers);
    }
}

TEST(ClockPageLayout, MainActionsByMode)
{
    using A = MainAction;
    ClockPageFacts f = mainTime();
    EXPECT_EQ(ClockPageLayout::mainActions(f),
              (QList<A>{A::account, A::mobileApp, A::moments, A::countdown, A::audio, A::skin, A::basicSettings}));
    f.mode = FlipClockMode::countup;
    f.storedTimeMode = false;
    EXPECT_EQ(ClockPageLayout::mainActions(f), (QList<A>{A::pauseResume, A::countdown}));
    f.canSwitchToCompact = true;
    EXPECT_EQ(ClockPageLayout::mainActions(f), (QList<A>{A::pauseResume, A::miniTimer, A::countdown}));
    f.controlsVisible = false;
    EXPECT_TRUE(ClockPageLayout::mainActions(f).isEmpty());
    EXPECT_EQ(mainActionKey(A::miniTimer), QStringLiteral("running-timer-enter-compact"));
}

TEST(ClockPageLayout, BottomLineMovesDownWhenControlsHide)
{
    EXPECT_DOUBLE_EQ(ClockPageLayout::bottomLineY(true), 0.75);
    EXPECT_DOUBLE_EQ(ClockPageLayout::bottomLineY(false), 0.9);
}

}  // namespace
