// The thumbnailer on real media: Qt Multimedia decodes the one-second test
// clip and its first frame is written as a JPEG fitted into the thumbnail box.
#include "common/test_support.h"
#include "moment/video_thumbnailer.h"

#include <QFile>
#include <QImage>
#include <QMediaFormat>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

class VideoThumbnailMediaTest : public TestSupport::IsolatedTest {};

TEST_F(VideoThumbnailMediaTest, FirstFrameOfTheClipIsWrittenFittedToTheBox)
{
    if (!QMediaFormat().supportedVideoCodecs(QMediaFormat::Decode).contains(QMediaFormat::VideoCodec::H264))
        GTEST_SKIP() << "no multimedia backend here decodes H.264";
    const QString target = tempDir() + "/clip.jpg";
    QObject context;
    std::optional<bool> written;
    makeVideoThumbnail(QStringLiteral(TAVLEN_TEST_FIXTURES "/moment/clip.mp4"), target, &context,
                       [&written](bool ok) { written = ok; });
    // The event loop runs until the player answers; the bound only stops a hang.
    // (QTRY_* would return silently here: outside QTest a failed check only returns.)
    ASSERT_TRUE(TestSupport::waitFor([&] { return written.has_value(); }, 15000));
    ASSERT_TRUE(*written);
    const QImage image(target);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(VideoThumbnailer::kSide, 168)) << "320x180 fitted into 300x300";
}

TEST_F(VideoThumbnailMediaTest, AFileThatIsNotAVideoGivesNoThumbnail)
{
    const QString source = tempDir() + "/notes.mp4";
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a video");
    f.close();
    const QString target = tempDir() + "/notes.jpg";
    QObject context;
    std::optional<bool> written;
    makeVideoThumbnail(source, target, &context, [&written](bool ok) { written = ok; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return written.has_value(); }, 15000));
    EXPECT_FALSE(*written);
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
