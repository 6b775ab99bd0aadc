#pragma once
#include <QList>
#include <QString>
#include <QtGlobal>

// The categories under which the built-in themes are listed. Stored by index
// (the carousel keeps a category index and a bit mask of categories).
enum class ThemeCategory { scenery = 0, mountain = 1, ocean = 2, starry = 3, space = 4, solid = 5, atmosphere = 6 };

inline constexpr int kThemeCategoryCount = 7;

// "ThemeCategory.scenery" and so on.
QString themeCategoryText(ThemeCategory category);
// The member name alone ("scenery"); picture file names begin with it.
QString themeCategoryName(ThemeCategory category);
// The category for a stored index, or false when the index names none.
bool themeCategoryFromIndex(int index, ThemeCategory *out);

// One built-in theme. The table is fixed; a theme's values are copied into the
// appearance settings when it is applied and are never read again for colours.
struct ThemeItem {
    int index = 0;
    QString backgroundImage;  // "assets/images/themes/<file>", or empty
    quint32 backgroundColor = 0;
    quint32 digitBackgroundColor = 0;
    int digitBackgroundOpacity = 255;  // replaces the alpha of digitBackgroundColor
    double digitScale = 1.0;
    double digitTextScale = 1.0;
    double digitSpacing = 40.0;
    quint32 digitColor = 0;
    quint32 dateColor = 0;
    quint32 sloganColor = 0;
    quint32 batteryColor = 0;
    ThemeCategory category = ThemeCategory::solid;
    bool featured = false;
    QString atmosphereId;  // moment template whose animated backdrop is shown, or empty

    bool hasAtmosphereBackground() const { return !atmosphereId.isEmpty(); }
    bool hasDecorativeBackground() const { return !backgroundImage.isEmpty() || hasAtmosphereBackground(); }
};

// The built-in theme table and the queries over it. The table is built at its
// first use and never changes; entry i has index i.
class ThemeAssets {
public:
    static constexpr int kThemeCount = 78;
    static constexpr const char *kPicturePrefix = "assets/images/themes/";
    // Every theme writes these three constants when applied.
    static constexpr double kDigitScale = 1.0;
    static constexpr double kDigitTextScale = 1.0;
    static constexpr double kDigitSpacing = 40.0;

    static const QList<ThemeItem> &themeList();

    // The entry at index, or nullptr outside 0..77.
    static const ThemeItem *getThemeItem(int index);
    static QString getThemeBackgroundImage(int index);  // "" outside the table
    static QString getThemeAtmosphereId(int index);     // "" outside the table

    // Maps the picture paths of earlier versions to the theme pictures that
    // replace them; every other text maps to itself (case-sensitive).
    static QString canonicalize(const QString &path);

    // The first theme whose picture equals the canonical form of path, or nullptr.
    // An empty path finds theme 0, the first theme without a picture.
    static const ThemeItem *getImageThemeByUrl(const QString &path);

    // Every theme of a category, in table order.
    static QList<ThemeItem> getThemeListByCategory(ThemeCategory category);
    // The picture themes of a category (empty for solid and atmosphere).
    static QList<ThemeItem> getCarouselThemeList(ThemeCategory category);
    // Every featured theme, in table order.
    static QList<ThemeItem> getFeaturedThemeList();
    // The indices of the picture themes in table order (26..50, then 63..77).
    static QList<int> pictureThemeIndices();
};
