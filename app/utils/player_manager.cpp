#include "utils/player_manager.h"

#ifdef Q_OS_WIN
#include "audio/win_audio_backend.h"
#else
#include "audio/qt_audio_backend.h"
#endif
#include "platform/timers.h"
#include "settings/settings_manager.h"

#include <QCoreApplication>
#include <array>
#include <cstdio>

namespace {

enum Slot { bimSlot, whiteNoiseSlot, hourlyChimeSlot, previewSlot, slotCount };

const char *const kLabels[slotCount] = {"bim", "whiteNoise", "hourlyChime", "preview"};
// Printed when a sound that had started on the player fails later.
const char *const kPlayErrors[slotCount] = {"❌ Bim play error: ", "❌ playWhiteNoise error: ",
                                             "❌ Hourly chime play error: ", "❌ Preview play error: "};

constexpr int kStopBoundMs = 300;

const char *const kWhiteNoiseFiles[] = {
    nullptr,
    "sounds/background/ocean.mp3",
    "sounds/background/rain.mp3",
    "sounds/background/campfire.mp3",
    "sounds/background/water_stream.mp3",
    "sounds/background/forest.mp3",
    "sounds/background/cafe.mp3",
    "sounds/background/white_noise.mp3",
    "sounds/background/birds.mp3",
    "sounds/background/thunder.mp3",
    "sounds/background/night.mp3",
    "sounds/background/nature.mp3",
    "sounds/background/water_dripping.mp3",
};
constexpr int kWhiteNoiseCount = int(sizeof(kWhiteNoiseFiles) / sizeof(kWhiteNoiseFiles[0])) - 1;  // 12

struct State {
    std::shared_ptr<AudioBackend> backend;
    std::array<std::shared_ptr<AudioPlayer>, slotCount> players;
    // Counts requests per player: a step that finds a newer count gives way.
    std::array<quint64, slotCount> requests{};
    bool initialized = false;
    bool whiteNoiseStopped = false;
    bool disposed = false;  // players are not made again after dispose
    std::function<void(const QString &)> sink;
    quint64 epoch = 0;  // bumped by reset, so late completions of an old run do nothing
};

State &s()
{
    static State state;
    return state;
}

std::shared_ptr<AudioBackend> backend()
{
    if (!s().backend)
    {
#ifdef Q_OS_WIN
        s().backend = std::make_shared<WinAudioBackend>();
#else
        s().backend = std::make_shared<QtAudioBackend>();
#endif
    }
    return s().backend;
}

// Players hold Qt objects: they go before the application object does.
void dropPlayersAtExit()
{
    for (auto &p : s().players)
        p.reset();
}

// The player of a slot, made on first use. Null only after dispose.
std::shared_ptr<AudioPlayer> player(Slot slot)
{
    auto &p = s().players[slot];
    if (!p && !s().disposed) {
        static const bool registered = [] {
            qAddPostRoutine(dropPlayersAtExit);
            return true;
        }();
        (void)registered;
        p = std::shared_ptr<AudioPlayer>(backend()->createPlayer(QString::fromLatin1(kLabels[slot])));
        const QString prefix = QString::fromUtf8(kPlayErrors[slot]);
        const quint64 epoch = s().epoch;
        p->setErrorListener([prefix, epoch](const QString &error) {
            if (epoch == s().epoch)
                PlayerManager::console(prefix + error);
        });
    }
    return p;
}

const QString kNoPlayer = QStringLiteral("player disposed");

// Runs op and calls done with its result, or with a time-out error when op has
// not finished within ms. done runs once.
void bounded(int ms, const std::function<void(AudioDone)> &op, AudioDone done)
{
    auto finished = std::make_shared<bool>(false);
    auto shared = std::make_shared<AudioDone>(std::move(done));
    Timers::singleShot(ms, [finished, shared, ms] {
        if (*finished)
            return;
        *finished = true;
        (*shared)(QStringLiteral("timed out after %1 ms").arg(ms));
    });
    op([finished, shared](const QString &error) {
        if (*finished)
            return;
        *finished = true;
        (*shared)(error);
    });
}

// Calls done once every one of n parts has reported.
std::function<void()> joiner(int n, std::function<void()> done)
{
    auto left = std::make_shared<int>(n);
    return [left, done = std::move(done)] {
        if (--*left == 0 && done)
            done();
    };
}

// Algorithms 3: stop what plays, set the release mode and the volume, play.
// `onPlaying` runs after a successful start; an error prints errorPrefix + error.
void playOn(Slot slot, const QString &path, AudioReleaseMode mode, double volume, const QString &errorPrefix,
            std::function<void()> onPlaying)
{
    auto p = player(slot);
    if (!p) {
        PlayerManager::console(errorPrefix + kNoPlayer);
        return;
    }
    const quint64 request = ++s().requests[slot];
    const quint64 epoch = s().epoch;
    auto start = [=] {
        if (epoch != s().epoch || request != s().requests[slot])
            return;  // a later request (or a stop) took this player over
        QString error = p->setReleaseMode(mode);
        if (error.isEmpty())
            error = p->setVolume(volume);
        if (error.isEmpty())
            error = p->play(path);
        if (!error.isEmpty()) {
            PlayerManager::console(errorPrefix + error);
            return;
        }
        if (onPlaying)
            onPlaying();
    };
    if (p->state() == AudioPlayerState::playing) {
        p->stop([=](const QString &error) {
            if (!error.isEmpty()) {
                PlayerManager::console(errorPrefix + error);
                return;
            }
            start();
        });
    } else {
        start();
    }
}

// Sets a player's volume, printing the success or failure line.
void setVolumeOn(Slot slot, double volume, const char *success, const char *failure)
{
    auto p = player(slot);
    const QString error = p ? p->setVolume(volume) : kNoPlayer;
    if (error.isEmpty())
        PlayerManager::console(QString::fromUtf8(success) + audioNumberText(volume));
    else
        PlayerManager::console(QString::fromUtf8(failure) + error);
}

}  // namespace

