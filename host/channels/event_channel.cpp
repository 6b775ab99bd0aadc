#include "channels/event_channel.h"

using namespace channels;

namespace {
// The channel object whose subscription currently receives each channel's
// events. A newer subscription on the same name supersedes an older one: the
// native side has already ended the older stream when it took the new listen.
QHash<QString, EventChannel *> &owners()
{
    static QHash<QString, EventChannel *> o;
    return o;
}

QByteArray toBytes(const std::vector<uint8_t> &data)
{
    return QByteArray(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
}
}  // namespace

EventChannel::EventChannel(QString name, const StandardMethodCodec &codec) : m_name(std::move(name)), m_codec(codec) {}

EventChannel::~EventChannel()
{
    if (m_listening)
        cancel();
    if (owners().value(m_name) == this)
        owners().remove(m_name);
}

void EventChannel::stopReceiving()
{
    m_listening = false;
    ++m_generation;
    if (owners().value(m_name) == this) {
        owners().remove(m_name);
        BinaryMessenger::instance().setApplicationHandler(m_name, {});
    }
}

void EventChannel::listen(const EncodableValue &arguments, EventHandler onEvent, ErrorHandler onError, DoneHandler onDone)
{
    if (m_listening)
        cancel();
    if (EventChannel *previous = owners().value(m_name); previous && previous != this) {
        previous->m_listening = false;  // superseded: its stream ends with this listen
        ++previous->m_generation;
    }
    owners().insert(m_name, this);
    m_listening = true;
    const quint64 generation = ++m_generation;
    const StandardMethodCodec &codec = m_codec;

    BinaryMessenger::instance().setApplicationHandler(
        m_name, [this, generation, &codec, onEvent, onError, onDone](const QByteArray &message, BinaryMessenger::Reply reply) {
            reply(QByteArray());
            if (generation != m_generation)
                return;
            if (message.isEmpty()) {  // the native side ended the stream
                stopReceiving();
                if (onDone)
                    onDone();
                return;
            }
            const auto envelope =
                codec.decodeEnvelope(reinterpret_cast<const uint8_t *>(message.constData()), size_t(message.size()));
            if (!envelope) {
                if (onError)
                    onError("malformed", "An event could not be decoded");
                return;
            }
            if (envelope->success) {
                if (onEvent)
                    onEvent(envelope->result);
            } else if (onError) {
                onError(envelope->errorCode, envelope->errorMessage);
            }
        });

    BinaryMessenger::instance().send(
        m_name, toBytes(codec.encodeMethodCall({"listen", arguments})),
        [this, generation, &codec, onError](const QByteArray &reply) {
            if (generation != m_generation)
                return;
            const auto envelope =
                reply.isEmpty() ? std::nullopt
                                : codec.decodeEnvelope(reinterpret_cast<const uint8_t *>(reply.constData()), size_t(reply.size()));
            if (envelope && envelope->success)
                return;
            stopReceiving();
            if (!onError)
                return;
            if (!envelope)
                onError("unavailable", "No native side serves " + m_name.toStdString());
            else
                onError(envelope->errorCode, envelope->errorMessage);
        });
}

void EventChannel::cancel(const EncodableValue &arguments)
{
    if (!m_listening)
        return;
    stopReceiving();
    BinaryMessenger::instance().send(m_name, toBytes(m_codec.encodeMethodCall({"cancel", arguments})));
}
