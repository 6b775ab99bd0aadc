#pragma once
// Starting a downloaded installer. It runs only after its signature checks
// out, names our publisher (the build setting TAVLEN_INSTALLER_PUBLISHER) and
// was made with one of our pinned certificates (TAVLEN_INSTALLER_CERT_SHA256),
// and the file checked is the file started (held from the check to the
// start). A refused file is removed with its folder. A build without both
// settings, and Linux, which has no such check, have no launcher: no update
// that needs one is offered there. Tests install a fake.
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
