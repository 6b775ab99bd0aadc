#include "main/app_main.h"

#include "stat/stat_manager.h"

#include "shell/app_window.h"
#include "main/installer_report.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "main/process_roles.h"
#include "main/startup_hooks.h"

#include "platform/timers.h"

namespace app {

AppEntry main(const QStringList &arguments)
{
    // An installer report run ends the process; nothing below happens.
    if (handleStatReportingEntry(arguments))
        return AppEntry{};

    AppEntry entry = parseArguments(arguments);

    switch (entry.type) {
    case AppEntryType::settings: entry = handleSettingsAppEntry(entry, arguments); break;
    case AppEntryType::screenSaver:
    case AppEntryType::screenSaverPreview: entry = handleScreenSaverAppEntry(entry); break;
    case AppEntryType::plugin: entry = handlePluginAppEntry(entry, arguments); break;
    case AppEntryType::pluginSettings: entry = handlePluginSettingsAppEntry(entry); break;
    }
    if (ProcessExit::exiting())
        return entry;  // a second main instance handed over and ends here
    static const char *const names[] = {"settings", "screenSaver", "screenSaverPreview", "plugin", "pluginSettings"};
    logInfo(QStringLiteral("Startup with %1 mode").arg(QLatin1String(names[int(entry.type)])));

    Timers::singleShot(500, [] { StartupHooks::instance().reportStartup(); });
    StartupHooks::instance().setRunMode(entry.runMode);

    // Place and show the window once its native handle exists.
    AppWindow *window = AppWindow::instance();
    const AppEntry placed = entry;
    Timers::singleShot(0, window, [window, placed] {
        window->winId();
        logInfo(QStringLiteral("Window handle %1").arg(quintptr(window->winId())));
        StartupHooks::instance().placeWindow(*window, placed);
        window->show();
        logInfo(QStringLiteral("Window show"));
    });
    return entry;
}

}  // namespace app

bool app::showsWebPages() { return StatManager::isTv() || StatManager::usesTouchMobileLayout(); }
