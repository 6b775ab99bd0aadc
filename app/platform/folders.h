#pragma once
#include <QString>

// The application-support folder (settings files, picture pool) and the
// temporary folder (logs, helper result files). Set once at start; tests point
// them at a QTemporaryDir.
class Folders {
public:
    static QString appSupport();
    static QString temp();
    static void setAppSupport(const QString &path);
    static void setTemp(const QString &path);
    static void reset();

    // The per-user temporary folder this platform uses, created when missing.
    // On Linux it is $XDG_RUNTIME_DIR/tavlen (else the cache folder), mode 0700.
    static QString defaultTemp();
    static QString defaultAppSupport();
};
