#pragma once
// The one audio service of a process: four players (tick, white noise, preview,
// hourly chime), the table of white-noise files, and the rule that decides
// whether this process may make sound at all. Static state and operations only.
//
// Every operation catches the player's errors, prints one console line and
// returns normally. Player operations complete at once in the product; stopAll
// and dispose wait for their players (each step bounded by 300 ms) and call
// their `done` when finished. A later request on a player wins over an earlier
// one: it cuts the running sound off and starts its own from the beginning.
#include "audio/audio_player.h"
#include "settings/settings_types.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PlayerManager {
public:
    PlayerManager() = delete;

    // Gate: a screensaver process plays only when its sound flag is on; every
    // other role may play.
    static bool _canPlayInCurrentMode();

    static void initialize();
    // When the tick sounds in this process (its role may play, the tick is on
    // and seconds are shown), readies the tick player's sound ahead, so that the first tick
    // starts on its second instead of after the sound has been loaded.
    static void prepareTick();
    static void playBim(const QString &path);
    static void setBimVolume(double volume);
    static void playHourlyChime(const QString &path);
    static void playWhiteNoise(const QString &path, double volume);
    static void playWhiteNoiseByType(int type);
    static void autoPlayWhiteNoise();
    static void pauseWhiteNoise();
    static void resumeWhiteNoise();
    static void stopWhiteNoise();
    static void setWhiteNoiseVolume(double volume);
    static std::optional<QString> getWhiteNoiseAudioPath(int type);
    static void playPreview(const QString &path, bool loop = false, std::optional<double> volume = std::nullopt);
    static void setPreviewVolume(double volume);
    static void stopPreview();
    static void stopAll(std::function<void()> done = {});
    static void dispose(std::function<void()> done = {});

    // The asset keys of the sounds.
    static QString bimSoundPath(int id);  // "sounds/bim/<id>.mp3"
    static QString chimePath();           // "sounds/hourly/chime/1.mp3"
    // "sounds/hourly/<female|male>/<mandarin|cantonese|english>/HH.mp3"
    static QString spokenHourPath(VoiceGender gender, VoiceLanguage language, int hour);
    // The spoken hour in the voice the settings choose (an index outside its
    // enumeration counts as the first member).
    static QString spokenHourPathForSettings(int hour);
    // The white-noise volume that applies now: the focus volume during a
    // focus session, else the global one.
    static double applicableWhiteNoiseVolume();

    static bool isInitialized();
    static bool isWhiteNoiseStopped();

    // Wiring and tests. The backend makes the players (Qt Multimedia unless
    // set); console lines go to standard output unless a sink is set.
    static void setBackend(std::shared_ptr<AudioBackend> backend);
    static void setConsoleSink(std::function<void(const QString &)> sink);
    static void console(const QString &line);
    // Drops every player and flag, the backend and the sink (tests).
    static void reset();
};

// Numbers as the console lines print them: 0.5, 1.0, 0.3.
QString audioNumberText(double value);
