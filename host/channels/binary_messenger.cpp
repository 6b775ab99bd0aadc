#include "channels/binary_messenger.h"

BinaryMessenger &BinaryMessenger::instance()
{
    static BinaryMessenger m;
    return m;
}

bool BinaryMessenger::send(const QString &channel, const QByteArray &message, Reply reply)
{
    auto it = m_handlers.constFind(channel);
    if (it == m_handlers.constEnd()) {
        if (reply)
            reply(QByteArray());
        return false;
    }
    Handler handler = it.value();  // a handler may replace itself while it runs
    handler(message, reply ? std::move(reply) : Reply([](const QByteArray &) {}));
    return true;
}

void BinaryMessenger::setMessageHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

bool BinaryMessenger::hasHandler(const QString &channel) const { return m_handlers.contains(channel); }
void BinaryMessenger::reset() { m_handlers.clear(); }
