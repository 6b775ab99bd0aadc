#pragma once
// Thumbnails of moment videos. The picture facility is a seam: the program's
// decodes the video's first frame (Qt Multimedia on Linux, Media Foundation on
// Windows), fitted into 300 x 300 and written as JPEG at quality 90,
// asynchronously and within a time limit; tests put in their own.
//
// Thumbnails of file videos live in a folder of their own under the
// temporary folder, named from a hash of the video's path (never from the
// moment's id, which comes from the settings file), with a note of the
// video's size and modification time beside it: a thumbnail is made again
// only when the video changed, always under the same exact name, so nothing
// is ever deleted by a pattern and no other program's file is touched.
#include <QObject>
#include <QString>
#include <functional>

class VideoThumbnailer {
public:
    static constexpr int kSide = 300;
    static constexpr int kQuality = 90;
    static constexpr int kTimeLimitMs = 8000;

    // Writes the thumbnail of the video at source to target; done(true) once
    // the file is written, done(false) otherwise. done runs on the UI loop,
    // never after context is gone.
    using Make = std::function<void(const QString &source, const QString &target, QObject *context,
                                    std::function<void(bool written)> done)>;
    static void make(const QString &source, const QString &target, QObject *context,
                     std::function<void(bool written)> done);
    static void setFacility(Make make);  // tests; empty = the platform's facility

    // The thumbnail of a file video: ready is called with its path, or an
    // empty path when none could be made. A thumbnail made earlier for the
    // same unchanged file is reused.
    static void thumbnailFor(const QString &videoPath, QObject *context, std::function<void(const QString &)> ready);
    static QString folder();
    static QString fileFor(const QString &videoPath);  // the thumbnail's exact name
};

// The platform's facility (qt_moment_video.cpp; on Windows
// win_moment_video.cpp).
void makeVideoThumbnail(const QString &source, const QString &target, QObject *context,
                        std::function<void(bool written)> done);
