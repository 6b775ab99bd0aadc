#include "audio_fixture.h"

#include <gtest/gtest.h>

namespace {

class HourlyChimeTest : public AudioTest {
protected:
    void SetUp() override
    {
        AudioTest::SetUp();
        screenSaver(true);
        SettingsManager::_voiceGenderIndex = 1;
        SettingsManager::_voiceLanguageIndex = 1;
    }
    QStringList chimePlays() const { return journal("hourlyChime.play"); }
};

TEST_F(HourlyChimeTest, ChimeThenSpokenHourWithTheirDelaysAndTheTickHeldForTenSeconds)
{
    PlayerManager::playWhiteNoise(QStringLiteral("sounds/background/rain.mp3"), 0.5);
    HourlyChime::start(9);
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::paused);
    EXPECT_TRUE(chimePlays().isEmpty());

    timers->advance(499);
    EXPECT_TRUE(chimePlays().isEmpty());
    timers->advance(1);
    EXPECT_EQ(chimePlays(), QStringList{"hourlyChime.play sounds/hourly/chime/1.mp3"});

    timers->advance(1599);
    EXPECT_EQ(chimePlays().size(), 1);
    timers->advance(1);  // 2.1 s after the hour
    EXPECT_EQ(chimePlays().last(), "hourlyChime.play sounds/hourly/male/cantonese/09.mp3");
    EXPECT_EQ(journal("hourlyChime.stop").size(), 1) << "the spoken hour cuts a chime that still sounds";

    timers->advance(10000 - 2100 - 1);
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    EXPECT_TRUE(HourlyChime::isRunning());
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::paused);
    timers->advance(1);
    EXPECT_FALSE(SettingsManager::tickSuppressed);
    EXPECT_FALSE(HourlyChime::isRunning());
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::playing);
}

TEST_F(HourlyChimeTest, ALaterStartReplacesTheRemainingSteps)
{
    std::vector<bool> holds;
    HourlyChime::setTickHold([&](bool held) { holds.push_back(held); });
    HourlyChime::start(9);
    timers->advance(600);  // the chime of 9 has started
    HourlyChime::start(10);
    timers->advance(10000 - 600 + 500);  // past the first start's end, into the second's
    EXPECT_EQ(chimePlays(), (QStringList{"hourlyChime.play sounds/hourly/chime/1.mp3", "hourlyChime.play sounds/hourly/chime/1.mp3",
                                         "hourlyChime.play sounds/hourly/male/cantonese/10.mp3"}));
    EXPECT_EQ(holds, (std::vector<bool>{true, true})) << "the first start's release is dropped";
    timers->advance(600);
    EXPECT_EQ(holds, (std::vector<bool>{true, true, false}));
}

TEST_F(HourlyChimeTest, NoSoundInAScreenSaverWithoutSoundAndWhiteNoiseStoppedStaysStopped)
{
    SettingsManager::screenSaverAudioEnabled = false;
    HourlyChime::start(8);
    timers->advance(10000);
    EXPECT_TRUE(chimePlays().isEmpty());
    EXPECT_FALSE(SettingsManager::tickSuppressed);

    SettingsManager::screenSaverAudioEnabled = true;
    PlayerManager::playWhiteNoise(QStringLiteral("sounds/background/rain.mp3"), 0.5);
    HourlyChime::start(8);
    PlayerManager::stopWhiteNoise();  // the user turns white noise off meanwhile
    timers->advance(10000);
    EXPECT_EQ(state("whiteNoise"), AudioPlayerState::stopped);
    EXPECT_TRUE(journal("whiteNoise.resume").isEmpty());
}

TEST_F(HourlyChimeTest, HoursOutsideTheDayDoNothing)
{
    HourlyChime::start(24);
    HourlyChime::start(-1);
    timers->advance(10000);
    EXPECT_FALSE(HourlyChime::isRunning());
    EXPECT_TRUE(backend->journal.isEmpty());
}

}  // namespace
