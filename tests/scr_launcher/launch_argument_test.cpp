// The launcher's argument read back by the application's own reader.
#include "launcher_core.h"
#include "process/run_mode.h"
#include "main/process_roles.h"

#include <gtest/gtest.h>

TEST(ScrLauncherArgument, ApplicationReadsTheScreenAndSoundOfEachMonitor)
{
    for (int monitor : {1, 2, 10, 999}) {
        const std::string text = scr::Base64Encode(scr::monitorJson(monitor));
        const OrderedJson object = {{"name", "screen_saver"}, {"screen_index", monitor}};
        EXPECT_EQ(QString::fromStdString(text), encodeLaunchArgument(object)) << monitor;

        const AppEntry entry = parseArguments({QStringLiteral("C:/Tavlen/Tavlen.exe"), QString::fromStdString(text)});
        EXPECT_EQ(entry.type, AppEntryType::screenSaver) << monitor;
        const ScreenSaverArgs args = screenSaverArgs(entry);
        EXPECT_EQ(args.screenIndex, monitor);
        EXPECT_EQ(args.audioEnabled, monitor == 1) << monitor;
    }
}
