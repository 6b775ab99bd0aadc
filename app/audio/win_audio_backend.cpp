#include "audio/win_audio_backend.h"

#include "platform/assets.h"
#include "platform/windows/mci_sound_player.h"

#include <QDir>
#include <QFileInfo>

using platform::win::MciSoundPlayer;

WinAudioPlayer::WinAudioPlayer() : m_device(std::make_unique<MciSoundPlayer>())
{
    m_device->setEndListener([this](MciSoundPlayer::End end) {
        if (end == MciSoundPlayer::End::finished) {
            setState(AudioPlayerState::completed);
            return;
        }
        setState(AudioPlayerState::stopped);
        reportError(QStringLiteral("the sound could not be played to its end"));
    });
}

WinAudioPlayer::~WinAudioPlayer() = default;

QString WinAudioPlayer::setLowLatency() { return m_device ? QString() : disposedError(); }

QString WinAudioPlayer::setReleaseMode(AudioReleaseMode mode)
{
    if (!m_device)
        return disposedError();
    m_releaseMode = mode;
    m_device->setLoop(mode == AudioReleaseMode::loop);
    return {};
}

QString WinAudioPlayer::setVolume(double volume)
{
    if (!m_device)
        return disposedError();
    return QString::fromStdString(m_device->setVolume(volume));
}

QString WinAudioPlayer::play(const QString &assetKey)
{
    if (!m_device)
        return disposedError();
    const QString file = Assets::path(assetKey);
    if (!QFileInfo(file).isFile())
        return QStringLiteral("asset not found: %1").arg(assetKey);
    const QString native = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());
    const std::string error = m_device->play(native.toStdWString(), m_releaseMode == AudioReleaseMode::loop);
    if (!error.empty())
        return QString::fromStdString(error);
    setState(AudioPlayerState::playing);
    return {};
}

QString WinAudioPlayer::pause()
{
    if (!m_device)
        return disposedError();
    if (const std::string error = m_device->pause(); !error.empty())
        return QString::fromStdString(error);
    setState(AudioPlayerState::paused);
    return {};
}

QString WinAudioPlayer::resume()
{
    if (!m_device)
        return disposedError();
    if (const std::string error = m_device->resume(); !error.empty())
        return QString::fromStdString(error);
    setState(AudioPlayerState::playing);
    return {};
}

void WinAudioPlayer::stop(AudioDone done)
{
    if (!m_device)
        return done(disposedError());
    m_device->stop();
    setState(AudioPlayerState::stopped);
    done({});
}

void WinAudioPlayer::release(AudioDone done)
{
    if (!m_device)
        return done(disposedError());
    m_device->close();
    setState(AudioPlayerState::stopped);
    done({});
}

void WinAudioPlayer::dispose(AudioDone done)
{
    m_device.reset();
    setState(AudioPlayerState::disposed);
    done({});
}

std::unique_ptr<AudioPlayer> WinAudioBackend::createPlayer(const QString &)
{
    return std::make_unique<WinAudioPlayer>();
}
