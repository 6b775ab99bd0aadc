#pragma once
// The product's players on Windows: each an MCI player of the platform layer
// (platform/windows/mci_sound_player.h), which plays the MP3 assets through
// the system's decoders. Qt Multimedia is not part of the Windows build.
// Low latency is accepted and does nothing, as with Qt's player.
#include "audio/audio_player.h"

#include <memory>

namespace platform::win {
class MciSoundPlayer;
}

class WinAudioPlayer : public ListenedAudioPlayer {
public:
    WinAudioPlayer();
    ~WinAudioPlayer() override;

    QString setLowLatency() override;
    QString setReleaseMode(AudioReleaseMode mode) override;
    QString setVolume(double volume) override;
    QString play(const QString &assetKey) override;
    QString pause() override;
    QString resume() override;
    void stop(AudioDone done) override;
    void release(AudioDone done) override;
    void dispose(AudioDone done) override;

    // The MCI player underneath (null once disposed): tests look at it.
    platform::win::MciSoundPlayer *device() const { return m_device.get(); }

private:
    std::unique_ptr<platform::win::MciSoundPlayer> m_device;
    AudioReleaseMode m_releaseMode = AudioReleaseMode::release;
};

class WinAudioBackend : public AudioBackend {
public:
    std::unique_ptr<AudioPlayer> createPlayer(const QString &label) override;
};
