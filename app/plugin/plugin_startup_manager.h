#pragma once
#include "platform/platform.h"

#include <QString>
#include <QStringList>

// Start at log-on for desktop widget N: one entry named
// "<AppName>_plugin_<N>" in the session's log-on list (platform::autostart:
// the Run value on Windows, an XDG autostart file on Linux) that starts the
// running executable with the widget's launch argument and
// "--desktop-widget".
class PluginStartupManager {
public:
    // Configures the entry of widget N; the next setEnabled uses it.
    static void setup(int index);
    // setup(index), then writes or removes the entry. False when the log-on
    // list could not be changed, with the reason in *error. `args` (the
    // process's own arguments) are accepted and not used: the entry is always
    // built from the index.
    static bool setEnabled(bool enabled, int index, const QStringList &args = {}, QString *error = nullptr);
    static bool removeStartupRegistration(int index) { return setEnabled(false, index); }

    // [launchArgumentForIndex(N), "--desktop-widget"]
    static QStringList launchArgumentsForIndex(int index);
    // Base64 of {"name":"plugin","plugin_index":N}.
    static QString launchArgumentForIndex(int index);
    // The product name of the program's version information (else the
    // application's name), "_plugin_" and N.
    static QString _windowsAppNameForIndex(int index);

    // The entry setup made last (tests).
    static platform::AutostartEntry configured();
};
