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
