#include "settings/settings_services.h"

SettingsServices &SettingsServices::instance()
{
    static SettingsServices services;
    return services;
}

void SettingsServices::reset() { instance() = SettingsServices(); }
