#pragma once
#include "platform/platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A battery the test sets by hand. Reads answer at once with `status`
// (nullopt = a failed read), or are held until answerPending() when `hold`.
class FakeBattery : public platform::Battery {
public:
    static std::shared_ptr<FakeBattery> install();

    void read(Done done) override;
    bool watch(std::function<void()> changed) override;

    // A battery at level percent in state.
    void set(int level, platform::BatteryState state = platform::BatteryState::discharging);
    // Changes the charging state and tells the watcher, as the system would.
    void changeState(platform::BatteryState state);
    void answerPending();

    std::optional<platform::BatteryStatus> status = platform::BatteryStatus{};  // no battery
    bool canWatch = true;
    bool hold = false;
    int reads = 0;

private:
    std::function<void()> m_changed;
    std::vector<Done> m_pending;
};
