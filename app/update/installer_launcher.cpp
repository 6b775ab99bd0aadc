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
    // A build without a publisher to check against starts no installer.
    available = [] { return BuildConfig::installerPublisher[0] != '\0'; };
    start = [](const QString &path) {
        const QString native = QDir::toNativeSeparators(path);
        const auto trust = platform::win::checkInstallerSignature(
            native.toStdWString(), QString::fromUtf8(BuildConfig::installerPublisher).toStdWString());
        if (!trust.trusted) {
            platform::StartResult refused;
            refused.error = "installer refused: " + trust.error;
            return refused;
        }
        return platform::processes().shellExecute("open", native.toUtf8().toStdString(), {}, "", 5);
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
