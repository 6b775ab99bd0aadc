#include "settings/local_image_store.h"

#include "process/logger.h"
#include "platform/clock.h"
#include "platform/folders.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSet>

namespace {

bool copyReplacing(const QString &source, const QString &target)
{
    // Copy next to the target first, then move it into place, so that a failed
    // copy never leaves a half-written picture under the target's name.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(source, partial))
        return false;
    QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (QFile::exists(target) && !QFile::remove(target)) {
        QFile::remove(partial);
        return false;
    }
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        return false;
    }
    // Keep the source's modification time, so a later run can tell an
    // unchanged source from a changed one.
    QFile copy(target);
    if (copy.open(QIODevice::ReadWrite))
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
    return true;
}

bool sameSizeAndTime(const QFileInfo &source, const QFileInfo &target)
{
    return source.size() == target.size() && source.lastModified() == target.lastModified();
}

}  // namespace

QString LocalImageStore::managedDirectory()
{
    return QDir(Folders::appSupport()).filePath(QStringLiteral("background_images"));
}

QString LocalImageStore::normalizePath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    return QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
}

QString LocalImageStore::_stablePathId(const QString &path)
{
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha1);
    return QString::fromLatin1(digest.toHex().left(16));
}

CacheLocalImagesResult LocalImageStore::cacheFiles(const QStringList &paths, bool stableFileNames)
{
    return copyIntoPool(paths, stableFileNames, Clock::nowMicros(), {});
}

CacheLocalImagesResult LocalImageStore::cacheFiles(const QStringList &paths, qint64 stamp,
                                                   const std::function<void(int handled)> &progress)
{
    return copyIntoPool(paths, false, stamp, progress);
}

CacheLocalImagesResult LocalImageStore::copyIntoPool(const QStringList &paths, bool stableFileNames, qint64 stamp,
                                                     const std::function<void(int handled)> &progress)
{
    CacheLocalImagesResult result;
    const QString pool = managedDirectory();
    if (!QDir().mkpath(pool)) {
        result.error = QStringLiteral("could not create the picture folder ") + pool;
        return result;
    }
    int counter = 0;
    int handled = 0;
    QSet<QString> seen;
    for (const QString &given : paths) {
        if (progress && handled > 0)
            progress(handled);
        ++handled;
        const QString source = normalizePath(given);
        if (!source.isEmpty() && seen.contains(source))
            continue;
        seen.insert(source);
        const QFileInfo sourceInfo(source);
        if (source.isEmpty() || !sourceInfo.exists() || !sourceInfo.isFile()) {
            result.failed.append(given);
            continue;
        }
        const QString base = sourceInfo.fileName();
        const QString name = stableFileNames
            ? QStringLiteral("legacy_") + _stablePathId(source) + QLatin1Char('_') + base
            : QString::number(stamp) + QLatin1Char('_') + QString::number(counter++) + QLatin1Char('_') + base;
        const QString target = QDir::toNativeSeparators(QDir(pool).filePath(name));
        const QFileInfo targetInfo(target);
        bool ok = true;
        if (!targetInfo.exists()) {
            ok = copyReplacing(source, target);
        } else if (stableFileNames && !sameSizeAndTime(sourceInfo, targetInfo)) {
            ok = copyReplacing(source, target);
        }
        if (!ok) {
            result.failed.append(given);
            continue;
        }
        result.cached.append({source, target});
    }
    if (progress && handled > 0)
        progress(handled);
    return result;
}

bool LocalImageStore::isInsidePool(const QString &path)
{
    const QString pool = QFileInfo(managedDirectory()).canonicalFilePath();
    const QString file = QFileInfo(path).canonicalFilePath();
    if (pool.isEmpty() || file.isEmpty())
        return false;
    return file.startsWith(pool + QLatin1Char('/'));
}

bool LocalImageStore::deletePoolFile(const QString &path)
{
    if (!QFileInfo::exists(path))
        return false;
    if (!isInsidePool(path)) {
        logInfo(QStringLiteral("Picture file left in place: it is not in the picture folder: ") + path);
        return false;
    }
    return QFile::remove(QFileInfo(path).canonicalFilePath());
}

FileListResult FileScanner::listFiles(const QString &folder)
{
    FileListResult result;
    const QFileInfo root(folder);
    if (folder.isEmpty() || !root.exists() || !root.isDir()) {
        result.code = -1;
        return result;
    }
    auto failed = [&](const QString &what) {
        qDebug().noquote() << "Error listing directory: " + what;
        result.code = -2;
        result.files.clear();
        return result;
    };
    if (!root.isReadable() || !root.isExecutable())
        return failed(QStringLiteral("cannot read ") + folder);

    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    int examined = 0;
    static const QSet<QString> pictures = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("bmp")};
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isSymLink())
            continue;
        if (info.isDir()) {
            if (!info.isReadable() || !info.isExecutable())
                return failed(QStringLiteral("cannot read ") + info.filePath());
            continue;
        }
        if (!info.isFile())
            continue;
        ++examined;
        const QString name = info.fileName();
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0 && pictures.contains(name.mid(dot + 1).toLower()))
            result.files.append(info);
        if (examined >= kFileLimit) {
            result.code = 1;
            return result;
        }
    }
    result.code = 0;
    return result;
}
