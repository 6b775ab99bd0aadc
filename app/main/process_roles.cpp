#include "main/process_roles.h"

#include "main/app_window.h"
#include "main/logger.h"
#include "main/placeholder_page.h"
#include "main/startup_hooks.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "utils/player_manager.h"

// Minimal role start-up: the log, the settings store and a placeholder page.
// The full routines (single instance, services) replace these.

namespace {
// The settings store learns the process's role from the entry once the role
// has started.
void startSettings(RunMode mode)
{
    StartupHooks::instance().setRunMode = [](RunMode runMode) { SettingsManager::_runMode = runMode; };
    SettingsServices::instance().startAudioEngine = [] { PlayerManager::initialize(); };
    SettingsManager::init(mode);
}
}  // namespace

AppEntry handleSettingsAppEntry(AppEntry entry, const QStringList &)
{
    initLogger();
    startSettings(RunMode::settings);
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen")));
    return entry;
}

AppEntry handleScreenSaverAppEntry(AppEntry entry)
{
    const qint64 screen = entry.intArg("screen_index").value_or(1);
    initLogger(QString::number(screen));
    entry.runMode = RunMode::screenSaver;
    startSettings(RunMode::screenSaver);
    SettingsManager::_screenIndex = int(screen);
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen %1").arg(screen)));
    return entry;
}

AppEntry handlePluginAppEntry(AppEntry entry, const QStringList &)
{
    initLogger();
    entry.runMode = RunMode::plugin;
    startSettings(RunMode::plugin);
    entry.windowSize = QSize(400, 160);
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen")));
    return entry;
}

AppEntry handlePluginSettingsAppEntry(AppEntry entry)
{
    initLogger();
    startSettings(RunMode::pluginSettings);
    entry.windowSize = QSize(400, 620);
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen")));
    return entry;
}
