// The shipped Tavlen.scr is a 32-bit file that cannot run here: its PE header
// and resources are read as data.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace {

std::uint32_t readLe(const std::string &bytes, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

TEST(ScrLauncherShippedFile, IsA32BitGuiProgramWithItsResources)
{
    std::ifstream in(TAVLEN_SCR_WIN32_FILE, std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no win32 build of Tavlen.scr (scripts/test.sh builds it first)";
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};

    ASSERT_EQ(bytes.substr(0, 2), "MZ");
    const std::size_t pe = readLe(bytes, 0x3c, 4);
    ASSERT_EQ(bytes.substr(pe, 4), std::string("PE\0\0", 4));
    EXPECT_EQ(readLe(bytes, pe + 4, 2), 0x14cu);  // i386
    const std::size_t sections = readLe(bytes, pe + 6, 2);
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = readLe(bytes, pe + 20, 2);
    EXPECT_EQ(readLe(bytes, optional, 2), 0x10bu);      // PE32
    EXPECT_EQ(readLe(bytes, optional + 68, 2), 2u);     // GUI subsystem
    const std::uint32_t resourceRva = readLe(bytes, optional + 96 + 2 * 8, 4);
    ASSERT_NE(resourceRva, 0u);

    // The resource section's root: one entry per resource type.
    std::size_t root = 0;
    for (std::size_t s = 0; s < sections; ++s) {
        const std::size_t header = optional + optionalSize + s * 40;
        const std::uint32_t va = readLe(bytes, header + 12, 4);
        const std::uint32_t size = readLe(bytes, header + 16, 4);
        if (resourceRva >= va && resourceRva < va + size)
            root = readLe(bytes, header + 20, 4) + (resourceRva - va);
    }
    ASSERT_NE(root, 0u);
    const std::size_t entries = readLe(bytes, root + 12, 2) + readLe(bytes, root + 14, 2);
    std::set<std::uint32_t> types;
    for (std::size_t e = 0; e < entries; ++e)
        types.insert(readLe(bytes, root + 16 + e * 8, 4));
    EXPECT_TRUE(types.count(3) && types.count(14)) << "icon";
    EXPECT_TRUE(types.count(16)) << "version";
    EXPECT_TRUE(types.count(24)) << "manifest";

    // The fixed version block: file and product version 1.0.0.1.
    const char signature[] = {'\xbd', '\x04', '\xef', '\xfe'};
    const std::size_t fixed = bytes.find(std::string(signature, 4));
    ASSERT_NE(fixed, std::string::npos);
    EXPECT_EQ(readLe(bytes, fixed + 8, 4), 0x00010000u);   // 1.0
    EXPECT_EQ(readLe(bytes, fixed + 12, 4), 0x00000001u);  // 0.1
    EXPECT_EQ(readLe(bytes, fixed + 16, 4), 0x00010000u);
    EXPECT_EQ(readLe(bytes, fixed + 20, 4), 0x00000001u);
    EXPECT_NE(bytes.find("level=\"asInvoker\""), std::string::npos);
}

}  // namespace
