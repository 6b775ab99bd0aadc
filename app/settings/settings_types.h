#pragma once
// Enumerations and small value types that the settings store keeps and that
// other areas use without pulling in the whole store. Every enumeration is
// stored by its index (its order here), the focus timer mode by its name.
#include <QString>
#include <nlohmann/json.hpp>

// The clock page's mode.
enum class FlipClockMode { time, countdown, countup };

// White-noise sounds; 0 is none.
enum class WhiteNoiseType { none, ocean, rain, campfire, stream, forest, cafe, whitenoise, birds, thunder, night, nature, raindrops };

enum class VoiceGender { female, male };
enum class VoiceLanguage { mandarin, cantonese, english };

// Theme and carousel model.
enum class ThemeCategory { scenery, mountain, ocean, starry, space, solid, atmosphere };
enum class BackgroundCarouselMode { theme, myImages };
enum class BackgroundCarouselOrder { random, sequential };
enum class ThemeCarouselScope { currentCategory, allThemes, customCategories };

// Focus sessions.
enum class FocusTimerMode { timed, free };
enum class FocusCompletionAction { startBreak, startNextFocusRound, endSession };

// "timed" or "free": the stored form of a focus timer mode.
QString focusTimerModeName(FocusTimerMode mode);

// free when the value is exactly the text "free", timed when exactly "timed",
// the fallback for anything else (a missing value included). Never fails.
FocusTimerMode focusTimerModeFromValue(const nlohmann::ordered_json &value, FocusTimerMode fallback);

// Where a background picture comes from.
enum class SkinType { builtin, local, web };

// One entry of the background picture list: stored as {"type": int, "url": text}.
struct ImageSkinItem {
    SkinType type = SkinType::builtin;
    QString url;
    bool operator==(const ImageSkinItem &) const = default;
};

// One entry of the language list.
struct LocaleItem {
    QString languageCode;  // "zh"
    QString countryCode;   // "CN"
    QString name;          // the name the language picker shows
    // "zh_CN", or the language code alone when the country code is empty.
    QString localeName() const { return countryCode.isEmpty() ? languageCode : languageCode + '_' + countryCode; }
};
