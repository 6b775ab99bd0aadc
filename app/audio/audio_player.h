#pragma once
#include <QString>
#include <functional>
#include <memory>

// The audio player facility as the audio engine sees it. The product plays
// through Qt Multimedia (QtAudioBackend); tests use a recording fake.

enum class AudioPlayerState { stopped, playing, paused, completed, disposed };
enum class AudioReleaseMode { release, loop };

// "PlayerState.playing" and so on: the form the engine prints.
QString toString(AudioPlayerState state);

// Completion of an operation that may take a while: an empty text means success,
// otherwise it is the error.
using AudioDone = std::function<void(const QString &error)>;

class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;

    virtual AudioPlayerState state() const = 0;
    // Called on every state change, on the UI thread.
    virtual void setStateListener(std::function<void(AudioPlayerState)> listener) = 0;
    // Called when a sound that had started fails later (a file that does not
    // decode, a lost output). The text is the error.
    virtual void setErrorListener(std::function<void(const QString &)> listener) = 0;

    // The operations below return an empty text on success, else the error.
    virtual QString setLowLatency() = 0;
    virtual QString setReleaseMode(AudioReleaseMode mode) = 0;
    virtual QString setVolume(double volume) = 0;  // 0..1
    // Plays an asset by its key ("sounds/bim/2.mp3") from the beginning.
    virtual QString play(const QString &assetKey) = 0;
    // Makes an asset ready ahead of its first play, so that play starts it at
    // once. A player that opens its sounds on play has nothing to do.
    virtual QString prepare(const QString &assetKey)
    {
        (void)assetKey;
        return {};
    }
    virtual QString pause() = 0;
    virtual QString resume() = 0;

    // These may complete later; `done` is called exactly once.
    virtual void stop(AudioDone done) = 0;
    virtual void release(AudioDone done) = 0;
    virtual void dispose(AudioDone done) = 0;
};

// What every real player keeps alike: its state, the two listeners and the
// error text of an operation on a disposed player.
class ListenedAudioPlayer : public AudioPlayer {
public:
    AudioPlayerState state() const override { return m_state; }
    void setStateListener(std::function<void(AudioPlayerState)> listener) override;
    void setErrorListener(std::function<void(const QString &)> listener) override;

protected:
    static const QString &disposedError();
    // Moves to a state; the state listener hears only real changes.
    void setState(AudioPlayerState state);
    void reportError(const QString &error);

private:
    AudioPlayerState m_state = AudioPlayerState::stopped;
    std::function<void(AudioPlayerState)> m_stateListener;
    std::function<void(const QString &)> m_errorListener;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // label names the player's use: "bim", "whiteNoise", "hourlyChime", "preview".
    virtual std::unique_ptr<AudioPlayer> createPlayer(const QString &label) = 0;
};
