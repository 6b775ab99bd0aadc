#include "platform/folders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString &appSupportOverride()
{
    static QString s;
    return s;
}
QString &tempOverride()
{
    static QString s;
    return s;
}
QString &cacheOverride()
{
    static QString s;
    return s;
}

QString ensurePrivateDir(const QString &path)
{
    QDir().mkpath(path);
#ifndef Q_OS_WIN
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
#endif
    return QDir(path).absolutePath();
}
}  // namespace

QString Folders::defaultAppSupport()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty())
        base = QDir::homePath() + "/.local/share";
    return ensurePrivateDir(base + "/cn.kenmora.tavlen");
}

QString Folders::defaultTemp()
{
#ifdef Q_OS_WIN
    return QDir::tempPath();
#else
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return ensurePrivateDir(runtime + "/tavlen");
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + "/.cache";
    return ensurePrivateDir(cache + "/tavlen/tmp");
#endif
}

QString Folders::defaultCache()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return cache.isEmpty() ? QDir::homePath() + "/.cache/tavlen" : cache;
}

QString Folders::appSupport()
{
    if (appSupportOverride().isEmpty())
        appSupportOverride() = defaultAppSupport();
    return appSupportOverride();
}

QString Folders::temp()
{
    if (tempOverride().isEmpty())
        tempOverride() = defaultTemp();
    return tempOverride();
}

QString Folders::cache()
{
    if (cacheOverride().isEmpty())
        cacheOverride() = defaultCache();
    return cacheOverride();
}

void Folders::setAppSupport(const QString &path) { appSupportOverride() = path; }
void Folders::setTemp(const QString &path) { tempOverride() = path; }
void Folders::setCache(const QString &path) { cacheOverride() = path; }
void Folders::reset()
{
    appSupportOverride().clear();
    tempOverride().clear();
    cacheOverride().clear();
}
