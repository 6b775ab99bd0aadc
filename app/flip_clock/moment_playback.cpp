// The clock page's playback of a reached moment: its video a number of times,
// or a template effect for its effect duration, over the clock.
//
// Where this departs from the plain sequence:
// - a newer moment takes the page: an older video is paused and released at
//   once (not left to play on unseen and audible); its moment is not marked;
// - a play ends at the end of the media, or after its length + 200 ms once
//   the length is known (GStreamer reports 0 before playing); a length that
//   stays unknown with no end for kStallLimitMs is a stall, which fails the
//   playback like an error;
// - a video is loaded a few seconds ahead of its moment when the engine
//   announces it, so that it starts on the moment's own second;
// - at the end only the playback's own hold on the tick is released, and
//   white noise resumes only when an open settings screen does not hold it;
// - a page that goes while its moment plays gives its hold on the tick back
//   (the next page would otherwise never hear a tick again).
#include "audio/tick_silence.h"
#include "flip_clock/flip_clock_page.h"
#include "flip_clock/flip_clock_page_state.h"
#include "moment/countdown_moment_manager.h"
#include "moment/moment_video.h"
#include "platform/clock.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QDebug>
#include <algorithm>

namespace {
constexpr int kPlayTailMs = 200;
FlipClockPageServices &services() { return FlipClockPageServices::instance(); }
}  // namespace

// A video loaded ahead of its moment: its load's answer, or the playback
// waiting for it.
struct _FlipClockPageState::PreparedVideo {
    QPointer<MomentVideoController> controller;
    QString id;
    qint64 triggerMillis = 0;
    std::optional<QString> loadError;  // set once loaded: empty when it loaded
    MomentVideoController::Done waiting;
};

struct _FlipClockPageState::LoopRun {
    QPointer<MomentVideoController> controller;
    CountdownMomentRef moment;
    qint64 triggerMillis = 0;
    qint64 loops = 1;
    bool endless = false;
    int plays = 0;  // plays started
    int ended = 0;  // the last play that ended
};

void _FlipClockPageState::_initCountdownManager()
{
    services().initMomentEngine();
}

void _FlipClockPageState::_onMomentReached(const CountdownMomentRef &moment, qint64 triggerMillis)
{
    if (!mounted() || !moment)
        return;
    qDebug().noquote() << "🎉 FlipClock: 收到倒计时到达通知 - " + moment->title;
    _playMomentEffect(moment, triggerMillis);
}

void _FlipClockPageState::_playMomentEffect(const CountdownMomentRef &moment, qint64 triggerMillis)
{
    if (moment->usesLightweightTemplate())
        _playLightweightMoment(moment, triggerMillis);
    else
        _playMomentVideo(moment, triggerMillis);
}

void _FlipClockPageState::publishVideoState(const _VideoState &state)
{
    if (_videoStateNotifier)
        _videoStateNotifier->setValue(state);
}

namespace {

// A newer moment takes the page: the older video stops and goes.
void releaseController(QPointer<MomentVideoController> &controller)
{
    if (!controller)
        return;
    controller->pause();
    controller->deleteLater();
    controller = nullptr;
}

double playbackClockOpacity(const CountdownMoment &m)
{
    return m.showClock ? qBound(0.0, m.clockOpacity, 1.0) : 0.0;
}

}  // namespace

void _FlipClockPageState::holdSounds(const CountdownMoment &m)
{
    PlayerManager::pauseWhiteNoise();
    if (!m.keepBimSound) {
        TickSilence::hold(TickSilence::momentPlayback);
        m_holdsMomentTick = true;
    }
}

void _FlipClockPageState::releaseMomentTick()
{
    if (!m_holdsMomentTick)
        return;
    m_holdsMomentTick = false;
    TickSilence::release(TickSilence::momentPlayback);
}

void _FlipClockPageState::_prepareMomentVideo(const CountdownMomentRef &moment, qint64 triggerMillis)
{
    if (!mounted() || !moment || moment->usesLightweightTemplate())
        return;
    dropPreparedVideo();
    qDebug().noquote() << "⏳ 预加载倒计时视频: " + moment->title;
    auto prepared = std::make_shared<PreparedVideo>();
    prepared->id = moment->id;
    prepared->triggerMillis = triggerMillis;
    prepared->controller = MomentVideo::create(moment->videoPath, this);
    m_preparedVideo = prepared;
    prepared->controller->initialize([prepared](const QString &error) {
        prepared->loadError = error;
        if (MomentVideoController::Done waiting = std::exchange(prepared->waiting, {}))
            waiting(error);
    });
    // Not taken by its moment (switched off or removed meanwhile): let it go.
    const qint64 untilUnused = triggerMillis + CountdownMomentManager::kGraceMillis + 1000 - Clock::nowMicros() / 1000;
    QPointer<_FlipClockPageState> self(this);
    Timers::singleShot(int(std::clamp<qint64>(untilUnused, 0, 60000)), this, [self, prepared] {
        if (self && self->m_preparedVideo == prepared)
            self->dropPreparedVideo();
    });
}

