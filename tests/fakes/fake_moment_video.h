#pragma once
#include "moment/moment_video.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

// A recording moment video backend. Every controller gets a number (1, 2..)
// and every call goes into one journal as "<n> <operation>[ <argument>]"
// ("1 create assets/videos/newyear.mp4", "1 volume 0.5", "2 play"). Loading
// answers at once, with the media's length or its error; the test ends a
// play, reveals a late length or fails a playing video by hand.
class FakeMomentVideoController;

class FakeMomentVideoBackend {
public:
    struct Media {
        qint64 durationMs = 1000;  // 0: unknown until revealDuration
        QString initError;         // not empty: loading fails with it
    };

    // Makes a fresh backend the program's moment video factory.
    static std::shared_ptr<FakeMomentVideoBackend> install();

    Media defaults;
    QMap<QString, Media> media;  // by videoPath
    QStringList journal;
    std::vector<QPointer<FakeMomentVideoController>> controllers;

    FakeMomentVideoController *controller(int number) const;  // 1-based; null once disposed
    QStringList calls(int number) const;                       // that controller's entries, without the number
};

class FakeMomentVideoController : public MomentVideoController {
    Q_OBJECT
public:
    FakeMomentVideoController(FakeMomentVideoBackend *backend, int number, const QString &path, QObject *parent);
    ~FakeMomentVideoController() override;

    void initialize(Done done) override;
    void setLooping(bool looping) override;
    void setVolume(double volume) override;
    qint64 durationMs() const override { return m_duration; }
    qint64 positionMs() const override { return 0; }
    void seekToStart() override;
    void play() override;
    void pause() override;
    QImage currentFrame() const override { return m_frame; }

    double volume() const { return m_volume; }
    // The test's hands.
    void finishMedia() { Q_EMIT endOfMedia(); }
    void revealDuration(qint64 ms);
    void fail(const QString &error) { Q_EMIT failed(error); }
    void showFrame(const QImage &frame);

private:
    void record(const QString &entry);

    std::weak_ptr<FakeMomentVideoBackend> m_owner;
    FakeMomentVideoBackend *m_backend;
    int m_number;
    QString m_path;
    qint64 m_duration = 0;
    double m_volume = 1.0;
    QImage m_frame;
};
