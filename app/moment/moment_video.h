#pragma once
// The player of a moment's video, behind a seam: Qt Multimedia in the Linux
// program, Media Foundation's decoders in the Windows one (either way frames
// arrive as images painted by the page's video layer: a native video window
// cannot sit under the translucent clock), a recording fake in tests.
//
// A controller plays one source. initialize answers once: an empty error when
// the media is loaded (its length may still be 0, which GStreamer reports
// before playing), else why not. A missing file, a file that is not a video
// and a load that takes longer than kInitLimitMs all fail. While it plays it
// reports frames, a length that became known, the end of the media and
// failures (an error, or a stall that does not clear within kStallLimitMs).
// Deleting the controller releases the player.
#include <QImage>
#include <QObject>
#include <QString>
#include <functional>

class MomentVideoController : public QObject {
    Q_OBJECT
public:
    static constexpr int kInitLimitMs = 8000;
    static constexpr int kStallLimitMs = 5000;

    using Done = std::function<void(const QString &error)>;
    using QObject::QObject;

    virtual void initialize(Done done) = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void setVolume(double volume) = 0;  // 0..1
    virtual qint64 durationMs() const = 0;
    virtual qint64 positionMs() const = 0;
    virtual void seekToStart() = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    // The latest frame (null before the first).
    virtual QImage currentFrame() const = 0;

Q_SIGNALS:
    void frameChanged();
    void durationChanged(qint64 ms);
    void endOfMedia();
    void failed(const QString &error);
};

class MomentVideo {
public:
    // Makes a controller for a moment's videoPath: "assets/..." is one of the
    // program's assets, anything else a file on disk.
    using Factory = std::function<MomentVideoController *(const QString &path, bool asset, QObject *parent)>;
    static MomentVideoController *create(const QString &videoPath, QObject *parent);
    static void setFactory(Factory factory);  // tests; empty = the platform's player
    static bool isAssetPath(const QString &videoPath) { return videoPath.startsWith(QStringLiteral("assets/")); }
};

// The platform's player (qt_moment_video.cpp; on Windows, where this build has
// no Qt Multimedia, win_moment_video.cpp).
MomentVideoController *makeDefaultMomentVideo(const QString &filePath, QObject *parent);
