// The trigger engine, driven tick by tick: the 1.5-second window, the
// playing and completed keys, pruning, and the roles it runs in.
#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "moment/countdown_moment_manager.h"
#include "settings/settings_manager.h"

#include <gtest/gtest.h>

namespace {

qint64 at(int h, int m, int s, int ms = 0)
{
    return QDateTime(QDate(2026, 6, 1), QTime(h, m, s, ms)).toMSecsSinceEpoch() * 1000;
}
qint64 msAt(int h, int m, int s, int ms = 0) { return at(h, m, s, ms) / 1000; }

CountdownMoment yearly(const char *id, int h, int m, int s)
{
    CountdownMoment c;
    c.id = id;
    c.recurrence = CountdownRecurrence{6, 1, h, m, s};
    return c;
}
CountdownMoment oneOff(const char *id, qint64 target)
{
    CountdownMoment c;
    c.id = id;
    c.targetDateTime = target;
    return c;
}

class MomentEngineTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        clock = std::make_unique<FakeClock>(QDateTime(QDate(2026, 6, 1), QTime(7, 0, 0)));
        engine().onMomentReached = [this](const CountdownMomentRef &m, qint64 triggerMillis) {
            reached.push_back({m->id, triggerMillis});
        };
    }
    void TearDown() override
    {
        IsolatedTest::TearDown();
        clock.reset();
    }
    static CountdownMomentManager &engine() { return CountdownMomentManager::instance(); }
    // Adds without a settings store: nothing is written.
    static void add(const CountdownMoment &m) { engine().addMoment(m); }
    void tick(qint64 micros)
    {
        clock->setMicros(micros);
        engine()._checkMoments(micros);
    }

    std::unique_ptr<FakeClock> clock;
    std::vector<std::pair<QString, qint64>> reached;
};

using Reached = std::vector<std::pair<QString, qint64>>;

TEST_F(MomentEngineTest, AMomentIsReachedOnceOnTheFirstTickOfItsWindow)
{
    add(yearly("y", 8, 0, 0));
    for (const qint64 t : {at(7, 59, 59, 600), at(8, 0, 0, 600), at(8, 0, 1, 600), at(8, 0, 2, 600)})
        tick(t);
    EXPECT_EQ(reached, (Reached{{"y", msAt(8, 0, 0)}}));
    EXPECT_TRUE(engine().playingKeys.contains(QStringLiteral("y_%1").arg(msAt(8, 0, 0))));
}

TEST_F(MomentEngineTest, ACompletedCelebrationIsNotStartedAgainInItsWindowAndItsKeyIsPrunedLater)
{
    add(yearly("y", 8, 0, 0));
    tick(at(8, 0, 0, 600));
    engine().markAsCompleted("y", msAt(8, 0, 0));  // the celebration ended at 08:00:01.000
    const QString key = QStringLiteral("y_%1").arg(msAt(8, 0, 0));
    EXPECT_FALSE(engine().playingKeys.contains(key));
    tick(at(8, 0, 1, 600));
    EXPECT_EQ(reached.size(), 1u);
    tick(at(8, 0, 6, 500));
    EXPECT_TRUE(engine().completedKeys.contains(key)) << "kept for 6.5 s after the trigger time";
    tick(at(8, 0, 6, 501));
    EXPECT_FALSE(engine().completedKeys.contains(key));
}

TEST_F(MomentEngineTest, OnlyTicksWithinOneAndAHalfSecondsAfterTheTimeReachAMoment)
{
    const struct {
        const char *what;
        qint64 firstTick;
        bool reached;
    } cases[] = {{"on the time", at(8, 0, 0), true},
                 {"1500 ms after", at(8, 0, 1, 500), true},
                 {"1501 ms after", at(8, 0, 1, 501), false},
                 {"2 s after (one-off missed at start)", at(8, 0, 2), false},
                 {"1 ms before", at(7, 59, 59, 999), false}};
    for (const auto &c : cases) {
        CountdownMomentManager::resetForTests();
        reached.clear();
        engine().onMomentReached = [this](const CountdownMomentRef &m, qint64 ms) { reached.push_back({m->id, ms}); };
        add(oneOff("o", at(8, 0, 0)));
        add(yearly("y", 8, 0, 0));
        tick(c.firstTick);
        EXPECT_EQ(reached.size(), c.reached ? 2u : 0u) << c.what;
    }
}

