#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>

// Routes binary messages between the application and native plug-ins by
// channel name, in both directions: the application sends to the handler a
// plug-in set on a channel, and a plug-in sends to the handler the
// application set on it (events, calls from the native side). The two sides
// keep separate handlers, so one channel name serves both directions.
// Everything runs on the UI thread; a plug-in that produces messages on
// another thread posts them to the UI thread first.
class BinaryMessenger {
public:
    using Reply = std::function<void(const QByteArray &reply)>;
    using Handler = std::function<void(const QByteArray &message, Reply reply)>;

    static BinaryMessenger &instance();

    // Application to plug-in: sends to the plug-in's handler of the channel;
    // reply gets an empty array when no handler is set. Returns whether a
    // handler took the message.
    bool send(const QString &channel, const QByteArray &message, Reply reply = {});
    // The plug-in side's handler of a channel; an empty handler removes it.
    void setMessageHandler(const QString &channel, Handler handler);
    bool hasHandler(const QString &channel) const;

    // Plug-in to application: sends to the application's handler of the
    // channel; reply gets an empty array when no handler is set.
    bool sendToApplication(const QString &channel, const QByteArray &message, Reply reply = {});
    // The application side's handler of a channel; an empty handler removes it.
    void setApplicationHandler(const QString &channel, Handler handler);
    bool hasApplicationHandler(const QString &channel) const;

    void reset();  // tests

private:
    static bool route(const QHash<QString, Handler> &handlers, const QString &channel, const QByteArray &message,
                      Reply reply);
    static void setHandler(QHash<QString, Handler> &handlers, const QString &channel, Handler handler);
    QHash<QString, Handler> m_handlers;
    QHash<QString, Handler> m_applicationHandlers;
};
