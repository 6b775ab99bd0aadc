#pragma once
// Shared set-up of the audio engine tests: a recording backend, timers that
// move only by hand, the console lines captured, and settings at their
// defaults in the main-window role.
#include "audio/hourly_chime.h"
#include "audio/tick_silence.h"
#include "common/test_support.h"
#include "fakes/fake_audio.h"
#include "fakes/fake_timers.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QStringList>

class AudioTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            TestSupport::addReset([] {
                PlayerManager::reset();
                HourlyChime::reset();
                TickSilence::reset();
            });
            return true;
        }();
        (void)registered;
        IsolatedTest::SetUp();
        SettingsManager::reset();
        timers = FakeTimers::install();
        backend = std::make_shared<FakeAudioBackend>();
        PlayerManager::setBackend(backend);
        PlayerManager::setConsoleSink([this](const QString &line) { console << line; });
    }

    void TearDown() override
    {
        SettingsManager::reset();
        IsolatedTest::TearDown();
    }

    void screenSaver(bool withSound)
    {
        SettingsManager::_runMode = RunMode::screenSaver;
        SettingsManager::screenSaverAudioEnabled = withSound;
    }

    // Journal entries that start with the prefix ("whiteNoise.play").
    QStringList journal(const QString &prefix) const { return backend->matching(prefix); }
    AudioPlayerState state(const QString &label) const
    {
        auto p = backend->player(label);
        return p ? p->state : AudioPlayerState::stopped;
    }
    bool printed(const QString &line) const { return console.contains(line); }
    void clearRecords()
    {
        backend->journal.clear();
        console.clear();
    }

    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<FakeAudioBackend> backend;
    QStringList console;
};
