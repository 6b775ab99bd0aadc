#include "audio/pcm_audio_player.h"

#include "platform/assets.h"

#include <QAudioBuffer>
#include <QAudioDecoder>
#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QFileInfo>
#include <QHash>
#include <QMediaDevices>
#include <QTimer>
#include <QUrl>
#include <vector>

struct PcmAudioPlayer::Sound {
    QAudioFormat format;
    QByteArray data;
    bool ready = false;
    QString error;
    std::unique_ptr<QAudioDecoder> decoder;
    std::vector<std::function<void()>> waiting;  // run when decoding ends
};

namespace {

QHash<QString, std::shared_ptr<PcmAudioPlayer::Sound>> &cache()
{
    static QHash<QString, std::shared_ptr<PcmAudioPlayer::Sound>> c;
    return c;
}

// 16-bit samples at the device's rate and channel count: a format every
// output takes and the decoder can be asked for.
QAudioFormat outputFormat()
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    QAudioFormat f = device.isNull() ? QAudioFormat() : device.preferredFormat();
    if (f.sampleRate() <= 0)
        f.setSampleRate(44100);
    if (f.channelCount() <= 0 || f.channelCount() > 2)
        f.setChannelCount(2);
    f.setSampleFormat(QAudioFormat::Int16);
    return f;
}

void finishDecoding(const std::shared_ptr<PcmAudioPlayer::Sound> &sound, const QString &error)
{
    sound->error = error;
    sound->ready = error.isEmpty();
    if (sound->decoder) {
        sound->decoder->disconnect();
        sound->decoder.release()->deleteLater();
    }
    auto waiting = std::move(sound->waiting);
    sound->waiting.clear();
    for (auto &w : waiting)
        w();
}

std::shared_ptr<PcmAudioPlayer::Sound> decode(const QString &file)
{
    auto sound = std::make_shared<PcmAudioPlayer::Sound>();
    sound->format = outputFormat();
    sound->decoder = std::make_unique<QAudioDecoder>();
    QAudioDecoder *d = sound->decoder.get();
    d->setAudioFormat(sound->format);
    std::weak_ptr<PcmAudioPlayer::Sound> weak = sound;
    QObject::connect(d, &QAudioDecoder::bufferReady, d, [weak, d] {
        const QAudioBuffer buffer = d->read();
        if (auto s = weak.lock()) {
            if (buffer.format() != s->format && buffer.isValid())
                s->format = buffer.format();  // the decoder may settle on its own format
            s->data.append(buffer.constData<char>(), buffer.byteCount());
        }
    });
    QObject::connect(d, &QAudioDecoder::finished, d, [weak] {
        if (auto s = weak.lock())
            finishDecoding(s, s->data.isEmpty() ? QStringLiteral("no sound in file") : QString());
    });
    QObject::connect(d, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), d, [weak, d](QAudioDecoder::Error) {
        if (auto s = weak.lock())
            finishDecoding(s, d->errorString().isEmpty() ? QStringLiteral("decoding failed") : d->errorString());
    });
    d->setSource(QUrl::fromLocalFile(file));
    d->start();
    return sound;
}

}  // namespace

PcmAudioPlayer::PcmAudioPlayer() = default;

PcmAudioPlayer::~PcmAudioPlayer()
{
    *m_alive = false;
    closeSink();
}

void PcmAudioPlayer::clearCache() { cache().clear(); }

QString PcmAudioPlayer::setLowLatency()
{
    if (m_disposed)
        return disposedError();
    m_lowLatency = true;
    return {};
}

QString PcmAudioPlayer::setReleaseMode(AudioReleaseMode mode)
{
    if (m_disposed)
        return disposedError();
    m_releaseMode = mode;
    return {};
}

QString PcmAudioPlayer::setVolume(double volume)
{
    if (m_disposed)
        return disposedError();
    m_volume = qBound(0.0, volume, 1.0);
    if (m_sink)
        m_sink->setVolume(m_volume);
    return {};
}

void PcmAudioPlayer::fail(const QString &error)
{
    closeSink();
    setState(AudioPlayerState::stopped);
    reportError(error);
}

namespace {
// The decoded sound of a file: from the cache, else decoding starts.
std::shared_ptr<PcmAudioPlayer::Sound> decoded(const QString &file)
{
    auto &entry = cache()[file];
    if (!entry || (!entry->ready && !entry->decoder))  // never decoded, or failed before: try again
        entry = decode(file);
    return entry;
}
}  // namespace

QString PcmAudioPlayer::prepare(const QString &assetKey)
{
    if (m_disposed)
        return disposedError();
    const QString file = Assets::path(assetKey);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("asset not found: %1").arg(assetKey);
    decoded(file);
    return {};
}

