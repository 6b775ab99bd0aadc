#include "settings/background_carousel.h"

#include "generated/intl/message_lookup.h"

#include <algorithm>
#include <optional>

namespace BackgroundCarousel {

namespace {

const QList<ThemeCategory> &allCategories()
{
    static const QList<ThemeCategory> list = {ThemeCategory::scenery, ThemeCategory::mountain, ThemeCategory::ocean,
                                              ThemeCategory::starry,  ThemeCategory::space,    ThemeCategory::solid,
                                              ThemeCategory::atmosphere};
    return list;
}

LabelLookup &labelLookup()
{
    static LabelLookup lookup;
    return lookup;
}

std::optional<std::mt19937> &generator()
{
    static std::optional<std::mt19937> g;
    return g;
}

}  // namespace

BackgroundCarouselMode modeFromIndex(int index) { return static_cast<BackgroundCarouselMode>(std::clamp(index, 0, 1)); }
BackgroundCarouselOrder orderFromIndex(int index) { return static_cast<BackgroundCarouselOrder>(std::clamp(index, 0, 1)); }
ThemeCarouselScope scopeFromIndex(int index) { return static_cast<ThemeCarouselScope>(std::clamp(index, 0, 2)); }
ThemeCategory categoryFromIndex(int index)
{
    return static_cast<ThemeCategory>(std::clamp(index, 0, kThemeCategoryCount - 1));
}

std::set<ThemeCategory> categoriesFromMask(int mask, ThemeCategory fallback)
{
    std::set<ThemeCategory> out;
    for (ThemeCategory c : allCategories()) {
        if (mask & (1 << int(c)))
            out.insert(c);
    }
    if (out.empty())
        out.insert(fallback);
    return out;
}

int maskFromCategories(const std::set<ThemeCategory> &categories)
{
    int mask = 0;
    for (ThemeCategory c : categories) {
        if (int(c) >= 0 && int(c) < kThemeCategoryCount)
            mask |= 1 << int(c);
    }
    return mask;
}

const QList<FreqChoice> &freqChoices()
{
    static const QList<FreqChoice> list = {{1, "mintues1"}, {5, "mintues5"},  {10, "mintues10"}, {15, "mintues15"},
                                           {30, "mintues30"}, {60, "hour1"}, {180, "hour3"},    {360, "hour6"}};
    return list;
}

void setLabelLookup(LabelLookup lookup) { labelLookup() = std::move(lookup); }

QString englishLabel(const char *key)
{
    const QString k = QString::fromLatin1(key);
    if (k == QLatin1String("mintues1")) return QStringLiteral("1 min");
    if (k == QLatin1String("mintues5")) return QStringLiteral("5 min");
    if (k == QLatin1String("mintues10")) return QStringLiteral("10 min");
    if (k == QLatin1String("mintues15")) return QStringLiteral("15 min");
    if (k == QLatin1String("mintues30")) return QStringLiteral("30 min");
    if (k == QLatin1String("hour1")) return QStringLiteral("1 hour");
    if (k == QLatin1String("hour3")) return QStringLiteral("3 hours");
    if (k == QLatin1String("hour6")) return QStringLiteral("6 hours");
    return k;
}

QList<TimeDescItem> getBackgroundImageFreqList()
{
    QList<TimeDescItem> out;
    for (const FreqChoice &c : freqChoices()) {
        QString label;
        if (labelLookup()) {
            label = labelLookup()(c.labelKey);
        } else if (const auto key = intl::keyFromName(QString::fromLatin1(c.labelKey))) {
            label = intl::lookupMessage(*key, {});
        }
        if (label.isEmpty())
            label = englishLabel(c.labelKey);
        out.append({label, c.minutes});
    }
    return out;
}

bool getBackgroundImageFreqByIndex(int index, TimeDescItem *out)
{
    const QList<TimeDescItem> list = getBackgroundImageFreqList();
    if (index < 0 || index >= list.size())
        return false;
    if (out)
        *out = list[index];
    return true;
}

int clampFreqIndex(int index)
{
    const int count = int(freqChoices().size());
    if (count == 0)
        return 0;
    return std::clamp(index, 0, count - 1);
}

QList<ThemeItem> getThemeCarouselList(ThemeCategory category, const std::set<ThemeCategory> &categories,
                                      ThemeCarouselScope scope)
{
    std::set<ThemeCategory> chosen;
    switch (scope) {
    case ThemeCarouselScope::currentCategory:
        chosen.insert(category);
        break;
    case ThemeCarouselScope::allThemes:
        chosen.insert(allCategories().begin(), allCategories().end());
        break;
    case ThemeCarouselScope::customCategories:
        for (ThemeCategory c : categories) {
            if (int(c) >= 0 && int(c) < kThemeCategoryCount)
                chosen.insert(c);
        }
        break;
    }
    if (chosen.empty())
        chosen.insert(category);
    QList<ThemeItem> out;
    for (ThemeCategory c : allCategories()) {
        if (chosen.count(c))
            out.append(ThemeAssets::getThemeListByCategory(c));
    }
    return out;
}

int nextCarouselPosition(int current, int count, BackgroundCarouselOrder order, qint64 r)
{
    if (count <= 1)
        return 0;
    if (order == BackgroundCarouselOrder::sequential)
        return current < 0 ? 0 : int((qint64(current) + 1) % count);
    // The absolute value in 64 bits and unsigned: -2^63 has no positive twin.
    const quint64 magnitude = r < 0 ? quint64(0) - quint64(r) : quint64(r);
    if (current >= 0 && current < count) {
        const int p = int(magnitude % quint64(count - 1));
        return p >= current ? p + 1 : p;
    }
    return int(magnitude % quint64(count));
}

int stepCarouselPosition(int current, int count, int direction)
{
    if (count <= 1)
        return 0;
    const bool forward = direction >= 0;
    if (current < 0 || current >= count)
        return forward ? 0 : count - 1;
    return forward ? int((qint64(current) + 1) % count) : int((qint64(current) + count - 1) % count);
}

bool sameImageSkin(const ImageSkinItem &a, const ImageSkinItem &b) { return a.type == b.type && a.url == b.url; }

int themePosition(const QList<ThemeItem> &themes, int themeIndex)
{
    for (int i = 0; i < themes.size(); ++i) {
        if (themes[i].index == themeIndex)
            return i;
    }
    return -1;
}

int imagePosition(const QList<ImageSkinItem> &images, const ImageSkinItem *current)
{
    if (!current)
        return -1;
    for (int i = 0; i < images.size(); ++i) {
        if (sameImageSkin(images[i], *current))
            return i;
    }
    return -1;
}

qint64 RandomSource::next()
{
    if (!generator())
        generator().emplace(std::random_device{}());
    std::uniform_int_distribution<qint64> dist(0, 0x7FFFFFFF);
    return dist(*generator());
}

void RandomSource::seed(quint32 seed) { generator().emplace(seed); }
void RandomSource::reset() { generator().reset(); }

}  // namespace BackgroundCarousel

QString backgroundCarouselModeText(BackgroundCarouselMode mode)
{
    return mode == BackgroundCarouselMode::theme ? QStringLiteral("BackgroundCarouselMode.theme")
                                                 : QStringLiteral("BackgroundCarouselMode.myImages");
}

QString backgroundCarouselOrderText(BackgroundCarouselOrder order)
{
    return order == BackgroundCarouselOrder::random ? QStringLiteral("BackgroundCarouselOrder.random")
                                                    : QStringLiteral("BackgroundCarouselOrder.sequential");
}

QString themeCarouselScopeText(ThemeCarouselScope scope)
{
    switch (scope) {
    case ThemeCarouselScope::currentCategory: return QStringLiteral("ThemeCarouselScope.currentCategory");
    case ThemeCarouselScope::allThemes: return QStringLiteral("ThemeCarouselScope.allThemes");
    case ThemeCarouselScope::customCategories: return QStringLiteral("ThemeCarouselScope.customCategories");
    }
    return QString();
}
