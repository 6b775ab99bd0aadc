#pragma once
// The skin dialog's rules without widgets: the custom tab's working copy, the
// carry-over between its two tabs, the theme tab's category bar, the picture
// choice and the preview's geometry.
#include "settings/skin_save_model.h"
#include "settings/theme_assets.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>

namespace SkinLook {

// The custom tab's working copy of the stored look; themeIndex starts at -1
// (the tab switch sets it) and stopCarousel false.
CustomLookValues storedLook();

// What a switch between the tabs does to the custom tab's values: a picked
// theme card overwrites them with that theme's look; without one, the stored
// theme index is taken over while no picture is stored and the picture choice
// was not changed in this dialog. Returns whether the theme was carried over
// (the preview picture is then stale).
bool carryOver(const ThemeItem *picked, CustomLookValues &look);

// The category bar: position 0 is the featured list (no category), then
// scenery, mountain, ocean, starry, space, atmosphere, solid.
inline constexpr int kCategoryEntries = 8;
std::optional<ThemeCategory> categoryAt(int position);
int positionOf(std::optional<ThemeCategory> category);
QList<ThemeItem> visibleThemes(std::optional<ThemeCategory> category);
// The category the theme tab opens on: a theme outside the featured list
// opens its own category; a featured theme, or none, the featured list.
std::optional<ThemeCategory> initialCategory(int themeIndex);
// Two cards fill a row: (available - 16 - 12) / 2.
double themeCardWidth(double availableWidth);

// Digit background opacity: 0..255 shown as a whole percentage; the slider
// runs 0..1 and its value becomes 0..255 rounded half away from zero.
QString opacityText(int opacity);
int opacityFromSlider(double value);

// The picture choice. Selecting the chosen picture again deselects it; any
// selection drops the theme and asks Save to stop the carousel.
void selectImage(CustomLookValues &look, int position);
// The working copy after the picture at position left the list: the chosen
// picture keeps its meaning. Returns whether the chosen picture was removed.
bool removeImage(CustomLookValues &look, int position);
// A chosen picture beyond the end of the list becomes the first one, or none
// when the list is empty.
int clampImageIndex(int index, int count);

// The preview card.
enum class PreviewOrientation { landscape, portrait };
QSizeF previewBoxSize(PreviewOrientation orientation, double availableWidth);
QMarginsF previewClockInsets(PreviewOrientation orientation, bool showDate, bool showSlogan);
// Natural length of the row (or column) of n 72 px cards with spacing / 4
// between them.
double previewClockLength(int cards, double spacing);
// The box that row is fitted into, landscape wide, portrait tall.
QSizeF previewClockBox(PreviewOrientation orientation, int cards, double spacing, double digitScale);

// The picture strip: tiles 110 wide with 4 between them.
inline constexpr double kTileStride = 114;
// Where the previous (-1) or next (+1) button scrolls to.
double stripStepTarget(double offset, double maxOffset, int direction);
// Where the strip scrolls to bring the chosen tile into view, or none when it
// is visible already.
std::optional<double> keepVisibleTarget(int imageIndex, double offset, double visibleWidth, double maxOffset);

}  // namespace SkinLook
