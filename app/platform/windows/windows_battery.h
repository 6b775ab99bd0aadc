#pragma once
// The battery on Windows: GetSystemPowerStatus (Win32 only).
#include "platform/platform.h"

namespace platform::win {

class WinBattery : public Battery {
public:
    // Answers at once, on the calling thread.
    void read(Done done) override;
    // Windows tells power changes only to a window; the caller polls instead.
    bool watch(std::function<void()>) override { return false; }
};

}  // namespace platform::win
