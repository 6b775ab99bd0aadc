// Damaged skins: a seeded, bounded run of byte mutations over the shipped
// archive and its layout, each read through archive, XML and layout as the
// program does. Each must give a layout or a message; the sanitizers catch
// reads out of bounds.
#include "kit/control_tree.h"
#include "kit/zip_archive.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>

using namespace duikit;

namespace {

std::string readFile(const char *path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void mutate(std::string &bytes, std::mt19937 &random)
{
    std::uniform_int_distribution<int> kind(0, 3), byte(0, 255);
    const int edits = 1 + static_cast<int>(random() % 4);
    for (int e = 0; e < edits && !bytes.empty(); ++e) {
        const std::size_t at = random() % bytes.size();
        switch (kind(random)) {
        case 0:
            bytes[at] = static_cast<char>(byte(random));
            break;
        case 1:
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << (random() % 8)));
            break;
        case 2:
            bytes.erase(at, 1 + random() % 8);
            break;
        default:
            bytes.insert(at, 1 + random() % 4, static_cast<char>(byte(random)));
            break;
        }
    }
}

// What the program does with a skin: nothing may crash.
bool loadSkin(const std::string &zip, std::string &error)
{
    ZipArchive archive;
    std::string xml;
    if (!archive.open({reinterpret_cast<const std::uint8_t *>(zip.data()), zip.size()}, &error) ||
        !archive.read("main.xml", xml, &error))
        return false;
    WindowSpec spec;
    if (!LoadWindowSpec(xml, spec, &error))
        return false;
    auto root = BuildControls(spec.root);
    LayOut(*root, {0, 0, WindowSizeForDpi(spec, 144).width, WindowSizeForDpi(spec, 144).height}, 144);
    return true;
}

TEST(WendlowSkinMutation, DamagedArchivesAndLayoutsFailCleanly)
{
    const std::string zip = readFile(WENDLOW_SKIN_ZIP);
    const std::string xml = readFile(WENDLOW_MAIN_XML);
    std::string error;
    ASSERT_TRUE(loadSkin(zip, error)) << error;

    std::mt19937 random(20261218);
    int refused = 0;
    for (int round = 0; round < 1500; ++round) {
        std::string damaged = zip;
        mutate(damaged, random);
        error.clear();
        if (!loadSkin(damaged, error)) {
            EXPECT_FALSE(error.empty());
            ++refused;
        }
        std::string layout = xml;
        mutate(layout, random);
        WindowSpec spec;
        error.clear();
        if (!LoadWindowSpec(layout, spec, &error))
            EXPECT_FALSE(error.empty());
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
