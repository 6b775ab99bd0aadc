#pragma once
#include "main/app_entry.h"

#include <QStringList>

// The start-up routine of each role. Each opens the process log, starts the
// role's services and its root page, and returns the entry as it stands.
AppEntry handleSettingsAppEntry(AppEntry entry, const QStringList &arguments);
AppEntry handleScreenSaverAppEntry(AppEntry entry);
AppEntry handlePluginAppEntry(AppEntry entry, const QStringList &arguments);
AppEntry handlePluginSettingsAppEntry(AppEntry entry);