QString audioNumberText(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (!text.contains('.') && !text.contains('e') && !text.contains("inf") && !text.contains("nan"))
        text += QStringLiteral(".0");
    return text;
}

void PlayerManager::console(const QString &line)
{
    if (s().sink) {
        s().sink(line);
        return;
    }
    std::fprintf(stdout, "%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

bool PlayerManager::_canPlayInCurrentMode()
{
    if (SettingsManager::_runMode == RunMode::screenSaver)
        return SettingsManager::screenSaverAudioEnabled;
    return true;
}

void PlayerManager::initialize()
{
    if (s().initialized)
        return;
    console(QStringLiteral("🎵 Initializing PlayerManager..."));
    QString error;
    auto bim = player(bimSlot);
    // The mobile audio-session settings have no meaning on the desktop and are
    // not passed on; low latency is asked for.
    error = bim ? bim->setLowLatency() : kNoPlayer;
    if (error.isEmpty() && !player(whiteNoiseSlot))
        error = kNoPlayer;
    if (error.isEmpty()) {
        auto chime = player(hourlyChimeSlot);
        auto preview = player(previewSlot);
        if (!chime || !preview) {
            error = kNoPlayer;
        } else {
            const quint64 epoch = s().epoch;
            chime->setStateListener([epoch](AudioPlayerState state) {
                if (epoch == s().epoch)
                    console(QStringLiteral("🔔 Hourly chime player state: ") + toString(state));
            });
            preview->setStateListener([epoch](AudioPlayerState state) {
                if (epoch == s().epoch)
                    console(QStringLiteral("👂 Preview player state: ") + toString(state));
            });
        }
    }
    if (!error.isEmpty()) {
        console(QStringLiteral("❌ PlayerManager initialization error: ") + error);
        s().initialized = false;
        return;
    }
    console(QStringLiteral("✅ PlayerManager initialized successfully"));
    s().initialized = true;
}

void PlayerManager::prepareTick()
{
    // The clock starts in time mode, or in a focus round with its own tick.
    const bool secondsShown =
        SettingsManager::_focusActive ? SettingsManager::_focusShowSeconds : SettingsManager::_showSeconds;
    if (!_canPlayInCurrentMode() || !SettingsManager::effectiveBimSound() || !secondsShown)
        return;
    initialize();
    auto p = player(bimSlot);
    const QString error = p ? p->prepare(bimSoundPath(SettingsManager::_bimSoundIndex)) : kNoPlayer;
    if (!error.isEmpty())
        console(QStringLiteral("❌ Bim prepare error: ") + error);
}

void PlayerManager::playBim(const QString &path)
{
    if (!_canPlayInCurrentMode())
        return;
    initialize();
    playOn(bimSlot, path, AudioReleaseMode::release, SettingsManager::_bimVolume, QStringLiteral("❌ Bim play error: "), {});
}

void PlayerManager::setBimVolume(double volume)
{
    setVolumeOn(bimSlot, volume, "🔊 Bim volume set to: ", "❌ setBimVolume error: ");
}

void PlayerManager::playHourlyChime(const QString &path)
{
    if (!_canPlayInCurrentMode())
        return;
    initialize();
    console(QStringLiteral("🔔 Hourly chime play request: ") + path);
    playOn(hourlyChimeSlot, path, AudioReleaseMode::release, 1.0, QStringLiteral("❌ Hourly chime play error: "),
           [path] { console(QStringLiteral("✅ Hourly chime playing: ") + path); });
}

void PlayerManager::playWhiteNoise(const QString &path, double volume)
{
    if (!_canPlayInCurrentMode()) {
        console(QStringLiteral("⏭️ Screen saver audio disabled, skip white noise"));
        return;
    }
    initialize();
    playOn(whiteNoiseSlot, path, AudioReleaseMode::loop, volume, QStringLiteral("❌ playWhiteNoise error: "),
           [path, volume] {
               s().whiteNoiseStopped = false;
               console(QStringLiteral("✅ White noise playing: ") + path + QStringLiteral(" at volume: ") +
                       audioNumberText(volume));
           });
}

void PlayerManager::playWhiteNoiseByType(int type)
{
    if (!_canPlayInCurrentMode()) {
        console(QStringLiteral("⏭️ Screen saver audio disabled, skip white noise by type"));
        return;
    }
    initialize();
    if (type == 0) {
        stopWhiteNoise();
        return;
    }
    if (const auto path = getWhiteNoiseAudioPath(type))
        playWhiteNoise(*path, applicableWhiteNoiseVolume());
}

void PlayerManager::autoPlayWhiteNoise()
{
    console(QStringLiteral("[FocusAudio] autoPlayWhiteNoise enter ") + SettingsManager::focusDebugSummary());
    if (!_canPlayInCurrentMode()) {
        console(QStringLiteral("⏭️ Screen saver audio disabled, skip white noise autoplay"));
        return;
    }
    const int type = SettingsManager::effectiveWhiteNoiseType();
    console(QStringLiteral("[FocusAudio] autoPlayWhiteNoise effectiveType=%1 volume=").arg(type) +
            audioNumberText(applicableWhiteNoiseVolume()));
    if (type < 1 || type > kWhiteNoiseCount) {
        console(QStringLiteral("🛑 White noise type is NONE, stopping playback"));
        // No white-noise player yet: nothing plays, and none is made for
        // nothing (the clock page asks this while it builds its first frame).
        if (s().players[whiteNoiseSlot])
            stopWhiteNoise();
        else
            s().whiteNoiseStopped = true;
        return;
    }
    initialize();
    const QString path = *getWhiteNoiseAudioPath(type);
    console(QStringLiteral("🌊 Auto play white noise: ") + path + QStringLiteral(" (type: %1)").arg(type));
    playWhiteNoise(path, applicableWhiteNoiseVolume());
}

void PlayerManager::pauseWhiteNoise()
{
    auto p = player(whiteNoiseSlot);
    if (!p) {
        console(QStringLiteral("❌ pauseWhiteNoise error: ") + kNoPlayer);
        return;
    }
    if (p->state() != AudioPlayerState::playing)
        return;
    const QString error = p->pause();
    if (error.isEmpty())
        console(QStringLiteral("⏸️ White noise paused"));
    else
        console(QStringLiteral("❌ pauseWhiteNoise error: ") + error);
}

void PlayerManager::resumeWhiteNoise()
{
    if (!_canPlayInCurrentMode())
        return;
    auto p = player(whiteNoiseSlot);
    if (!p) {
        console(QStringLiteral("❌ resumeWhiteNoise error: ") + kNoPlayer);
        return;
    }
    if (p->state() != AudioPlayerState::paused || s().whiteNoiseStopped)
        return;
    const QString error = p->resume();
    if (error.isEmpty())
        console(QStringLiteral("▶️ White noise resumed"));
    else
        console(QStringLiteral("❌ resumeWhiteNoise error: ") + error);
}

void PlayerManager::stopWhiteNoise()
{
    const QString failure = QStringLiteral("❌ stopWhiteNoise error: ");
    auto p = player(whiteNoiseSlot);
    if (!p) {
        console(failure + kNoPlayer);
        return;
    }
    ++s().requests[whiteNoiseSlot];  // a play still on its way gives way to the stop
    const quint64 epoch = s().epoch;
    p->stop([p, failure, epoch](const QString &error) {
        if (epoch != s().epoch)
            return;
        if (!error.isEmpty()) {
            console(failure + error);
            return;
        }
        p->release([failure, epoch](const QString &error) {
            if (epoch != s().epoch)
                return;
            if (!error.isEmpty()) {
                console(failure + error);
                return;
            }
            s().whiteNoiseStopped = true;
            console(QStringLiteral("✅ White noise stopped"));
        });
    });
}

void PlayerManager::setWhiteNoiseVolume(double volume)
{
    setVolumeOn(whiteNoiseSlot, volume, "🌊 White noise volume set to: ", "❌ setWhiteNoiseVolume error: ");
}

std::optional<QString> PlayerManager::getWhiteNoiseAudioPath(int type)
{
    if (type < 1 || type > kWhiteNoiseCount)
        return std::nullopt;
    return QString::fromLatin1(kWhiteNoiseFiles[type]);
}

void PlayerManager::playPreview(const QString &path, bool loop, std::optional<double> volume)
{
    initialize();
    console(QStringLiteral("👂 Preview play request: ") + path + QStringLiteral(" (loop: ") +
            (loop ? QStringLiteral("true") : QStringLiteral("false")) + ')');
    playOn(previewSlot, path, loop ? AudioReleaseMode::loop : AudioReleaseMode::release,
           volume.value_or(SettingsManager::_bimVolume), QStringLiteral("❌ Preview play error: "),
           [path] { console(QStringLiteral("✅ Preview playing: ") + path); });
}

void PlayerManager::setPreviewVolume(double volume)
{
    setVolumeOn(previewSlot, volume, "👂 Preview volume set to: ", "❌ setPreviewVolume error: ");
}

void PlayerManager::stopPreview()
{
    const QString failure = QStringLiteral("❌ stopPreview error: ");
    auto p = player(previewSlot);
    if (!p) {
        console(failure + kNoPlayer);
        return;
    }
    ++s().requests[previewSlot];
    const quint64 epoch = s().epoch;
    p->stop([failure, epoch](const QString &error) {
        if (epoch != s().epoch)
            return;
        console(error.isEmpty() ? QStringLiteral("✅ Preview stopped") : failure + error);
    });
}

void PlayerManager::stopAll(std::function<void()> done)
{
    const quint64 epoch = s().epoch;
    auto finished = joiner(slotCount, [epoch, done] {
        if (epoch == s().epoch) {
            s().whiteNoiseStopped = true;
            console(QStringLiteral("✅ All audio players stopped"));
        }
        if (done)
            done();
    });
    for (int i = 0; i < slotCount; ++i) {
        const Slot slot = Slot(i);
        ++s().requests[slot];  // plays on their way give way to the stop
        auto p = s().players[slot];
        if (!p) {  // never made: nothing to stop
            finished();
            continue;
        }
        const QString label = QString::fromLatin1(kLabels[slot]);
        auto fail = [label, epoch](const QString &error) {
            if (epoch == s().epoch)
                console(QStringLiteral("❌ stopAll ") + label + QStringLiteral(" error: ") + error);
        };
        bounded(kStopBoundMs, [p](AudioDone d) { p->stop(std::move(d)); },
                [p, fail, finished](const QString &error) {
                    if (!error.isEmpty()) {
                        fail(error);
                        finished();
                        return;
                    }
                    bounded(kStopBoundMs, [p](AudioDone d) { p->release(std::move(d)); },
                            [fail, finished](const QString &error) {
                                if (!error.isEmpty())
                                    fail(error);
                                finished();
                            });
                });
    }
}

void PlayerManager::dispose(std::function<void()> done)
{
    const quint64 epoch = s().epoch;
    stopAll([epoch, done] {
        if (epoch != s().epoch) {
            if (done)
                done();
            return;
        }
        s().disposed = true;
        auto finished = joiner(slotCount, [epoch, done] {
            if (epoch == s().epoch) {
                s().initialized = false;
                s().whiteNoiseStopped = false;
                console(QStringLiteral("✅ PlayerManager disposed"));
            }
            if (done)
                done();
        });
        for (int i = 0; i < slotCount; ++i) {
            auto p = s().players[i];
            if (!p) {
                finished();
                continue;
            }
            const QString label = QString::fromLatin1(kLabels[i]);
            bounded(kStopBoundMs, [p](AudioDone d) { p->dispose(std::move(d)); },
                    [label, epoch, finished](const QString &error) {
                        if (!error.isEmpty() && epoch == s().epoch)
                            console(QStringLiteral("❌ dispose ") + label + QStringLiteral(" error: ") + error);
                        finished();
                    });
        }
    });
}

QString PlayerManager::bimSoundPath(int id) { return QStringLiteral("sounds/bim/%1.mp3").arg(id); }

QString PlayerManager::chimePath() { return QStringLiteral("sounds/hourly/chime/1.mp3"); }

QString PlayerManager::spokenHourPath(VoiceGender gender, VoiceLanguage language, int hour)
{
    const QString g = gender == VoiceGender::male ? QStringLiteral("male") : QStringLiteral("female");
    QString l = QStringLiteral("mandarin");
    if (language == VoiceLanguage::cantonese)
        l = QStringLiteral("cantonese");
    else if (language == VoiceLanguage::english)
        l = QStringLiteral("english");
    return QStringLiteral("sounds/hourly/%1/%2/%3.mp3").arg(g, l).arg(hour, 2, 10, QLatin1Char('0'));
}

QString PlayerManager::spokenHourPathForSettings(int hour)
{
    const int g = SettingsManager::_voiceGenderIndex;
    const int l = SettingsManager::_voiceLanguageIndex;
    const VoiceGender gender = g == 1 ? VoiceGender::male : VoiceGender::female;
    const VoiceLanguage language = (l >= 0 && l <= 2) ? VoiceLanguage(l) : VoiceLanguage::mandarin;
    return spokenHourPath(gender, language, hour);
}

double PlayerManager::applicableWhiteNoiseVolume()
{
    return SettingsManager::effectiveWhiteNoiseVolume();
}

bool PlayerManager::isInitialized() { return s().initialized; }
bool PlayerManager::isWhiteNoiseStopped() { return s().whiteNoiseStopped; }

void PlayerManager::setBackend(std::shared_ptr<AudioBackend> backend) { s().backend = std::move(backend); }

void PlayerManager::setConsoleSink(std::function<void(const QString &)> sink) { s().sink = std::move(sink); }

void PlayerManager::reset()
{
    const quint64 epoch = s().epoch + 1;
    s() = State();
    s().epoch = epoch;
}
