// The time stream on its own: one value per whole second of the display time,
// shared by every listener, with timers that fire early or late.
#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "flip_clock/time_stream.h"
#include "platform/timers.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A scheduler that keeps the one pending tick so the test fires it when it likes.
struct ManualTicks {
    int delay = -1;
    Timers::Task task;
    int scheduled = 0;
    ManualTicks()
    {
        Timers::setScheduler([this](int ms, QObject *, Timers::Task t) {
            delay = ms;
            task = std::move(t);
            ++scheduled;
        });
    }
    ~ManualTicks() { Timers::reset(); }
    // Fires the pending tick `jitterMs` after it was due.
    void fire(FakeClock &clock, int jitterMs)
    {
        ASSERT_TRUE(task);
        clock.advanceMs(delay + jitterMs);
        auto t = std::move(task);
        task = nullptr;
        t();
    }
};

class TimeStreamTest : public TestSupport::IsolatedTest {
protected:
    FakeClock clock{QDateTime(QDate(2026, 12, 17), QTime(8, 59, 50, 400))};
    std::unique_ptr<TimeStream> stream =
        std::make_unique<TimeStream>([this] { return clock.now(); }, [this] { return clock.now(); });
};

TEST_F(TimeStreamTest, FirstValueAtOnceThenAtEachWholeSecond)
{
    ManualTicks ticks;
    std::vector<QDateTime> a, b;
    const int ha = stream->listen([&](const QDateTime &v) { a.push_back(v); });
    ASSERT_EQ(a.size(), 1u) << "the first listener gets a value at once";
    EXPECT_EQ(ticks.delay, 600) << "the next tick is due at the next whole second";

    const int hb = stream->listen([&](const QDateTime &v) { b.push_back(v); });
    EXPECT_TRUE(b.empty()) << "a later listener waits for the next value";
    ticks.fire(clock, 0);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a.back(), b.back()) << "one value for every listener";
    EXPECT_EQ(stream->valueCount(), 2u);
    EXPECT_EQ(a.back().time(), QTime(8, 59, 51));
    EXPECT_EQ(ticks.delay, 1000);

    stream->cancel(ha);
    EXPECT_TRUE(stream->isRunning());
    stream->cancel(hb);
    EXPECT_FALSE(stream->isRunning()) << "the last listener to go ends the source";
    ticks.fire(clock, 0);  // a tick already scheduled does nothing
    EXPECT_EQ(stream->valueCount(), 2u);
}

TEST_F(TimeStreamTest, EarlyAndLateTimersNeitherSkipNorRepeatASecond)
{
    ManualTicks ticks;
    std::vector<qint64> seconds;
    stream->listen([&](const QDateTime &v) { seconds.push_back(v.toMSecsSinceEpoch() / 1000); });
    // Early wake-ups, ordinary lateness and a nearly whole second late.
    const int jitter[] = {0, -15, 3, -1, 250, 0, 900, -30, 40, 0, 999, -2, 1, 600, 0};
    for (int j : jitter) {
        ticks.fire(clock, j);
        if (j < 0) {
            // Early: no value; the rest of the second is waited out.
            EXPECT_EQ(ticks.delay, -j);
            ticks.fire(clock, 0);
        }
    }
    ASSERT_GT(seconds.size(), 10u);
    for (std::size_t i = 1; i < seconds.size(); ++i)
        EXPECT_EQ(seconds[i], seconds[i - 1] + 1) << "value " << i;
}

TEST_F(TimeStreamTest, AListenerMayCancelItselfWhileTheValueIsHandedOut)
{
    ManualTicks ticks;
    int first = 0, second = 0;
    int h1 = 0;
    h1 = stream->listen([&](const QDateTime &) {
        ++first;
        if (first == 2)
            stream->cancel(h1);
    });
    stream->listen([&](const QDateTime &) { ++second; });
    ticks.fire(clock, 0);
    ticks.fire(clock, 0);
    EXPECT_EQ(first, 2);
    EXPECT_EQ(second, 2);
    EXPECT_TRUE(stream->isRunning());
}

TEST_F(TimeStreamTest, TheSourceSubscriptionEndsTheSource)
{
    ManualTicks ticks;
    TimeSourceSubscription kept;
    stream->setOnSourceSubscribed([&](TimeSourceSubscription s) { kept = s; });
    stream->listen([](const QDateTime &) {});
    EXPECT_TRUE(kept.isActive());
    kept.cancel();
    EXPECT_FALSE(stream->isRunning());
    ticks.fire(clock, 0);
    EXPECT_EQ(stream->valueCount(), 1u);
}

TEST(TimeStreamDelay, ToTheNextWholeSecond)
{
    const QDate d(2026, 12, 17);
    EXPECT_EQ(TimeStream::delayToNextSecond(QDateTime(d, QTime(9, 0, 0, 0))), 1000);
    EXPECT_EQ(TimeStream::delayToNextSecond(QDateTime(d, QTime(9, 0, 0, 1))), 999);
    EXPECT_EQ(TimeStream::delayToNextSecond(QDateTime(d, QTime(9, 0, 0, 999))), 1);
}

}  // namespace
