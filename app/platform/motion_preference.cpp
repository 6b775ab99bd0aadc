#include "platform/motion_preference.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/windows/windows_motion.h"
#else
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QDBusVariant>
#endif

namespace {
#ifndef Q_OS_WIN
const QString kPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kSettingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString kGroup = QStringLiteral("org.gnome.desktop.interface");
const QString kKey = QStringLiteral("enable-animations");

// The portal wraps the value in one or two variants.
QVariant unwrap(QVariant v)
{
    while (v.canConvert<QDBusVariant>() && v.userType() == qMetaTypeId<QDBusVariant>())
        v = v.value<QDBusVariant>().variant();
    return v;
}
#endif
}  // namespace

MotionPreference &MotionPreference::instance()
{
    static MotionPreference *preference = new MotionPreference;
    return *preference;
}

MotionPreference::MotionPreference() = default;

void MotionPreference::readPlatform()
{
    m_read = true;
#ifdef Q_OS_WIN
    m_platformOff = windowsAnimationsOff().value_or(false);
#else
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusInterface portal(kPortalService, kPortalPath, kSettingsInterface, bus);
    if (!portal.isValid())
        return;
    portal.setTimeout(300);
    const QDBusMessage reply = portal.call(QStringLiteral("Read"), kGroup, kKey);
    if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
        const QVariant value = unwrap(reply.arguments().first());
        if (value.typeId() == QMetaType::Bool)
            m_platformOff = !value.toBool();
    }
#endif
}

bool MotionPreference::animationsOff()
{
    MotionPreference &p = instance();
    if (p.m_override)
        return *p.m_override;
    if (!p.m_read)
        p.readPlatform();
    return p.m_platformOff;
}

void MotionPreference::setOverride(std::optional<bool> animationsOff)
{
    MotionPreference &p = instance();
    p.m_override = animationsOff;
    Q_EMIT p.changed();
}
