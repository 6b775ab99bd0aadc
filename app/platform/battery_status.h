#pragma once
// How each platform's battery answer becomes a BatteryStatus. Standard
// library only: the Windows build compiles it too.
#include "platform/platform.h"

#include <optional>
#include <string>

namespace platform {

// GetSystemPowerStatus: ACLineStatus, BatteryFlag, BatteryLifePercent.
// BatteryFlag 128 means "no system battery"; 255 values mean "unknown",
// which is a failed read.
std::optional<BatteryStatus> batteryFromWindows(unsigned acLineStatus, unsigned batteryFlag, unsigned lifePercent);

// UPower's display device: IsPresent, Type (2 = battery), Percentage, State
// (1 charging, 2 discharging, 3 empty, 4 full, 5 pending charge, 6 pending discharge).
BatteryStatus batteryFromUPower(bool isPresent, unsigned type, double percentage, unsigned state);

// One /sys/class/power_supply entry: its "type", "present" (empty when the
// file is missing), "capacity" and "status" files. Not a battery, or a battery
// that is not present: nullopt (look at the next entry).
std::optional<BatteryStatus> batteryFromSysfs(const std::string &type, const std::string &present,
                                              const std::string &capacity, const std::string &status);

}  // namespace platform
