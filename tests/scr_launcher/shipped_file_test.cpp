// The shipped Tavlen.scr is a 32-bit file that cannot run here: its PE header
// and resources are read as data.
#include "common/pe_file.h"

#include <gtest/gtest.h>

namespace {

TEST(ScrLauncherShippedFile, IsA32BitGuiProgramWithItsResources)
{
    const auto file = pe_test::PeFile::load(TAVLEN_SCR_WIN32_FILE);
    if (!file)
        GTEST_SKIP() << "no win32 build of Tavlen.scr (scripts/test.sh builds it first)";
    ASSERT_TRUE(file->valid);
    EXPECT_EQ(file->machine, 0x14cu);  // i386
    EXPECT_EQ(file->magic, 0x10bu);    // PE32
    EXPECT_EQ(file->subsystem, 2u);    // GUI
    EXPECT_TRUE(file->numberedTypes.count(3) && file->numberedTypes.count(14)) << "icon";
    EXPECT_TRUE(file->numberedTypes.count(16)) << "version";
    EXPECT_TRUE(file->numberedTypes.count(24)) << "manifest";
    // File and product version 1.0.0.1.
    EXPECT_EQ(file->fileVersion(), 0x0001000000000001u);
    EXPECT_EQ(file->productVersion(), 0x0001000000000001u);
    EXPECT_TRUE(file->contains("level=\"asInvoker\""));
}

}  // namespace
