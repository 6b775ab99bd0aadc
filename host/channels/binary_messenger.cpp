#include "channels/binary_messenger.h"

BinaryMessenger &BinaryMessenger::instance()
{
    static BinaryMessenger m;
    return m;
}

bool BinaryMessenger::route(const QHash<QString, Handler> &handlers, const QString &channel,
                            const QByteArray &message, Reply reply)
{
    auto it = handlers.constFind(channel);
    if (it == handlers.constEnd()) {
        if (reply)
            reply(QByteArray());
        return false;
    }
    Handler handler = it.value();  // a handler may replace itself while it runs
    handler(message, reply ? std::move(reply) : Reply([](const QByteArray &) {}));
    return true;
}

bool BinaryMessenger::send(const QString &channel, const QByteArray &message, Reply reply)
{
    return route(m_handlers, channel, message, std::move(reply));
}

void BinaryMessenger::setHandler(QHash<QString, Handler> &handlers, const QString &channel, Handler handler)
{
    if (handler)
        handlers.insert(channel, std::move(handler));
    else
        handlers.remove(channel);
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    setHandler(m_handlers, channel, std::move(handler));
}

bool BinaryMessenger::hasHandler(const QString &channel) const { return m_handlers.contains(channel); }

bool BinaryMessenger::sendToApplication(const QString &channel, const QByteArray &message, Reply reply)
{
    return route(m_applicationHandlers, channel, message, std::move(reply));
}

void BinaryMessenger::setApplicationHandler(const QString &channel, Handler handler)
{
    setHandler(m_applicationHandlers, channel, std::move(handler));
}

bool BinaryMessenger::hasApplicationHandler(const QString &channel) const
{
    return m_applicationHandlers.contains(channel);
}

void BinaryMessenger::reset()
{
    m_handlers.clear();
    m_applicationHandlers.clear();
}
