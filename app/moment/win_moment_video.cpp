// The Windows moment video player: the system's own decoders (Media
// Foundation's source reader, platform/windows/mf_media_reader) on a worker
// thread decode a few pictures ahead; the UI loop takes each picture when the
// play has reached its time and hands the sound to waveOut just before it is
// due. The play's clock is the program's Clock, moved on by the ticks of its
// Timers, and it stands still while the decoder has no picture ready. A
// decoder that has been inside one read for kStallLimitMs of real time has
// stalled, and the play fails.
//
// The worker never touches a QObject: it leaves what it decoded in the shared
// state, which the controller reads on its ticks, and tells the UI loop of a
// finished load through the application object. Deleting the controller only
// tells the worker to stop (a read in progress finishes on its own thread).
#include "moment/moment_video.h"
#include "moment/video_thumbnailer.h"

#include "platform/clock.h"
#include "platform/timers.h"
#include "platform/windows/mf_media_reader.h"
#include "platform/windows/wave_out_stream.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QSaveFile>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

using platform::win::MfMediaReader;
using platform::win::WaveOutStream;

namespace {

constexpr int kTickMs = 10;
constexpr std::size_t kPicturesAhead = 4;
constexpr qint64 kSoundAheadUs = 3'000'000;  // decoded sound held back at most
constexpr qint64 kSoundSlackUs = 40'000;      // queued in the device beyond what plays now
constexpr qint64 kLongestStepUs = 250'000;    // a clock jump moves the play by no more
constexpr qint64 kDueEarlyUs = 5'000;

class WinMomentVideoController;

struct Picture {
    QImage image;
    qint64 timeUs = 0;
};

struct Sound {
    std::vector<std::int16_t> samples;
    qint64 timeUs = 0;
    qint64 lengthUs = 0;
};

// What the worker and the controller share, under the mutex.
struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    bool stop = false;
    // The load's outcome, once known.
    std::optional<std::string> openError;
    int width = 0;
    int height = 0;
    qint64 durationUs = 0;
    int soundRate = 0;
    int soundChannels = 0;
    // Playback: what was decoded for the current generation.
    int generation = 0;
    bool rewind = false;
    bool looping = false;
    std::deque<Picture> pictures;
    std::deque<Sound> sounds;
    qint64 soundQueuedUs = 0;
    bool picturesEnded = false;
    bool ended = false;
    std::string error;
    // Since when the decoder is inside one read, if it is.
    std::optional<std::chrono::steady_clock::time_point> readingSince;
    // Read and written on the UI thread only.
    WinMomentVideoController *owner = nullptr;
};

// Runs on the UI loop: the owner, if still there, takes the load's outcome.
void tellOwner(const std::weak_ptr<Shared> &weak);

