#include "settings/theme_visual_migration.h"

#include "settings/theme_assets.h"

#include <initializer_list>

namespace ThemeVisualMigration {

namespace {

struct OldAppearance {
    int theme;
    quint32 background;
    quint32 card;
    int cardOpacity;
    quint32 digit;
    quint32 date;
    quint32 slogan;
    quint32 battery;
};

struct OldOpacities {
    int theme;
    std::initializer_list<int> values;
};

struct OldTextColours {
    int theme;
    std::initializer_list<quint32> values;
};

// The appearance of the picture themes 26..46 in earlier versions.
const OldAppearance kOldAppearance[] = {
    {26, 0xFF0B5961u, 0xFF06474Bu, 75, 0xFFA8FFE0u, 0xFF08383Du, 0xFFFFD27Au, 0xFF08383Du},
    {27, 0xFF193B49u, 0xFF173F51u, 80, 0xFFFFD7B5u, 0xFFFFF7EEu, 0xFFD8EEFAu, 0xFFFFD7B5u},
    {28, 0xFF082A34u, 0xFF073A48u, 70, 0xFFBDEFF2u, 0xFFE8F4F5u, 0xFFBDEFF2u, 0xFFBDEFF2u},
    {29, 0xFF6C8897u, 0xFFDCEAF0u, 80, 0xFF17344Au, 0xFF17344Au, 0xFFFFF4D8u, 0xFF17344Au},
    {30, 0xFFAD735Du, 0xFFFFCB8Cu, 80, 0xFF45293Bu, 0xFF302D3Au, 0xFFFFE2A8u, 0xFF302D3Au},
    {31, 0xFF263A46u, 0xFF18384Au, 80, 0xFFCDEBFFu, 0xFFE8EFF2u, 0xFFE8EFF2u, 0xFFE8EFF2u},
    {32, 0xFF77B7DEu, 0xFFDDF4FFu, 80, 0xFF0C3B5Au, 0xFF0C3B5Au, 0xFF0C3B5Au, 0xFF0C3B5Au},
    {33, 0xFF8F9476u, 0xFF294A32u, 75, 0xFFFFD98Fu, 0xFF24352Du, 0xFFFFE6B3u, 0xFF2C392Bu},
    {34, 0xFF8F6955u, 0xFF5A342Fu, 75, 0xFFFFC89Fu, 0xFF392E2Au, 0xFFFFE3CCu, 0xFF392E2Au},
    {35, 0xFF111A38u, 0xFF241B4Au, 70, 0xFFDCCBFFu, 0xFFE8EDFFu, 0xFFDCCBFFu, 0xFFDCCBFFu},
    {36, 0xFF0E2238u, 0xFF254D78u, 85, 0xFFBFE2FFu, 0xFFF7FAFDu, 0xFFF7FAFDu, 0xFFF7FAFDu},
    {37, 0xFFDFC28Bu, 0xFFFFD89Au, 90, 0xFF4A3525u, 0xFF2E2925u, 0xFF2E2925u, 0xFF2E2925u},
    {38, 0xFF0B2038u, 0xFF123F68u, 75, 0xFFBEE7FFu, 0xFFF4F7FBu, 0xFFF4F7FBu, 0xFFF4F7FBu},
    {39, 0xFF07111Fu, 0xFF142D54u, 75, 0xFFC7DCFFu, 0xFFEAF1F8u, 0xFFEAF1F8u, 0xFFEAF1F8u},
    {40, 0xFF080B15u, 0xFF292047u, 65, 0xFFE0D0FFu, 0xFFEDE6FFu, 0xFFE0D0FFu, 0xFFE0D0FFu},
    {41, 0xFF15121Bu, 0xFF4B2F45u, 70, 0xFFFFD2AEu, 0xFFFFE7D3u, 0xFFFFD2AEu, 0xFFFFD2AEu},
    {42, 0xFF03080Du, 0xFF082B43u, 45, 0xFF79DCFFu, 0xFFD9C8FFu, 0xFFD9C8FFu, 0xFF79DCFFu},
    {43, 0xFF02050Bu, 0xFF17274Du, 32, 0xFFC0D2FFu, 0xFFDCE9F7u, 0xFFDCE9F7u, 0xFFDCE9F7u},
    {44, 0xFF82938Bu, 0xFFDCE8E2u, 90, 0xFF18342Bu, 0xFF18342Bu, 0xFF18342Bu, 0xFF18342Bu},
    {45, 0xFF646C58u, 0xFFE3D3A8u, 90, 0xFF3A3927u, 0xFF34362Fu, 0xFFFFE7B8u, 0xFF34362Fu},
    {46, 0xFF075458u, 0xFF074D4Cu, 60, 0xFFFFD66Bu, 0xFFFFF0C2u, 0xFFFFD66Bu, 0xFF052D34u},
};

// Card opacities the picture themes 26..46 had in earlier versions.
const OldOpacities kOldOpacities[] = {
    {26, {75, 150}},
    {27, {80, 150, 165}},
    {28, {70, 150}},
    {29, {80, 150, 175}},
    {30, {80, 150, 165}},
    {31, {80, 150, 160}},
    {32, {80, 150, 170}},
    {33, {75, 150, 155}},
    {34, {75, 150, 160}},
    {35, {70, 150, 155}},
    {36, {85, 160}},
    {37, {90, 170}},
    {38, {75, 150}},
    {39, {75, 150}},
    {40, {65, 155}},
    {41, {70, 155}},
    {42, {45, 145}},
    {43, {32, 150}},
    {44, {90, 175}},
    {45, {90, 175}},
    {46, {60, 145}},
};

// Text colours the picture themes 26..50 had in earlier versions.
const OldTextColours kOldTextColours[] = {
    {26, {0xFF08383Du, 0xFF152E31u, 0xFFF2FAF8u}},
    {27, {0xFFF7F6F2u}},
    {28, {0xFFF1F7F8u}},
    {29, {0xFF17344Au, 0xFF1B303Cu, 0xFFF7F7F3u}},
    {30, {0xFF302D3Au, 0xFF2D292Bu, 0xFFFFF8F0u}},
    {31, {0xFFF2F6F8u}},
    {32, {0xFF0C3B5Au, 0xFF173443u, 0xFFF5F9FBu}},
    {33, {0xFFFFFFFFu, 0xFFFFF3DCu, 0xFF24352Du, 0xFF24332Bu, 0xFFF8F7F1u}},
    {34, {0xFF392E2Au, 0xFF332A26u, 0xFFFBF6F1u}},
    {35, {0xFFF4F3F8u}},
    {36, {0xFFF4F7FAu}},
    {37, {0xFF2E2925u, 0xFF2B2926u, 0xFFFAF8F3u}},
    {38, {0xFFF3F7FAu}},
    {39, {0xFFF2F5F8u}},
    {40, {0xFFF4F2F6u}},
    {41, {0xFFFAF4EFu}},
    {42, {0xFFF0F3F7u}},
    {43, {0xFFF2F5F9u}},
    {44, {0xFFF2F7F4u, 0xFF18342Bu, 0xFF1E2A25u, 0xFFF2F6F3u}},
    {45, {0xFF34362Fu, 0xFF2D302Bu, 0xFFF6F5F1u}},
    {46, {0xFFF4F9F7u}},
    {47, {0xFF1F3438u, 0xFFF4F7F6u}},
    {48, {0xFFF6F6F4u}},
    {49, {0xFFF5F5F4u}},
    {50, {0xFFF4F7FAu}},
};

template <typename T>
const T *rowFor(const T *begin, const T *end, int theme)
{
    for (const T *r = begin; r != end; ++r) {
        if (r->theme == theme)
            return r;
    }
    return nullptr;
}

}  // namespace

Result migrate(int themeIndex, const ThemeAppearance &current)
{
    Result result{current, {}};
    const ThemeItem *theme = ThemeAssets::getThemeItem(themeIndex);
    if (!theme || theme->backgroundImage.isEmpty())
        return result;

    const OldAppearance *old = rowFor(std::begin(kOldAppearance), std::end(kOldAppearance), themeIndex);
    ThemeAppearance &a = result.appearance;
    if (old && current == ThemeAppearance{old->background, old->card, old->cardOpacity, old->digit, old->date,
                                          old->slogan, old->battery}) {
        a = ThemeAppearance{theme->backgroundColor, theme->digitBackgroundColor, theme->digitBackgroundOpacity,
                            theme->digitColor,      theme->dateColor,            theme->sloganColor,
                            theme->batteryColor};
        result.changedKeys = {"backgroundColor", "digitBackgroundColor", "digitBackgroundOpacity", "digitColor",
                              "dateColor",       "sloganColor",          "batteryColor"};
        return result;
    }

    if (const OldOpacities *o = rowFor(std::begin(kOldOpacities), std::end(kOldOpacities), themeIndex)) {
        for (int value : o->values) {
            if (value == current.digitBackgroundOpacity) {
                a.digitBackgroundOpacity = theme->digitBackgroundOpacity;
                result.changedKeys.append(QStringLiteral("digitBackgroundOpacity"));
                break;
            }
        }
    }

    QList<quint32> oldText;
    if (const OldTextColours *t = rowFor(std::begin(kOldTextColours), std::end(kOldTextColours), themeIndex))
        oldText.append(QList<quint32>(t->values.begin(), t->values.end()));
    if (old)
        oldText << old->digit << old->date << old->slogan << old->battery;
    if (oldText.contains(current.dateColor)) {
        a.dateColor = theme->dateColor;
        result.changedKeys.append(QStringLiteral("dateColor"));
    }
    if (oldText.contains(current.sloganColor)) {
        a.sloganColor = theme->sloganColor;
        result.changedKeys.append(QStringLiteral("sloganColor"));
    }
    if (oldText.contains(current.batteryColor)) {
        a.batteryColor = theme->batteryColor;
        result.changedKeys.append(QStringLiteral("batteryColor"));
    }
    return result;
}

}  // namespace ThemeVisualMigration
