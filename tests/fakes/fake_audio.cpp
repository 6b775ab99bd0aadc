#include "fakes/fake_audio.h"

namespace {

QString numberText(double v) { return QString::number(v, 'g', 6); }

class FakePlayer : public AudioPlayer {
public:
    FakePlayer(FakeAudioBackend *backend, std::shared_ptr<FakeAudioBackend::Player> p) : m_backend(backend), m_p(std::move(p)) {}

    AudioPlayerState state() const override { return m_p->state; }
    void setStateListener(std::function<void(AudioPlayerState)> l) override { m_p->stateListener = std::move(l); }
    void setErrorListener(std::function<void(const QString &)> l) override { m_p->errorListener = std::move(l); }

    QString setLowLatency() override { return record("setLowLatency"); }
    QString setReleaseMode(AudioReleaseMode mode) override
    {
        const QString e = record("setReleaseMode", mode == AudioReleaseMode::loop ? "loop" : "release");
        if (e.isEmpty())
            m_p->releaseMode = mode;
        return e;
    }
    QString setVolume(double volume) override
    {
        const QString e = record("setVolume", numberText(volume));
        if (e.isEmpty())
            m_p->volume = volume;
        return e;
    }
    QString play(const QString &key) override
    {
        const QString e = record("play", key);
        if (e.isEmpty()) {
            m_p->source = key;
            setState(AudioPlayerState::playing);
        }
        return e;
    }
    QString prepare(const QString &key) override { return record("prepare", key); }
    QString pause() override
    {
        const QString e = record("pause");
        if (e.isEmpty())
            setState(AudioPlayerState::paused);
        return e;
    }
    QString resume() override
    {
        const QString e = record("resume");
        if (e.isEmpty())
            setState(AudioPlayerState::playing);
        return e;
    }
    void stop(AudioDone done) override
    {
        finish("stop", std::move(done), [p = m_p] { setState(p, AudioPlayerState::stopped); });
    }
    void release(AudioDone done) override
    {
        finish("release", std::move(done), [p = m_p] {
            p->source.clear();
            setState(p, AudioPlayerState::stopped);
        });
    }
    void dispose(AudioDone done) override
    {
        finish("dispose", std::move(done), [p = m_p] { setState(p, AudioPlayerState::disposed); });
    }

    static void setState(const std::shared_ptr<FakeAudioBackend::Player> &p, AudioPlayerState s)
    {
        if (p->state == s)
            return;
        p->state = s;
        if (p->stateListener)
            p->stateListener(s);
    }

private:
    void setState(AudioPlayerState s) { setState(m_p, s); }

    QString record(const QString &op, const QString &arg = QString())
    {
        m_backend->journal << m_p->label + '.' + op + (arg.isEmpty() ? QString() : ' ' + arg);
        if (m_p->state == AudioPlayerState::disposed)
            return QStringLiteral("player disposed");
        return m_backend->failures.value(m_p->label + '.' + op);
    }

    void finish(const QString &op, AudioDone done, std::function<void()> effect)
    {
        const QString e = record(op);
        if (!e.isEmpty() && !m_backend->holdOps.contains(op)) {
            done(e);
            return;
        }
        if (m_backend->holdOps.contains(op)) {
            m_p->held.push_back([effect, done](const QString &error) {
                if (error.isEmpty())
                    effect();
                done(error);
            });
            return;
        }
        effect();
        done({});
    }

    FakeAudioBackend *m_backend;
    std::shared_ptr<FakeAudioBackend::Player> m_p;
};

}  // namespace

std::unique_ptr<AudioPlayer> FakeAudioBackend::createPlayer(const QString &label)
{
    auto p = std::make_shared<Player>();
    p->label = label;
    m_players[label] = p;
    ++m_created[label];
    journal << label + ".create";
    return std::make_unique<FakePlayer>(this, p);
}

std::shared_ptr<FakeAudioBackend::Player> FakeAudioBackend::player(const QString &label) const
{
    return m_players.value(label);
}

int FakeAudioBackend::created(const QString &label) const { return m_created.value(label); }

QStringList FakeAudioBackend::calls(const QString &label) const
{
    QStringList out;
    const QString prefix = label + '.';
    for (const QString &e : journal)
        if (e.startsWith(prefix))
            out << e.mid(prefix.size());
    return out;
}

QStringList FakeAudioBackend::matching(const QString &prefix) const
{
    QStringList out;
    for (const QString &e : journal)
        if (e.startsWith(prefix))
            out << e;
    return out;
}

void FakeAudioBackend::completeHeld(const QString &label, const QString &error)
{
    auto p = player(label);
    if (!p)
        return;
    auto held = std::move(p->held);
    p->held.clear();
    for (auto &d : held)
        d(error);
}

void FakeAudioBackend::finishSound(const QString &label)
{
    auto p = player(label);
    if (!p || p->state != AudioPlayerState::playing || p->releaseMode == AudioReleaseMode::loop)
        return;
    FakePlayer::setState(p, AudioPlayerState::completed);
}

void FakeAudioBackend::reportError(const QString &label, const QString &error)
{
    auto p = player(label);
    if (!p)
        return;
    FakePlayer::setState(p, AudioPlayerState::stopped);
    if (p->errorListener)
        p->errorListener(error);
}
