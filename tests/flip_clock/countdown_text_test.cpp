#include "flip_clock/countdown_text.h"

#include <gtest/gtest.h>

namespace {

TEST(CountdownText, Format)
{
    struct Case {
        int seconds;
        const char *text;
    } cases[] = {{0, "00:00"}, {59, "00:59"}, {60, "01:00"}, {300, "05:00"}, {5999, "99:59"}, {6000, "100:00"}};
    for (const Case &c : cases)
        EXPECT_EQ(CountdownText::formatTime(c.seconds), QString::fromLatin1(c.text)) << c.seconds;
}

TEST(CountdownText, CountsDownAndFinishesOnce)
{
    int finished = 0;
    CountdownText t(300, [&] { ++finished; });
    EXPECT_EQ(t.text(), "05:00");
    EXPECT_TRUE(t.isCounting());
    t.tick();
    EXPECT_EQ(t.text(), "04:59");
    for (int i = 1; i < 300; ++i)
        t.tick();
    EXPECT_EQ(t.text(), "00:00");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(t.isCounting());
    t.tick();  // a stray tick after the end changes nothing
    EXPECT_EQ(t.text(), "00:00");
    EXPECT_EQ(finished, 1);
}

TEST(CountdownText, CancelShowsZeroWithoutFinishing)
{
    int finished = 0;
    CountdownText t(90, [&] { ++finished; });
    t.tick();
    t.cancelTimer();
    EXPECT_EQ(t.text(), "00:00");
    EXPECT_FALSE(t.isCounting());
    t.tick();
    EXPECT_EQ(finished, 0);
}

TEST(CountdownText, NewSecondsRestartTheCount)
{
    CountdownText t(120);
    t.tick();
    t.setSeconds(120);  // the same value keeps counting
    EXPECT_EQ(t.text(), "01:59");
    t.setSeconds(10);
    EXPECT_EQ(t.text(), "00:10");
    EXPECT_TRUE(t.isCounting());
    t.tick();
    EXPECT_EQ(t.remainingSeconds(), 9);
}

}  // namespace
