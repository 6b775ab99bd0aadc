#include "main/startup_hooks.h"

#include "shell/app_window.h"

#include "main/process_roles.h"
#include "main/role_services.h"
#include "plugin/plugin_app.h"
#include "settings/settings_manager.h"

namespace {
// Places the window by the entry's run mode.
void placeByRole(AppWindow &window, const AppEntry &entry)
{
    switch (entry.runMode) {
    case RunMode::screenSaver: initScreenSaverWindow(window, screenSaverArgs(entry).screenIndex); break;
    case RunMode::plugin: initPluginWindow(window); break;
    default: initSettingsWindow(window, entry.windowSize); break;
    }
}
}  // namespace

StartupHooks::StartupHooks() { reset(); }

StartupHooks &StartupHooks::instance()
{
    static StartupHooks hooks;
    return hooks;
}

void StartupHooks::reset()
{
    reportStartup = [] { RoleServices::instance().statAction(QStringLiteral("startup")); };
    setRunMode = [](RunMode mode) { SettingsManager::_runMode = mode; };
    placeWindow = placeByRole;
}
