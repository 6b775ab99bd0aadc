#include "audio/qt_audio_backend.h"

#include "audio/pcm_audio_player.h"
#include "platform/assets.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QTimer>
#include <cstdio>

QtAudioPlayer::QtAudioPlayer(const QString &label) : m_label(label) {}

QMediaPlayer *QtAudioPlayer::mediaPlayer()
{
    makePlayer();
    return m_player;
}

void QtAudioPlayer::makePlayer()
{
    if (m_player || m_disposed)
        return;
    m_player = new QMediaPlayer;
    m_output = new QAudioOutput;
    m_player->setObjectName(m_label);
    m_player->setAudioOutput(m_output);
    m_output->setVolume(m_volume);
    m_player->setLoops(m_releaseMode == AudioReleaseMode::loop ? QMediaPlayer::Infinite : 1);
    QObject::connect(m_player, &QMediaPlayer::mediaStatusChanged, m_player, [this](QMediaPlayer::MediaStatus status) {
        if (status != QMediaPlayer::EndOfMedia || state() != AudioPlayerState::playing)
            return;
        // A sound played once has ended. A looped one should never get here;
        // when the player's own loop misses (it does after a seek near the
        // end now and then), it starts over.
        if (m_releaseMode == AudioReleaseMode::loop)
            restartLoop(QStringLiteral("ended"));
        else
            setState(AudioPlayerState::completed);
    });
    QObject::connect(m_player, &QMediaPlayer::playbackStateChanged, m_player, [this](QMediaPlayer::PlaybackState s) {
        if (s == QMediaPlayer::StoppedState && m_releaseMode == AudioReleaseMode::loop &&
            state() == AudioPlayerState::playing && !m_restarting)
            restartLoop(QStringLiteral("stopped"));
    });
    // A looped sound whose position stands still for two checks has stalled.
    m_watch = new QTimer(m_player);
    m_watch->setInterval(watchIntervalMs);
    QObject::connect(m_watch, &QTimer::timeout, m_player, [this] {
        if (state() != AudioPlayerState::playing || m_releaseMode != AudioReleaseMode::loop) {
            m_watch->stop();
            return;
        }
        const qint64 position = m_player->position();
        m_stalledChecks = position == m_watchedPosition ? m_stalledChecks + 1 : 0;
        m_watchedPosition = position;
        if (m_stalledChecks >= 2)
            restartLoop(QStringLiteral("stalled"));
    });
    QObject::connect(m_player, &QMediaPlayer::errorOccurred, m_player, [this](QMediaPlayer::Error error, const QString &text) {
        if (error == QMediaPlayer::NoError)
            return;
        if (state() == AudioPlayerState::playing || state() == AudioPlayerState::paused)
            setState(AudioPlayerState::stopped);
        reportError(text.isEmpty() ? QStringLiteral("media error %1").arg(int(error)) : text);
    });
}

QtAudioPlayer::~QtAudioPlayer() { destroyPlayer(); }

void QtAudioPlayer::watchLoop()
{
    if (!m_watch)
        return;
    m_stalledChecks = 0;
    m_watchedPosition = -1;
    if (m_releaseMode == AudioReleaseMode::loop && state() == AudioPlayerState::playing)
        m_watch->start();
    else
        m_watch->stop();
}

void QtAudioPlayer::restartLoop(const QString &why)
{
    if (!m_player || m_restarting)
        return;
    ++m_loopRestarts;
    std::fprintf(stderr, "[audio] %s: looped sound %s, starting it over\n", qPrintable(m_player->objectName()),
                 qPrintable(why));
    // A stalled pipeline does not recover by itself: load the file again.
    m_restarting = true;
    const QUrl source = m_source;
    m_player->stop();
    m_player->setSource(QUrl());
    m_player->setSource(source);
    m_player->setLoops(QMediaPlayer::Infinite);
    m_player->play();
    m_restarting = false;
    watchLoop();
}

void QtAudioPlayer::destroyPlayer()
{
    if (m_player) {
        m_player->disconnect();
        m_player->stop();
    }
    delete m_player;
    delete m_output;
    m_player = nullptr;
    m_output = nullptr;
    m_watch = nullptr;  // a child of the player
}

QString QtAudioPlayer::setLowLatency() { return m_disposed ? disposedError() : QString(); }

QString QtAudioPlayer::setReleaseMode(AudioReleaseMode mode)
{
    if (m_disposed)
        return disposedError();
    m_releaseMode = mode;
    if (m_player)
        m_player->setLoops(mode == AudioReleaseMode::loop ? QMediaPlayer::Infinite : 1);
    return {};
}

QString QtAudioPlayer::setVolume(double volume)
{
    if (m_disposed)
        return disposedError();
    m_volume = float(qBound(0.0, volume, 1.0));
    if (m_output)
        m_output->setVolume(m_volume);
    return {};
}

QString QtAudioPlayer::play(const QString &assetKey)
{
    if (m_disposed)
        return disposedError();
    const QString file = Assets::path(assetKey);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("asset not found: %1").arg(assetKey);
    makePlayer();
    const QUrl url = QUrl::fromLocalFile(file);
    if (url != m_source) {
        m_source = url;
        m_player->setSource(url);
    } else {
        // The same sound again (the tick every second): keep it loaded and
        // start it over instead of opening the file anew.
        m_player->setPosition(0);
    }
    m_player->setLoops(m_releaseMode == AudioReleaseMode::loop ? QMediaPlayer::Infinite : 1);
    m_player->play();
    setState(AudioPlayerState::playing);
    watchLoop();
    return {};
}

QString QtAudioPlayer::pause()
{
    if (m_disposed)
        return disposedError();
    if (m_player)
        m_player->pause();
    setState(AudioPlayerState::paused);
    watchLoop();
    return {};
}

QString QtAudioPlayer::resume()
{
    if (m_disposed)
        return disposedError();
    if (m_player)  // never made: nothing was loaded to go on with
        m_player->play();
    setState(AudioPlayerState::playing);
    watchLoop();
    return {};
}

void QtAudioPlayer::stop(AudioDone done)
{
    if (m_disposed)
        return done(disposedError());
    setState(AudioPlayerState::stopped);
    if (m_player)
        m_player->stop();
    watchLoop();
    done({});
}

void QtAudioPlayer::release(AudioDone done)
{
    if (m_disposed)
        return done(disposedError());
    setState(AudioPlayerState::stopped);
    if (m_player) {
        m_player->stop();
        m_player->setSource(QUrl());
    }
    m_source = QUrl();
    watchLoop();
    done({});
}

void QtAudioPlayer::dispose(AudioDone done)
{
    destroyPlayer();
    m_disposed = true;
    setState(AudioPlayerState::disposed);
    done({});
}

std::unique_ptr<AudioPlayer> QtAudioBackend::createPlayer(const QString &label)
{
    // The tick sounds once a second and has to keep step with the flip: it
    // plays from memory. Everything else streams through a media player.
    if (label == QLatin1String("bim"))
        return std::make_unique<PcmAudioPlayer>();
    return std::make_unique<QtAudioPlayer>(label);
}
