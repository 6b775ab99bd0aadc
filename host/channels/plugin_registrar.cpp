#include "channels/plugin_registrar.h"

#include <QSocketNotifier>

namespace {

// The answer slot of one message a plug-in handles.
struct ResponseSlot {
    BinaryMessenger::Reply reply;
};

QByteArray bytes(const uint8_t *data, size_t size)
{
    if (!data || size == 0)
        return QByteArray();
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

PluginRegistrar *hostOf(void *host) { return static_cast<PluginRegistrar *>(host); }

void apiSetMessageHandler(void *host, const char *channel, TavlenMessageCallback callback, void *userData)
{
    if (!host || !channel)
        return;
    const QString name = QString::fromUtf8(channel);
    if (!callback) {
        hostOf(host)->messenger().setMessageHandler(name, {});
        return;
    }
    hostOf(host)->messenger().setMessageHandler(
        name, [callback, userData](const QByteArray &message, BinaryMessenger::Reply reply) {
            auto *slot = new ResponseSlot{std::move(reply)};
            callback(reinterpret_cast<const uint8_t *>(message.constData()), size_t(message.size()),
                     reinterpret_cast<TavlenResponseHandle *>(slot), userData);
        });
}

int apiSendMessage(void *host, const char *channel, const uint8_t *message, size_t size, TavlenReplyCallback reply,
                   void *userData)
{
    if (!host || !channel)
        return 0;
    BinaryMessenger::Reply onReply;
    if (reply) {
        onReply = [reply, userData](const QByteArray &answer) {
            reply(reinterpret_cast<const uint8_t *>(answer.constData()), size_t(answer.size()), userData);
        };
    }
    return hostOf(host)->messenger().sendToApplication(QString::fromUtf8(channel), bytes(message, size),
                                                       std::move(onReply))
               ? 1
               : 0;
}

void apiSendResponse(void *host, TavlenResponseHandle *response, const uint8_t *data, size_t size)
{
    auto *slot = reinterpret_cast<ResponseSlot *>(response);
    if (!slot)
        return;
    if (host && slot->reply)
        slot->reply(bytes(data, size));
    delete slot;
}

void apiAddPlugin(void *host, void *plugin, TavlenDestroyCallback destroy)
{
    if (host)
        hostOf(host)->addPlugin(plugin, destroy);
}

int apiWatchFd(void *host, int fd, TavlenFdCallback callback, void *userData)
{
    return host ? hostOf(host)->watchFd(fd, callback, userData) : 0;
}

void apiUnwatchFd(void *host, int watchId)
{
    if (host)
        hostOf(host)->unwatchFd(watchId);
}

// Plain data that outlives the registrar object: a plug-in's static
// destructors may still call through it at process end, and then find no
// host and do nothing.
TavlenPluginRegistrar s_handle = {sizeof(TavlenPluginRegistrar), TAVLEN_PLUGIN_API_VERSION, nullptr,
                                  apiSetMessageHandler, apiSendMessage, apiSendResponse, apiAddPlugin,
                                  apiWatchFd, apiUnwatchFd};

}  // namespace

PluginRegistrar &PluginRegistrar::instance()
{
    static PluginRegistrar r;
    return r;
}

PluginRegistrar::~PluginRegistrar()
{
    destroyPlugins();
    s_handle.host = nullptr;
}

TavlenPluginRegistrarRef PluginRegistrar::handle()
{
    s_handle.host = this;
    return &s_handle;
}

void PluginRegistrar::registerPlugin(const QString &name, const RegisterFn &fn)
{
    if (m_names.contains(name))
        return;
    m_names << name;
    if (fn)
        fn(*this);
}

void PluginRegistrar::addPlugin(void *plugin, TavlenDestroyCallback destroy)
{
    if (plugin)
        m_plugins.emplace_back(plugin, destroy);
}

int PluginRegistrar::watchFd(int fd, TavlenFdCallback callback, void *userData)
{
    if (fd < 0 || !callback)
        return 0;
    const int id = m_nextWatchId++;
    auto *notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [callback, userData, fd] { callback(fd, userData); });
    m_watches.insert(id, notifier);
    return id;
}

void PluginRegistrar::unwatchFd(int watchId)
{
    if (QSocketNotifier *notifier = m_watches.take(watchId)) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
}

void PluginRegistrar::destroyPlugins()
{
    while (!m_plugins.empty()) {
        auto [plugin, destroy] = m_plugins.back();
        m_plugins.pop_back();
        if (destroy)
            destroy(plugin);
    }
    for (QSocketNotifier *notifier : std::as_const(m_watches)) {
        notifier->setEnabled(false);
        delete notifier;
    }
    m_watches.clear();
}

void PluginRegistrar::reset()
{
    destroyPlugins();
    m_names.clear();
    BinaryMessenger::instance().reset();
}
