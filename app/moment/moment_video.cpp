#include "moment/moment_video.h"

#include "platform/assets.h"

namespace {
MomentVideo::Factory &factory()
{
    static MomentVideo::Factory f;
    return f;
}
}  // namespace

MomentVideoController *MomentVideo::create(const QString &videoPath, QObject *parent)
{
    const bool asset = isAssetPath(videoPath);
    if (factory())
        return factory()(videoPath, asset, parent);
    return makeDefaultMomentVideo(asset ? Assets::path(videoPath) : videoPath, parent);
}

void MomentVideo::setFactory(Factory f) { factory() = std::move(f); }
