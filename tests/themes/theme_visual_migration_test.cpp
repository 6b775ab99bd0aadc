#include "settings/theme_assets.h"
#include "settings/theme_visual_migration.h"

#include <gtest/gtest.h>

namespace {

ThemeAppearance current(int theme)
{
    const ThemeItem *t = ThemeAssets::getThemeItem(theme);
    return {t->backgroundColor, t->digitBackgroundColor, t->digitBackgroundOpacity, t->digitColor,
            t->dateColor,       t->sloganColor,          t->batteryColor};
}

// Theme 29's appearance in earlier versions.
const ThemeAppearance kOld29{0xFF6C8897, 0xFFDCEAF0, 80, 0xFF17344A, 0xFF17344A, 0xFFFFF4D8, 0xFF17344A};

}  // namespace

TEST(ThemeVisualMigration, FullMatchTakesAllSevenCurrentValues)
{
    const auto r = ThemeVisualMigration::migrate(29, kOld29);
    EXPECT_EQ(r.appearance, current(29));
    EXPECT_EQ(r.changedKeys, QStringList({"backgroundColor", "digitBackgroundColor", "digitBackgroundOpacity",
                                          "digitColor", "dateColor", "sloganColor", "batteryColor"}));
}

TEST(ThemeVisualMigration, PartialMatchChangesOnlyOldValues)
{
    ThemeAppearance mine = kOld29;
    mine.digitColor = 0xFF123456;  // changed by the user
    const auto r = ThemeVisualMigration::migrate(29, mine);
    EXPECT_EQ(r.changedKeys, QStringList({"digitBackgroundOpacity", "dateColor", "sloganColor", "batteryColor"}));
    const ThemeItem *t = ThemeAssets::getThemeItem(29);
    EXPECT_EQ(r.appearance.digitColor, 0xFF123456u);
    EXPECT_EQ(r.appearance.digitBackgroundColor, 0xFFDCEAF0u);
    EXPECT_EQ(r.appearance.backgroundColor, 0xFF6C8897u);
    EXPECT_EQ(r.appearance.digitBackgroundOpacity, t->digitBackgroundOpacity);
    EXPECT_EQ(r.appearance.dateColor, t->dateColor);
    EXPECT_EQ(r.appearance.sloganColor, t->sloganColor);
    EXPECT_EQ(r.appearance.batteryColor, t->batteryColor);
}

TEST(ThemeVisualMigration, RowsWithoutAnOldAppearanceAndNonPictureThemes)
{
    struct Case {
        int theme;
        ThemeAppearance stored;
        QStringList keys;
    };
    ThemeAppearance on47{0xFF000000, 0xFF000000, 150, 0xFFFFFFFF, 0xFF1F3438, 0xFFABCDEF, 0xFFF4F7F6};
    ThemeAppearance on36{0xFF000000, 0xFF000000, 160, 0xFFFFFFFF, 0xFFF7FAFD, 0xFF000000, 0xFFF4F7FA};
    const Case cases[] = {
        {47, on47, {"dateColor", "batteryColor"}},  // 150 is no old opacity of 47; no old-appearance row
        {36, on36, {"digitBackgroundOpacity", "dateColor", "batteryColor"}},
        {0, kOld29, {}},
        {51, kOld29, {}},
        {-1, kOld29, {}},
        {78, kOld29, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.theme);
        const auto r = ThemeVisualMigration::migrate(c.theme, c.stored);
        EXPECT_EQ(r.changedKeys, c.keys);
        if (c.keys.isEmpty())
            EXPECT_EQ(r.appearance, c.stored);
    }
    // Running again over migrated values leaves them as they are.
    const auto once = ThemeVisualMigration::migrate(29, kOld29);
    EXPECT_EQ(ThemeVisualMigration::migrate(29, once.appearance).appearance, once.appearance);
}
