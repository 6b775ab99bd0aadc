#pragma once
// The application's side of an event channel: one subscription at a time.
// listen() sends "listen" to the native side and from then on hands every
// event of the stream to onEvent; cancel() sends "cancel". An error event
// (or a refused listen) reaches onError; the end of the stream reaches onDone.
// Several objects may serve one channel name: the latest listen wins, and an
// older object's cancel (or destruction) then leaves the newer stream alone.
#include "channels/binary_messenger.h"
#include "channels/standard_codec.h"

#include <QString>
#include <functional>

class EventChannel {
public:
    using EventHandler = std::function<void(const channels::EncodableValue &event)>;
    using ErrorHandler = std::function<void(const std::string &code, const std::string &message)>;
    using DoneHandler = std::function<void()>;

    explicit EventChannel(QString name,
                          const channels::StandardMethodCodec &codec = channels::StandardMethodCodec::instance());
    ~EventChannel();  // cancels a running subscription
    EventChannel(const EventChannel &) = delete;
    EventChannel &operator=(const EventChannel &) = delete;

    // Starts a subscription, ending one that runs. Events may arrive before
    // the native side's answer to "listen" does.
    void listen(const channels::EncodableValue &arguments, EventHandler onEvent, ErrorHandler onError = {},
                DoneHandler onDone = {});
    // Ends the subscription; does nothing when none runs.
    void cancel(const channels::EncodableValue &arguments = {});
    bool isListening() const { return m_listening; }
    const QString &name() const { return m_name; }

private:
    void stopReceiving();
    QString m_name;
    const channels::StandardMethodCodec &m_codec;
    bool m_listening = false;
    quint64 m_generation = 0;  // tells a stale answer from the current one
};
