#include "moment/qt_moment_video.h"

#include "moment/video_thumbnailer.h"

#include "platform/timers.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

QtMomentVideoController::QtMomentVideoController(const QString &filePath, QObject *parent)
    : MomentVideoController(parent), m_path(filePath)
{
}

void QtMomentVideoController::makePlayer()
{
    mapLargeVideoBuffers();
    m_player = new QMediaPlayer(this);
    m_audio = new QAudioOutput(this);
    m_sink = new QVideoSink(this);
    m_stallTimer = new QTimer(this);
    m_player->setAudioOutput(m_audio);
    m_player->setVideoSink(m_sink);
    m_stallTimer->setSingleShot(true);
    m_stallTimer->setInterval(kStallLimitMs);
    connect(m_stallTimer, &QTimer::timeout, this, [this] {
        if (!m_failed) {
            m_failed = true;
            Q_EMIT failed(QStringLiteral("the video stalled"));
        }
    });
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        if (!frame.isValid())
            return;
        m_frame = frame.toImage();
        Q_EMIT frameChanged();
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 ms) { Q_EMIT durationChanged(ms); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        switch (status) {
        case QMediaPlayer::LoadedMedia: answer(QString()); break;
        case QMediaPlayer::InvalidMedia: answer(QStringLiteral("not a playable video")); break;
        case QMediaPlayer::EndOfMedia:
            m_stallTimer->stop();
            Q_EMIT endOfMedia();
            break;
        case QMediaPlayer::StalledMedia: m_stallTimer->start(); break;
        case QMediaPlayer::BufferingMedia:
        case QMediaPlayer::BufferedMedia: m_stallTimer->stop(); break;
        default: break;
        }
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error, const QString &text) {
        const QString error = text.isEmpty() ? QStringLiteral("the video could not be played") : text;
        if (m_done) {
            answer(error);
            return;
        }
        if (!m_failed) {
            m_failed = true;
            Q_EMIT failed(error);
        }
    });
}

QtMomentVideoController::~QtMomentVideoController()
{
    if (m_player) {
        // The pipeline goes now, with its decoder threads and frame buffers,
        // not with the children after this object is half gone.
        m_player->stop();
        m_player->setSource(QUrl());
        delete m_player;
        delete m_sink;
        delete m_audio;
        m_player = nullptr;
    }
    m_frame = QImage();
    releaseFreedVideoMemory();
}

// glibc raises its mmap threshold each time a mapped block is freed, so after
// the first video the frame buffers (several MB each) come from the heap
// arenas, where a trim cannot hand all of them back. A fixed threshold keeps
// every big block mapped on its own and unmapped when it is freed.
void mapLargeVideoBuffers()
{
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes) == 1; }();
    Q_UNUSED(once);
#endif
}

// A video's frames are decoded on the pipeline's own threads, each with its
// own malloc arena: after the player is gone those arenas keep the freed
// frame buffers (about a hundred MB for a full HD video) unless they are
// handed back. Some buffers are freed by the streaming threads a little
// after the player is deleted: a second pass catches them.
void releaseFreedVideoMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
    static bool pending = false;
    if (pending || !QCoreApplication::instance())
        return;
    pending = true;
    Timers::singleShot(kReleaseAgainMs, QCoreApplication::instance(), [] {
        pending = false;
        malloc_trim(0);
    });
#endif
}

void QtMomentVideoController::answer(const QString &error)
{
    if (!m_done)
        return;
    Done done = std::move(m_done);
    m_done = nullptr;
    if (!error.isEmpty())
        m_failed = true;
    done(error);
}

void QtMomentVideoController::initialize(Done done)
{
    const QFileInfo info(m_path);
    if (!info.isFile()) {
        done(QStringLiteral("no such file: ") + m_path);
        return;
    }
    makePlayer();
    m_done = std::move(done);
    QPointer<QtMomentVideoController> self(this);
    Timers::singleShot(kInitLimitMs, this, [self] {
        if (self)
            self->answer(QStringLiteral("the video did not load in time"));
    });
    m_player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
}

// Before a successful load there is no player: the calls do nothing.
void QtMomentVideoController::setLooping(bool looping)
{
    if (m_player)
        m_player->setLoops(looping ? QMediaPlayer::Infinite : 1);
}

void QtMomentVideoController::setVolume(double volume)
{
    if (m_audio)
        m_audio->setVolume(float(qBound(0.0, volume, 1.0)));
}

qint64 QtMomentVideoController::durationMs() const { return m_player ? m_player->duration() : 0; }

qint64 QtMomentVideoController::positionMs() const { return m_player ? m_player->position() : 0; }

void QtMomentVideoController::seekToStart()
{
    if (m_player)
        m_player->setPosition(0);
}

void QtMomentVideoController::play()
{
    if (m_player)
        m_player->play();
}

void QtMomentVideoController::pause()
{
    if (!m_player)
        return;
    m_stallTimer->stop();
    m_player->pause();
}

MomentVideoController *makeDefaultMomentVideo(const QString &filePath, QObject *parent)
{
    return new QtMomentVideoController(filePath, parent);
}

namespace {

// One muted play up to the first frame.
class FirstFrameGrab : public QObject {
public:
    FirstFrameGrab(const QString &source, const QString &target, QObject *context, std::function<void(bool)> done)
        : m_target(target), m_context(context), m_done(std::move(done))
    {
        mapLargeVideoBuffers();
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
        releaseFreedVideoMemory();  // its second pass comes after this grab is gone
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

}  // namespace

void makeVideoThumbnail(const QString &source, const QString &target, QObject *context,
                        std::function<void(bool written)> done)
{
    new FirstFrameGrab(source, target, context, std::move(done));
}