TEST_F(MomentEngineTest, AMomentEnabledInsideItsWindowIsReachedOnTheNextTick)
{
    add(yearly("y", 8, 0, 0));
    engine().toggleEnabled("y");
    tick(at(8, 0, 0, 400));
    EXPECT_TRUE(reached.empty());
    engine().toggleEnabled("y");
    tick(at(8, 0, 1, 400));
    EXPECT_EQ(reached, (Reached{{"y", msAt(8, 0, 0)}}));
}

TEST_F(MomentEngineTest, TwoRecordsWithOneIdAndOneTimeAreReachedOnce)
{
    add(yearly("same", 8, 0, 0));
    add(yearly("same", 8, 0, 0));
    add(yearly("other", 8, 0, 0));
    tick(at(8, 0, 0, 200));
    EXPECT_EQ(reached, (Reached{{"same", msAt(8, 0, 0)}, {"other", msAt(8, 0, 0)}}));
}

TEST_F(MomentEngineTest, WithoutAHandlerTheKeyStillKeepsTheMomentFromComingAgain)
{
    engine().onMomentReached = nullptr;
    add(yearly("y", 8, 0, 0));
    tick(at(8, 0, 0, 200));
    EXPECT_EQ(engine().playingKeys.size(), 1);
    engine().onMomentReached = [this](const CountdownMomentRef &m, qint64 ms) { reached.push_back({m->id, ms}); };
    tick(at(8, 0, 1, 200));
    EXPECT_TRUE(reached.empty());
}

TEST_F(MomentEngineTest, AfterTheDisplayTimeJumpsBackAMomentComesAgain)
{
    add(yearly("y", 8, 0, 0));
    tick(at(8, 0, 0, 100));
    engine().markAsCompleted("y", msAt(8, 0, 0));
    tick(at(7, 59, 59, 100));  // the custom time was set back
    tick(at(8, 0, 0, 100));
    EXPECT_EQ(reached.size(), 1u) << "the completed key still holds";
    engine().clearPlayingKeys();
    tick(at(7, 59, 59, 100));
    tick(at(8, 0, 0, 100));
    EXPECT_EQ(reached.size(), 2u);
}

TEST_F(MomentEngineTest, PruningDropsMalformedAndOldKeysAndKeepsRecentOnes)
{
    const qint64 now = msAt(8, 0, 0);
    const QString recent = QStringLiteral("r_%1").arg(now - 6000);
    engine().markAsCompleted("r", now - 6000);
    engine().markAsCompleted("old", now - 7000);
    engine().markAsCompleted("a_b", now);  // an id with "_" still prunes by its last part
    engine().completedKeys.unite({QStringLiteral("nounderscore"), QStringLiteral("trailing_"), QStringLiteral("x_12ab")});
    engine()._pruneCompletedKeys(now, CountdownMomentManager::kGraceMillis);
    EXPECT_EQ(engine().completedKeys, (QSet<QString>{recent, QStringLiteral("a_b_%1").arg(now)}));
}

TEST_F(MomentEngineTest, OnlyTheMainWindowAndTheScreensaverCheckMoments)
{
    add(yearly("y", 8, 0, 0));
    for (const RunMode mode : {RunMode::plugin, RunMode::pluginSettings}) {
        SettingsManager::_runMode = mode;
        tick(at(8, 0, 0, 100));
    }
    EXPECT_TRUE(reached.empty());
    SettingsManager::_runMode = RunMode::screenSaver;
    tick(at(8, 0, 0, 200));
    EXPECT_EQ(reached.size(), 1u);
}

}  // namespace
