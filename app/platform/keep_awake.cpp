#include "platform/keep_awake.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include "platform/windows/windows_platform.h"
#endif
#ifdef Q_OS_LINUX
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#endif

namespace {

struct State {
    bool on = false;
    KeepAwake::Backend backend;
#ifdef Q_OS_LINUX
    quint32 cookie = 0;     // the screensaver service's inhibit cookie, 0 = none
    bool pending = false;   // an Inhibit call has not answered yet
#endif
};

State &s()
{
    static State state;
    return state;
}

#ifdef Q_OS_LINUX
const char *const kService = "org.freedesktop.ScreenSaver";
const char *const kPath = "/org/freedesktop/ScreenSaver";

void unInhibit()
{
    if (!s().cookie)
        return;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("UnInhibit"));
    m << s().cookie;
    s().cookie = 0;
    QDBusConnection::sessionBus().asyncCall(m);
}

void desktopKeepAwake(bool on)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    if (!on) {
        unInhibit();  // an answer still on its way is given back when it comes
        return;
    }
    if (s().cookie || s().pending)
        return;
    QDBusMessage m = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Inhibit"));
    m << QStringLiteral("Tavlen") << QStringLiteral("The clock is showing");
    s().pending = true;
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(m));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        s().pending = false;
        const QDBusPendingReply<quint32> reply = *w;
        if (reply.isError())
            return;
        s().cookie = reply.value();
        if (!s().on)
            unInhibit();  // turned off meanwhile
    });
}
#endif

void defaultBackend(bool on)
{
#if defined(Q_OS_LINUX)
    desktopKeepAwake(on);
#elif defined(Q_OS_WIN)
    // The request belongs to the calling thread: set() runs on the UI thread.
    platform::win::keepDisplayAwake(on);
#else
    Q_UNUSED(on);
#endif
}

}  // namespace

void KeepAwake::set(bool on)
{
    if (on == s().on)
        return;
    s().on = on;
    if (s().backend)
        s().backend(on);
    else
        defaultBackend(on);
}

bool KeepAwake::isOn() { return s().on; }

void KeepAwake::setBackend(Backend backend) { s().backend = std::move(backend); }

void KeepAwake::reset()
{
    s().on = false;
    s().backend = nullptr;
}
