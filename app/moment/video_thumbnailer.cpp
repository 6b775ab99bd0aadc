#include "moment/video_thumbnailer.h"

#include "platform/folders.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

VideoThumbnailer::Make &facility()
{
    static VideoThumbnailer::Make f;
    return f;
}

QString noteOf(const QFileInfo &video)
{
    return QStringLiteral("%1 %2").arg(video.size()).arg(video.lastModified().toMSecsSinceEpoch());
}

}  // namespace

void VideoThumbnailer::setFacility(Make make) { facility() = std::move(make); }

void VideoThumbnailer::make(const QString &source, const QString &target, QObject *context,
                            std::function<void(bool)> done)
{
    if (facility()) {
        facility()(source, target, context, std::move(done));
        return;
    }
    makeVideoThumbnail(source, target, context, std::move(done));
}

QString VideoThumbnailer::folder() { return Folders::temp() + QStringLiteral("/moment_thumbs"); }

QString VideoThumbnailer::fileFor(const QString &videoPath)
{
    const QByteArray hash = QCryptographicHash::hash(videoPath.toUtf8(), QCryptographicHash::Sha256).toHex();
    return folder() + '/' + QString::fromLatin1(hash.left(32)) + QStringLiteral(".jpg");
}

void VideoThumbnailer::thumbnailFor(const QString &videoPath, QObject *context,
                                    std::function<void(const QString &)> ready)
{
    const QFileInfo video(videoPath);
    if (!video.isFile()) {
        ready(QString());
        return;
    }
    QDir().mkpath(folder());
    const QString target = fileFor(videoPath);
    const QString notePath = target + QStringLiteral(".note");
    const QString note = noteOf(video);
    QFile noteFile(notePath);
    if (QFileInfo::exists(target) && noteFile.open(QIODevice::ReadOnly) && QString::fromUtf8(noteFile.readAll()) == note) {
        ready(target);
        return;
    }
    noteFile.close();
    QFile::remove(notePath);  // exact names of our own files only
    make(videoPath, target, context, [target, notePath, note, ready](bool written) {
        if (!written) {
            ready(QString());
            return;
        }
        QSaveFile out(notePath);
        if (out.open(QIODevice::WriteOnly)) {
            out.write(note.toUtf8());
            out.commit();
        }
        ready(target);
    });
}
