#include "platform/platform.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/windows/windows_battery.h"
#include "platform/windows/windows_data_protection.h"
#include "platform/windows/windows_hardware_queries.h"
#include "platform/windows/windows_platform.h"
#else
#include "platform/linux/linux_autostart.h"
#include "platform/linux/linux_battery.h"
#include "platform/linux/linux_data_protection.h"
#include "platform/linux/linux_platform.h"
#endif

#include <mutex>

namespace platform {

namespace {
#ifdef Q_OS_WIN
using NativeRegistry = win::WinRegistry;
using NativeProcesses = win::WinProcesses;
using NativeWindowShell = win::WinWindowShell;
using NativeScreens = win::WinScreens;
using NativeBattery = win::WinBattery;
using NativeDataProtection = win::WinDataProtection;
using NativeHardwareQueries = win::WinHardwareQueries;
using NativeAutostart = win::WinAutostart;
#else
using NativeRegistry = LinuxRegistry;
using NativeProcesses = LinuxProcesses;
using NativeWindowShell = LinuxWindowShell;
using NativeScreens = LinuxScreens;
using NativeBattery = LinuxBattery;
using NativeDataProtection = LinuxDataProtection;
using NativeHardwareQueries = LinuxHardwareQueries;
using NativeAutostart = LinuxAutostart;
#endif

struct Instances {
    std::mutex lock;
    std::shared_ptr<Registry> registry;
    std::shared_ptr<Processes> processes;
    std::shared_ptr<WindowShell> windowShell;
    std::shared_ptr<Screens> screens;
    std::shared_ptr<Battery> battery;
    std::shared_ptr<DataProtection> dataProtection;
    std::shared_ptr<Autostart> autostart;
    std::shared_ptr<HardwareQueries> hardwareQueries;
};
Instances &instances()
{
    static Instances i;
    return i;
}

// The installed instance, or the real implementation made on first use.
template <typename T, typename Make>
T &current(std::shared_ptr<T> &slot, Make make)
{
    std::lock_guard guard(instances().lock);
    if (!slot)
        slot = make();
    return *slot;
}

// Installs an instance (tests' fakes); null goes back to the real one.
template <typename T>
void install(std::shared_ptr<T> &slot, std::shared_ptr<T> instance)
{
    std::lock_guard guard(instances().lock);
    slot = std::move(instance);
}
}  // namespace

Registry &registry()
{
    return current(instances().registry, [] { return std::make_shared<NativeRegistry>(); });
}
Processes &processes()
{
    return current(instances().processes, [] { return std::make_shared<NativeProcesses>(); });
}
WindowShell &windowShell()
{
    return current(instances().windowShell, [] { return std::make_shared<NativeWindowShell>(); });
}
Screens &screens()
{
    return current(instances().screens, [] { return std::make_shared<NativeScreens>(); });
}

Battery &battery()
{
    return current(instances().battery, [] { return std::make_shared<NativeBattery>(); });
}

DataProtection &dataProtection()
{
    return current(instances().dataProtection, [] { return std::make_shared<NativeDataProtection>(); });
}

Autostart &autostart()
{
    return current(instances().autostart, [] { return std::make_shared<NativeAutostart>(); });
}

std::shared_ptr<HardwareQueries> hardwareQueries()
{
    current(instances().hardwareQueries, [] { return std::make_shared<NativeHardwareQueries>(); });
    std::lock_guard guard(instances().lock);
    return instances().hardwareQueries;
}

void setRegistry(std::shared_ptr<Registry> r) { install(instances().registry, std::move(r)); }
void setProcesses(std::shared_ptr<Processes> p) { install(instances().processes, std::move(p)); }
void setWindowShell(std::shared_ptr<WindowShell> w) { install(instances().windowShell, std::move(w)); }
void setScreens(std::shared_ptr<Screens> s) { install(instances().screens, std::move(s)); }
void setBattery(std::shared_ptr<Battery> b) { install(instances().battery, std::move(b)); }
void setDataProtection(std::shared_ptr<DataProtection> d) { install(instances().dataProtection, std::move(d)); }
void setAutostart(std::shared_ptr<Autostart> a) { install(instances().autostart, std::move(a)); }

void setHardwareQueries(std::shared_ptr<HardwareQueries> q) { install(instances().hardwareQueries, std::move(q)); }

void reset()
{
    std::lock_guard guard(instances().lock);
    instances().registry.reset();
    instances().processes.reset();
    instances().windowShell.reset();
    instances().screens.reset();
    instances().battery.reset();
    instances().dataProtection.reset();
    instances().autostart.reset();
    instances().hardwareQueries.reset();
}

}  // namespace platform
