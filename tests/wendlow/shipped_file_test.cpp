// The shipped Wendlow.exe is a 32-bit file that cannot run here: its PE
// header and resources are read as data.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

namespace {

std::uint32_t readLe(const std::string &bytes, std::size_t at, int width)
{
    std::uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return v;
}

TEST(WendlowShippedFile, IsA32BitGuiProgramWithItsResources)
{
    std::ifstream in(WENDLOW_WIN32_FILE, std::ios::binary);
    if (!in)
        GTEST_SKIP() << "no win32 build of Wendlow.exe (scripts/test.sh builds it first)";
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};

    ASSERT_EQ(bytes.substr(0, 2), "MZ");
    const std::size_t pe = readLe(bytes, 0x3c, 4);
    ASSERT_EQ(bytes.substr(pe, 4), std::string("PE\0\0", 4));
    EXPECT_EQ(readLe(bytes, pe + 4, 2), 0x14cu);  // i386
    const std::size_t sections = readLe(bytes, pe + 6, 2);
    const std::size_t optional = pe + 24;
    const std::size_t optionalSize = readLe(bytes, pe + 20, 2);
    EXPECT_EQ(readLe(bytes, optional, 2), 0x10bu);   // PE32
    EXPECT_EQ(readLe(bytes, optional + 68, 2), 2u);  // GUI subsystem
    const std::uint32_t resourceRva = readLe(bytes, optional + 96 + 2 * 8, 4);
    ASSERT_NE(resourceRva, 0u);

    std::size_t root = 0;
    for (std::size_t s = 0; s < sections; ++s) {
        const std::size_t header = optional + optionalSize + s * 40;
        const std::uint32_t va = readLe(bytes, header + 12, 4);
        const std::uint32_t size = readLe(bytes, header + 16, 4);
        if (resourceRva >= va && resourceRva < va + size)
            root = readLe(bytes, header + 20, 4) + (resourceRva - va);
    }
    ASSERT_NE(root, 0u);

    // Resource types by number, and by name (the skin archive's "ZIPRES"),
    // each with the offset of its directory of ids.
    std::map<std::uint32_t, std::size_t> numbered;
    std::map<std::u16string, std::size_t> named;
    const std::size_t entries = readLe(bytes, root + 12, 2) + readLe(bytes, root + 14, 2);
    for (std::size_t e = 0; e < entries; ++e) {
        const std::uint32_t id = readLe(bytes, root + 16 + e * 8, 4);
        const std::size_t sub = root + (readLe(bytes, root + 16 + e * 8 + 4, 4) & 0x7FFFFFFF);
        if (id & 0x80000000u) {
            const std::size_t name = root + (id & 0x7FFFFFFF);
            std::u16string text;
            for (std::size_t i = 0; i < readLe(bytes, name, 2); ++i)
                text += static_cast<char16_t>(readLe(bytes, name + 2 + 2 * i, 2));
            named[text] = sub;
        } else {
            numbered[id] = sub;
        }
    }
    EXPECT_TRUE(numbered.count(16)) << "version";
    EXPECT_TRUE(numbered.count(24)) << "manifest";
    ASSERT_TRUE(named.count(u"ZIPRES")) << "skin archive";
    const std::size_t zipIds = named[u"ZIPRES"];
    ASSERT_EQ(readLe(bytes, zipIds + 12, 2) + readLe(bytes, zipIds + 14, 2), 1u);
    EXPECT_EQ(readLe(bytes, zipIds + 16, 4), 130u);

    // The fixed version block: file and product version 1.0.0.6.
    const char signature[] = {'\xbd', '\x04', '\xef', '\xfe'};
    const std::size_t fixed = bytes.find(std::string(signature, 4));
    ASSERT_NE(fixed, std::string::npos);
    EXPECT_EQ(readLe(bytes, fixed + 8, 4), 0x00010000u);   // 1.0
    EXPECT_EQ(readLe(bytes, fixed + 12, 4), 0x00000006u);  // 0.6
    EXPECT_EQ(readLe(bytes, fixed + 16, 4), 0x00010000u);
    EXPECT_EQ(readLe(bytes, fixed + 20, 4), 0x00000006u);

    // The manifest: the caller's rights, common controls 6, no DPI awareness.
    EXPECT_NE(bytes.find("level=\"asInvoker\""), std::string::npos);
    EXPECT_NE(bytes.find("name=\"Microsoft.Windows.Common-Controls\""), std::string::npos);
    EXPECT_NE(bytes.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_EQ(bytes.find("dpiAware"), std::string::npos);
}

}  // namespace
