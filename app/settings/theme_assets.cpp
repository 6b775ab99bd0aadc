#include "settings/theme_assets.h"

#include <QHash>

namespace {

struct Row {
    int index;
    const char *file;
    quint32 background;
    quint32 card;
    int cardOpacity;
    quint32 digit;
    quint32 date;
    quint32 slogan;
    quint32 battery;
    ThemeCategory category;
    bool featured;
    const char *atmosphere;
};

// index, picture file, background, digit card, card opacity, digit, date,
// slogan, battery, category, featured, atmosphere id
const Row kRows[] = {
    {0, "", 0xFF000000u, 0xFF222222u, 255, 0xFFCCCCCCu, 0xFFCCCCCCu, 0xFFCCCCCCu, 0xFFCCCCCCu, ThemeCategory::solid, true, ""},
    {1, "", 0xFFE4EBF3u, 0xFFF4F8F9u, 255, 0xFF333333u, 0xFF333333u, 0xFF333333u, 0xFF333333u, ThemeCategory::solid, true, ""},
    {2, "", 0xFFF0F2F5u, 0xFFFFFFFFu, 255, 0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u, ThemeCategory::solid, false, ""},
    {3, "", 0xFF000000u, 0xFF2E2E2Eu, 255, 0xFFF5CA36u, 0xFFF5CA36u, 0xFFF5CA36u, 0xFFF5CA36u, ThemeCategory::solid, true, ""},
    {4, "", 0xFF010101u, 0xFF0F0F0Fu, 255, 0xFFE91F63u, 0xFFE91F63u, 0xFFE91F63u, 0xFFE91F63u, ThemeCategory::solid, false, ""},
    {5, "", 0xFFE6F3EAu, 0xFFFFFFFFu, 255, 0xFFCF6766u, 0xFFCF6766u, 0xFFCF6766u, 0xFFCF6766u, ThemeCategory::solid, false, ""},
    {6, "", 0xFFDDDDDDu, 0xFFFFFFFFu, 255, 0xFF0F1010u, 0xFF0F1010u, 0xFF0F1010u, 0xFF0F1010u, ThemeCategory::solid, false, ""},
    {7, "", 0xFFE3A467u, 0xFF2D1B18u, 255, 0xFFFFFEFEu, 0xFFFFFEFEu, 0xFFFFFEFEu, 0xFFFFFEFEu, ThemeCategory::solid, false, ""},
    {8, "", 0xFFC4ECFBu, 0xFFE58072u, 255, 0xFFFFFFFFu, 0xFFE58072u, 0xFFE58072u, 0xFFE58072u, ThemeCategory::solid, false, ""},
    {9, "", 0xFF031325u, 0xFF7B1555u, 255, 0xFFBBE3F0u, 0xFFBBE3F0u, 0xFFBBE3F0u, 0xFFBBE3F0u, ThemeCategory::solid, false, ""},
    {10, "", 0xFF431D2Bu, 0xFF29152Au, 255, 0xFFD9534Cu, 0xFFD9534Cu, 0xFFD9534Cu, 0xFFD9534Cu, ThemeCategory::solid, false, ""},
    {11, "", 0xFF7F6C5Du, 0xFFAFC04Bu, 255, 0xFF31110Au, 0xFFAFC04Bu, 0xFFAFC04Bu, 0xFFAFC04Bu, ThemeCategory::solid, false, ""},
    {12, "", 0xFFA6B8C7u, 0xFFD27C7Fu, 255, 0xFF613455u, 0xFF613455u, 0xFF613455u, 0xFF613455u, ThemeCategory::solid, false, ""},
    {13, "", 0xFF5AA6D6u, 0xFF112442u, 255, 0xFFEAEFE9u, 0xFFEAEFE9u, 0xFFEAEFE9u, 0xFFEAEFE9u, ThemeCategory::solid, false, ""},
    {14, "", 0xFF1D1A17u, 0xFFC6405Cu, 255, 0xFFEFF3EDu, 0xFFEFF3EDu, 0xFFEFF3EDu, 0xFFEFF3EDu, ThemeCategory::solid, false, ""},
    {15, "", 0xFF010101u, 0xFF0F0F0Fu, 255, 0xFFD677FDu, 0xFFD677FDu, 0xFFD677FDu, 0xFFD677FDu, ThemeCategory::solid, false, ""},
    {16, "", 0xFF010101u, 0xFF0F0F0Fu, 255, 0xFFFBE947u, 0xFFFBE947u, 0xFFFBE947u, 0xFFFBE947u, ThemeCategory::solid, false, ""},
    {17, "", 0xFF010101u, 0xFF0F0F0Fu, 255, 0xFF4CAF50u, 0xFF4CAF50u, 0xFF4CAF50u, 0xFF4CAF50u, ThemeCategory::solid, false, ""},
    {18, "", 0xFF010101u, 0xFF202020u, 255, 0xFFC8B938u, 0xFFC8B938u, 0xFFC8B938u, 0xFFC8B938u, ThemeCategory::solid, false, ""},
    {19, "", 0xFF010101u, 0xFF202020u, 255, 0xFFBA184Fu, 0xFFBA184Fu, 0xFFBA184Fu, 0xFFBA184Fu, ThemeCategory::solid, false, ""},
    {20, "", 0xFF010101u, 0xFF202020u, 255, 0xFFAC5EC7u, 0xFFAC5EC7u, 0xFFAC5EC7u, 0xFFAC5EC7u, ThemeCategory::solid, false, ""},
    {21, "", 0xFF010101u, 0xFF202002u, 255, 0xFF33CC79u, 0xFF33CC79u, 0xFF33CC79u, 0xFF33CC79u, ThemeCategory::solid, false, ""},
    {22, "", 0xFF010101u, 0xFF0C0C0Cu, 255, 0xFFCB5F00u, 0xFFCB5F00u, 0xFFCB5F00u, 0xFFCB5F00u, ThemeCategory::solid, false, ""},
    {23, "", 0xFF010101u, 0xFF0C0C0Cu, 255, 0xFFC70005u, 0xFFC70005u, 0xFFC70005u, 0xFFC70005u, ThemeCategory::solid, false, ""},
    {24, "", 0xFF010101u, 0xFF0C0C0Cu, 255, 0xFF1DB8B5u, 0xFF1DB8B5u, 0xFF1DB8B5u, 0xFF1DB8B5u, ThemeCategory::solid, false, ""},
    {25, "", 0xFF010101u, 0xFF0C0C0Cu, 255, 0xFF3ACA76u, 0xFF3ACA76u, 0xFF3ACA76u, 0xFF3ACA76u, ThemeCategory::solid, false, ""},
    {26, "starry_aurora_snow_camp.jpg", 0xFF12383Cu, 0xFF102326u, 102, 0xFFF2FAF8u, 0xFFF2FAF8u, 0xFFF2FAF8u, 0xFFF2FAF8u, ThemeCategory::starry, false, ""},
    {27, "mountain_glacial_peaks.jpg", 0xFF253A43u, 0xFF151D21u, 104, 0xFFF7F5F0u, 0xFFF7F5F0u, 0xFFF7F5F0u, 0xFFF7F5F0u, ThemeCategory::mountain, false, ""},
    {28, "starry_volcanic_peak.jpg", 0xFF10272Fu, 0xFF09171Cu, 94, 0xFFEDF6F7u, 0xFFEDF6F7u, 0xFFEDF6F7u, 0xFFEDF6F7u, ThemeCategory::starry, false, ""},
    {29, "mountain_alpine_hiker.jpg", 0xFF6C8897u, 0xFF182126u, 110, 0xFFF7F7F3u, 0xFFF7F7F3u, 0xFFF7F7F3u, 0xFFF7F7F3u, ThemeCategory::mountain, false, ""},
    {30, "ocean_sunset_shore.jpg", 0xFFAD735Du, 0xFF211B1Bu, 108, 0xFFFFF8F0u, 0xFFFFF8F0u, 0xFFFFF8F0u, 0xFFFFF8F0u, ThemeCategory::ocean, false, ""},
    {31, "mountain_moonlit_snow.jpg", 0xFF263A46u, 0xFF111A20u, 100, 0xFFF1F5F7u, 0xFFF1F5F7u, 0xFFF1F5F7u, 0xFFF1F5F7u, ThemeCategory::mountain, false, ""},
    {32, "scenery_cloud_sea.jpg", 0xFF77B7DEu, 0xFF17242Bu, 112, 0xFFF5F9FBu, 0xFFF5F9FBu, 0xFFF5F9FBu, 0xFFF5F9FBu, ThemeCategory::scenery, false, ""},
    {33, "mountain_sunrise_pine.jpg", 0xFF8F9476u, 0xFF17211Bu, 108, 0xFFF8F7F1u, 0xFFF8F7F1u, 0xFFF8F7F1u, 0xFFF8F7F1u, ThemeCategory::mountain, false, ""},
    {34, "scenery_city_sunset.jpg", 0xFF8F6955u, 0xFF211C1Au, 108, 0xFFFBF6F1u, 0xFFFBF6F1u, 0xFFFBF6F1u, 0xFFFBF6F1u, ThemeCategory::scenery, false, ""},
    {35, "starry_milky_way_snow.jpg", 0xFF111A38u, 0xFF111219u, 96, 0xFFF3F1F7u, 0xFFF3F1F7u, 0xFFF3F1F7u, 0xFFF3F1F7u, ThemeCategory::starry, false, ""},
    {36, "mountain_blue_mist.jpg", 0xFF0E2238u, 0xFF111923u, 102, 0xFFF0F5F9u, 0xFFF0F5F9u, 0xFFF0F5F9u, 0xFFF0F5F9u, ThemeCategory::mountain, true, ""},
    {37, "mountain_golden_dawn.jpg", 0xFFDFC28Bu, 0xFF26231Fu, 112, 0xFFFAF8F3u, 0xFFFAF8F3u, 0xFFFAF8F3u, 0xFFFAF8F3u, ThemeCategory::mountain, false, ""},
    {38, "ocean_blue_twilight.jpg", 0xFF0B2038u, 0xFF101923u, 100, 0xFFEFF5F9u, 0xFFEFF5F9u, 0xFFEFF5F9u, 0xFFEFF5F9u, ThemeCategory::ocean, true, ""},
    {39, "ocean_moonlit.jpg", 0xFF07111Fu, 0xFF0D131Bu, 96, 0xFFF1F4F8u, 0xFFF1F4F8u, 0xFFF1F4F8u, 0xFFF1F4F8u, ThemeCategory::ocean, false, ""},
    {40, "starry_highland_arch.jpg", 0xFF080B15u, 0xFF111117u, 94, 0xFFF3F1F5u, 0xFFF3F1F5u, 0xFFF3F1F5u, 0xFFF3F1F5u, ThemeCategory::starry, true, ""},
    {41, "starry_desert_milky_way.jpg", 0xFF15121Bu, 0xFF191418u, 98, 0xFFF8F2EDu, 0xFFF8F2EDu, 0xFFF8F2EDu, 0xFFF8F2EDu, ThemeCategory::starry, false, ""},
    {42, "space_crescent_nebula.jpg", 0xFF03080Du, 0xFF071219u, 90, 0xFFEDF4F7u, 0xFFEDF4F7u, 0xFFEDF4F7u, 0xFFEDF4F7u, ThemeCategory::space, true, ""},
    {43, "space_ringed_planet.jpg", 0xFF02050Bu, 0xFF0B111Cu, 88, 0xFFF1F4FAu, 0xFFF1F4FAu, 0xFFF1F4FAu, 0xFFF1F4FAu, ThemeCategory::space, false, ""},
    {44, "scenery_misty_forest.jpg", 0xFF82938Bu, 0xFF18211Eu, 114, 0xFFF2F6F3u, 0xFFF2F6F3u, 0xFFF2F6F3u, 0xFFF2F6F3u, ThemeCategory::scenery, true, ""},
    {45, "scenery_quiet_grassland.jpg", 0xFF646C58u, 0xFF22231Fu, 112, 0xFFF6F5F1u, 0xFFF6F5F1u, 0xFFF6F5F1u, 0xFFF6F5F1u, ThemeCategory::scenery, false, ""},
    {46, "starry_aurora_tent.jpg", 0xFF075458u, 0xFF0C2222u, 98, 0xFFF1F8F5u, 0xFFF1F8F5u, 0xFFF1F8F5u, 0xFFF1F8F5u, ThemeCategory::starry, false, ""},
    {47, "ocean_emerald_cove.jpg", 0xFF3C6D70u, 0xFF142226u, 112, 0xFFF4F7F6u, 0xFFF4F7F6u, 0xFFF4F7F6u, 0xFFF4F7F6u, ThemeCategory::ocean, false, ""},
    {48, "ocean_silver_dawn.jpg", 0xFF35424Au, 0xFF151B20u, 106, 0xFFF6F5F2u, 0xFFF6F5F2u, 0xFFF6F5F2u, 0xFFF6F5F2u, ThemeCategory::ocean, false, ""},
    {49, "space_lunar_eclipse.jpg", 0xFF070B12u, 0xFF11151Cu, 94, 0xFFF7F3F0u, 0xFFF7F3F0u, 0xFFF7F3F0u, 0xFFF7F3F0u, ThemeCategory::space, false, ""},
    {50, "space_earth_aurora.jpg", 0xFF050B13u, 0xFF0B121Bu, 96, 0xFFF1F6FAu, 0xFFF1F6FAu, 0xFFF1F6FAu, 0xFFF1F6FAu, ThemeCategory::space, false, ""},
    {51, "", 0xFF2A0B16u, 0xFF211118u, 232, 0xFFFFE6D3u, 0xFFFFD7BEu, 0xFFFFC77Du, 0xFFFFD7BEu, ThemeCategory::atmosphere, true, "birthday"},
    {52, "", 0xFF260B21u, 0xFF24111Eu, 230, 0xFFFFF3F6u, 0xFFFFF3F6u, 0xFFFFF3F6u, 0xFFFFF3F6u, ThemeCategory::atmosphere, false, "anniversary"},
    {53, "", 0xFF06182Au, 0xFF0D1B29u, 228, 0xFFF0F8F8u, 0xFFF0F8F8u, 0xFFF0F8F8u, 0xFFF0F8F8u, ThemeCategory::atmosphere, false, "exam"},
    {54, "", 0xFF21110Bu, 0xFF241710u, 232, 0xFFFFF0D6u, 0xFFFFDEB3u, 0xFFFFC98Cu, 0xFFFFDEB3u, ThemeCategory::atmosphere, false, "wedding"},
    {55, "", 0xFF032328u, 0xFF0C2027u, 228, 0xFFEFF9F8u, 0xFFEFF9F8u, 0xFFEFF9F8u, 0xFFEFF9F8u, ThemeCategory::atmosphere, false, "travel"},
    {56, "", 0xFF05030Cu, 0xFF15101Cu, 226, 0xFFF8F2FBu, 0xFFF8F2FBu, 0xFFF8F2FBu, 0xFFF8F2FBu, ThemeCategory::atmosphere, false, "concert"},
    {57, "", 0xFF06142Eu, 0xFF111927u, 228, 0xFFF4F6FCu, 0xFFF4F6FCu, 0xFFF4F6FCu, 0xFFF4F6FCu, ThemeCategory::atmosphere, true, "launch"},
    {58, "", 0xFFEAF1F7u, 0xFFF5F8FAu, 218, 0xFF203047u, 0xFF2F435Bu, 0xFF6D4F28u, 0xFF2F435Bu, ThemeCategory::atmosphere, true, "atmosphere_morning_mist"},
    {59, "", 0xFFDDE8D8u, 0xFFEAF1E8u, 218, 0xFF184333u, 0xFF275B46u, 0xFF6A4D19u, 0xFF275B46u, ThemeCategory::atmosphere, false, "atmosphere_sage"},
    {60, "", 0xFF100C05u, 0xFF171005u, 232, 0xFFFFD45Eu, 0xFFFFE3A0u, 0xFFF3A84Bu, 0xFFFFD45Eu, ThemeCategory::atmosphere, false, "atmosphere_amber"},
    {61, "", 0xFF020303u, 0xFF050705u, 238, 0xFFA6E45Fu, 0xFF8ED1ABu, 0xFFD1FF9Du, 0xFFA6E45Fu, ThemeCategory::atmosphere, true, "atmosphere_graphite"},
    {62, "", 0xFFF1ECF8u, 0xFFFAF7FDu, 218, 0xFF3F2856u, 0xFF5A3E72u, 0xFF76513Au, 0xFF5A3E72u, ThemeCategory::atmosphere, false, "atmosphere_blush"},
    {63, "scenery_autumn_lake.jpg", 0xFF5D4439u, 0xFF1D1817u, 108, 0xFFF8F3EEu, 0xFFF8F3EEu, 0xFFF8F3EEu, 0xFFF8F3EEu, ThemeCategory::scenery, true, ""},
    {64, "scenery_twilight_terraces.jpg", 0xFF344C68u, 0xFF111A24u, 106, 0xFFF2F5F8u, 0xFFF2F5F8u, 0xFFF2F5F8u, 0xFFF2F5F8u, ThemeCategory::scenery, false, ""},
    {65, "scenery_lavender_twilight.jpg", 0xFF30264Du, 0xFF17131Fu, 104, 0xFFF7F2F8u, 0xFFF7F2F8u, 0xFFF7F2F8u, 0xFFF7F2F8u, ThemeCategory::scenery, false, ""},
    {66, "scenery_basalt_waterfall.jpg", 0xFF293635u, 0xFF111917u, 108, 0xFFF2F5F3u, 0xFFF2F5F3u, 0xFFF2F5F3u, 0xFFF2F5F3u, ThemeCategory::scenery, false, ""},
    {67, "mountain_volcanic_highland.jpg", 0xFF202631u, 0xFF10141Au, 104, 0xFFF3F4F5u, 0xFFF3F4F5u, 0xFFF3F4F5u, 0xFFF3F4F5u, ThemeCategory::mountain, false, ""},
    {68, "mountain_wildflower_valley.jpg", 0xFF576B4Fu, 0xFF151C16u, 114, 0xFFF5F6F1u, 0xFFF5F6F1u, 0xFFF5F6F1u, 0xFFF5F6F1u, ThemeCategory::mountain, true, ""},
    {69, "ocean_glacial_twilight.jpg", 0xFF183D55u, 0xFF0B1720u, 102, 0xFFF3F8FAu, 0xFFF3F8FAu, 0xFFF3F8FAu, 0xFFF3F8FAu, ThemeCategory::ocean, true, ""},
    {70, "ocean_storm_lighthouse.jpg", 0xFF2D3940u, 0xFF10171Bu, 106, 0xFFF5F4F0u, 0xFFF5F4F0u, 0xFFF5F4F0u, 0xFFF5F4F0u, ThemeCategory::ocean, false, ""},
    {71, "ocean_coral_lagoon.jpg", 0xFF2A7B86u, 0xFF102024u, 114, 0xFFF5F8F6u, 0xFFF5F8F6u, 0xFFF5F8F6u, 0xFFF5F8F6u, ThemeCategory::ocean, false, ""},
    {72, "starry_reflection_lake.jpg", 0xFF152B45u, 0xFF0A1119u, 94, 0xFFF2F4F8u, 0xFFF2F4F8u, 0xFFF2F4F8u, 0xFFF2F4F8u, ThemeCategory::starry, true, ""},
    {73, "starry_forest_trails.jpg", 0xFF142421u, 0xFF111316u, 96, 0xFFF1F4F4u, 0xFFF1F4F4u, 0xFFF1F4F4u, 0xFFF1F4F4u, ThemeCategory::starry, false, ""},
    {74, "space_jupiter_storm.jpg", 0xFF171410u, 0xFF17110Du, 92, 0xFFF8F3EDu, 0xFFF8F3EDu, 0xFFF8F3EDu, 0xFFF8F3EDu, ThemeCategory::space, true, ""},
    {75, "space_mars_horizon.jpg", 0xFF2B160Fu, 0xFF160E0Bu, 94, 0xFFF8F3EEu, 0xFFF8F3EEu, 0xFFF8F3EEu, 0xFFF8F3EEu, ThemeCategory::space, false, ""},
    {76, "space_black_hole.jpg", 0xFF080604u, 0xFF100B08u, 88, 0xFFF8F4EEu, 0xFFF8F4EEu, 0xFFF8F4EEu, 0xFFF8F4EEu, ThemeCategory::space, false, ""},
    {77, "space_stellar_nursery.jpg", 0xFF141322u, 0xFF100F1Au, 98, 0xFFF6F2F8u, 0xFFF6F2F8u, 0xFFF6F2F8u, 0xFFF6F2F8u, ThemeCategory::space, false, ""},
};

static_assert(sizeof(kRows) / sizeof(kRows[0]) == ThemeAssets::kThemeCount);

QList<ThemeItem> buildTable()
{
    QList<ThemeItem> list;
    list.reserve(ThemeAssets::kThemeCount);
    for (const Row &r : kRows) {
        ThemeItem t;
        t.index = r.index;
        const QString file = QString::fromLatin1(r.file);
        t.backgroundImage = file.isEmpty() ? QString() : QString::fromLatin1(ThemeAssets::kPicturePrefix) + file;
        t.backgroundColor = r.background;
        t.digitBackgroundColor = r.card;
        t.digitBackgroundOpacity = r.cardOpacity;
        t.digitScale = ThemeAssets::kDigitScale;
        t.digitTextScale = ThemeAssets::kDigitTextScale;
        t.digitSpacing = ThemeAssets::kDigitSpacing;
        t.digitColor = r.digit;
        t.dateColor = r.date;
        t.sloganColor = r.slogan;
        t.batteryColor = r.battery;
        t.category = r.category;
        t.featured = r.featured;
        t.atmosphereId = QString::fromLatin1(r.atmosphere);
        list.append(t);
    }
    return list;
}

const QHash<QString, QString> &legacyPaths()
{
    static const QHash<QString, QString> map = {
        {"assets/images/wallpaper/0.jpg", "assets/images/themes/starry_aurora_snow_camp.jpg"},
        {"assets/images/wallpaper/1.jpg", "assets/images/themes/mountain_glacial_peaks.jpg"},
        {"assets/images/wallpaper/2.jpg", "assets/images/themes/starry_volcanic_peak.jpg"},
        {"assets/images/wallpaper/3.jpg", "assets/images/themes/mountain_alpine_hiker.jpg"},
        {"assets/images/wallpaper/4.jpg", "assets/images/themes/ocean_sunset_shore.jpg"},
        {"assets/images/wallpaper/5.jpg", "assets/images/themes/mountain_moonlit_snow.jpg"},
        {"assets/images/wallpaper/6.jpg", "assets/images/themes/scenery_cloud_sea.jpg"},
        {"assets/images/wallpaper/7.jpg", "assets/images/themes/mountain_sunrise_pine.jpg"},
        {"assets/images/wallpaper/8.jpg", "assets/images/themes/scenery_city_sunset.jpg"},
        {"assets/images/wallpaper/9.jpg", "assets/images/themes/starry_milky_way_snow.jpg"},
        {"assets/images/wallpaper/10.jpg", "assets/images/themes/starry_aurora_tent.jpg"},
        {"assets/images/themes/star_highland_arch.jpg", "assets/images/themes/starry_highland_arch.jpg"},
        {"assets/images/themes/star_desert_milkyway.jpg", "assets/images/themes/starry_desert_milky_way.jpg"},
    };
    return map;
}

}  // namespace

