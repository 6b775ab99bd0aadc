#include "update/installer_launcher.h"

#include "build_config.h"

#include <QDir>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/windows/installer_trust_win.h"
#endif

InstallerLauncher::InstallerLauncher() { reset(); }

InstallerLauncher &InstallerLauncher::instance()
{
    static InstallerLauncher launcher;
    return launcher;
}

void InstallerLauncher::reset()
{
#ifdef Q_OS_WIN
    // A build without a publisher and a pinned certificate to check against starts no installer.
    available = [] {
        return BuildConfig::installerPublisher[0] != '\0' &&
               !platform::win::splitPins(BuildConfig::installerCertSha256).empty();
    };
    start = [](const QString &path) {
        const QString native = QDir::toNativeSeparators(path);
        platform::StartResult started;
        // The file stays held (no writing, renaming or deleting) from the check until the shell has started it.
        const auto trust = platform::win::startCheckedInstaller(
            native.toStdWString(), QString::fromUtf8(BuildConfig::installerPublisher).toStdWString(),
            platform::win::splitPins(BuildConfig::installerCertSha256), [&](std::string &error) {
                started = platform::processes().shellExecute("open", native.toUtf8().toStdString(), {}, "", 5);
                error = started.error;
                return started.ok;
            });
        if (!trust.trusted && !started.ok) {
            platform::StartResult refused = started;
            refused.ok = false;
            refused.error = "installer refused: " + trust.error;
            return refused;
        }
        return started;
    };
#else
    available = [] { return false; };
    start = [](const QString &) {
        platform::StartResult r;
        r.error = "no signature check for installers on this platform";
        return r;
    };
#endif
}
