#include "platform/battery_status.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace platform {

namespace {
std::string trimmed(const std::string &text)
{
    auto begin = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    auto end = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return begin < end ? std::string(begin, end) : std::string();
}
}  // namespace

std::optional<BatteryStatus> batteryFromWindows(unsigned acLineStatus, unsigned batteryFlag, unsigned lifePercent)
{
    if (batteryFlag != 255 && (batteryFlag & 128u))
        return BatteryStatus{};  // no system battery
    if (batteryFlag == 255 || lifePercent > 100)
        return std::nullopt;  // the system does not know
    BatteryStatus status;
    status.present = true;
    status.level = int(lifePercent);
    if (batteryFlag & 8u)
        status.state = BatteryState::charging;
    else if (acLineStatus == 1)
        status.state = lifePercent >= 100 ? BatteryState::full : BatteryState::connectedNotCharging;
    else if (acLineStatus == 0)
        status.state = BatteryState::discharging;
    return status;
}

BatteryStatus batteryFromUPower(bool isPresent, unsigned type, double percentage, unsigned state)
{
    BatteryStatus status;
    if (!isPresent || type != 2 || !std::isfinite(percentage))
        return status;
    status.present = true;
    status.level = int(std::lround(percentage));
    switch (state) {
    case 1: status.state = BatteryState::charging; break;
    case 2:
    case 3:
    case 6: status.state = BatteryState::discharging; break;
    case 4: status.state = BatteryState::full; break;
    case 5: status.state = BatteryState::connectedNotCharging; break;
    default: status.state = BatteryState::unknown; break;
    }
    return status;
}

std::optional<BatteryStatus> batteryFromSysfs(const std::string &type, const std::string &present,
                                              const std::string &capacity, const std::string &status)
{
    if (trimmed(type) != "Battery")
        return std::nullopt;
    if (!trimmed(present).empty() && trimmed(present) == "0")
        return std::nullopt;
    const std::string cap = trimmed(capacity);
    if (cap.empty() || !std::all_of(cap.begin(), cap.end(), [](unsigned char c) { return std::isdigit(c); }) ||
        cap.size() > 6)
        return std::nullopt;
    BatteryStatus out;
    out.present = true;
    out.level = std::atoi(cap.c_str());
    const std::string s = trimmed(status);
    if (s == "Charging")
        out.state = BatteryState::charging;
    else if (s == "Discharging")
        out.state = BatteryState::discharging;
    else if (s == "Full")
        out.state = BatteryState::full;
    else if (s == "Not charging")
        out.state = BatteryState::connectedNotCharging;
    return out;
}

}  // namespace platform
