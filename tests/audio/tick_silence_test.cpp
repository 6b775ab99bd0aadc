#include "audio/hourly_chime.h"
#include "audio/tick_silence.h"
#include "audio_fixture.h"

#include <gtest/gtest.h>

namespace {

// The chime holds the tick as an owner of its own: its end does not unmute a
// countdown's end that holds it too.
TEST_F(AudioTest, TheChimesReleaseLeavesOtherOwnersHoldingTheTick)
{
    screenSaver(true);
    TickSilence::hold(TickSilence::countdownEnd);
    HourlyChime::start(9);
    EXPECT_EQ(TickSilence::owners(), (QSet<QString>{TickSilence::countdownEnd, TickSilence::hourlyChime}));
    timers->advance(10000);
    EXPECT_EQ(TickSilence::owners(), QSet<QString>{TickSilence::countdownEnd});
    EXPECT_TRUE(SettingsManager::tickSuppressed);
    TickSilence::release(TickSilence::countdownEnd);
    EXPECT_FALSE(SettingsManager::tickSuppressed);
}

}  // namespace