void decode(const std::shared_ptr<Shared> &shared, const std::wstring &path)
{
    MfMediaReader reader;
    const std::string openError = reader.open(path, true);
    {
        std::lock_guard lock(shared->mutex);
        shared->openError = openError;
        shared->width = reader.width();
        shared->height = reader.height();
        shared->durationUs = reader.durationUs();
        shared->soundRate = reader.soundRate();
        shared->soundChannels = reader.soundChannels();
    }
    tellOwner(shared);
    if (!openError.empty())
        return;
    qint64 loopOffsetUs = 0;
    qint64 lastPictureUs = 0;
    for (;;) {
        int generation = 0;
        {
            std::unique_lock lock(shared->mutex);
            shared->wake.wait(lock, [&] {
                if (shared->stop || shared->rewind)
                    return true;
                if (shared->ended)
                    return false;
                const bool picturesFull = shared->pictures.size() >= kPicturesAhead;
                const bool soundFull = shared->soundQueuedUs >= kSoundAheadUs &&
                                       (!shared->pictures.empty() || shared->picturesEnded);
                return !picturesFull && !soundFull;
            });
            if (shared->stop)
                return;
            if (shared->rewind) {
                shared->rewind = false;
                lock.unlock();
                const std::string error = reader.rewind();
                lock.lock();
                loopOffsetUs = 0;
                if (!error.empty()) {
                    shared->error = error;
                    shared->ended = true;
                }
                continue;
            }
            generation = shared->generation;
        }
        std::int64_t timeUs = 0;
        MfMediaReader::Sound sound;
        std::string error;
        QImage image;
        const auto target = [&image](int width, int height, int *stride) -> std::uint8_t * {
            image = QImage(width, height, QImage::Format_RGB32);
            if (image.isNull())
                return nullptr;
            *stride = int(image.bytesPerLine());
            return image.bits();
        };
        {
            std::lock_guard lock(shared->mutex);
            shared->readingSince = std::chrono::steady_clock::now();
        }
        const MfMediaReader::Item item = reader.next(target, &timeUs, &sound, &error);
        bool again = false;
        {
            std::lock_guard lock(shared->mutex);
            shared->readingSince.reset();
            if (shared->stop)
                return;
            if (generation != shared->generation)
                continue;  // a rewind was asked for meanwhile: this belongs to the old play
            switch (item) {
            case MfMediaReader::Item::picture:
                if (!image.isNull()) {
                    lastPictureUs = loopOffsetUs + timeUs;
                    shared->pictures.push_back(Picture{std::move(image), lastPictureUs});
                }
                break;
            case MfMediaReader::Item::sound: {
                const int frameSamples = std::max(1, shared->soundChannels);
                const qint64 length = qint64(sound.samples.size() / frameSamples) * 1'000'000 /
                                      std::max(1, shared->soundRate);
                shared->soundQueuedUs += length;
                shared->sounds.push_back(Sound{std::move(sound.samples), loopOffsetUs + timeUs, length});
                break;
            }
            case MfMediaReader::Item::end:
                if (shared->looping) {
                    again = true;
                } else {
                    shared->picturesEnded = true;
                    shared->ended = true;
                }
                break;
            case MfMediaReader::Item::error:
                shared->error = error;
                shared->picturesEnded = true;
                shared->ended = true;
                break;
            }
        }
        if (again) {
            // The next round follows the last picture by a frame's time.
            const std::string rewindError = reader.rewind();
            std::lock_guard lock(shared->mutex);
            loopOffsetUs = std::max(lastPictureUs + 40'000, loopOffsetUs + shared->durationUs);
            if (!rewindError.empty()) {
                shared->error = rewindError;
                shared->picturesEnded = shared->ended = true;
            }
        }
    }
}

class WinMomentVideoController : public MomentVideoController {
public:
    WinMomentVideoController(const QString &filePath, QObject *parent)
        : MomentVideoController(parent), m_path(filePath), m_shared(std::make_shared<Shared>())
    {
    }

    ~WinMomentVideoController() override
    {
        m_shared->owner = nullptr;
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->stop = true;
            m_shared->pictures.clear();
            m_shared->sounds.clear();
        }
        m_shared->wake.notify_all();
        m_sound.close();
    }

    void initialize(Done done) override
    {
        const QFileInfo info(m_path);
        if (!info.isFile()) {
            done(QStringLiteral("no such file: ") + m_path);
            return;
        }
        m_done = std::move(done);
        m_shared->owner = this;
        std::thread(decode, m_shared, QDir::toNativeSeparators(info.absoluteFilePath()).toStdWString()).detach();
        QPointer<WinMomentVideoController> self(this);
        Timers::singleShot(kInitLimitMs, this, [self] {
            if (self)
                self->answer(QStringLiteral("the video did not load in time"));
        });
    }

    void setLooping(bool looping) override
    {
        m_looping = looping;
        {
            std::lock_guard lock(m_shared->mutex);
            m_shared->looping = looping;
        }
        m_shared->wake.notify_all();
    }

    void setVolume(double volume) override { m_volume = qBound(0.0, volume, 1.0); }

    qint64 durationMs() const override { return m_durationUs / 1000; }

    qint64 positionMs() const override
    {
        // A looping play counts within its current round; a single play stops at its length.
        const qint64 ms = m_positionUs / 1000;
        if (durationMs() <= 0)
            return ms;
        return m_looping ? ms % durationMs() : std::min(ms, durationMs());
    }

    void seekToStart() override
    {
        if (!m_loaded || m_atStart)
            return;
        {
            std::lock_guard lock(m_shared->mutex);
            ++m_shared->generation;
            m_shared->rewind = true;
            m_shared->pictures.clear();
            m_shared->sounds.clear();
            m_shared->soundQueuedUs = 0;
            m_shared->picturesEnded = false;
            m_shared->ended = false;
        }
        m_shared->wake.notify_all();
        m_sound.clear();
        m_positionUs = 0;
        m_lastPictureUs = -1;
        m_endReported = false;
        m_atStart = true;
    }

    void play() override
    {
        if (!m_loaded || m_failed)
            return;
        m_playing = true;
        m_lastTickUs = Clock::nowMicros();
        m_sound.resume();
        scheduleTick();
    }

    void pause() override
    {
        if (!m_loaded)
            return;
        m_playing = false;
        m_sound.pause();
    }

    QImage currentFrame() const override { return m_frame; }

    // The worker finished opening the file.
    void takeLoad()
    {
        if (m_loaded || !m_done)
            return;  // answered already (the load's time ran out)
        std::string error;
        {
            std::lock_guard lock(m_shared->mutex);
            error = m_shared->openError.value_or(std::string());
            m_durationUs = m_shared->durationUs;
        }
        if (!error.empty()) {
            answer(QString::fromStdString(error));
            return;
        }
        m_loaded = true;
        openSound();
        if (m_durationUs > 0)
            Q_EMIT durationChanged(m_durationUs / 1000);
        answer(QString());
    }

private:
    void answer(const QString &error)
    {
        if (!m_done)
            return;
        Done done = std::move(m_done);
        m_done = nullptr;
        if (!error.isEmpty()) {
            m_failed = true;
            std::lock_guard lock(m_shared->mutex);
            m_shared->stop = true;
            m_shared->wake.notify_all();
        }
        done(error);
    }

    void fail(const QString &error)
    {
        if (m_failed)
            return;
        m_failed = true;
        m_playing = false;
        m_sound.clear();
        Q_EMIT failed(error);
    }

    void scheduleTick()
    {
        if (m_tickPending)
            return;
        m_tickPending = true;
        QPointer<WinMomentVideoController> self(this);
        Timers::singleShot(kTickMs, this, [self] {
            if (!self)
                return;
            self->m_tickPending = false;
            self->tick();
        });
    }

    void tick()
    {
        if (!m_loaded || !m_playing || m_failed || m_endReported)
            return;
        advance();
        if (m_playing && !m_failed && !m_endReported)
            scheduleTick();
    }

    void openSound()
    {
        int rate = 0;
        int channels = 0;
        {
            std::lock_guard lock(m_shared->mutex);
            rate = m_shared->soundRate;
            channels = m_shared->soundChannels;
        }
        // No output device: the pictures play on, silent.
        if (rate > 0 && channels > 0)
            m_sound.open(rate, channels);
    }

    void advance()
    {
        const qint64 now = Clock::nowMicros();
        const qint64 step = std::clamp<qint64>(now - m_lastTickUs, 0, kLongestStepUs);
        m_lastTickUs = now;
        std::optional<Picture> shown;
        std::string error;
        bool ended = false;
        std::vector<Sound> toDevice;
        bool wakeWorker = false;
        bool stalled = false;
        {
            std::lock_guard lock(m_shared->mutex);
            const bool starved = m_shared->pictures.empty() && !m_shared->picturesEnded;
            if (starved) {
                stalled = m_shared->readingSince &&
                          std::chrono::steady_clock::now() - *m_shared->readingSince >=
                              std::chrono::milliseconds(kStallLimitMs);
            } else if (m_lastPictureUs >= 0) {
                // The first picture of a play shows at once, whatever its time.
                m_positionUs += step;
            }
            while (!m_shared->pictures.empty() &&
                   (m_lastPictureUs < 0 || m_shared->pictures.front().timeUs <= m_positionUs + kDueEarlyUs)) {
                shown = std::move(m_shared->pictures.front());
                m_shared->pictures.pop_front();
                if (m_lastPictureUs < 0)
                    m_positionUs = std::max(m_positionUs, shown->timeUs);
                m_lastPictureUs = shown->timeUs;
                wakeWorker = true;
            }
            const qint64 playingUntil = m_positionUs + m_sound.queuedUs() + kSoundSlackUs;
            while (!m_shared->sounds.empty() && m_shared->sounds.front().timeUs <= playingUntil) {
                Sound s = std::move(m_shared->sounds.front());
                m_shared->sounds.pop_front();
                m_shared->soundQueuedUs -= s.lengthUs;
                wakeWorker = true;
                // Sound whose time has passed (the device ran dry) is left out.
                if (s.timeUs + s.lengthUs >= m_positionUs)
                    toDevice.push_back(std::move(s));
            }
            error = m_shared->error;
            // The end: the last picture has had its time on screen.
            ended = m_shared->picturesEnded && m_shared->pictures.empty() &&
                    m_positionUs >= std::max<qint64>(m_lastPictureUs, 0) + 40'000;
        }
        if (wakeWorker)
            m_shared->wake.notify_all();
        for (const Sound &s : toDevice)
            m_sound.write(s.samples.data(), s.samples.size(), m_volume);
        if (shown) {
            m_atStart = false;
            m_frame = std::move(shown->image);
            Q_EMIT frameChanged();
        }
        if (!error.empty()) {
            fail(QString::fromStdString(error));
            return;
        }
        if (stalled) {
            fail(QStringLiteral("the video stalled"));
            return;
        }
        if (ended && !m_endReported) {
            m_endReported = true;
            m_playing = false;
            Q_EMIT endOfMedia();
        }
    }

    QString m_path;
    std::shared_ptr<Shared> m_shared;
    WaveOutStream m_sound;
    Done m_done;
    QImage m_frame;
    double m_volume = 1.0;
    qint64 m_durationUs = 0;
    qint64 m_positionUs = 0;
    qint64 m_lastTickUs = 0;
    qint64 m_lastPictureUs = -1;  // none shown in this play yet
    bool m_loaded = false;
    bool m_looping = false;
    bool m_playing = false;
    bool m_failed = false;
    bool m_endReported = false;
    bool m_atStart = true;
    bool m_tickPending = false;
};

