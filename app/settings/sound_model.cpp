#include "settings/settings_manager.h"

const QList<BimSoundInfo> SettingsManager::_bimSoundList = {
    {0, QStringLiteral("bimSoundQuartzClock"), QStringLiteral("access_time")},
    {1, QStringLiteral("bimSoundStopwatch"), QStringLiteral("timer")},
    {2, QStringLiteral("bimSoundPunchClock"), QStringLiteral("punch_clock")},
    {3, QStringLiteral("bimSoundGrandfatherClock"), QStringLiteral("watch_later")},
    {4, QStringLiteral("bimSoundKitchenTimer"), QStringLiteral("kitchen")},
    {5, QStringLiteral("bimSoundStopwatchClick"), QStringLiteral("play_circle")},
    {6, QStringLiteral("bimSoundWindUpClock"), QStringLiteral("alarm")},
    {7, QStringLiteral("bimSoundFlipClock"), QStringLiteral("flip")},
    {8, QStringLiteral("bimSoundCuckooClock"), QStringLiteral("notifications_none")},
    {9, QStringLiteral("bimSoundDigitalBeep"), QStringLiteral("notifications_active")},
    {10, QStringLiteral("bimSoundChessClock"), QStringLiteral("sports_esports")},
    {11, QStringLiteral("bimSoundPocketWatch"), QStringLiteral("watch")},
};

bool SettingsManager::isHourChimeEnable(int hour)
{
    if (hour < 0 || hour > 23)
        return false;
    return _hourlyChimeList.value(QString::number(hour), false);
}