std::shared_ptr<_FlipClockPageState::PreparedVideo> _FlipClockPageState::takePreparedVideo(const QString &id,
                                                                                            qint64 triggerMillis)
{
    std::shared_ptr<PreparedVideo> prepared = std::exchange(m_preparedVideo, nullptr);
    if (prepared && prepared->controller && prepared->id == id && prepared->triggerMillis == triggerMillis)
        return prepared;
    if (prepared)
        releaseController(prepared->controller);
    return nullptr;
}

void _FlipClockPageState::dropPreparedVideo()
{
    if (std::shared_ptr<PreparedVideo> prepared = std::exchange(m_preparedVideo, nullptr)) {
        prepared->waiting = {};
        releaseController(prepared->controller);
    }
}

void _FlipClockPageState::_playMomentVideo(const CountdownMomentRef &moment, qint64 triggerMillis)
{
    // 1, 2
    const int generation = ++_momentPlaybackGeneration;
    _lightweightMoment.reset();
    qDebug().noquote() << "🎉 开始播放倒计时视频: " + moment->title;
    holdSounds(*moment);
    releaseController(_momentVideoController);
    _isMomentVideoPlaying = false;
    // 3, 4: the video loaded ahead when there is one, else it loads now. A
    // video that failed to load ahead fails here, and its moment is done.
    const std::shared_ptr<PreparedVideo> prepared = takePreparedVideo(moment->id, triggerMillis);
    MomentVideoController *controller =
        prepared ? prepared->controller.data() : MomentVideo::create(moment->videoPath, this);
    QPointer<MomentVideoController> guard(controller);
    QPointer<_FlipClockPageState> self(this);
    MomentVideoController::Done loaded = [self, guard, generation, moment, triggerMillis](const QString &error) {
        if (!guard)
            return;
        if (!self || !self->mounted() || self->_momentPlaybackGeneration != generation) {
            // Another playback or the page's end took over while it loaded.
            guard->deleteLater();
            return;
        }
        if (!error.isEmpty()) {
            guard->deleteLater();
            self->failMomentVideo(moment, triggerMillis, error);
            return;
        }
        MomentVideoController *c = guard.data();
        c->setLooping(false);
        // 5
        if (SettingsManager::_runMode == RunMode::screenSaver) {
            const bool sound = SettingsManager::screenSaverAudioEnabled;
            qDebug().noquote() << QStringLiteral("🔊 屏保模式: screenIndex=%1, audioEnabled=%2, shouldPlaySound=%2")
                                      .arg(SettingsManager::_screenIndex)
                                      .arg(sound ? QStringLiteral("true") : QStringLiteral("false"));
            if (sound) {
                c->setVolume(qBound(0.0, moment->videoVolume, 1.0));
                qDebug().noquote() << "🔊 设置视频音量: " + QString::number(qBound(0.0, moment->videoVolume, 1.0));
            } else {
                c->setVolume(0);
                qDebug().noquote() << "🔇 非主屏，视频静音";
            }
        } else {
            c->setVolume(qBound(0.0, moment->videoVolume, 1.0));
            qDebug().noquote() << "🔊 设置视频音量: " + QString::number(qBound(0.0, moment->videoVolume, 1.0));
        }
        // 6
        auto run = std::make_shared<LoopRun>();
        run->controller = c;
        run->moment = moment;
        run->triggerMillis = triggerMillis;
        run->loops = moment->loopCount;
        run->endless = moment->loopCount < 1;
        qDebug().noquote() << QStringLiteral("✅ 视频初始化完成，时长: %1, 目标循环次数: %2")
                                  .arg(c->durationMs())
                                  .arg(run->loops);
        // 7
        self->_momentVideoController = c;
        self->_isMomentVideoPlaying = true;
        self->publishVideoState(_VideoState{true, playbackClockOpacity(*moment), moment->showClock, moment->showDate,
                                            moment->showSlogan, moment->resolveSlogan()});
        self->markNeedsBuild();
        qDebug().noquote() << "=================== ValueNotifier 更新（仅视频层） ===================";
        QObject::connect(c, &MomentVideoController::failed, self.data(), [self, c, moment, triggerMillis](const QString &e) {
            if (self && self->_momentVideoController == c)
                self->failMomentVideo(moment, triggerMillis, e);
        });
        // 8
        self->playConfiguredLoops(run);
    };
    if (!prepared)
        controller->initialize(std::move(loaded));
    else if (prepared->loadError)
        loaded(*prepared->loadError);
    else
        prepared->waiting = std::move(loaded);
}