QString themeCategoryName(ThemeCategory category)
{
    switch (category) {
    case ThemeCategory::scenery: return QStringLiteral("scenery");
    case ThemeCategory::mountain: return QStringLiteral("mountain");
    case ThemeCategory::ocean: return QStringLiteral("ocean");
    case ThemeCategory::starry: return QStringLiteral("starry");
    case ThemeCategory::space: return QStringLiteral("space");
    case ThemeCategory::solid: return QStringLiteral("solid");
    case ThemeCategory::atmosphere: return QStringLiteral("atmosphere");
    }
    return QString();
}

QString themeCategoryText(ThemeCategory category)
{
    return QStringLiteral("ThemeCategory.") + themeCategoryName(category);
}

bool themeCategoryFromIndex(int index, ThemeCategory *out)
{
    if (index < 0 || index >= kThemeCategoryCount)
        return false;
    if (out)
        *out = static_cast<ThemeCategory>(index);
    return true;
}

const QList<ThemeItem> &ThemeAssets::themeList()
{
    static const QList<ThemeItem> table = buildTable();
    return table;
}

const ThemeItem *ThemeAssets::getThemeItem(int index)
{
    if (index < 0 || index >= kThemeCount)
        return nullptr;
    return &themeList()[index];
}

QString ThemeAssets::getThemeBackgroundImage(int index)
{
    const ThemeItem *t = getThemeItem(index);
    return t ? t->backgroundImage : QString();
}

