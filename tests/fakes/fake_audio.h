#pragma once
#include "audio/audio_player.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// A recording audio backend. Every call on every player is written to one
// journal as "<label>.<operation>[ <argument>]" ("whiteNoise.play
// sounds/background/rain.mp3", "bim.setVolume 0.8"), and each player's state
// follows the calls as a real player's would. Tests can make an operation
// fail, hold stops and releases back (to drive the bounds of stopAll), and end
// a sound as if it had played to its end.
class FakeAudioBackend : public AudioBackend {
public:
    struct Player {
        QString label;
        AudioPlayerState state = AudioPlayerState::stopped;
        AudioReleaseMode releaseMode = AudioReleaseMode::release;
        double volume = 1.0;
        QString source;
        std::function<void(AudioPlayerState)> stateListener;
        std::function<void(const QString &)> errorListener;
        std::vector<AudioDone> held;  // stop/release/dispose calls held back
    };

    std::unique_ptr<AudioPlayer> createPlayer(const QString &label) override;

    // The player with that label (null until the engine made it).
    std::shared_ptr<Player> player(const QString &label) const;
    int created(const QString &label) const;  // how often that player was made

    QStringList journal;
    // Journal entries of one player, without the label: "play sounds/bim/2.mp3".
    QStringList calls(const QString &label) const;
    // Entries of the journal that start with the prefix.
    QStringList matching(const QString &prefix) const;

    // "<label>.<operation>" -> error text: that operation fails from now on.
    QMap<QString, QString> failures;
    // Operations ("stop", "release", "dispose") whose completion is held until
    // completeHeld() is called.
    QStringList holdOps;
    void completeHeld(const QString &label, const QString &error = QString());

    // The sound on that player ends as if it had played to its end: a looped
    // sound plays on, any other completes.
    void finishSound(const QString &label);
    // The player reports a failure after its sound had started.
    void reportError(const QString &label, const QString &error);

private:
    QMap<QString, std::shared_ptr<Player>> m_players;
    QMap<QString, int> m_created;
};
