// Real playback through Qt Multimedia into the null sink that the wrapper
// script starts: a tick plays to its end (twice, the way the tick repeats), a
// white-noise loop runs past its end into its next pass, and files that are
// missing or do not decode give an error line and no crash; the audio
// panel's white-noise preview really plays and stops when the panel closes.
#include "audio/audio_control_panel.h"
#include "audio/qt_audio_backend.h"
#include "design/desktop_dialog_frame.h"
#include "design/overlay_host.h"
#include "design/sound_tile.h"
#include "common/test_support.h"
#include "fakes/fake_timers.h"
#include "platform/assets.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>
#include <cstdio>
#include <functional>

namespace {

using TestSupport::waitFor;

// Runs one playback attempt up to three times. On a heavily loaded machine
// Qt's GStreamer pipeline now and then stalls (no buffer reaches the sink for
// many seconds); the engine recovers from that with the next request, which
// stops the player and starts again, and so does this test. The failures of
// the attempts that did not succeed are printed, so a stall stays visible.
bool withRetries(const std::function<QString()> &attempt)
{
    for (int i = 1; i <= 3; ++i) {
        const QString failure = attempt();
        if (failure.isEmpty())
            return true;
        std::fprintf(stderr, "playback attempt %d failed: %s\n", i, qPrintable(failure));
    }
    return false;
}

class AudioPlayback : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        SettingsManager::reset();
        PlayerManager::reset();
        PlayerManager::setBackend(std::make_shared<QtAudioBackend>());  // the real one, here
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

// Both kinds of player: the tick player playing from memory, and the media
// player that the chime and the previews use.
TEST_F(AudioPlayback, ASoundPlaysToItsEndAndAgain)
{
    const std::vector<std::pair<const char *, std::function<std::unique_ptr<AudioPlayer>()>>> kinds = {
        {"tick player", [] { return QtAudioBackend().createPlayer(QStringLiteral("bim")); }},
        {"media player", [] { return QtAudioBackend().createPlayer(QStringLiteral("hourlyChime")); }},
    };
    for (const auto &[name, make] : kinds) {
        SCOPED_TRACE(name);
        auto player = make();
        std::vector<AudioPlayerState> states;
        QString error;
        player->setStateListener([&](AudioPlayerState s) { states.push_back(s); });
        player->setErrorListener([&](const QString &e) { error = e; });
        ASSERT_EQ(player->setLowLatency(), "");
        ASSERT_EQ(player->setReleaseMode(AudioReleaseMode::release), "");
        ASSERT_EQ(player->setVolume(0.8), "");
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            const bool played = withRetries([&]() -> QString {
                error.clear();
                player->stop([](const QString &) {});
                states.clear();
                const QString started = player->play(PlayerManager::bimSoundPath(3));
                if (!started.isEmpty())
                    return started;
                if (!waitFor([&] { return player->state() == AudioPlayerState::completed || !error.isEmpty(); }, 8000))
                    return QStringLiteral("did not complete");
                return error;
            });
            ASSERT_TRUE(played);
            EXPECT_EQ(states, (std::vector<AudioPlayerState>{AudioPlayerState::playing, AudioPlayerState::completed}));
        }
        // A sound stopped while it is on, and then asked for again, plays anew.
        EXPECT_TRUE(withRetries([&]() -> QString {
            const QString started = player->play(PlayerManager::bimSoundPath(3));
            if (!started.isEmpty())
                return started;
            player->stop([](const QString &) {});
            if (player->state() != AudioPlayerState::stopped)
                return QStringLiteral("did not stop");
            player->play(PlayerManager::bimSoundPath(3));
            if (!waitFor([&] { return player->state() == AudioPlayerState::completed; }, 8000))
                return QStringLiteral("did not complete after a stop");
            return QString();
        }));
    }
}

// The Qt player is made by the first sound; what was set before it reaches it.
TEST_F(AudioPlayback, VolumeAndLoopSetBeforeTheFirstSoundReachTheQtPlayer)
{
    QtAudioPlayer player(QStringLiteral("whiteNoise"));
    ASSERT_EQ(player.setVolume(0.25), QString());
    ASSERT_EQ(player.setReleaseMode(AudioReleaseMode::loop), QString());
    bool stopped = false;
    player.stop([&](const QString &e) { stopped = e.isEmpty(); });  // nothing plays yet: still fine
    EXPECT_TRUE(stopped);
    QMediaPlayer *media = player.mediaPlayer();
    ASSERT_TRUE(media && media->audioOutput());
    EXPECT_EQ(media->loops(), int(QMediaPlayer::Infinite));
    EXPECT_FLOAT_EQ(media->audioOutput()->volume(), 0.25f);
    EXPECT_EQ(media->objectName(), QStringLiteral("whiteNoise"));

    bool disposed = false;
    player.dispose([&](const QString &e) { disposed = e.isEmpty(); });
    EXPECT_TRUE(disposed);
    EXPECT_EQ(player.mediaPlayer(), nullptr);
    EXPECT_FALSE(player.play(*PlayerManager::getWhiteNoiseAudioPath(1)).isEmpty());
}