QString ThemeAssets::getThemeAtmosphereId(int index)
{
    const ThemeItem *t = getThemeItem(index);
    return t ? t->atmosphereId : QString();
}

QString ThemeAssets::canonicalize(const QString &path)
{
    return legacyPaths().value(path, path);
}

const ThemeItem *ThemeAssets::getImageThemeByUrl(const QString &path)
{
    const QString canonical = canonicalize(path);
    for (const ThemeItem &t : themeList()) {
        if (t.backgroundImage == canonical)
            return &t;
    }
    return nullptr;
}

QList<ThemeItem> ThemeAssets::getThemeListByCategory(ThemeCategory category)
{
    QList<ThemeItem> out;
    for (const ThemeItem &t : themeList()) {
        if (t.category == category)
            out.append(t);
    }
    return out;
}

QList<ThemeItem> ThemeAssets::getCarouselThemeList(ThemeCategory category)
{
    QList<ThemeItem> out;
    if (category == ThemeCategory::solid || category == ThemeCategory::atmosphere)
        return out;
    for (const ThemeItem &t : themeList()) {
        if (t.category == category && !t.backgroundImage.isEmpty())
            out.append(t);
    }
    return out;
}

QList<ThemeItem> ThemeAssets::getFeaturedThemeList()
{
    QList<ThemeItem> out;
    for (const ThemeItem &t : themeList()) {
        if (t.featured)
            out.append(t);
    }
    return out;
}

QList<int> ThemeAssets::pictureThemeIndices()
{
    QList<int> out;
    for (const ThemeItem &t : themeList()) {
        if (!t.backgroundImage.isEmpty())
            out.append(t.index);
    }
    return out;
}
