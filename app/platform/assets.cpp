#include "platform/assets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &rootOverride()
{
    static QString s;
    return s;
}
}  // namespace

QString Assets::root()
{
    if (!rootOverride().isEmpty())
        return rootOverride();
    const QString env = qEnvironmentVariable("TAVLEN_ASSET_DIR");
    if (!env.isEmpty() && QFileInfo(env).isDir())
        return rootOverride() = QDir(env).absolutePath();
    const QString beside = QCoreApplication::applicationDirPath() + "/assets";
    if (QFileInfo(beside).isDir())
        return rootOverride() = beside;
#ifdef TAVLEN_SOURCE_ASSET_DIR
    return rootOverride() = QStringLiteral(TAVLEN_SOURCE_ASSET_DIR);
#else
    return rootOverride() = beside;
#endif
}

QString Assets::path(const QString &key)
{
    QString k = key;
    if (k.startsWith(QLatin1String("assets/")))
        k = k.mid(7);
    return root() + '/' + k;
}

void Assets::setRoot(const QString &dir) { rootOverride() = dir; }
