#pragma once
#include "settings/image_skin_item.h"
#include "settings/theme_assets.h"

#include <QList>
#include <QString>
#include <functional>
#include <random>
#include <set>

enum class BackgroundCarouselMode { theme = 0, myImages = 1 };
enum class BackgroundCarouselOrder { random = 0, sequential = 1 };
enum class ThemeCarouselScope { currentCategory = 0, allThemes = 1, customCategories = 2 };

QString backgroundCarouselModeText(BackgroundCarouselMode mode);
QString backgroundCarouselOrderText(BackgroundCarouselOrder order);
QString themeCarouselScopeText(ThemeCarouselScope scope);

// One choice of the carousel interval list.
struct TimeDescItem {
    QString desc;  // label in the current language
    int minutes = 0;
};

// The carousel's rules, free of the settings store: clamping of the stored
// values, the interval list, the lists it cycles through and the next position.
namespace BackgroundCarousel {

inline constexpr int kAllCategoriesMask = 127;

BackgroundCarouselMode modeFromIndex(int index);            // clamped to 0..1
BackgroundCarouselOrder orderFromIndex(int index);          // clamped to 0..1
ThemeCarouselScope scopeFromIndex(int index);               // clamped to 0..2
ThemeCategory categoryFromIndex(int index);                 // clamped to 0..6

// The categories whose bit is set, in category order; when none is, {fallback}.
std::set<ThemeCategory> categoriesFromMask(int mask, ThemeCategory fallback);
// The mask of the given categories; 0 when none is a category.
int maskFromCategories(const std::set<ThemeCategory> &categories);

// The interval list: minutes and the text key of each label, in order.
struct FreqChoice {
    int minutes;
    const char *labelKey;
};
const QList<FreqChoice> &freqChoices();
// Label texts come from the text catalogues (the current language, else
// English); tests may put their own lookup in place.
using LabelLookup = std::function<QString(const char *key)>;
void setLabelLookup(LabelLookup lookup);
QString englishLabel(const char *key);
QList<TimeDescItem> getBackgroundImageFreqList();
// The entry at index, or false when index is negative or past the end.
bool getBackgroundImageFreqByIndex(int index, TimeDescItem *out);
int clampFreqIndex(int index);

// The themes of the chosen scope, category by category in category order,
// each category's themes in table order.
QList<ThemeItem> getThemeCarouselList(ThemeCategory category, const std::set<ThemeCategory> &categories,
                                      ThemeCarouselScope scope);

// The position that comes after current in a list of count entries. Random
// order never repeats the current position and gives every other one the same
// chance; r is any int (its absolute value is taken without overflow).
int nextCarouselPosition(int current, int count, BackgroundCarouselOrder order, qint64 r);

// The position one step forward (direction >= 0) or backward (direction < 0).
int stepCarouselPosition(int current, int count, int direction);

// Both entries have the same type and the same location text.
bool sameImageSkin(const ImageSkinItem &a, const ImageSkinItem &b);

// Position of the theme with the given index in a list, or -1.
int themePosition(const QList<ThemeItem> &themes, int themeIndex);
// Position of the first entry equal to current under sameImageSkin, or -1.
int imagePosition(const QList<ImageSkinItem> &images, const ImageSkinItem *current);

// The random source of the carousel's steps: whole numbers in 0 .. 2^31 - 1.
// Seeded from the system by default; tests seed it.
class RandomSource {
public:
    static qint64 next();
    static void seed(quint32 seed);
    static void reset();  // back to a system-seeded generator
};

}  // namespace BackgroundCarousel
