#include "fakes/fake_battery.h"

std::shared_ptr<FakeBattery> FakeBattery::install()
{
    auto f = std::make_shared<FakeBattery>();
    platform::setBattery(f);
    return f;
}

void FakeBattery::read(Done done)
{
    ++reads;
    if (hold)
        m_pending.push_back(std::move(done));
    else if (done)
        done(status);
}

bool FakeBattery::watch(std::function<void()> changed)
{
    if (!canWatch)
        return false;
    m_changed = std::move(changed);
    return true;
}

void FakeBattery::set(int level, platform::BatteryState state)
{
    status = platform::BatteryStatus{true, level, state};
}

void FakeBattery::changeState(platform::BatteryState state)
{
    if (!status)
        status = platform::BatteryStatus{true, 0, state};
    status->state = state;
    if (m_changed)
        m_changed();
}

void FakeBattery::answerPending()
{
    auto pending = std::move(m_pending);
    m_pending.clear();
    for (auto &done : pending)
        if (done)
            done(status);
}
