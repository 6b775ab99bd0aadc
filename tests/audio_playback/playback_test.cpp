// Real playback through Qt Multimedia into the null sink that the wrapper
// script starts: a tick plays to its end (twice, the way the tick repeats), a
// white-noise loop runs past its end into its next pass, and files that are
// missing or do not decode give an error line and no crash.
#include "audio/qt_audio_backend.h"
#include "common/test_support.h"
#include "fakes/fake_timers.h"
#include "platform/assets.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QAudioDevice>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <gtest/gtest.h>

namespace {

using TestSupport::waitFor;

class AudioPlayback : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SettingsManager::reset();
        PlayerManager::reset();
        PlayerManager::setConsoleSink([this](const QString &line) { console << line; });
    }
    void TearDown() override
    {
        PlayerManager::reset();
        SettingsManager::reset();
        IsolatedTest::TearDown();
    }
    bool printedStartingWith(const QString &prefix) const
    {
        for (const QString &l : console)
            if (l.startsWith(prefix))
                return true;
        return false;
    }
    QStringList console;
};

TEST_F(AudioPlayback, TheNullSinkIsTheOutput)
{
    const QAudioDevice out = QMediaDevices::defaultAudioOutput();
    ASSERT_FALSE(out.isNull()) << "no audio output: is the PulseAudio server running?";
    EXPECT_EQ(out.description(), "TavlenNull");
}

TEST_F(AudioPlayback, ATickPlaysToItsEndAndAgain)
{
    QtAudioPlayer player(QStringLiteral("bim"));
    std::vector<AudioPlayerState> states;
    QString error;
    player.setStateListener([&](AudioPlayerState s) { states.push_back(s); });
    player.setErrorListener([&](const QString &e) { error = e; });
    ASSERT_EQ(player.setReleaseMode(AudioReleaseMode::release), "");
    ASSERT_EQ(player.setVolume(0.8), "");
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        states.clear();
        ASSERT_EQ(player.play(PlayerManager::bimSoundPath(3)), "");
        EXPECT_EQ(player.state(), AudioPlayerState::playing);
        ASSERT_TRUE(waitFor([&] { return player.state() == AudioPlayerState::completed || !error.isEmpty(); }, 10000));
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        EXPECT_EQ(states.back(), AudioPlayerState::completed);
    }
}

TEST_F(AudioPlayback, AWhiteNoiseLoopRunsOnIntoItsNextPass)
{
    QtAudioPlayer player(QStringLiteral("whiteNoise"));
    QString error;
    player.setErrorListener([&](const QString &e) { error = e; });
    ASSERT_EQ(player.setReleaseMode(AudioReleaseMode::loop), "");
    ASSERT_EQ(player.setVolume(0.5), "");
    ASSERT_EQ(player.play(*PlayerManager::getWhiteNoiseAudioPath(1)), "");
    QMediaPlayer *media = player.mediaPlayer();
    ASSERT_TRUE(waitFor([&] { return media->duration() > 8000 && media->position() > 0; }, 10000)) << error.toStdString();
    const qint64 duration = media->duration();
    EXPECT_LE(duration, 20500);

    // Jump to just before the end rather than wait the whole pass out.
    media->setPosition(duration - 400);
    ASSERT_TRUE(waitFor([&] { return media->position() >= duration - 1000; }, 5000));
    ASSERT_TRUE(waitFor([&] { return media->position() > 0 && media->position() < 2000; }, 8000))
        << "the loop did not start over; position " << media->position();
    ASSERT_TRUE(waitFor([&] { return media->position() > 300; }, 5000));
    EXPECT_EQ(player.state(), AudioPlayerState::playing);
    EXPECT_EQ(media->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();

    bool stopped = false;
    player.stop([&](const QString &e) { stopped = e.isEmpty(); });
    EXPECT_TRUE(stopped);
    EXPECT_EQ(media->playbackState(), QMediaPlayer::StoppedState);
}

TEST_F(AudioPlayback, MissingOrBrokenFilesGiveAnErrorLineAndNoCrash)
{
    FakeTimers::install();
    PlayerManager::playWhiteNoise(QStringLiteral("sounds/background/missing.mp3"), 0.5);
    EXPECT_TRUE(console.contains("❌ playWhiteNoise error: asset not found: sounds/background/missing.mp3"));
    PlayerManager::playBim(QStringLiteral("sounds/bim/99.mp3"));
    EXPECT_TRUE(console.contains("❌ Bim play error: asset not found: sounds/bim/99.mp3"));

    // A file that is there but is no sound fails once the player opens it.
    QFile broken(tempDir() + "/sounds/broken.mp3");
    ASSERT_TRUE(QDir().mkpath(tempDir() + "/sounds"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    const QString root = Assets::root();
    Assets::setRoot(tempDir());
    PlayerManager::playPreview(QStringLiteral("sounds/broken.mp3"));
    const bool reported = waitFor([&] { return printedStartingWith("❌ Preview play error: "); }, 10000);
    Assets::setRoot(root);
    EXPECT_TRUE(reported) << console.join('\n').toStdString();

    // The engine still plays after the failures.
    console.clear();
    PlayerManager::playPreview(PlayerManager::bimSoundPath(1));
    EXPECT_TRUE(console.contains("✅ Preview playing: sounds/bim/1.mp3"));
    EXPECT_TRUE(waitFor([&] { return console.contains("👂 Preview player state: PlayerState.completed"); }, 10000));
}

}  // namespace
