// A moment's video played for real over a clock page: Qt Multimedia decodes
// the one-second test clip (and the built-in New Year video), its frames reach
// the page's video layer under the dimmed clock, the play ends at the end of
// the media and the moment is marked completed, with the clock back at full
// opacity. Sound goes to the null sink of the wrapper script.
#include "common/test_support.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "flip_clock/moment_layers.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_video.h"
#include "settings/settings_manager.h"

#include <QDateTime>
#include <QDir>
#include <QMediaFormat>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class MomentVideoPlayback : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        if (!QMediaFormat().supportedVideoCodecs(QMediaFormat::Decode).contains(QMediaFormat::VideoCodec::H264))
            GTEST_SKIP() << "no multimedia backend here decodes H.264";
        FlipClockPageServices::instance().reset();
        FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
        SettingsManager::init(RunMode::settings);
        MomentVideo::setFactory({});  // the program's own player, not the test double
        SettingsManager::_firstRun = false;  // no greeting over the video
        page = std::make_unique<FlipClockPage>();
        page->resize(960, 540);
        page->show();
        page->state()->build();
    }
    void TearDown() override
    {
        page.reset();
        FlipClockPageServices::instance().reset();
        IsolatedTest::TearDown();
    }

    const _VideoState &videoState() const { return page->state()->_videoStateNotifier->value(); }
    MomentVideoView *view() const { return page->findChild<MomentVideoView *>(); }
    static bool completed(const QString &id, qint64 trigger)
    {
        return CountdownMomentManager::instance().completedKeys.contains(id + '_' + QString::number(trigger));
    }
    // Plays a video moment from now; true once a frame has reached the page.
    void play(const QString &id, const QString &videoPath, qint64 trigger)
    {
        CountdownMoment m;
        m.id = id;
        m.title = id;
        m.videoPath = videoPath;
        m.loopCount = 1;
        page->state()->_onMomentReached(std::make_shared<const CountdownMoment>(m), trigger);
    }
    void grab(const QString &name) const
    {
        const QString dir = qEnvironmentVariable("TAVLEN_GRAB_DIR");
        if (!dir.isEmpty())
            page->grab().save(QDir(dir).filePath(name));
    }

    std::unique_ptr<FlipClockPage> page;
};

TEST_F(MomentVideoPlayback, TheClipPlaysToItsEndUnderTheDimmedClockAndTheMomentIsMarked)
{
    const qint64 trigger = QDateTime::currentMSecsSinceEpoch();
    play(QStringLiteral("clip"), QStringLiteral(TAVLEN_TEST_FIXTURES "/moment/clip.mp4"), trigger);
    // Frames of the real decoder reach the layer under the clock.
    ASSERT_TRUE(TestSupport::waitFor([&] { return view() && !view()->frame().isNull(); }, 15000));
    EXPECT_TRUE(videoState().isPlaying);
    EXPECT_DOUBLE_EQ(videoState().clockOpacity, 0.55);
    EXPECT_EQ(view()->frame().size(), QSize(320, 180));
    grab(QStringLiteral("moment-clip-playing.png"));
    // One play of a one-second clip, then the clock is back.
    ASSERT_TRUE(TestSupport::waitFor([&] { return completed(QStringLiteral("clip"), trigger); }, 15000));
    EXPECT_FALSE(videoState().isPlaying);
    EXPECT_DOUBLE_EQ(videoState().clockOpacity, 1.0);
}

TEST_F(MomentVideoPlayback, TheNewYearVideoOfTheProgramPlaysUnderTheClock)
{
    const qint64 trigger = QDateTime::currentMSecsSinceEpoch();
    play(QStringLiteral("newyear"), QStringLiteral("assets/videos/newyear.mp4"), trigger);
    ASSERT_TRUE(TestSupport::waitFor([&] { return view() && !view()->frame().isNull(); }, 15000));
    EXPECT_EQ(view()->frame().size(), QSize(1920, 1080));
    EXPECT_TRUE(videoState().isPlaying);
    if (!qEnvironmentVariableIsEmpty("TAVLEN_GRAB_DIR")) {
        // For a look at it: into the bursts (the digits run for the first 3 s).
        ASSERT_TRUE(TestSupport::waitFor([&] { return view()->controller() && view()->controller()->positionMs() > 6000; }, 15000));
        grab(QStringLiteral("moment-newyear-playing.png"));
    }
    EXPECT_FALSE(completed(QStringLiteral("newyear"), trigger));
}

}  // namespace
