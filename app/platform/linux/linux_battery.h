#pragma once
// The battery on Linux: UPower's display device over the system D-Bus, else
// the batteries under /sys/class/power_supply.
#include "platform/platform.h"

#include <QObject>
#include <QString>

namespace platform {

class LinuxBattery;

// Receives UPower's property changes for LinuxBattery (a QObject of its own,
// so the interface stays free of Qt).
class LinuxBatteryWatcher : public QObject {
    Q_OBJECT
public:
    explicit LinuxBatteryWatcher(std::function<void()> changed) : m_changed(std::move(changed)) {}
public Q_SLOTS:
    void propertiesChanged();

private:
    std::function<void()> m_changed;
};

class LinuxBattery : public Battery {
public:
    LinuxBattery();  // UPower on the system bus, then /sys/class/power_supply
    // Tests: no D-Bus, the given folder in place of /sys/class/power_supply.
    explicit LinuxBattery(const QString &sysfsRoot);
    ~LinuxBattery() override;

    void read(Done done) override;
    bool watch(std::function<void()> changed) override;

    // The first present battery under the folder; not present when none is.
    static BatteryStatus readSysfs(const QString &root);

private:
    QString m_sysfsRoot;
    bool m_useUPower;
    LinuxBatteryWatcher *m_watcher = nullptr;
};

}  // namespace platform
