#include "audio/audio_player.h"

QString toString(AudioPlayerState state)
{
    switch (state) {
    case AudioPlayerState::stopped: return QStringLiteral("PlayerState.stopped");
    case AudioPlayerState::playing: return QStringLiteral("PlayerState.playing");
    case AudioPlayerState::paused: return QStringLiteral("PlayerState.paused");
    case AudioPlayerState::completed: return QStringLiteral("PlayerState.completed");
    case AudioPlayerState::disposed: return QStringLiteral("PlayerState.disposed");
    }
    return QStringLiteral("PlayerState.stopped");
}

const QString &ListenedAudioPlayer::disposedError()
{
    static const QString text = QStringLiteral("player disposed");
    return text;
}

void ListenedAudioPlayer::setState(AudioPlayerState state)
{
    if (m_state == state)
        return;
    m_state = state;
    if (m_stateListener)
        m_stateListener(state);
}

void ListenedAudioPlayer::reportError(const QString &error)
{
    if (m_errorListener)
        m_errorListener(error);
}

void ListenedAudioPlayer::setStateListener(std::function<void(AudioPlayerState)> listener)
{
    m_stateListener = std::move(listener);
}

void ListenedAudioPlayer::setErrorListener(std::function<void(const QString &)> listener)
{
    m_errorListener = std::move(listener);
}
