// The Windows moment video player on real media under wine (Media Foundation
// decoding through wine's GStreamer): the New Year video loads, gives its
// pictures and ends; a short clip plays again from its start and loops; files
// that are not videos fail to load, and a moment with one is marked done on a
// real clock page; the thumbnail of a clip is its first picture, fitted.
//
// The play's clock and ticks are the fakes, moved on while the real decoder
// works: a play takes as long as decoding it, not as long as the video.
#include "common/test_support.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_timers.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_services.h"
#include "flip_clock/flip_clock_page_state.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_video.h"
#include "moment/video_thumbnailer.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QThread>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

constexpr int kRealLimitMs = 60000;  // only stops a hang: decoding sets the pace

class WinMomentVideoTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        MomentVideo::setFactory({});  // the real player
        clock = std::make_unique<FakeClock>();
        timers = FakeTimers::install();
    }
    void TearDown() override
    {
        IsolatedTest::TearDown();
        clock.reset();
    }

    struct Player {
        MomentVideoController *controller = nullptr;
        int frames = 0;
        int ends = 0;
        QString failure;
        QImage middle;  // the picture shown at half the video's length
    };

    // Makes and loads the player; the load's answer comes from the decoder's
    // thread. realWaitMs: how long the real decoder has before the fake time
    // moves on to the load's limit.
    std::unique_ptr<Player> load(const QString &videoPath, QString *error, int realWaitMs = kRealLimitMs)
    {
        auto p = std::make_unique<Player>();
        p->controller = MomentVideo::create(videoPath, &owner);
        Player *raw = p.get();
        QObject::connect(p->controller, &MomentVideoController::frameChanged, &owner, [raw] {
            ++raw->frames;
            const qint64 length = raw->controller->durationMs();
            if (raw->middle.isNull() && length > 0 && raw->controller->positionMs() >= length / 2)
                raw->middle = raw->controller->currentFrame();
        });
        QObject::connect(p->controller, &MomentVideoController::endOfMedia, &owner, [raw] { ++raw->ends; });
        QObject::connect(p->controller, &MomentVideoController::failed, &owner,
                         [raw](const QString &e) { raw->failure = e; });
        std::optional<QString> answer;
        p->controller->initialize([&answer](const QString &e) { answer = e; });
        if (!TestSupport::waitFor([&] { return answer.has_value(); }, realWaitMs))
            timers->advanceWithClock(*clock, MomentVideoController::kInitLimitMs);
        EXPECT_TRUE(answer.has_value());
        *error = answer.value_or(QStringLiteral("no answer"));
        return p;
    }

    // Moves the fake time on tick by tick until done() holds.
    bool drive(const std::function<bool()> &done)
    {
        QElapsedTimer real;
        real.start();
        while (!done()) {
            if (real.elapsed() > kRealLimitMs)
                return false;
            timers->advanceWithClock(*clock, 10);
            QCoreApplication::processEvents();
            QThread::usleep(500);
        }
        return true;
    }

    std::unique_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    QObject owner;
};

bool hasColour(const QImage &image)
{
    // Not one flat colour: a grid of samples differs.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += image.height() / 9)
        for (int x = 0; x < image.width(); x += image.width() / 16)
            if (qAbs(qGray(image.pixel(x, y)) - qGray(first)) > 24)
                return true;
    return false;
}

TEST_F(WinMomentVideoTest, TheNewYearVideoLoadsGivesItsPicturesAndEnds)
{
    QString error;
    const auto p = load(QStringLiteral("assets/videos/newyear.mp4"), &error);
    ASSERT_EQ(error, QString());
    EXPECT_NEAR(p->controller->durationMs(), 12000, 100);
    p->controller->setLooping(false);
    p->controller->setVolume(0.5);
    p->controller->seekToStart();
    p->controller->play();
    ASSERT_TRUE(drive([&] { return p->ends > 0 || !p->failure.isEmpty(); }));
    EXPECT_EQ(p->failure, QString());
    EXPECT_EQ(p->ends, 1);
    EXPECT_GE(p->frames, 330) << "30 pictures a second for 12 seconds";
    EXPECT_NEAR(p->controller->positionMs(), 12000, 200);
    EXPECT_EQ(p->controller->currentFrame().size(), QSize(1920, 1080));
    ASSERT_FALSE(p->middle.isNull());
    EXPECT_TRUE(hasColour(p->middle));
}

