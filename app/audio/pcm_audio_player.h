#pragma once
#include "audio/audio_player.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QPointer>
#include <memory>

class QAudioSink;
class QBuffer;
class QTimer;

// The low-latency player of the tick sound. Each asset is decoded once into
// memory (QAudioDecoder, in the output device's format) and then played from
// memory through a QAudioSink with a short buffer, so a tick starts within a
// few tens of milliseconds of its request instead of the couple of hundred a
// media pipeline takes to open. The first request of an asset starts once its
// decoding is done; later ones start at once, as does the first one of an
// asset prepared ahead.
class PcmAudioPlayer : public ListenedAudioPlayer {
public:
    PcmAudioPlayer();
    ~PcmAudioPlayer() override;

    QString setLowLatency() override;
    QString setReleaseMode(AudioReleaseMode mode) override;
    QString setVolume(double volume) override;
    QString play(const QString &assetKey) override;
    // Decodes the asset now (if it is not yet), without playing it.
    QString prepare(const QString &assetKey) override;
    QString pause() override;
    QString resume() override;
    void stop(AudioDone done) override;
    void release(AudioDone done) override;
    void dispose(AudioDone done) override;

    // Decoded sounds are kept for the life of the process (a tick is a few
    // kilobytes); tests drop them.
    static void clearCache();

    struct Sound;  // one decoded asset

private:
    void startSound(const std::shared_ptr<Sound> &sound);
    void closeSink();
    void fail(const QString &error);

    QAudioSink *m_sink = nullptr;
    QBuffer *m_buffer = nullptr;
    QTimer *m_endTimer = nullptr;  // the end of the sound
    qint64 m_remainingMs = -1;     // of a paused sound
    std::shared_ptr<Sound> m_sound;
    quint64 m_request = 0;  // bumped by every play and stop: a late decode of an old request does nothing
    double m_volume = 1.0;
    bool m_lowLatency = false;
    bool m_disposed = false;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::release;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
