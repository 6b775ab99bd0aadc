#include "main/process_roles.h"

#include "flip_clock/screensaver_input_exit.h"
#include "main/app_window.h"
#include "main/logger.h"
#include "main/placeholder_page.h"

// Minimal role start-up: the log and a themed placeholder page. The full
// routines (single instance, settings store, services) replace these.

AppEntry handleSettingsAppEntry(AppEntry entry, const QStringList &)
{
    initLogger();
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen")));
    return entry;
}

AppEntry handleScreenSaverAppEntry(AppEntry entry)
{
    const qint64 screen = entry.intArg("screen_index").value_or(1);
    initLogger(QString::number(screen));
    entry.runMode = RunMode::screenSaver;
    auto *page = new PlaceholderPage(QStringLiteral("Tavlen %1").arg(screen));
    AppWindow::instance()->setPage(page);
    // Any key or pointer event ends the screensaver once the page is ready.
    auto *inputExit = new ScreensaverInputExit(page);
    inputExit->monitorMouseAndKeyboard();
    inputExit->pageBuilt();
    return entry;
}

AppEntry handlePluginAppEntry(AppEntry entry, const QStringList &)
{
    initLogger();
    entry.runMode = RunMode::plugin;
    entry.windowSize = QSize(400, 160);
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen")));
    return entry;
}

AppEntry handlePluginSettingsAppEntry(AppEntry entry)
{
    initLogger();
    entry.windowSize = QSize(400, 620);
    AppWindow::instance()->setPage(new PlaceholderPage(QStringLiteral("Tavlen")));
    return entry;
}
