// The Windows build has no Qt Multimedia (its Qt is built without it): a
// moment video fails to load at once, so the page returns to the clock, gives
// the sounds back and marks the moment completed; no thumbnail is made.
#include "moment/moment_video.h"
#include "moment/video_thumbnailer.h"

namespace {

class UnavailableMomentVideo : public MomentVideoController {
public:
    using MomentVideoController::MomentVideoController;
    void initialize(Done done) override { done(QStringLiteral("video playback is not available in this build")); }
    void setLooping(bool) override {}
    void setVolume(double) override {}
    qint64 durationMs() const override { return 0; }
    qint64 positionMs() const override { return 0; }
    void seekToStart() override {}
    void play() override {}
    void pause() override {}
    QImage currentFrame() const override { return {}; }
};

}  // namespace

MomentVideoController *makeDefaultMomentVideo(const QString &, QObject *parent)
{
    return new UnavailableMomentVideo(parent);
}

void makeVideoThumbnail(const QString &, const QString &, QObject *, std::function<void(bool written)> done)
{
    done(false);
}