TEST_F(AudioPlayback, AWhiteNoiseLoopRunsOnIntoItsNextPass)
{
    qint64 duration = 0;
    const bool looped = withRetries([&]() -> QString {
        // A fresh player for each attempt: a stalled pipeline does not recover.
        QtAudioPlayer player(QStringLiteral("whiteNoise"));
        QString error;
        player.setErrorListener([&](const QString &e) { error = e; });
        if (!player.setReleaseMode(AudioReleaseMode::loop).isEmpty() || !player.setVolume(0.5).isEmpty())
            return QStringLiteral("set-up failed");
        QMediaPlayer *media = player.mediaPlayer();
        const auto where = [&] {
            return QStringLiteral("duration %1 position %2 state %3 status %4 error '%5'")
                .arg(media->duration())
                .arg(media->position())
                .arg(int(media->playbackState()))
                .arg(int(media->mediaStatus()))
                .arg(error);
        };
        const QString started = player.play(*PlayerManager::getWhiteNoiseAudioPath(1));
        if (!started.isEmpty())
            return started;
        if (!waitFor([&] { return media->duration() > 8000 && media->position() > 0; }, 8000))
            return QStringLiteral("did not start: ") + where();
        duration = media->duration();
        // Jump to just before the end rather than wait the whole pass out.
        media->setPosition(duration - 400);
        if (!waitFor([&] { return media->position() >= duration - 1000; }, 8000))
            return QStringLiteral("did not reach the end: ") + where();
        if (!waitFor([&] { return media->position() > 0 && media->position() < 2000; }, 8000))
            return QStringLiteral("did not start over: ") + where();
        if (!waitFor([&] { return media->position() > 300; }, 8000))
            return QStringLiteral("stalled in the next pass: ") + where();
        if (player.state() != AudioPlayerState::playing || media->playbackState() != QMediaPlayer::PlayingState)
            return QStringLiteral("not playing: ") + where();
        if (!error.isEmpty())
            return error;
        bool stopped = false;
        player.stop([&](const QString &e) { stopped = e.isEmpty(); });
        if (!stopped || media->playbackState() != QMediaPlayer::StoppedState)
            return QStringLiteral("did not stop: ") + where();
        return {};
    });
    ASSERT_TRUE(looped);
    EXPECT_LE(duration, 20500);
}

// Seeks near the end again and again, without retries: every pass must run
// on into the next, whether Qt's own loop takes it or the player has to start
// the sound over (the player logs each restart).
TEST_F(AudioPlayback, AWhiteNoiseLoopStartsOverAfterEverySeekNearItsEnd)
{
    QtAudioPlayer player(QStringLiteral("whiteNoise"));
    QString error;
    player.setErrorListener([&](const QString &e) { error = e; });
    ASSERT_EQ(player.setReleaseMode(AudioReleaseMode::loop), QString());
    ASSERT_EQ(player.setVolume(0.5), QString());
    QMediaPlayer *media = player.mediaPlayer();
    ASSERT_EQ(player.play(*PlayerManager::getWhiteNoiseAudioPath(2)), QString());
    ASSERT_TRUE(waitFor([&] { return media->duration() > 4000 && media->position() > 0; }, 15000))
        << "position " << media->position() << " status " << int(media->mediaStatus());
    const qint64 duration = media->duration();
    for (int pass = 1; pass <= 5; ++pass) {
        SCOPED_TRACE(pass);
        media->setPosition(duration - 300);
        // A stalled pipeline is started over after two 2 s checks: allow for that.
        ASSERT_TRUE(waitFor([&] { return media->position() > 0 && media->position() < 2500; }, 15000))
            << "position " << media->position() << " state " << int(media->playbackState()) << " status "
            << int(media->mediaStatus()) << " restarts " << player.loopRestarts();
        ASSERT_TRUE(waitFor([&] { return media->position() > 300; }, 15000)) << "stalled in the next pass";
        EXPECT_EQ(player.state(), AudioPlayerState::playing);
    }
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    std::fprintf(stderr, "loop restarts by the player: %d\n", player.loopRestarts());
    bool stopped = false;
    player.stop([&](const QString &e) { stopped = e.isEmpty(); });
    EXPECT_TRUE(stopped);
    QTest::qWait(300);
    EXPECT_EQ(media->playbackState(), QMediaPlayer::StoppedState) << "a stop is not taken for a miss";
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

// The real backend, keeping the preview player it makes so the test can
// watch its media player.
class WatchedBackend : public QtAudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString &label) override
    {
        auto player = QtAudioBackend::createPlayer(label);
        if (label == QStringLiteral("preview"))
            preview = dynamic_cast<QtAudioPlayer *>(player.get());
        return player;
    }
    QtAudioPlayer *preview = nullptr;
};

TEST_F(AudioPlayback, ThePanelsWhiteNoisePreviewPlaysAndStopsWhenThePanelCloses)
{
    auto backend = std::make_shared<WatchedBackend>();
    PlayerManager::setBackend(backend);
    OverlayLayer::setReducedMotion(true);
    QWidget window;
    window.resize(1080, 760);
    window.show();
    showAudioControlPanel(&window, true);
    QCoreApplication::processEvents();
    OverlayHost *host = OverlayHost::of(&window);
    ASSERT_TRUE(host && host->top());
    QPointer<AudioControlPanel> panel = host->top()->findChild<AudioControlPanel *>();
    ASSERT_TRUE(panel);
    const bool played = withRetries([&]() -> QString {
        QTest::mouseClick(panel->whiteNoiseTile(WhiteNoiseType::stream), Qt::LeftButton);
        if (!backend->preview)
            return QStringLiteral("no preview player");
        QMediaPlayer *media = backend->preview->mediaPlayer();
        if (!waitFor([&] { return media->playbackState() == QMediaPlayer::PlayingState && media->position() > 300; },
                     8000))
            return QStringLiteral("did not play");
        return {};
    });
    ASSERT_TRUE(played);
    QPointer<OverlayLayer> layer = host->top();
    QTest::mouseClick(layer->findChild<DesktopDialogFrame *>()->closeButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return !layer || layer->isFinished(); }, 5000));
    EXPECT_EQ(backend->preview->mediaPlayer()->playbackState(), QMediaPlayer::StoppedState);
    OverlayLayer::setReducedMotion(false);
}

}  // namespace
