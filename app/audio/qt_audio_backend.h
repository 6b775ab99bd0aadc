#pragma once
#include "audio/audio_player.h"

#include <QUrl>

class QMediaPlayer;
class QAudioOutput;
class QTimer;

// One player of the product: a QMediaPlayer with its own QAudioOutput. Assets
// are found through Assets::path. Qt's player has no low-latency mode; the
// request is accepted and does nothing.
//
// The Qt player is made by the first sound (or by mediaPlayer()): a player
// that never sounds loads no media framework. Volume and loop mode set before
// that are kept and handed to it.
//
// A looped sound keeps looping even where Qt's own loop misses: one that
// ends, stops by itself or stands still (checked every 2 s while it plays)
// is loaded again and started over.
class QtAudioPlayer : public ListenedAudioPlayer {
public:
    explicit QtAudioPlayer(const QString &label = QString());
    ~QtAudioPlayer() override;

    QString setLowLatency() override;
    QString setReleaseMode(AudioReleaseMode mode) override;
    QString setVolume(double volume) override;
    QString play(const QString &assetKey) override;
    QString pause() override;
    QString resume() override;
    void stop(AudioDone done) override;
    void release(AudioDone done) override;
    void dispose(AudioDone done) override;

    // The Qt player underneath, made if it was not yet (null once disposed):
    // tests seek in it.
    QMediaPlayer *mediaPlayer();
    // How often a looped sound had to be started over.
    int loopRestarts() const { return m_loopRestarts; }
    static constexpr int watchIntervalMs = 2000;

private:
    void makePlayer();
    void destroyPlayer();
    void watchLoop();
    void restartLoop(const QString &why);

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QString m_label;
    QUrl m_source;
    float m_volume = 1.0f;
    bool m_disposed = false;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::release;
    QTimer *m_watch = nullptr;
    qint64 m_watchedPosition = -1;
    int m_stalledChecks = 0;
    int m_loopRestarts = 0;
    bool m_restarting = false;
};

// The product's players: the tick player plays decoded sounds from memory
// (PcmAudioPlayer); the others are QtAudioPlayers.
class QtAudioBackend : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString &label) override;
};
