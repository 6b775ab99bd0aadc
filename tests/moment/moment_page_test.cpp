// The engine on a real clock page: the page's own time stream on fake timers
// and the Clock seam, the page's handler and its playback on the recording
// video backend, the New Year video loaded ahead of its second, a paused
// countdown, and the hand-over from a replaced page to its successor.
#include "common/test_support.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_moment_video.h"
#include "fakes/fake_timers.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "process/logger.h"
#include "moment/countdown_moment_manager.h"
#include "settings/settings_manager.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

const QDate kDay(2026, 12, 17);
QDateTime at(int h, int m, int s, int ms = 0) { return QDateTime(kDay, QTime(h, m, s, ms)); }

class MomentPageTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        FlipClockPageServices::instance().reset();
        clock = std::make_unique<FakeClock>(at(9, 59, 57, 250));
        timers = FakeTimers::install();
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
        video = FakeMomentVideoBackend::install();
        // Reached moments as the page hands them on to its playback.
        auto &services = FlipClockPageServices::instance();
        services.playMoment = [this, playback = services.playMoment](FlipClockPage *page, const CountdownMomentRef &m,
                                                                     qint64 triggerMillis) {
            played.push_back({m, triggerMillis});
            playback(page, m, triggerMillis);
        };
        SettingsManager::init(RunMode::settings);
        initLogger();
        // A moment three seconds ahead, after the built-in one.
        CountdownMoment m;
        m.id = "soon";
        m.title = "Soon";
        m.targetDateTime = at(10, 0, 0).toMSecsSinceEpoch() * 1000;
        stored = m;
    }
    void TearDown() override
    {
        pages.clear();
        FlipClockPageServices::instance().reset();
        IsolatedTest::TearDown();
        clock.reset();
    }

    FlipClockPage *open()
    {
        pages.push_back(std::make_unique<FlipClockPage>());
        FlipClockPage *page = pages.back().get();
        page->resize(1280, 720);
        page->state()->build();
        if (CountdownMomentManager::instance().getMoments().size() == 1)
            CountdownMomentManager::instance().addMoment(stored);
        return page;
    }
    void run(qint64 ms) { timers->advanceWithClock(*clock, ms); }
    static QString logText()
    {
        QFile file(logFilePath(QString()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeMomentVideoBackend> video;
    std::vector<std::unique_ptr<FlipClockPage>> pages;
    std::vector<std::pair<CountdownMomentRef, qint64>> played;
    CountdownMoment stored;
};

TEST_F(MomentPageTest, TheMainWindowsPageReachesAMomentOnceAndItsPlaybackMarksItCompleted)
{
    open();
    run(5000);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first->id, "soon") << "the store's own record";
    EXPECT_EQ(played[0].first, CountdownMomentManager::instance().getMoments().back());
    const qint64 trigger = at(10, 0, 0).toMSecsSinceEpoch();
    EXPECT_EQ(played[0].second, trigger);
    EXPECT_EQ(video->calls(1).count(QStringLiteral("play")), 1) << "its video played once";
    EXPECT_TRUE(CountdownMomentManager::instance().playingKeys.isEmpty());
    EXPECT_TRUE(CountdownMomentManager::instance().completedKeys.contains(QStringLiteral("soon_%1").arg(trigger)));
    EXPECT_TRUE(logText().contains(QStringLiteral("Moment reached: soon (Soon) at %1").arg(trigger)));
    run(5000);
    EXPECT_EQ(played.size(), 1u) << "once";
}

TEST_F(MomentPageTest, TheNewYearVideoIsLoadedAheadAndStartsOnItsSecond)
{
    const QDate eve(2026, 12, 31);
    const qint64 trigger = QDateTime(eve, QTime(23, 59, 57)).toMSecsSinceEpoch();
    const QString key = QStringLiteral("default_newyear_%1").arg(trigger);
    for (const bool loads : {true, false}) {
        SCOPED_TRACE(loads ? "a video that loads" : "a video that fails to load");
        video = FakeMomentVideoBackend::install();
        if (!loads)
            video->media[QStringLiteral("assets/videos/newyear.mp4")].initError = QStringLiteral("no such file");
        pages.clear();
        played.clear();
        CountdownMomentManager::instance().clearPlayingKeys();
        clock->set(QDateTime(eve, QTime(23, 59, 50, 250)));
        open();
        timers->runDue();  // the first frame: the engine follows the page
        run(4750);         // 23:59:55
        EXPECT_EQ(video->journal.filter(QStringLiteral("create")).size(), 1) << "loaded before its second";
        EXPECT_TRUE(video->journal.filter(QStringLiteral("play")).isEmpty());
        EXPECT_FALSE(CountdownMomentManager::instance().completedKeys.contains(key)) << "not before its second";
        run(1000);  // 23:59:56
        EXPECT_TRUE(played.empty());
        run(1000);  // 23:59:57: the moment's second
        ASSERT_EQ(played.size(), 1u);
        EXPECT_EQ(played[0].first->id, "default_newyear");
        if (loads) {
            EXPECT_EQ(video->journal.filter(QStringLiteral("play")).size(), 1) << "playing on the second it is reached";
            EXPECT_EQ(video->journal.filter(QStringLiteral("create")).size(), 1) << "the video loaded ahead";
        } else {
            EXPECT_TRUE(CountdownMomentManager::instance().completedKeys.contains(key)) << "done for this year";
            EXPECT_TRUE(video->journal.filter(QStringLiteral("play")).isEmpty());
        }
        run(5000);
        EXPECT_EQ(played.size(), 1u) << "once";
    }
}

TEST_F(MomentPageTest, APausedCountdownStillReachesAMoment)
{
    SettingsManager::_flipClockMode = 1;
    SettingsManager::_countdownTargetTime = at(11, 0, 0);
    FlipClockPage *page = open();
    page->state()->_countdownPaused = true;
    page->state()->_pausedDisplayTime = at(9, 0, 0);  // the stream repeats this
    run(5000);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].first->id, "soon");
}

TEST_F(MomentPageTest, AReplacedPagesLateDisposalLeavesTheNewSubscriptionAlone)
{
    FlipClockPage *first = open();
    timers->runDue();  // the first frame
    ASSERT_TRUE(CountdownMomentManager::instance().isListeningTo(first->state()->_timeStream));
    FlipClockPage *second = open();
    timers->runDue();
    ASSERT_TRUE(CountdownMomentManager::instance().isListeningTo(second->state()->_timeStream));
    pages.front().reset();  // the old page goes last
    EXPECT_TRUE(CountdownMomentManager::instance().isListeningTo(second->state()->_timeStream));
    run(5000);
    EXPECT_EQ(played.size(), 1u);

    // Disposing the page the engine follows ends the subscription and the keys.
    pages.back().reset();
    EXPECT_FALSE(CountdownMomentManager::instance().isListening());
    EXPECT_TRUE(CountdownMomentManager::instance().completedKeys.isEmpty());
}

TEST_F(MomentPageTest, AFailedSaveOfTheFirstRunsListIsLogged)
{
    JsonFileStore::setWriteFault([](const QString &) { return QStringLiteral("disk full"); });
    open();
    EXPECT_TRUE(TestSupport::waitFor([] { return logText().contains("Moments: the list could not be saved: disk full"); }));
    JsonFileStore::setWriteFault({});
    EXPECT_EQ(CountdownMomentManager::instance().getMoments().front()->id, "default_newyear") << "kept in memory";
}

}  // namespace
