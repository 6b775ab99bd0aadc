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

// The theme and carousel enumerations (ThemeCategory, BackgroundCarouselMode,
// BackgroundCarouselOrder, ThemeCarouselScope) live with the themes in
// settings/theme_assets.h and settings/background_carousel.h.

// Focus sessions.
enum class FocusTimerMode { timed, free };
enum class FocusCompletionAction { startBreak, startNextFocusRound, endSession };

// "timed" or "free": the stored form of a focus timer mode.
QString focusTimerModeName(FocusTimerMode mode);

// free when the value is exactly the text "free", timed when exactly "timed",
// the fallback for anything else (a missing value included). Never fails.
FocusTimerMode focusTimerModeFromValue(const nlohmann::ordered_json &value, FocusTimerMode fallback);

// The picture entry (ImageSkinItem, SkinType) lives in settings/image_skin_item.h.

// One entry of the language list.
struct LocaleItem {
    QString languageCode;  // "zh"
    QString countryCode;   // "CN"
    QString name;          // the name the language picker shows
    // "zh_CN", or the language code alone when the country code is empty.
    QString localeName() const { return countryCode.isEmpty() ? languageCode : languageCode + '_' + countryCode; }
};
