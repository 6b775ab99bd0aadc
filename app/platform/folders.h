#pragma once
#include <QString>

// The application-support folder (settings files, picture pool), the
// temporary folder (logs, helper result files) and the cache folder (what can
// be fetched again, such as web pictures). Set once at start; tests point them
// at a QTemporaryDir.
class Folders {
public:
    static QString appSupport();
    static QString temp();
    static QString cache();
    static void setAppSupport(const QString &path);
    static void setTemp(const QString &path);
    static void setCache(const QString &path);
    static void reset();

    // The per-user temporary folder this platform uses, created when missing.
    // On Linux it is $XDG_RUNTIME_DIR/tavlen (else the cache folder), mode 0700.
    static QString defaultTemp();
    static QString defaultAppSupport();
    // The user's cache folder for this program (on disk, never a RAM disk):
    // ~/.cache/<program> on Linux, %LOCALAPPDATA%\<program>\cache on Windows.
    // Not created here.
    static QString defaultCache();
};