TEST_F(WinMomentVideoTest, AClipPlaysAgainFromItsStartAndLoopsWithoutAnEnd)
{
    QString error;
    const auto p = load(TestSupport::fixturePath(QStringLiteral("moment/clip.mp4")), &error);
    ASSERT_EQ(error, QString());
    const qint64 length = p->controller->durationMs();
    ASSERT_GT(length, 0);
    for (int play = 1; play <= 2; ++play) {
        SCOPED_TRACE(play);
        const int framesBefore = p->frames;
        p->controller->seekToStart();
        p->controller->play();
        ASSERT_TRUE(drive([&] { return p->ends == play || !p->failure.isEmpty(); }));
        EXPECT_EQ(p->failure, QString());
        EXPECT_GE(p->frames - framesBefore, 20);
        EXPECT_EQ(p->controller->currentFrame().size(), QSize(320, 180));
    }
    // Looping: three lengths go by and no end comes.
    p->controller->setLooping(true);
    p->controller->seekToStart();
    p->controller->play();
    const int framesBefore = p->frames;
    ASSERT_TRUE(drive([&] { return p->frames - framesBefore >= 75 || p->ends > 2 || !p->failure.isEmpty(); }));
    EXPECT_EQ(p->ends, 2);
    EXPECT_EQ(p->failure, QString());
    EXPECT_LT(p->controller->positionMs(), length + 100) << "the position is within the current round";
}

struct BrokenFile {
    const char *name;
    QByteArray content;  // a missing file when empty and named "missing"
};

TEST_F(WinMomentVideoTest, FilesThatAreNotVideosFailToLoad)
{
    QByteArray cut;
    {
        QFile video(QStringLiteral(TAVLEN_SOURCE_ASSET_DIR "/videos/newyear.mp4"));
        ASSERT_TRUE(video.open(QIODevice::ReadOnly));
        cut = video.read(4096);  // its header, none of its pictures
    }
    const BrokenFile cases[] = {
        {"missing", {}},
        {"empty", QByteArray()},
        {"text", QByteArray("not a video at all\n")},
        {"noise", QByteArray(64 * 1024, '\x5a')},
        {"header only", cut},
    };
    for (const BrokenFile &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = tempDir() + '/' + QString::fromLatin1(c.name) + QStringLiteral(".mp4");
        if (QByteArray(c.name) != "missing") {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        // Wine's demuxer may never finish with a cut file: then the load's time limit answers.
        QString error;
        const auto p = load(path, &error, 3000);
        if (error.isEmpty()) {
            // A file the demuxer takes may still hold nothing to show: the play fails or ends at once.
            p->controller->play();
            ASSERT_TRUE(drive([&] { return p->ends > 0 || !p->failure.isEmpty(); }));
            EXPECT_EQ(p->frames, 0);
        } else {
            EXPECT_FALSE(error.isEmpty());
        }
        delete p->controller;
    }
}

TEST_F(WinMomentVideoTest, AMomentWhoseVideoIsBrokenIsMarkedDone)
{
    FlipClockPageServices::instance().reset();
    FlipClockPageServices::instance().delayedAutoPlayWhiteNoise = [](FlipClockPage *) {};
    PlayerManager::setBackend(std::make_shared<FakeAudioBackend>());
    SettingsManager::init(RunMode::settings);
    const QString path = tempDir() + QStringLiteral("/broken.mp4");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a video");
    }
    CountdownMoment m;
    m.id = QStringLiteral("broken");
    m.title = m.id;
    m.videoPath = path;
    const qint64 trigger = 1'800'000'000'000;
    auto page = std::make_unique<FlipClockPage>();
    page->resize(960, 540);
    page->state()->build();
    timers->runDue();
    page->state()->_onMomentReached(std::make_shared<const CountdownMoment>(m), trigger);
    const QString key = m.id + '_' + QString::number(trigger);
    EXPECT_TRUE(TestSupport::waitFor(
        [&] { return CountdownMomentManager::instance().completedKeys.contains(key); }, kRealLimitMs));
    EXPECT_FALSE(page->state()->_momentVideoController);
    page.reset();
    FlipClockPageServices::instance().reset();
}

TEST_F(WinMomentVideoTest, TheThumbnailIsTheFirstPictureFittedIntoTheBox)
{
    struct Case {
        const char *name;
        QString source;
        bool written;
    };
    const QString notVideo = tempDir() + QStringLiteral("/notes.mp4");
    {
        QFile f(notVideo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a video");
    }
    const Case cases[] = {
        {"clip", TestSupport::fixturePath(QStringLiteral("moment/clip.mp4")), true},
        {"not a video", notVideo, false},
        {"missing", tempDir() + QStringLiteral("/missing.mp4"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = tempDir() + '/' + QString::fromLatin1(c.name) + QStringLiteral(".jpg");
        std::optional<bool> written;
        makeVideoThumbnail(c.source, target, &owner, [&written](bool ok) { written = ok; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return written.has_value(); }, kRealLimitMs));
        EXPECT_EQ(*written, c.written);
        const QImage image(target);
        EXPECT_EQ(image.isNull(), !c.written);
        if (c.written)
            EXPECT_EQ(image.size(), QSize(VideoThumbnailer::kSide, 168)) << "320x180 fitted into 300x300";
    }
}

}  // namespace
