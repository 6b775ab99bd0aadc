#include "platform/linux/linux_battery.h"

#include "platform/battery_status.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QVariantMap>
#include <memory>

namespace platform {

namespace {
const QString kService = QStringLiteral("org.freedesktop.UPower");
const QString kDisplayDevice = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");
const QString kDeviceInterface = QStringLiteral("org.freedesktop.UPower.Device");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

std::string readSmall(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.read(64).toStdString();
}
}  // namespace

void LinuxBatteryWatcher::propertiesChanged()
{
    if (m_changed)
        m_changed();
}

LinuxBattery::LinuxBattery() : m_sysfsRoot(QStringLiteral("/sys/class/power_supply")), m_useUPower(true) {}

LinuxBattery::LinuxBattery(const QString &sysfsRoot) : m_sysfsRoot(sysfsRoot), m_useUPower(false) {}

LinuxBattery::~LinuxBattery() { delete m_watcher; }

BatteryStatus LinuxBattery::readSysfs(const QString &root)
{
    QDir dir(root);
    const QStringList entries = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString &entry : entries) {
        const QString base = dir.filePath(entry) + QLatin1Char('/');
        const auto status = batteryFromSysfs(readSmall(base + QStringLiteral("type")),
                                             readSmall(base + QStringLiteral("present")),
                                             readSmall(base + QStringLiteral("capacity")),
                                             readSmall(base + QStringLiteral("status")));
        if (status)
            return *status;
    }
    return BatteryStatus{};
}

void LinuxBattery::read(Done done)
{
    if (!done)
        return;
    const QString root = m_sysfsRoot;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!m_useUPower || !bus.isConnected() || !QCoreApplication::instance()) {
        done(readSysfs(root));
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kDisplayDevice, kProperties, QStringLiteral("GetAll"));
    call << kDeviceInterface;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000), QCoreApplication::instance());
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [done = std::move(done), root](QDBusPendingCallWatcher *w) {
                         w->deleteLater();
                         QDBusPendingReply<QVariantMap> reply = *w;
                         if (reply.isError()) {
                             done(readSysfs(root));  // no UPower: the kernel's view
                             return;
                         }
                         const QVariantMap p = reply.value();
                         done(batteryFromUPower(p.value(QStringLiteral("IsPresent")).toBool(),
                                                p.value(QStringLiteral("Type")).toUInt(),
                                                p.value(QStringLiteral("Percentage")).toDouble(),
                                                p.value(QStringLiteral("State")).toUInt()));
                     });
}

bool LinuxBattery::watch(std::function<void()> changed)
{
    if (!m_useUPower)
        return false;
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected())
        return false;
    delete m_watcher;
    m_watcher = new LinuxBatteryWatcher(std::move(changed));
    return bus.connect(kService, kDisplayDevice, kProperties, QStringLiteral("PropertiesChanged"), m_watcher,
                       SLOT(propertiesChanged()));
}

}  // namespace platform
