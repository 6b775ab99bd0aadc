#include "fakes/fake_moment_video.h"

namespace {
std::shared_ptr<FakeMomentVideoBackend> &current()
{
    static std::shared_ptr<FakeMomentVideoBackend> backend;
    return backend;
}
}  // namespace

std::shared_ptr<FakeMomentVideoBackend> FakeMomentVideoBackend::install()
{
    auto backend = std::make_shared<FakeMomentVideoBackend>();
    current() = backend;
    FakeMomentVideoBackend *raw = backend.get();
    std::weak_ptr<FakeMomentVideoBackend> weak = backend;
    MomentVideo::setFactory([raw, weak](const QString &path, bool, QObject *parent) -> MomentVideoController * {
        if (weak.expired())
            return nullptr;
        const int number = int(raw->controllers.size()) + 1;
        auto *c = new FakeMomentVideoController(raw, number, path, parent);
        raw->controllers.push_back(c);
        return c;
    });
    return backend;
}

FakeMomentVideoController *FakeMomentVideoBackend::controller(int number) const
{
    if (number < 1 || number > int(controllers.size()))
        return nullptr;
    return controllers[size_t(number - 1)].data();
}

QStringList FakeMomentVideoBackend::calls(int number) const
{
    QStringList out;
    const QString prefix = QString::number(number) + ' ';
    for (const QString &entry : journal)
        if (entry.startsWith(prefix))
            out << entry.mid(prefix.size());
    return out;
}

FakeMomentVideoController::FakeMomentVideoController(FakeMomentVideoBackend *backend, int number, const QString &path,
                                                     QObject *parent)
    : MomentVideoController(parent), m_owner(current()), m_backend(backend), m_number(number), m_path(path)
{
    record("create " + path);
}

FakeMomentVideoController::~FakeMomentVideoController() { record(QStringLiteral("dispose")); }

void FakeMomentVideoController::record(const QString &entry)
{
    if (!m_owner.expired())
        m_backend->journal << QString::number(m_number) + ' ' + entry;
}

void FakeMomentVideoController::initialize(Done done)
{
    const FakeMomentVideoBackend::Media media = m_backend->media.value(m_path, m_backend->defaults);
    record(QStringLiteral("initialize"));
    if (!media.initError.isEmpty()) {
        done(media.initError);
        return;
    }
    m_duration = media.durationMs;
    done(QString());
}

void FakeMomentVideoController::setLooping(bool looping) { record(looping ? "looping on" : "looping off"); }

void FakeMomentVideoController::setVolume(double volume)
{
    m_volume = volume;
    record("volume " + QString::number(volume));
}

void FakeMomentVideoController::seekToStart() { record(QStringLiteral("seek 0")); }
void FakeMomentVideoController::play() { record(QStringLiteral("play")); }
void FakeMomentVideoController::pause() { record(QStringLiteral("pause")); }

void FakeMomentVideoController::revealDuration(qint64 ms)
{
    m_duration = ms;
    Q_EMIT durationChanged(ms);
}

void FakeMomentVideoController::showFrame(const QImage &frame)
{
    m_frame = frame;
    Q_EMIT frameChanged();
}
