#include "common/test_support.h"
#include "settings/image_skin_item.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(ImageSkinList, StoredFormIsCompactWithTypeThenUrl)
{
    const QList<ImageSkinItem> list = {{SkinType::builtin, "assets/images/themes/starry_aurora_snow_camp.jpg"},
                                       {SkinType::builtin, "assets/images/themes/mountain_glacial_peaks.jpg"}};
    EXPECT_EQ(ImageSkinList::encode(list),
              R"([{"type":0,"url":"assets/images/themes/starry_aurora_snow_camp.jpg"},)"
              R"({"type":0,"url":"assets/images/themes/mountain_glacial_peaks.jpg"}])");
    EXPECT_EQ(ImageSkinList::encode({}), "[]");
    const auto back = ImageSkinList::decode(ImageSkinList::encode(list));
    EXPECT_FALSE(back.malformed());
    EXPECT_EQ(back.items, list);
}

TEST(ImageSkinList, IdentityUsesTheCanonicalBuiltinPath)
{
    EXPECT_EQ((ImageSkinItem{SkinType::builtin, "assets/images/wallpaper/4.jpg"}).identity(),
              "0:assets/images/themes/ocean_sunset_shore.jpg");
    EXPECT_EQ((ImageSkinItem{SkinType::local, "assets/images/wallpaper/4.jpg"}).identity(),
              "1:assets/images/wallpaper/4.jpg");
    EXPECT_NE((ImageSkinItem{SkinType::local, "/p/A.jpg"}).identity(), (ImageSkinItem{SkinType::local, "/p/a.jpg"}).identity());
    EXPECT_EQ(skinTypeText(SkinType::web), "SkinType.web");
}

TEST(ImageSkinList, ReadingRules)
{
    const auto d = ImageSkinList::decode(
        R"([{"type":0,"url":"assets/images/wallpaper/4.jpg"},)"
        R"({"type":2,"url":"https://example.org/newyear/0.png"},)"
        R"({"type":1,"url":"/pool/x.jpg"},)"
        R"({"type":2,"url":"https://example.org/a.jpg"}])");
    EXPECT_FALSE(d.malformed());
    EXPECT_EQ(d.items, (QList<ImageSkinItem>{{SkinType::builtin, "assets/images/themes/ocean_sunset_shore.jpg"},
                                             {SkinType::local, "/pool/x.jpg"},
                                             {SkinType::web, "https://example.org/a.jpg"}}));
}

TEST(ImageSkinList, MalformedElementsAreSkippedAndTheRestKept)
{
    struct Case {
        const char *text;
        int kept;
        bool parsed;
    };
    const Case cases[] = {
        {"not json", 0, false},
        {R"({"type":0})", 0, false},
        {R"([{"type":3,"url":"a"},{"type":1,"url":"/b.jpg"}])", 1, true},
        {R"([{"type":"1","url":"a"},{"type":1.5,"url":"b"},{"type":1,"url":7},[1],"x",{"type":2,"url":"w"}])", 1, true},
        {R"([{"url":"a"},{"type":-1,"url":"b"},{"type":0,"url":"assets/images/themes/ocean_moonlit.jpg"}])", 1, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const auto d = ImageSkinList::decode(c.text);
        EXPECT_TRUE(d.malformed());
        EXPECT_EQ(d.parsed, c.parsed);
        EXPECT_EQ(d.items.size(), c.kept);
    }
}

TEST(ImageSkinList, DefaultListIsEveryThemePictureInTableOrder)
{
    const auto list = ImageSkinList::defaultList();
    ASSERT_EQ(list.size(), 40);
    EXPECT_EQ(list.first().url, "assets/images/themes/starry_aurora_snow_camp.jpg");
    EXPECT_EQ(list[24].url, "assets/images/themes/space_earth_aurora.jpg");  // theme 50
    EXPECT_EQ(list[25].url, "assets/images/themes/scenery_autumn_lake.jpg");  // theme 63
    EXPECT_EQ(list.last().url, "assets/images/themes/space_stellar_nursery.jpg");
    for (const auto &item : list)
        EXPECT_EQ(item.type, SkinType::builtin);
}

TEST(ImageSkinList, TextListsAndKeepingAside)
{
    const auto good = decodeTextList(R"(["/a.jpg","/b.png"])");
    EXPECT_FALSE(good.malformed());
    EXPECT_EQ(good.items, QStringList({"/a.jpg", "/b.png"}));
    const auto mixed = decodeTextList(R"(["/a.jpg",3,null,"/b.png"])");
    EXPECT_TRUE(mixed.malformed());
    EXPECT_EQ(mixed.items, QStringList({"/a.jpg", "/b.png"}));
    EXPECT_TRUE(decodeTextList("{").malformed());
}

class KeepAsideTest : public TestSupport::IsolatedTest {};

TEST_F(KeepAsideTest, MalformedTextIsKeptNextToTheSettings)
{
    const QString path = keepMalformedValueAside("imageSkinList", "[{broken", {"not a JSON array"});
    ASSERT_FALSE(path.isEmpty());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith("imageSkinList.corrupt-"));
    EXPECT_EQ(QFileInfo(path).absolutePath(), QDir(appSupport()).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "[{broken");
}
