#pragma once
// The moment video player of the program: QMediaPlayer with a QAudioOutput,
// frames taken from a QVideoSink as images for the page to paint.
#include "moment/moment_video.h"

#include <QPointer>

class QAudioOutput;
class QMediaPlayer;
class QVideoSink;
class QTimer;

// Big blocks (decoded frames) get mappings of their own; called before a
// player is made.
void mapLargeVideoBuffers();
constexpr int kMappedBlockBytes = 256 * 1024;
// Hands memory that the video pipelines freed back to the system.
void releaseFreedVideoMemory();
constexpr int kReleaseAgainMs = 1000;

class QtMomentVideoController : public MomentVideoController {
    Q_OBJECT
public:
    QtMomentVideoController(const QString &filePath, QObject *parent);
    ~QtMomentVideoController() override;

    void initialize(Done done) override;
    void setLooping(bool looping) override;
    void setVolume(double volume) override;
    qint64 durationMs() const override;
    qint64 positionMs() const override;
    void seekToStart() override;
    void play() override;
    void pause() override;
    QImage currentFrame() const override { return m_frame; }

private:
    void makePlayer();
    void answer(const QString &error);

    QString m_path;
    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_audio = nullptr;
    QVideoSink *m_sink = nullptr;
    QTimer *m_stallTimer = nullptr;
    QImage m_frame;
    Done m_done;
    bool m_failed = false;
};
