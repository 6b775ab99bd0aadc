#include "platform/assets.h"
#include "settings/theme_assets.h"

#include <gtest/gtest.h>

#include <QImageReader>
#include <QSet>

namespace {

struct Expected {
    int index;
    const char *picture;
    quint32 background, card;
    int opacity;
    quint32 digit, date, slogan, battery;
    ThemeCategory category;
    bool featured;
    const char *atmosphere;
};

// A sample across every category, with the rows whose colours differ by field.
const Expected kSample[] = {
    {0, "", 0xFF000000, 0xFF222222, 255, 0xFFCCCCCC, 0xFFCCCCCC, 0xFFCCCCCC, 0xFFCCCCCC, ThemeCategory::solid, true, ""},
    {8, "", 0xFFC4ECFB, 0xFFE58072, 255, 0xFFFFFFFF, 0xFFE58072, 0xFFE58072, 0xFFE58072, ThemeCategory::solid, false, ""},
    {21, "", 0xFF010101, 0xFF202002, 255, 0xFF33CC79, 0xFF33CC79, 0xFF33CC79, 0xFF33CC79, ThemeCategory::solid, false, ""},
    {26, "assets/images/themes/starry_aurora_snow_camp.jpg", 0xFF12383C, 0xFF102326, 102, 0xFFF2FAF8, 0xFFF2FAF8,
     0xFFF2FAF8, 0xFFF2FAF8, ThemeCategory::starry, false, ""},
    {36, "assets/images/themes/mountain_blue_mist.jpg", 0xFF0E2238, 0xFF111923, 102, 0xFFF0F5F9, 0xFFF0F5F9,
     0xFFF0F5F9, 0xFFF0F5F9, ThemeCategory::mountain, true, ""},
    {43, "assets/images/themes/space_ringed_planet.jpg", 0xFF02050B, 0xFF0B111C, 88, 0xFFF1F4FA, 0xFFF1F4FA,
     0xFFF1F4FA, 0xFFF1F4FA, ThemeCategory::space, false, ""},
    {47, "assets/images/themes/ocean_emerald_cove.jpg", 0xFF3C6D70, 0xFF142226, 112, 0xFFF4F7F6, 0xFFF4F7F6,
     0xFFF4F7F6, 0xFFF4F7F6, ThemeCategory::ocean, false, ""},
    {51, "", 0xFF2A0B16, 0xFF211118, 232, 0xFFFFE6D3, 0xFFFFD7BE, 0xFFFFC77D, 0xFFFFD7BE, ThemeCategory::atmosphere,
     true, "birthday"},
    {60, "", 0xFF100C05, 0xFF171005, 232, 0xFFFFD45E, 0xFFFFE3A0, 0xFFF3A84B, 0xFFFFD45E, ThemeCategory::atmosphere,
     false, "atmosphere_amber"},
    {62, "", 0xFFF1ECF8, 0xFFFAF7FD, 218, 0xFF3F2856, 0xFF5A3E72, 0xFF76513A, 0xFF5A3E72, ThemeCategory::atmosphere,
     false, "atmosphere_blush"},
    {63, "assets/images/themes/scenery_autumn_lake.jpg", 0xFF5D4439, 0xFF1D1817, 108, 0xFFF8F3EE, 0xFFF8F3EE,
     0xFFF8F3EE, 0xFFF8F3EE, ThemeCategory::scenery, true, ""},
    {77, "assets/images/themes/space_stellar_nursery.jpg", 0xFF141322, 0xFF100F1A, 98, 0xFFF6F2F8, 0xFFF6F2F8,
     0xFFF6F2F8, 0xFFF6F2F8, ThemeCategory::space, false, ""},
};

}  // namespace

TEST(ThemeTable, SampleRowsMatchTheTable)
{
    for (const Expected &e : kSample) {
        SCOPED_TRACE(e.index);
        const ThemeItem *t = ThemeAssets::getThemeItem(e.index);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->index, e.index);
        EXPECT_EQ(t->backgroundImage, QString::fromLatin1(e.picture));
        EXPECT_EQ(t->backgroundColor, e.background);
        EXPECT_EQ(t->digitBackgroundColor, e.card);
        EXPECT_EQ(t->digitBackgroundOpacity, e.opacity);
        EXPECT_EQ(t->digitColor, e.digit);
        EXPECT_EQ(t->dateColor, e.date);
        EXPECT_EQ(t->sloganColor, e.slogan);
        EXPECT_EQ(t->batteryColor, e.battery);
        EXPECT_EQ(t->category, e.category);
        EXPECT_EQ(t->featured, e.featured);
        EXPECT_EQ(t->atmosphereId, QString::fromLatin1(e.atmosphere));
    }
}

