#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

// Routes binary messages between the application and native plug-ins by
// channel name. Everything runs on the UI thread; a plug-in that produces
// messages on another thread posts them to the UI thread first.
class BinaryMessenger {
public:
    using Reply = std::function<void(const QByteArray &reply)>;
    using Handler = std::function<void(const QByteArray &message, Reply reply)>;

    static BinaryMessenger &instance();

    // Sends to the handler of the channel; reply gets an empty array when no
    // handler is set. Returns whether a handler took the message.
    bool send(const QString &channel, const QByteArray &message, Reply reply = {});
    // One handler per channel; an empty handler removes it.
    void setMessageHandler(const QString &channel, Handler handler);
    bool hasHandler(const QString &channel) const;
    void reset();  // tests

private:
    QHash<QString, Handler> m_handlers;
};
