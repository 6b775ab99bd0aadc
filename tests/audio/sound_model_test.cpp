#include "audio_fixture.h"
#include "platform/assets.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

TEST_F(AudioTest, HourChimeFollowsTheChimeListAndIsOffOutsideTheDay)
{
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(SettingsManager::isHourChimeEnable(h), h >= 7 && h <= 22) << h;
    EXPECT_FALSE(SettingsManager::isHourChimeEnable(24));
    EXPECT_FALSE(SettingsManager::isHourChimeEnable(-1));

    SettingsManager::_hourlyChimeList["3"] = true;
    SettingsManager::_hourlyChimeList["12"] = false;
    EXPECT_TRUE(SettingsManager::isHourChimeEnable(3));
    EXPECT_FALSE(SettingsManager::isHourChimeEnable(12));
    SettingsManager::_hourlyChimeList.remove("8");
    EXPECT_FALSE(SettingsManager::isHourChimeEnable(8)) << "an hour missing from the list does not chime";
}

TEST(BimSoundList, TwelveSoundsInIdOrderEachWithItsFile)
{
    const auto &list = SettingsManager::_bimSoundList;
    ASSERT_EQ(list.size(), 12);
    for (int i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, i);
        EXPECT_TRUE(list[i].nameKey.startsWith("bimSound"));
        EXPECT_FALSE(list[i].icon.isEmpty());
        EXPECT_TRUE(QFileInfo(Assets::path(PlayerManager::bimSoundPath(list[i].id))).isFile());
    }
    EXPECT_EQ(list[2].nameKey, "bimSoundPunchClock");
    EXPECT_EQ(list[11].nameKey, "bimSoundPocketWatch");
}

}  // namespace
