#include "platform/windows/windows_battery.h"

#include "platform/battery_status.h"

#include <windows.h>

namespace platform::win {

void WinBattery::read(Done done)
{
    if (!done)
        return;
    SYSTEM_POWER_STATUS power{};
    if (!GetSystemPowerStatus(&power)) {
        done(std::nullopt);
        return;
    }
    done(batteryFromWindows(power.ACLineStatus, power.BatteryFlag, power.BatteryLifePercent));
}

}  // namespace platform::win
