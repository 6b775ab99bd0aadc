#include "audio/hourly_chime.h"

#include "audio/tick_silence.h"

#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/player_manager.h"

#include <QtGlobal>

namespace {
struct State {
    quint64 run = 0;  // bumped by every start and by reset
    bool running = false;
    std::function<void(bool)> hold;
};

State &s()
{
    static State state;
    return state;
}

void holdTick(bool held)
{
    if (s().hold)
        s().hold(held);
    else
        TickSilence::set(TickSilence::hourlyChime, held);
}
}  // namespace

void HourlyChime::start(int hour)
{
    if (hour < 0 || hour > 23)
        return;
    const quint64 run = ++s().run;
    s().running = true;
    holdTick(true);
    PlayerManager::pauseWhiteNoise();
    Timers::singleShot(kChimeDelayMs, [run, hour] {
        if (run != s().run)
            return;
        PlayerManager::playHourlyChime(PlayerManager::chimePath());
        // The chime's request has completed here: the spoken hour follows.
        Timers::singleShot(kSpokenHourDelayMs, [run, hour] {
            if (run == s().run)
                PlayerManager::playHourlyChime(PlayerManager::spokenHourPathForSettings(hour));
        });
    });
    Timers::singleShot(kReleaseDelayMs, [run] {
        if (run != s().run)
            return;
        s().running = false;
        holdTick(false);
        PlayerManager::resumeWhiteNoise();
    });
}

bool HourlyChime::isRunning() { return s().running; }

void HourlyChime::setTickHold(std::function<void(bool)> hold) { s().hold = std::move(hold); }

void HourlyChime::reset()
{
    const quint64 run = s().run + 1;
    s() = State();
    s().run = run;
}
