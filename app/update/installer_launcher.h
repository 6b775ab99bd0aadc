#pragma once
// Starting a downloaded installer. It runs only after its signature checks
// out and names our publisher (the build setting TAVLEN_INSTALLER_PUBLISHER);
// a refused file is removed. A platform without such a check (Linux, and
// until it lands the Windows build too) has no launcher: no update that needs
// one is offered there. Tests install a fake.
#include "platform/platform.h"

#include <QString>
#include <functional>

struct InstallerLauncher {
    std::function<bool()> available;
    // Checks the file and starts it with the shell's "open" (SW_SHOW).
    std::function<platform::StartResult(const QString &path)> start;

    static InstallerLauncher &instance();
    void reset();

private:
    InstallerLauncher();
};