void _FlipClockPageState::failMomentVideo(const CountdownMomentRef &moment, qint64 triggerMillis, const QString &error)
{
    qDebug().noquote() << "❌ 视频播放失败: " + error;
    _stopMomentVideo();
    CountdownMomentManager::instance().markAsCompleted(moment->id, triggerMillis);
}

void _FlipClockPageState::playConfiguredLoops(const std::shared_ptr<LoopRun> &run)
{
    MomentVideoController *c = run->controller.data();
    const bool current = c && _momentVideoController == c && _isMomentVideoPlaying;
    if (current && (run->endless || run->plays < run->loops)) {
        const int play = ++run->plays;
        if (run->endless)
            qDebug().noquote() << QStringLiteral("✅ 开始第 %1 次播放（无限循环）").arg(play);
        else
            qDebug().noquote() << QStringLiteral("✅ 开始第 %1 / %2 次播放").arg(play).arg(run->loops);
        c->seekToStart();
        c->play();
        // The play ends at the end of the media, or its length + 200 ms after
        // it started once the length is known.
        QObject::disconnect(c, &MomentVideoController::endOfMedia, this, nullptr);
        QObject::disconnect(c, &MomentVideoController::durationChanged, this, nullptr);
        connect(c, &MomentVideoController::endOfMedia, this, [this, run, play] { endPlay(run, play); });
        auto armLength = [this, run, play](qint64 length) {
            if (length <= 0 || run->plays != play || !run->controller)
                return;
            const qint64 left = qMax<qint64>(0, length + kPlayTailMs - run->controller->positionMs());
            Timers::singleShot(int(left), run->controller.data(), [this, run, play] { endPlay(run, play); });
        };
        if (c->durationMs() > 0) {
            armLength(c->durationMs());
        } else {
            auto armed = std::make_shared<bool>(false);
            connect(c, &MomentVideoController::durationChanged, this, [armLength, armed](qint64 ms) {
                if (!*armed && ms > 0) {
                    *armed = true;
                    armLength(ms);
                }
            });
            // Neither an end nor a length: the video stalled.
            Timers::singleShot(MomentVideoController::kStallLimitMs, c, [this, run, play, armed] {
                if (*armed || run->plays != play || !run->controller || _momentVideoController != run->controller)
                    return;
                failMomentVideo(run->moment, run->triggerMillis, QStringLiteral("the video stalled"));
            });
        }
        return;
    }
    // 3, 4
    if (current && !run->endless) {
        qDebug().noquote() << "✅ 达到目标循环次数，停止播放";
        _stopMomentVideo();
        CountdownMomentManager::instance().markAsCompleted(run->moment->id, run->triggerMillis);
    }
}

void _FlipClockPageState::endPlay(const std::shared_ptr<LoopRun> &run, int play)
{
    // A second end of the same play (the media's end and the timer) is ignored.
    if (run->plays != play || run->ended >= play || m_disposed)
        return;
    run->ended = play;
    playConfiguredLoops(run);
}

void _FlipClockPageState::_playLightweightMoment(const CountdownMomentRef &moment, qint64 triggerMillis)
{
    // 1
    const int generation = ++_momentPlaybackGeneration;
    // 2
    holdSounds(*moment);
    releaseController(_momentVideoController);
    _isMomentVideoPlaying = false;
    // 3
    _lightweightMoment = moment;
    publishVideoState(
        _VideoState{true, playbackClockOpacity(*moment), moment->showClock, moment->showDate, false, QString()});
    if (mounted())
        markNeedsBuild();
    // 4, 5
    const int seconds = moment->effectiveEffectDurationSeconds();
    QPointer<_FlipClockPageState> self(this);
    Timers::singleShot(seconds * 1000, this, [self, generation, moment, triggerMillis] {
        if (!self || !self->mounted() || self->_momentPlaybackGeneration != generation || !self->_lightweightMoment ||
            self->_lightweightMoment->id != moment->id)
            return;
        self->_stopMomentVideo();
        CountdownMomentManager::instance().markAsCompleted(moment->id, triggerMillis);
    });
}

void _FlipClockPageState::_stopMomentVideo()
{
    qDebug().noquote() << "🛑 停止视频播放";
    releaseController(_momentVideoController);
    _isMomentVideoPlaying = false;
    _lightweightMoment.reset();
    ++_momentPlaybackGeneration;
    publishVideoState(_VideoState{});
    if (mounted())
        markNeedsBuild();
    qDebug().noquote() << "=================== ValueNotifier 更新（恢复背景） ===================";
    releaseMomentTick();
    // An open settings screen keeps the sounds quiet until it closes.
    if (!TickSilence::isHeldBy(TickSilence::settingsScreen))
        _resumeWhiteNoiseIfAllowed();
    qDebug().noquote() << "✅ 已恢复音效";
}
