// The shipped Wendlow.exe is a 32-bit file that cannot run here: its PE
// header and resources are read as data.
#include "common/pe_file.h"

#include <gtest/gtest.h>

namespace {

TEST(WendlowShippedFile, IsA32BitGuiProgramWithItsResources)
{
    const auto file = pe_test::PeFile::load(WENDLOW_WIN32_FILE);
    if (!file)
        GTEST_SKIP() << "no win32 build of Wendlow.exe (scripts/test.sh builds it first)";
    ASSERT_TRUE(file->valid);
    EXPECT_EQ(file->machine, 0x14cu);  // i386
    EXPECT_EQ(file->magic, 0x10bu);    // PE32
    EXPECT_EQ(file->subsystem, 2u);    // GUI
    EXPECT_TRUE(file->numberedTypes.count(16)) << "version";
    EXPECT_TRUE(file->numberedTypes.count(24)) << "manifest";
    ASSERT_TRUE(file->namedTypes.count(u"ZIPRES")) << "skin archive";
    EXPECT_EQ(file->idsIn(file->namedTypes.at(u"ZIPRES")), (std::map<std::uint32_t, bool>{{130, true}}));
    EXPECT_EQ(file->fileVersion(), 0x0001000000000006u);
    EXPECT_EQ(file->productVersion(), 0x0001000000000006u);

    // The manifest: the caller's rights, common controls 6, no DPI awareness.
    EXPECT_TRUE(file->contains("level=\"asInvoker\""));
    EXPECT_TRUE(file->contains("name=\"Microsoft.Windows.Common-Controls\""));
    EXPECT_TRUE(file->contains("version=\"6.0.0.0\""));
    EXPECT_FALSE(file->contains("dpiAware"));
}

}  // namespace
