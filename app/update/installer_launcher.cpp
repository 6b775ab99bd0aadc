#include "update/installer_launcher.h"

InstallerLauncher::InstallerLauncher() { reset(); }

InstallerLauncher &InstallerLauncher::instance()
{
    static InstallerLauncher launcher;
    return launcher;
}

void InstallerLauncher::reset()
{
    available = [] { return false; };
    start = [](const QString &) {
        platform::StartResult r;
        r.error = "no signature check for installers on this platform";
        return r;
    };
}
