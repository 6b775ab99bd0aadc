#include "audio_fixture.h"

#include <gtest/gtest.h>

namespace {

const QString kRain = QStringLiteral("sounds/background/rain.mp3");
const QString kOcean = QStringLiteral("sounds/background/ocean.mp3");

// ------------------------------------------------------------------ the gate

struct GateCase {
    const char *name;
    RunMode mode;
    bool audioFlag;
    bool engineSounds;  // tick, chime, white noise
};

class PlayerManagerGate : public AudioTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(PlayerManagerGate, SoundFollowsTheProcessRoleAndPreviewsAlwaysPlay)
{
    const GateCase c = GetParam();
    SettingsManager::_runMode = c.mode;
    SettingsManager::screenSaverAudioEnabled = c.audioFlag;
    SettingsManager::_whiteNoiseType = 3;

    PlayerManager::playBim(PlayerManager::bimSoundPath(2));
    PlayerManager::playHourlyChime(PlayerManager::chimePath());
    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::playWhiteNoiseByType(4);
    PlayerManager::autoPlayWhiteNoise();
    PlayerManager::playPreview(PlayerManager::bimSoundPath(5));

    const int soundPlays = journal("bim.play").size() + journal("hourlyChime.play").size() + journal("whiteNoise.play").size();
    EXPECT_EQ(soundPlays, c.engineSounds ? 5 : 0);
    EXPECT_EQ(journal("preview.play"), QStringList{"preview.play sounds/bim/5.mp3"});
    const QStringList skips{"⏭️ Screen saver audio disabled, skip white noise",
                            "⏭️ Screen saver audio disabled, skip white noise by type",
                            "⏭️ Screen saver audio disabled, skip white noise autoplay"};
    for (const QString &skip : skips)
        EXPECT_EQ(printed(skip), !c.engineSounds) << skip.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Roles, PlayerManagerGate,
                         ::testing::Values(GateCase{"mainWindow", RunMode::settings, true, true},
                                           GateCase{"mainWindowFlagIgnored", RunMode::settings, false, true},
                                           GateCase{"screenSaverWithSound", RunMode::screenSaver, true, true},
                                           GateCase{"screenSaverWithoutSound", RunMode::screenSaver, false, false},
                                           GateCase{"widget", RunMode::plugin, false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AudioTest, ResumeDoesNothingInAScreenSaverWithoutSound)
{
    screenSaver(true);
    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::pauseWhiteNoise();  // pause is not gated
    SettingsManager::screenSaverAudioEnabled = false;
    clearRecords();
    PlayerManager::resumeWhiteNoise();
    EXPECT_TRUE(backend->journal.isEmpty());
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::paused);
}

// ------------------------------------------------------------- initialize

TEST_F(AudioTest, InitializeRunsOnceAndSubscribesToChimeAndPreviewStates)
{
    PlayerManager::initialize();
    EXPECT_TRUE(PlayerManager::isInitialized());
    EXPECT_EQ(console, (QStringList{"🎵 Initializing PlayerManager...", "✅ PlayerManager initialized successfully"}));
    EXPECT_EQ(backend->journal,
              (QStringList{"bim.create", "bim.setLowLatency", "whiteNoise.create", "hourlyChime.create", "preview.create"}));

    clearRecords();
    PlayerManager::initialize();
    EXPECT_TRUE(console.isEmpty());
    EXPECT_TRUE(backend->journal.isEmpty());

    PlayerManager::playHourlyChime(PlayerManager::chimePath());
    backend->finishSound("hourlyChime");
    PlayerManager::playPreview(PlayerManager::bimSoundPath(1));
    backend->finishSound("preview");
    EXPECT_TRUE(printed("🔔 Hourly chime player state: PlayerState.playing"));
    EXPECT_TRUE(printed("🔔 Hourly chime player state: PlayerState.completed"));
    EXPECT_TRUE(printed("👂 Preview player state: PlayerState.playing"));
    EXPECT_TRUE(printed("👂 Preview player state: PlayerState.completed"));
}

TEST_F(AudioTest, AFailedInitializeIsReportedThePlayGoesOnAndTheNextRequestRetries)
{
    backend->failures["bim.setLowLatency"] = "no device";
    PlayerManager::playBim(PlayerManager::bimSoundPath(2));
    EXPECT_TRUE(printed("❌ PlayerManager initialization error: no device"));
    EXPECT_FALSE(PlayerManager::isInitialized());
    EXPECT_EQ(journal("bim.play"), QStringList{"bim.play sounds/bim/2.mp3"});

    backend->failures.clear();
    console.clear();
    PlayerManager::playBim(PlayerManager::bimSoundPath(2));
    EXPECT_TRUE(printed("✅ PlayerManager initialized successfully"));
    EXPECT_TRUE(PlayerManager::isInitialized());
    EXPECT_EQ(backend->created("bim"), 1);
}

// A tick that will sound is readied ahead (its first play then starts at
// once); nothing is readied, and no player made, for a tick that will not.
TEST_F(AudioTest, PrepareTickReadiesOnlyATickThatWillSound)
{
    const struct {
        const char *what;
        RunMode mode;
        bool screenSaverSound, tick, seconds, focus, focusTick, focusSeconds;
        QStringList journal;
    } cases[] = {
        {"main window, tick on", RunMode::settings, false, true, true, false, false, false,
         {"bim.create", "bim.setLowLatency", "whiteNoise.create", "hourlyChime.create", "preview.create",
          "bim.prepare sounds/bim/4.mp3"}},
        {"tick off", RunMode::settings, false, false, true, false, true, true, {}},
        {"seconds hidden", RunMode::settings, false, true, false, false, false, false, {}},
        {"focus round with its tick", RunMode::settings, false, false, false, true, true, true,
         {"bim.create", "bim.setLowLatency", "whiteNoise.create", "hourlyChime.create", "preview.create",
          "bim.prepare sounds/bim/4.mp3"}},
        {"focus round without its tick", RunMode::settings, false, true, true, true, false, true, {}},
        {"screen saver without sound", RunMode::screenSaver, false, true, true, false, false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        PlayerManager::reset();
        PlayerManager::setBackend(backend = std::make_shared<FakeAudioBackend>());
        PlayerManager::setConsoleSink([this](const QString &line) { console << line; });
        SettingsManager::_runMode = c.mode;
        SettingsManager::screenSaverAudioEnabled = c.screenSaverSound;
        SettingsManager::_bimSound = c.tick;
        SettingsManager::_showSeconds = c.seconds;
        SettingsManager::_focusActive = c.focus;
        SettingsManager::_focusTickEnabled = c.focusTick;
        SettingsManager::_focusShowSeconds = c.focusSeconds;
        SettingsManager::_bimSoundIndex = 4;
        PlayerManager::prepareTick();
        EXPECT_EQ(backend->journal, c.journal);
    }
    backend->failures["bim.prepare"] = "asset not found: sounds/bim/4.mp3";
    SettingsManager::_focusActive = false;
    SettingsManager::_bimSound = true;
    SettingsManager::_showSeconds = true;
    SettingsManager::_runMode = RunMode::settings;
    PlayerManager::prepareTick();
    EXPECT_TRUE(printed("❌ Bim prepare error: asset not found: sounds/bim/4.mp3"));
}

// ----------------------------------------------------------------- playing

TEST_F(AudioTest, TickPlaysAtBimVolumeAndANewTickCutsTheRunningOneOff)
{
    SettingsManager::_bimVolume = 0.6;
    PlayerManager::playBim(PlayerManager::bimSoundPath(7));
    clearRecords();
    PlayerManager::playBim(PlayerManager::bimSoundPath(7));  // the first still sounds
    EXPECT_EQ(backend->calls("bim"), (QStringList{"stop", "setReleaseMode release", "setVolume 0.6", "play sounds/bim/7.mp3"}));

    backend->finishSound("bim");
    clearRecords();
    PlayerManager::playBim(PlayerManager::bimSoundPath(7));  // nothing sounds: no stop
    EXPECT_EQ(backend->calls("bim").first(), "setReleaseMode release");
    EXPECT_TRUE(console.isEmpty());
}

TEST_F(AudioTest, ChimeAndWhiteNoiseUseTheirOwnVolumesAndModes)
{
    SettingsManager::_bimVolume = 0.2;
    PlayerManager::playHourlyChime(PlayerManager::chimePath());
    EXPECT_EQ(backend->player("hourlyChime")->volume, 1.0);
    EXPECT_EQ(backend->player("hourlyChime")->releaseMode, AudioReleaseMode::release);
    EXPECT_TRUE(printed("🔔 Hourly chime play request: sounds/hourly/chime/1.mp3"));
    EXPECT_TRUE(printed("✅ Hourly chime playing: sounds/hourly/chime/1.mp3"));

    PlayerManager::playWhiteNoise(kRain, 0.35);
    EXPECT_EQ(backend->player("whiteNoise")->volume, 0.35);
    EXPECT_EQ(backend->player("whiteNoise")->releaseMode, AudioReleaseMode::loop);
    EXPECT_TRUE(printed("✅ White noise playing: sounds/background/rain.mp3 at volume: 0.35"));
    backend->finishSound("whiteNoise");  // a loop never ends
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::playing);
}

struct ByTypeCase {
    int type;
    bool focus;
    const char *played;  // nullptr: nothing plays
    double volume;
    bool stops;
};

class PlayWhiteNoiseByType : public AudioTest, public ::testing::WithParamInterface<ByTypeCase> {};

TEST_P(PlayWhiteNoiseByType, PlaysTheTypeAtTheApplicableVolume)
{
    const ByTypeCase c = GetParam();
    SettingsManager::_whiteNoiseVolume = 0.5;
    SettingsManager::_focusWhiteNoiseVolume = 0.3;
    SettingsManager::_focusActive = c.focus;
    PlayerManager::playWhiteNoise(kOcean, 0.9);
    clearRecords();

    PlayerManager::playWhiteNoiseByType(c.type);

    if (c.played) {
        EXPECT_EQ(journal("whiteNoise.play"), QStringList{QStringLiteral("whiteNoise.play ") + c.played});
        EXPECT_EQ(backend->player("whiteNoise")->volume, c.volume);
    } else {
        EXPECT_TRUE(journal("whiteNoise.play").isEmpty());
    }
    EXPECT_EQ(journal("whiteNoise.release").size(), c.stops ? 1 : 0);
    EXPECT_EQ(PlayerManager::isWhiteNoiseStopped(), c.stops);
    if (!c.played && !c.stops)
        EXPECT_EQ(state("whiteNoise"), AudioPlayerState::playing) << "an unknown type leaves the running sound alone";
}

INSTANTIATE_TEST_SUITE_P(Types, PlayWhiteNoiseByType,
                         ::testing::Values(ByTypeCase{0, false, nullptr, 0, true},
                                           ByTypeCase{4, false, "sounds/background/water_stream.mp3", 0.5, false},
                                           ByTypeCase{12, true, "sounds/background/water_dripping.mp3", 0.3, false},
                                           ByTypeCase{13, false, nullptr, 0, false},
                                           ByTypeCase{-1, false, nullptr, 0, false}));

// ------------------------------------------------- white noise, focus rule

struct AutoCase {
    const char *name;
    bool focusActive;
    bool focusEnabled;
    int focusKey;
    int globalType;
    const char *played;  // nullptr: white noise stops
    double volume;
};

class AutoPlayWhiteNoise : public AudioTest, public ::testing::WithParamInterface<AutoCase> {};

TEST_P(AutoPlayWhiteNoise, FollowsTheFocusSoundRule)
{
    const AutoCase c = GetParam();
    SettingsManager::_focusActive = c.focusActive;
    SettingsManager::_focusWhiteNoiseEnabled = c.focusEnabled;
    SettingsManager::_focusWhiteNoiseKey = c.focusKey;
    SettingsManager::_focusWhiteNoiseVolume = 0.3;
    SettingsManager::_whiteNoiseType = c.globalType;
    SettingsManager::_whiteNoiseVolume = 0.5;

    PlayerManager::autoPlayWhiteNoise();

    ASSERT_FALSE(console.isEmpty());
    EXPECT_TRUE(console.first().startsWith("[FocusAudio] autoPlayWhiteNoise enter "));
    if (c.played) {
        EXPECT_EQ(journal("whiteNoise.play"), QStringList{QStringLiteral("whiteNoise.play ") + c.played});
        EXPECT_EQ(backend->player("whiteNoise")->volume, c.volume);
        EXPECT_FALSE(PlayerManager::isWhiteNoiseStopped());
    } else {
        EXPECT_TRUE(journal("whiteNoise.play").isEmpty());
        EXPECT_TRUE(printed("🛑 White noise type is NONE, stopping playback"));
        EXPECT_TRUE(PlayerManager::isWhiteNoiseStopped());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rule, AutoPlayWhiteNoise,
    ::testing::Values(AutoCase{"globalType", false, true, 1, 2, "sounds/background/rain.mp3", 0.5},
                      AutoCase{"globalNone", false, true, 1, 0, nullptr, 0},
                      AutoCase{"globalOutOfTable", false, true, 1, 13, nullptr, 0},
                      AutoCase{"focusKeyZeroRaisedToOcean", true, true, 0, 0, "sounds/background/ocean.mp3", 0.3},
                      AutoCase{"focusKey", true, true, 9, 2, "sounds/background/thunder.mp3", 0.3},
                      AutoCase{"focusWhiteNoiseOffStopsDespiteGlobal", true, false, 9, 2, nullptr, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AudioTest, AutoPlayAgainRestartsTheSameSoundAndLogsTheEffectiveChoice)
{
    SettingsManager::_whiteNoiseType = 6;
    PlayerManager::autoPlayWhiteNoise();
    clearRecords();
    PlayerManager::autoPlayWhiteNoise();
    EXPECT_EQ(backend->calls("whiteNoise"),
              (QStringList{"stop", "setReleaseMode loop", "setVolume 0.5", "play sounds/background/cafe.mp3"}));
    EXPECT_TRUE(printed("[FocusAudio] autoPlayWhiteNoise effectiveType=6 volume=0.5"));
    EXPECT_TRUE(printed("🌊 Auto play white noise: sounds/background/cafe.mp3 (type: 6)"));
}

// ------------------------------------------------- pause, resume and stop

TEST_F(AudioTest, PauseAndResumeActOnlyOnTheMatchingState)
{
    PlayerManager::pauseWhiteNoise();  // nothing plays
    PlayerManager::resumeWhiteNoise();
    EXPECT_TRUE(journal("whiteNoise.pause").isEmpty());
    EXPECT_TRUE(journal("whiteNoise.resume").isEmpty());
    EXPECT_TRUE(console.isEmpty());

    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::pauseWhiteNoise();
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::paused);
    EXPECT_TRUE(printed("⏸️ White noise paused"));
    PlayerManager::resumeWhiteNoise();
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::playing);
    EXPECT_TRUE(printed("▶️ White noise resumed"));
}

TEST_F(AudioTest, AfterAStopResumeWaitsForTheNextPlay)
{
    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::pauseWhiteNoise();
    PlayerManager::stopWhiteNoise();
    EXPECT_TRUE(PlayerManager::isWhiteNoiseStopped());
    EXPECT_TRUE(printed("✅ White noise stopped"));
    EXPECT_EQ(backend->calls("whiteNoise").mid(backend->calls("whiteNoise").size() - 2), (QStringList{"stop", "release"}));

    // A paused player after a stop (a pause that reaches it later) stays paused.
    backend->player("whiteNoise")->state = AudioPlayerState::paused;
    PlayerManager::resumeWhiteNoise();
    EXPECT_TRUE(journal("whiteNoise.resume").isEmpty());

    PlayerManager::playWhiteNoise(kOcean, 0.5);
    EXPECT_FALSE(PlayerManager::isWhiteNoiseStopped());
    PlayerManager::pauseWhiteNoise();
    PlayerManager::resumeWhiteNoise();
    EXPECT_EQ(journal("whiteNoise.resume").size(), 1);
}

TEST_F(AudioTest, VolumeChangesReachTheRunningSoundWithoutARestart)
{
    PlayerManager::playWhiteNoise(kRain, 0.5);
    clearRecords();
    PlayerManager::setWhiteNoiseVolume(0.25);
    PlayerManager::setBimVolume(0.4);
    PlayerManager::setPreviewVolume(1.0);
    EXPECT_EQ(backend->journal, (QStringList{"whiteNoise.setVolume 0.25", "bim.setVolume 0.4", "preview.setVolume 1"}));
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::playing);
    EXPECT_EQ(console, (QStringList{"🌊 White noise volume set to: 0.25", "🔊 Bim volume set to: 0.4",
                                    "👂 Preview volume set to: 1.0"}));

    backend->failures["whiteNoise.setVolume"] = "gone";
    console.clear();
    PlayerManager::setWhiteNoiseVolume(0.1);
    EXPECT_EQ(console, QStringList{"❌ setWhiteNoiseVolume error: gone"});
}

// ------------------------------------------------------------------ previews

TEST_F(AudioTest, PreviewsPlayAtBimVolumeUnlessGivenAndEnd)
{
    SettingsManager::_bimVolume = 0.8;
    PlayerManager::playPreview(PlayerManager::bimSoundPath(3));
    EXPECT_EQ(backend->player("preview")->volume, 0.8);
    EXPECT_EQ(backend->player("preview")->releaseMode, AudioReleaseMode::release);
    EXPECT_TRUE(printed("👂 Preview play request: sounds/bim/3.mp3 (loop: false)"));
    EXPECT_TRUE(printed("✅ Preview playing: sounds/bim/3.mp3"));
    backend->finishSound("preview");
    EXPECT_EQ(state("preview"), AudioPlayerState::completed);

    PlayerManager::playPreview(kRain, true, 0.45);
    EXPECT_EQ(backend->player("preview")->volume, 0.45);
    EXPECT_EQ(backend->player("preview")->releaseMode, AudioReleaseMode::loop);
    backend->finishSound("preview");
    EXPECT_EQ(state("preview"), AudioPlayerState::playing) << "a looped preview plays until stopped";

    clearRecords();
    PlayerManager::stopPreview();
    EXPECT_EQ(backend->calls("preview"), QStringList{"stop"});
    EXPECT_EQ(state("preview"), AudioPlayerState::stopped);
    EXPECT_TRUE(printed("✅ Preview stopped"));

    PlayerManager::playPreview(PlayerManager::spokenHourPath(VoiceGender::female, VoiceLanguage::english, 7), false, 1.0);
    EXPECT_EQ(backend->player("preview")->volume, 1.0);
}

// -------------------------------------------------------- later request wins

TEST_F(AudioTest, ALaterRequestWinsWhileAnEarlierOneWaitsForItsStop)
{
    PlayerManager::playWhiteNoise(kRain, 0.5);
    backend->holdOps << "stop";
    PlayerManager::playWhiteNoise(kOcean, 0.5);  // waits for its stop
    PlayerManager::playWhiteNoise(PlayerManager::getWhiteNoiseAudioPath(9).value(), 0.7);  // so does this one
    EXPECT_EQ(journal("whiteNoise.play").size(), 1);
    backend->holdOps.clear();
    backend->completeHeld("whiteNoise");
    EXPECT_EQ(journal("whiteNoise.play"),
              (QStringList{"whiteNoise.play sounds/background/rain.mp3", "whiteNoise.play sounds/background/thunder.mp3"}));
    EXPECT_EQ(backend->player("whiteNoise")->volume, 0.7);

    // A stop asked for while a play waits wins over that play.
    backend->holdOps << "stop";
    PlayerManager::playPreview(kRain, true);
    PlayerManager::playPreview(kOcean, true);
    PlayerManager::stopPreview();
    backend->holdOps.clear();
    backend->completeHeld("preview");
    EXPECT_EQ(journal("preview.play"), QStringList{"preview.play sounds/background/rain.mp3"});
    EXPECT_EQ(state("preview"), AudioPlayerState::stopped);
}

// ------------------------------------------------------------------ failures

TEST_F(AudioTest, PlayFailuresAreReportedAndLeaveTheFlagsAsTheyWere)
{
    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::stopWhiteNoise();
    backend->failures["whiteNoise.play"] = "asset not found: sounds/background/none.mp3";
    console.clear();
    PlayerManager::playWhiteNoise("sounds/background/none.mp3", 0.5);
    EXPECT_EQ(console, QStringList{"❌ playWhiteNoise error: asset not found: sounds/background/none.mp3"});
    EXPECT_TRUE(PlayerManager::isWhiteNoiseStopped());

    const struct {
        const char *label;
        const char *line;
    } later[] = {{"bim", "❌ Bim play error: decode failed"},
                 {"whiteNoise", "❌ playWhiteNoise error: decode failed"},
                 {"hourlyChime", "❌ Hourly chime play error: decode failed"},
                 {"preview", "❌ Preview play error: decode failed"}};
    PlayerManager::initialize();
    for (const auto &l : later) {
        console.clear();
        backend->reportError(l.label, "decode failed");
        EXPECT_TRUE(printed(l.line)) << l.label;
    }
}

// ---------------------------------------------------------- stopAll, dispose

TEST_F(AudioTest, StopAllStopsAndReleasesEveryPlayer)
{
    PlayerManager::playBim(PlayerManager::bimSoundPath(2));
    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::playPreview(kOcean, true);
    PlayerManager::pauseWhiteNoise();
    clearRecords();
    bool done = false;
    PlayerManager::stopAll([&] { done = true; });
    EXPECT_TRUE(done);
    for (const char *label : {"bim", "whiteNoise", "hourlyChime", "preview"}) {
        EXPECT_EQ(backend->calls(label), (QStringList{"stop", "release"})) << label;
        EXPECT_EQ(state(label), AudioPlayerState::stopped) << label;
    }
    EXPECT_TRUE(PlayerManager::isWhiteNoiseStopped());
    EXPECT_EQ(console.last(), "✅ All audio players stopped");
    PlayerManager::resumeWhiteNoise();
    EXPECT_TRUE(journal("whiteNoise.resume").isEmpty());
}

TEST_F(AudioTest, StopAllBoundsEachStepAndNeverFails)
{
    PlayerManager::initialize();
    PlayerManager::playWhiteNoise(kRain, 0.5);
    backend->holdOps << "stop";
    backend->failures["preview.release"] = "busy";
    bool done = false;
    PlayerManager::stopAll([&] { done = true; });
    EXPECT_FALSE(done);

    timers->advance(299);
    EXPECT_FALSE(done);
    timers->advance(1);  // every held stop runs out at 300 ms
    EXPECT_TRUE(done);
    for (const char *label : {"bim", "whiteNoise", "hourlyChime", "preview"})
        EXPECT_TRUE(printed(QStringLiteral("❌ stopAll %1 error: timed out after 300 ms").arg(label))) << label;
    EXPECT_TRUE(PlayerManager::isWhiteNoiseStopped());
    EXPECT_EQ(console.last(), "✅ All audio players stopped");

    // A stop that completes after its bound changes nothing more.
    const int lines = console.size();
    backend->holdOps.clear();
    backend->completeHeld("whiteNoise");
    EXPECT_EQ(console.size(), lines);

    // A failing release is reported and the rest goes on.
    console.clear();
    done = false;
    PlayerManager::stopAll([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(printed("❌ stopAll preview error: busy"));
    EXPECT_EQ(console.last(), "✅ All audio players stopped");
}

TEST_F(AudioTest, DisposeStopsThenDisposesAndPlayersAreNotMadeAgain)
{
    PlayerManager::initialize();
    PlayerManager::playWhiteNoise(kRain, 0.5);
    PlayerManager::stopWhiteNoise();
    clearRecords();
    backend->holdOps << "dispose";
    bool done = false;
    PlayerManager::dispose([&] { done = true; });
    EXPECT_EQ(backend->calls("bim"), (QStringList{"stop", "release", "dispose"}));
    EXPECT_FALSE(done);
    backend->holdOps.clear();
    backend->completeHeld("bim");
    backend->completeHeld("whiteNoise");
    backend->completeHeld("hourlyChime");
    timers->advance(300);  // the preview's dispose runs out
    EXPECT_TRUE(done);
    EXPECT_TRUE(printed("❌ dispose preview error: timed out after 300 ms"));
    EXPECT_EQ(console.last(), "✅ PlayerManager disposed");
    EXPECT_FALSE(PlayerManager::isInitialized());
    EXPECT_FALSE(PlayerManager::isWhiteNoiseStopped());

    console.clear();
    PlayerManager::playBim(PlayerManager::bimSoundPath(2));
    EXPECT_EQ(backend->created("bim"), 1);
    EXPECT_TRUE(printed("❌ PlayerManager initialization error: player disposed"));
    EXPECT_TRUE(printed("❌ Bim play error: player disposed"));
}

TEST_F(AudioTest, StopAllAndDisposeLeaveUnusedPlayersUnmade)
{
    PlayerManager::playBim(PlayerManager::bimSoundPath(2));  // initialize makes all four
    PlayerManager::reset();
    PlayerManager::setBackend(backend);
    PlayerManager::setConsoleSink([this](const QString &line) { console << line; });
    clearRecords();
    bool done = false;
    PlayerManager::dispose([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(backend->journal.isEmpty());
    EXPECT_EQ(console, (QStringList{"✅ All audio players stopped", "✅ PlayerManager disposed"}));
}

// ---------------------------------------------------------------- the paths

TEST(PlayerManagerPaths, FilesOfEverySound)
{
    const char *const noise[] = {nullptr, "ocean", "rain", "campfire", "water_stream", "forest", "cafe",
                                 "white_noise", "birds", "thunder", "night", "nature", "water_dripping"};
    for (int i = 0; i <= 12; ++i) {
        const auto path = PlayerManager::getWhiteNoiseAudioPath(i);
        if (!noise[i])
            EXPECT_FALSE(path.has_value());
        else
            EXPECT_EQ(path.value_or(""), QStringLiteral("sounds/background/%1.mp3").arg(noise[i]));
    }
    EXPECT_FALSE(PlayerManager::getWhiteNoiseAudioPath(13));
    EXPECT_FALSE(PlayerManager::getWhiteNoiseAudioPath(-1));

    EXPECT_EQ(PlayerManager::bimSoundPath(11), "sounds/bim/11.mp3");
    EXPECT_EQ(PlayerManager::chimePath(), "sounds/hourly/chime/1.mp3");
    EXPECT_EQ(PlayerManager::spokenHourPath(VoiceGender::male, VoiceLanguage::cantonese, 9), "sounds/hourly/male/cantonese/09.mp3");
    EXPECT_EQ(PlayerManager::spokenHourPath(VoiceGender::female, VoiceLanguage::english, 23), "sounds/hourly/female/english/23.mp3");
    EXPECT_EQ(PlayerManager::spokenHourPath(VoiceGender::female, VoiceLanguage::mandarin, 0), "sounds/hourly/female/mandarin/00.mp3");
}

TEST_F(AudioTest, SpokenHourFollowsTheVoiceSettingsAndToleratesBadIndices)
{
    SettingsManager::_voiceGenderIndex = 1;
    SettingsManager::_voiceLanguageIndex = 2;
    EXPECT_EQ(PlayerManager::spokenHourPathForSettings(7), "sounds/hourly/male/english/07.mp3");
    SettingsManager::_voiceGenderIndex = 5;
    SettingsManager::_voiceLanguageIndex = -1;
    EXPECT_EQ(PlayerManager::spokenHourPathForSettings(12), "sounds/hourly/female/mandarin/12.mp3");
}

TEST(AudioNumberText, PrintsNumbersTheWayTheConsoleLinesShowThem)
{
    EXPECT_EQ(audioNumberText(1.0), "1.0");
    EXPECT_EQ(audioNumberText(0.3), "0.3");
    EXPECT_EQ(audioNumberText(0), "0.0");
    EXPECT_EQ(audioNumberText(0.35), "0.35");
}

}  // namespace
