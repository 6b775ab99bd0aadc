#include "platform/windows/windows_motion.h"

#include <gtest/gtest.h>
#include <windows.h>

// The setting is read as the system answers it, and follows a change.
TEST(WindowsMotion, FollowsTheClientAreaAnimationSetting)
{
    BOOL saved = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &saved, 0));
    for (const BOOL animations : {FALSE, TRUE}) {
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(INT_PTR(animations)), 0));
        const auto off = windowsAnimationsOff();
        ASSERT_TRUE(off.has_value());
        EXPECT_EQ(*off, animations == FALSE);
    }
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(INT_PTR(saved)), 0);
}