TEST(ThemeTable, CompositionByRangeAndCategory)
{
    const auto &list = ThemeAssets::themeList();
    ASSERT_EQ(list.size(), 78);
    int perCategory[kThemeCategoryCount] = {};
    QSet<QString> files;
    for (const ThemeItem &t : list) {
        EXPECT_EQ(t.index, int(&t - &list[0]));
        EXPECT_EQ(t.digitScale, 1.0);
        EXPECT_EQ(t.digitTextScale, 1.0);
        EXPECT_EQ(t.digitSpacing, 40.0);
        ++perCategory[int(t.category)];
        const bool colour = t.index <= 25, atmosphere = t.index >= 51 && t.index <= 62;
        if (colour) {
            EXPECT_EQ(t.category, ThemeCategory::solid) << t.index;
            EXPECT_EQ(t.digitBackgroundOpacity, 255) << t.index;
        }
        EXPECT_EQ(atmosphere, t.category == ThemeCategory::atmosphere) << t.index;
        EXPECT_EQ(atmosphere, t.hasAtmosphereBackground()) << t.index;
        EXPECT_EQ(!colour && !atmosphere, !t.backgroundImage.isEmpty()) << t.index;
        EXPECT_EQ(!colour, t.hasDecorativeBackground()) << t.index;
        if (!t.backgroundImage.isEmpty()) {
            const QString file = t.backgroundImage.mid(QString::fromLatin1(ThemeAssets::kPicturePrefix).size());
            EXPECT_TRUE(t.backgroundImage.startsWith(QLatin1String(ThemeAssets::kPicturePrefix)));
            EXPECT_TRUE(file.startsWith(themeCategoryName(t.category) + "_")) << file.toStdString();
            EXPECT_TRUE(file.endsWith(".jpg"));
            files.insert(file);
        }
    }
    EXPECT_EQ(files.size(), 40);
    const int expected[kThemeCategoryCount] = {8, 8, 8, 8, 8, 26, 12};
    for (int c = 0; c < kThemeCategoryCount; ++c)
        EXPECT_EQ(perCategory[c], expected[c]) << themeCategoryText(ThemeCategory(c)).toStdString();

    QStringList atmospheres;
    for (const ThemeItem &t : ThemeAssets::getThemeListByCategory(ThemeCategory::atmosphere))
        atmospheres << t.atmosphereId;
    EXPECT_EQ(atmospheres, QStringList({"birthday", "anniversary", "exam", "wedding", "travel", "concert", "launch",
                                        "atmosphere_morning_mist", "atmosphere_sage", "atmosphere_amber",
                                        "atmosphere_graphite", "atmosphere_blush"}));

    QList<int> featured;
    for (const ThemeItem &t : ThemeAssets::getFeaturedThemeList())
        featured << t.index;
    EXPECT_EQ(featured, QList<int>({0, 1, 3, 36, 38, 40, 42, 44, 51, 57, 58, 61, 63, 68, 69, 72, 74}));
}

TEST(ThemeTable, LookupsOutsideTheTable)
{
    for (int index : {-1, 78, 1000}) {
        EXPECT_EQ(ThemeAssets::getThemeItem(index), nullptr);
        EXPECT_EQ(ThemeAssets::getThemeBackgroundImage(index), "");
        EXPECT_EQ(ThemeAssets::getThemeAtmosphereId(index), "");
    }
    EXPECT_EQ(ThemeAssets::getThemeAtmosphereId(57), "launch");
    EXPECT_EQ(ThemeAssets::getThemeBackgroundImage(75), "assets/images/themes/space_mars_horizon.jpg");
}

TEST(ThemeTable, CanonicalizeAndFindByPath)
{
    struct Case {
        const char *path;
        const char *canonical;
        int theme;  // -2: no theme
    };
    const Case cases[] = {
        {"assets/images/wallpaper/10.jpg", "assets/images/themes/starry_aurora_tent.jpg", 46},
        {"assets/images/wallpaper/3.jpg", "assets/images/themes/mountain_alpine_hiker.jpg", 29},
        {"assets/images/wallpaper/0.jpg", "assets/images/themes/starry_aurora_snow_camp.jpg", 26},
        {"assets/images/themes/star_highland_arch.jpg", "assets/images/themes/starry_highland_arch.jpg", 40},
        {"assets/images/themes/star_desert_milkyway.jpg", "assets/images/themes/starry_desert_milky_way.jpg", 41},
        {"assets/images/wallpaper/11.jpg", "assets/images/wallpaper/11.jpg", -2},
        {"ASSETS/IMAGES/WALLPAPER/3.JPG", "ASSETS/IMAGES/WALLPAPER/3.JPG", -2},
        {"assets/images/themes/OCEAN_MOONLIT.jpg", "assets/images/themes/OCEAN_MOONLIT.jpg", -2},
        {"/home/me/pictures/a.jpg", "/home/me/pictures/a.jpg", -2},
        {"assets/images/themes/ocean_moonlit.jpg", "assets/images/themes/ocean_moonlit.jpg", 39},
        {"", "", 0},  // the first theme without a picture
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ThemeAssets::canonicalize(c.path), QString::fromLatin1(c.canonical));
        const ThemeItem *t = ThemeAssets::getImageThemeByUrl(c.path);
        if (c.theme == -2)
            EXPECT_EQ(t, nullptr);
        else {
            ASSERT_NE(t, nullptr);
            EXPECT_EQ(t->index, c.theme);
        }
    }
}

TEST(ThemeTable, CategoryListsForPickers)
{
    EXPECT_TRUE(ThemeAssets::getCarouselThemeList(ThemeCategory::solid).isEmpty());
    EXPECT_TRUE(ThemeAssets::getCarouselThemeList(ThemeCategory::atmosphere).isEmpty());
    EXPECT_EQ(ThemeAssets::getThemeListByCategory(ThemeCategory::solid).size(), 26);
    QList<int> scenery;
    for (const ThemeItem &t : ThemeAssets::getCarouselThemeList(ThemeCategory::scenery))
        scenery << t.index;
    EXPECT_EQ(scenery, QList<int>({32, 34, 44, 45, 63, 64, 65, 66}));
    EXPECT_EQ(themeCategoryText(ThemeCategory::space), "ThemeCategory.space");
}

TEST(ThemeTable, EveryThemePictureIsAnAsset)
{
    for (const ThemeItem &t : ThemeAssets::themeList()) {
        if (t.backgroundImage.isEmpty())
            continue;
        QImageReader reader(Assets::path(t.backgroundImage));
        EXPECT_TRUE(reader.canRead()) << t.backgroundImage.toStdString();
        EXPECT_EQ(reader.size(), QSize(1920, 1080)) << t.backgroundImage.toStdString();
    }
}
