#include "platform/windows/windows_battery.h"

#include <gtest/gtest.h>

// Whatever the machine has, the answer comes at once and is either "no
// battery", a failed read, or a level the badge can show.
TEST(WinBattery, AnswersAtOnceWithAUsableReading)
{
    platform::win::WinBattery battery;
    bool answered = false;
    battery.read([&](std::optional<platform::BatteryStatus> status) {
        answered = true;
        if (status && status->present) {
            EXPECT_GE(status->level, 0);
            EXPECT_LE(status->level, 100);
        }
    });
    EXPECT_TRUE(answered);
    EXPECT_FALSE(battery.watch([] {}));
}
