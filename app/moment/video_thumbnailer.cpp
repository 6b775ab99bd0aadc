#include "moment/video_thumbnailer.h"

#include "platform/folders.h"
#include "platform/timers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QPointer>
#include <QSaveFile>
#include <QVideoFrame>
#include <QVideoSink>

namespace {

VideoThumbnailer::Make &facility()
{
    static VideoThumbnailer::Make f;
    return f;
}

// One muted play up to the first frame.
class FirstFrameGrab : public QObject {
public:
    FirstFrameGrab(const QString &source, const QString &target, QObject *context, std::function<void(bool)> done)
        : m_target(target), m_context(context), m_done(std::move(done))
    {
        m_player.setVideoSink(&m_sink);
        connect(&m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
            if (frame.isValid())
                finish(write(frame.toImage()));
        });
        connect(&m_player, &QMediaPlayer::errorOccurred, this, [this] { finish(false); });
        connect(&m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
            if (status == QMediaPlayer::InvalidMedia || status == QMediaPlayer::EndOfMedia)
                finish(false);
        });
        QPointer<FirstFrameGrab> self(this);
        Timers::singleShot(VideoThumbnailer::kTimeLimitMs, this, [self] {
            if (self)
                self->finish(false);
        });
        m_player.setSource(QUrl::fromLocalFile(source));
        m_player.play();
    }

private:
    bool write(const QImage &frame)
    {
        if (frame.isNull())
            return false;
        const QImage fitted = frame.scaled(VideoThumbnailer::kSide, VideoThumbnailer::kSide, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
        QSaveFile file(m_target);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (!fitted.convertToFormat(QImage::Format_RGB32).save(&file, "JPEG", VideoThumbnailer::kQuality))
            return false;
        return file.commit();
    }
    void finish(bool written)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_player.stop();
        if (m_context && m_done)
            m_done(written);
        deleteLater();
    }

    QMediaPlayer m_player;
    QVideoSink m_sink;
    QString m_target;
    QPointer<QObject> m_context;
    std::function<void(bool)> m_done;
    bool m_finished = false;
};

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
    new FirstFrameGrab(source, target, context, std::move(done));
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