void tellOwner(const std::weak_ptr<Shared> &weak)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(
        app,
        [weak] {
            if (const std::shared_ptr<Shared> shared = weak.lock(); shared && shared->owner)
                shared->owner->takeLoad();
        },
        Qt::QueuedConnection);
}

// The first picture, decoded on a thread of its own. (Fitting and writing it
// happen on the UI loop: Qt's image writers keep per-thread state that a
// thread Qt did not start cannot safely drop when it ends.)
QImage firstPicture(const QString &source)
{
    MfMediaReader reader;
    QImage image;
    if (!reader.open(QDir::toNativeSeparators(source).toStdWString(), false).empty())
        return image;
    const auto into = [&image](int width, int height, int *stride) -> std::uint8_t * {
        image = QImage(width, height, QImage::Format_RGB32);
        if (image.isNull())
            return nullptr;
        *stride = int(image.bytesPerLine());
        return image.bits();
    };
    std::int64_t timeUs = 0;
    MfMediaReader::Sound sound;
    std::string error;
    for (int i = 0; i < 16 && image.isNull(); ++i) {
        const MfMediaReader::Item item = reader.next(into, &timeUs, &sound, &error);
        if (item == MfMediaReader::Item::end || item == MfMediaReader::Item::error)
            return QImage();
    }
    return image;
}

