#include "skin/skin_look.h"

#include "settings/settings_manager.h"

#include <algorithm>
#include <cmath>

namespace SkinLook {

CustomLookValues storedLook()
{
    using SM = SettingsManager;
    CustomLookValues v;
    v.themeIndex = -1;
    v.backgroundImageIndex = SM::_backgroundImageIndex;
    v.backgroundColor = SM::_backgroundColor;
    v.digitBackgroundColor = SM::_digitBackgroundColor;
    v.digitColor = SM::_digitColor;
    v.dateColor = SM::_dateColor;
    v.sloganColor = SM::_sloganColor;
    v.batteryColor = SM::_batteryColor;
    v.digitBackgroundOpacity = SM::_digitBackgroundOpacity;
    v.enableTextShadow = SM::_enableTextShadow;
    v.enableFlipClockTexture = SM::_enableFlipClockTexture;
    v.digitScale = SM::_digitScale;
    v.digitTextScale = SM::_digitTextScale;
    v.digitSpacing = SM::_digitSpacing;
    v.stopCarousel = false;
    return v;
}

bool carryOver(const ThemeItem *picked, CustomLookValues &look)
{
    if (picked) {
        look.themeIndex = picked->index;
        look.backgroundImageIndex = -1;
        look.backgroundColor = picked->backgroundColor;
        look.digitBackgroundColor = picked->digitBackgroundColor;
        look.digitColor = picked->digitColor;
        look.dateColor = picked->dateColor;
        look.sloganColor = picked->sloganColor;
        look.batteryColor = picked->batteryColor;
        look.digitBackgroundOpacity = picked->digitBackgroundOpacity;
        look.digitScale = ThemeAssets::kDigitScale;
        look.digitTextScale = ThemeAssets::kDigitTextScale;
        look.digitSpacing = ThemeAssets::kDigitSpacing;
        look.enableTextShadow = picked->hasDecorativeBackground();
        return true;
    }
    // The stored theme stands for the stored look only while the picture
    // choice is still the stored one: a picture chosen (or let go) in this
    // dialog stays as it is.
    if (!look.stopCarousel && SettingsManager::_backgroundImageIndex < 0)
        look.themeIndex = SettingsManager::_themeIndex;
    return false;
}

namespace {
constexpr ThemeCategory kBarOrder[] = {ThemeCategory::scenery, ThemeCategory::mountain, ThemeCategory::ocean,
                                       ThemeCategory::starry,  ThemeCategory::space,    ThemeCategory::atmosphere,
                                       ThemeCategory::solid};
}

std::optional<ThemeCategory> categoryAt(int position)
{
    if (position <= 0 || position >= kCategoryEntries)
        return std::nullopt;
    return kBarOrder[position - 1];
}

int positionOf(std::optional<ThemeCategory> category)
{
    if (!category)
        return 0;
    for (int i = 0; i < kThemeCategoryCount; ++i) {
        if (kBarOrder[i] == *category)
            return i + 1;
    }
    return 0;
}

QList<ThemeItem> visibleThemes(std::optional<ThemeCategory> category)
{
    return category ? SettingsManager::getThemeListByCategory(*category) : SettingsManager::getFeaturedThemeList();
}

std::optional<ThemeCategory> initialCategory(int themeIndex)
{
    const ThemeItem *item = SettingsManager::getThemeItem(themeIndex);
    if (item && !item->featured)
        return item->category;
    return std::nullopt;
}

double themeCardWidth(double availableWidth) { return std::max(0.0, (availableWidth - 16 - 12) / 2); }

QString opacityText(int opacity)
{
    return QString::number(std::lround(opacity / 255.0 * 100)) + QLatin1Char('%');
}

int opacityFromSlider(double value) { return std::clamp(int(std::lround(value * 255)), 0, 255); }

void selectImage(CustomLookValues &look, int position)
{
    look.stopCarousel = true;
    look.backgroundImageIndex = position == look.backgroundImageIndex ? -1 : position;
    look.themeIndex = -1;
}

bool removeImage(CustomLookValues &look, int position)
{
    if (position == look.backgroundImageIndex) {
        look.stopCarousel = true;
        look.backgroundImageIndex = -1;
        return true;
    }
    if (position < look.backgroundImageIndex)
        --look.backgroundImageIndex;
    return false;
}

int clampImageIndex(int index, int count)
{
    if (index > count - 1)
        return count > 0 ? 0 : -1;
    return index;
}

QSizeF previewBoxSize(PreviewOrientation orientation, double availableWidth)
{
    return orientation == PreviewOrientation::landscape ? QSizeF(availableWidth, 160) : QSizeF(180, 390);
}

QMarginsF previewClockInsets(PreviewOrientation orientation, bool showDate, bool showSlogan)
{
    const bool land = orientation == PreviewOrientation::landscape;
    return QMarginsF(12, showDate ? (land ? 40 : 64) : 20, 12, showSlogan ? (land ? 40 : 60) : 20);
}

double previewClockLength(int cards, double spacing) { return cards * 72 + (cards - 1) * spacing / 4; }

QSizeF previewClockBox(PreviewOrientation orientation, int cards, double spacing, double digitScale)
{
    const double length = previewClockLength(cards, spacing) * digitScale;
    const double side = 72 * digitScale;
    return orientation == PreviewOrientation::landscape ? QSizeF(length, side) : QSizeF(side, length);
}

double stripStepTarget(double offset, double maxOffset, int direction)
{
    return std::clamp(offset + direction * 320.0, 0.0, std::max(0.0, maxOffset));
}

std::optional<double> keepVisibleTarget(int imageIndex, double offset, double visibleWidth, double maxOffset)
{
    const double p = std::max(imageIndex, 0) * kTileStride;
    if (p >= offset && p <= offset + visibleWidth - kTileStride)
        return std::nullopt;
    if (p < 2 * kTileStride)
        return 0.0;
    return std::clamp(p - visibleWidth / 2 + 57, 0.0, std::max(0.0, maxOffset));
}

}  // namespace SkinLook
