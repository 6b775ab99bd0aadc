#include "channels/method_channel.h"

#include <QHash>

using namespace channels;

namespace {
// The channel object whose call handler is set on each channel name. A newer
// object that sets its handler on the same name takes the name over; an
// older one, going away later (a replaced page), leaves it alone.
QHash<QString, MethodChannel *> &owners()
{
    static QHash<QString, MethodChannel *> o;
    return o;
}
}  // namespace

MethodChannel::MethodChannel(QString name, const StandardMethodCodec &codec) : m_name(std::move(name)), m_codec(codec) {}

MethodChannel::~MethodChannel()
{
    if (owners().value(m_name) == this) {
        owners().remove(m_name);
        BinaryMessenger::instance().setApplicationHandler(m_name, {});
    }
}

void MethodChannel::invokeMethod(const std::string &method, const EncodableValue &arguments, ResultCallback result)
{
    const auto message = m_codec.encodeMethodCall({method, arguments});
    const StandardMethodCodec &codec = m_codec;
    BinaryMessenger::instance().send(
        m_name, QByteArray(reinterpret_cast<const char *>(message.data()), qsizetype(message.size())),
        [result = std::move(result), &codec](const QByteArray &reply) {
            if (!result)
                return;
            if (reply.isEmpty()) {
                result(std::nullopt);
                return;
            }
            result(codec.decodeEnvelope(reinterpret_cast<const uint8_t *>(reply.constData()), size_t(reply.size())));
        });
}

void MethodChannel::setMethodCallHandler(CallHandler handler)
{
    if (!handler) {
        if (owners().value(m_name) == this) {
            owners().remove(m_name);
            BinaryMessenger::instance().setApplicationHandler(m_name, {});
        }
        return;
    }
    owners().insert(m_name, this);
    const StandardMethodCodec &codec = m_codec;
    BinaryMessenger::instance().setApplicationHandler(
        m_name, [handler = std::move(handler), &codec](const QByteArray &message, BinaryMessenger::Reply reply) {
            const auto call =
                codec.decodeMethodCall(reinterpret_cast<const uint8_t *>(message.constData()), size_t(message.size()));
            std::vector<uint8_t> answer = call ? codec.encodeSuccessEnvelope(handler(*call))
                                               : codec.encodeErrorEnvelope("malformed", "The message is not a method call");
            reply(QByteArray(reinterpret_cast<const char *>(answer.data()), qsizetype(answer.size())));
        });
}