bool writeThumbnail(const QImage &picture, const QString &target)
{
    if (picture.isNull())
        return false;
    const QImage fitted =
        picture.scaled(VideoThumbnailer::kSide, VideoThumbnailer::kSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && fitted.save(&file, "JPEG", VideoThumbnailer::kQuality) && file.commit();
}

}  // namespace

MomentVideoController *makeDefaultMomentVideo(const QString &filePath, QObject *parent)
{
    return new WinMomentVideoController(filePath, parent);
}

void makeVideoThumbnail(const QString &source, const QString &target, QObject *context,
                        std::function<void(bool written)> done)
{
    // One answer: the grab's, or false when the time limit comes first.
    struct Answer {
        QPointer<QObject> context;
        std::function<void(bool)> done;
        bool given = false;
        void give(bool written)
        {
            if (given)
                return;
            given = true;
            if (context && done)
                done(written);
        }
    };
    auto answer = std::make_shared<Answer>(Answer{context, std::move(done)});
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || !QFileInfo(source).isFile()) {
        answer->give(false);
        return;
    }
    Timers::singleShot(VideoThumbnailer::kTimeLimitMs, context, [answer] { answer->give(false); });
    std::thread([app, answer, source, target] {
        QImage picture = firstPicture(source);
        QMetaObject::invokeMethod(
            app,
            [answer, target, picture = std::move(picture)] {
                if (!answer->given && answer->context)
                    answer->give(writeThumbnail(picture, target));
            },
            Qt::QueuedConnection);
    }).detach();
}