QString PcmAudioPlayer::play(const QString &assetKey)
{
    if (m_disposed)
        return disposedError();
    const QString file = Assets::path(assetKey);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("asset not found: %1").arg(assetKey);
    closeSink();
    const quint64 request = ++m_request;
    auto sound = decoded(file);
    setState(AudioPlayerState::playing);
    if (sound->ready) {
        startSound(sound);
    } else {
        std::weak_ptr<bool> alive = m_alive;
        sound->waiting.push_back([this, alive, request, sound] {
            if (alive.expired() || request != m_request)
                return;
            if (!sound->ready)
                fail(sound->error);
            else
                startSound(sound);
        });
    }
    return {};
}

void PcmAudioPlayer::startSound(const std::shared_ptr<Sound> &sound)
{
    closeSink();
    m_sound = sound;
    m_buffer = new QBuffer;
    m_buffer->setData(sound->data);
    m_buffer->open(QIODevice::ReadOnly);
    m_sink = new QAudioSink(QMediaDevices::defaultAudioOutput(), sound->format);
    if (m_lowLatency)
        m_sink->setBufferSize(sound->format.bytesForDuration(40000));  // 40 ms
    m_sink->setVolume(m_volume);
    const quint64 request = m_request;
    QObject::connect(m_sink, &QAudioSink::stateChanged, m_sink, [this, request](QAudio::State state) {
        if (request != m_request || !m_sink)
            return;
        if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError) {
            const QString error = QStringLiteral("audio output error %1").arg(int(m_sink->error()));
            QMetaObject::invokeMethod(m_sink, [this, request, error] {
                if (request == m_request)
                    fail(error);
            }, Qt::QueuedConnection);
        }
    });
    // The output does not say when the last sample has sounded: the sound ends
    // when its length (and the output's buffer) has played.
    const qint64 lengthMs = sound->format.durationForBytes(sound->data.size()) / 1000;
    const qint64 bufferMs = sound->format.durationForBytes(qMax<qsizetype>(0, m_sink->bufferSize())) / 1000;
    m_endTimer = new QTimer;
    m_endTimer->setSingleShot(true);
    m_endTimer->setInterval(int(qBound<qint64>(qint64(1), lengthMs + qMin<qint64>(bufferMs, 250), qint64(24) * 3600 * 1000)));
    QObject::connect(m_endTimer, &QTimer::timeout, m_endTimer, [this, request] {
        if (request != m_request)
            return;
        if (m_releaseMode == AudioReleaseMode::loop && m_buffer && m_sink) {
            m_buffer->seek(0);
            m_endTimer->start(int(m_sound->format.durationForBytes(m_sound->data.size()) / 1000));
            return;
        }
        closeSink();
        setState(AudioPlayerState::completed);
    });
    m_sink->start(m_buffer);
    m_endTimer->start();
}

void PcmAudioPlayer::closeSink()
{
    if (m_endTimer) {
        m_endTimer->disconnect();
        m_endTimer->stop();
        m_endTimer->deleteLater();
        m_endTimer = nullptr;
    }
    if (m_sink) {
        m_sink->disconnect();
        m_sink->stop();
        m_sink->deleteLater();
        m_sink = nullptr;
    }
    if (m_buffer) {
        m_buffer->close();
        m_buffer->deleteLater();
        m_buffer = nullptr;
    }
}

QString PcmAudioPlayer::pause()
{
    if (m_disposed)
        return disposedError();
    if (m_sink)
        m_sink->suspend();
    if (m_endTimer && m_endTimer->isActive()) {
        m_remainingMs = m_endTimer->remainingTime();
        m_endTimer->stop();
    }
    setState(AudioPlayerState::paused);
    return {};
}

QString PcmAudioPlayer::resume()
{
    if (m_disposed)
        return disposedError();
    if (m_sink)
        m_sink->resume();
    if (m_endTimer && !m_endTimer->isActive() && m_remainingMs >= 0) {
        m_endTimer->start(int(m_remainingMs));
        m_remainingMs = -1;
    }
    setState(AudioPlayerState::playing);
    return {};
}

void PcmAudioPlayer::stop(AudioDone done)
{
    if (m_disposed)
        return done(disposedError());
    ++m_request;
    closeSink();
    setState(AudioPlayerState::stopped);
    done({});
}

void PcmAudioPlayer::release(AudioDone done)
{
    if (m_disposed)
        return done(disposedError());
    ++m_request;
    closeSink();
    m_sound.reset();
    setState(AudioPlayerState::stopped);
    done({});
}

void PcmAudioPlayer::dispose(AudioDone done)
{
    ++m_request;
    closeSink();
    m_sound.reset();
    m_disposed = true;
    setState(AudioPlayerState::disposed);
    done({});
}
