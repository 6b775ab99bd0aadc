// The kit's skin archive reader: the archive the build makes, the entry
// forms it takes, and archives it must refuse without reading out of bounds.
#include "kit/zip_archive.h"
#include "zip_builder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace duikit;
using namespace wendlow_test;

namespace {

std::string readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::span<const std::uint8_t> bytesOf(const std::string &s)
{
    return {reinterpret_cast<const std::uint8_t *>(s.data()), s.size()};
}

// Opens and reads main.xml; the error when either step fails.
std::string readMain(const std::string &zip, std::string *content = nullptr)
{
    ZipArchive archive;
    std::string error, text;
    if (!archive.open(bytesOf(zip), &error))
        return error;
    if (!archive.read("main.xml", text, &error))
        return error;
    if (content)
        *content = text;
    return {};
}

TEST(WendlowZip, TheBuiltSkinArchiveHoldsTheLayout)
{
    const std::string zip = readFile(WENDLOW_SKIN_ZIP);
    ZipArchive archive;
    std::string error;
    ASSERT_TRUE(archive.open(bytesOf(zip), &error)) << error;
    EXPECT_EQ(archive.names(), std::vector<std::string>{"main.xml"});
    std::string content;
    ASSERT_TRUE(archive.read("main.xml", content, &error)) << error;
    EXPECT_EQ(content, readFile(WENDLOW_MAIN_XML));
    EXPECT_EQ(zip[8], 8) << "deflated";
    EXPECT_FALSE(archive.read("other.xml", content, &error));
}

TEST(WendlowZip, EntryFormsItReads)
{
    const std::string text = "<Window size=\"1,1\"><Control/></Window>";
    struct Case {
        const char *what;
        ZipEntryOptions options;
    } cases[] = {
        {"deflated", {}},
        {"stored", {.deflate = false}},
        {"data descriptor", {.dataDescriptor = true}},
    };
    for (const auto &c : cases) {
        std::string content;
        EXPECT_EQ(readMain(makeZip({{text, c.options}}), &content), "") << c.what;
        EXPECT_EQ(content, text) << c.what;
    }
    // An empty entry and a second one beside it.
    std::string content;
    EXPECT_EQ(readMain(makeZip({{"", {.name = "other"}}, {text, {}}}), &content), "");
    EXPECT_EQ(content, text);
}

TEST(WendlowZip, RefusesBrokenArchives)
{
    const std::string text(2000, 'a');
    const std::string good = makeZip({{text, {}}});
    std::string bigger(kMaxEntryBytes + 1, 'b');
    struct Case {
        const char *what;
        std::string zip;
        std::string messagePart;
    } cases[] = {
        {"nothing", "", "too short"},
        {"not a zip", std::string(100, 'x'), "no end record"},
        {"truncated", good.substr(0, good.size() - 10), "no end record"},
        {"cut in the middle", good.substr(0, 30) + good.substr(good.size() - 22 - 8 - 46), "outside"},
        {"wrong CRC", makeZip({{text, {.crcDelta = 1}}}), "CRC"},
        {"encrypted", makeZip({{text, {.encrypted = true}}}), "encrypted"},
        {"unknown method", makeZip({{text, {.method = 12}}}), "unsupported method"},
        {"inflates past its size", makeZip({{text, {.sizeDelta = -1}}}), "does not inflate"},
        {"inflates short of its size", makeZip({{text, {.sizeDelta = 1}}}), "does not inflate"},
        {"stored sizes differ", makeZip({{text, {.deflate = false, .sizeDelta = 1}}}), "mismatched"},
        {"past the cap", makeZip({{bigger, {}}}), "too large"},
    };
    for (const auto &c : cases) {
        const std::string error = readMain(c.zip);
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.what << ": " << error;
    }
}

TEST(WendlowZip, RefusesOffsetsOutsideTheArchive)
{
    const std::string good = makeZip({{"<Window/>", {}}});
    const std::size_t end = good.size() - 22;
    const std::size_t central = end - 46 - 8;
    auto patched = [&](std::size_t at, std::uint32_t value, int width) {
        std::string z = good;
        for (int i = 0; i < width; ++i)
            z[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
        return z;
    };
    const std::string cases[] = {
        patched(end + 16, 0xFFFFFF00u, 4),     // directory offset
        patched(end + 12, 0x7FFFFFFFu, 4),     // directory size
        patched(end + 10, 5, 2),               // more entries than written
        patched(central + 42, 0xFFFFFFF0u, 4),  // local header offset
        patched(central + 42, 1, 4),           // not at a local header
        patched(central + 20, 0xFFFFFFF0u, 4),  // compressed size
        patched(central + 28, 0xFFFF, 2),      // name length
        patched(26, 0xFFFF, 2),                // local name length
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NE(readMain(cases[i]), "") << "case " << i;
}

}  // namespace
