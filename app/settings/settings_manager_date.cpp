// The date line and the slogan of the settings store: the store's language,
// solar-lunar index and slogan handed to the date line's rules.
#include "settings/date_line.h"
#include "settings/settings_manager.h"

#include "platform/clock.h"

QString SettingsManager::formatNowDate()
{
    return DateLine::format(getCurrentDisplayTime().date(), _languageIndex, _solarLunarIndex,
                            &SettingsManager::convertSimplifiedToTraditional);
}

QString SettingsManager::getFormatSlogan()
{
    // Counted from the real date, not the displayed (possibly custom) time.
    return DateLine::formatSlogan(_slogan, Clock::now().date());
}
