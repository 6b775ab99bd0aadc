#include "channels/plugin_channels.h"

namespace plugin {

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin)
{
    tavlenAddPlugin(m_handle, plugin.release(), [](void *p) { delete static_cast<Plugin *>(p); });
}

MethodResult::MethodResult(TavlenPluginRegistrarRef registrar, TavlenResponseHandle *response,
                           const StandardMethodCodec &codec)
    : m_registrar(registrar), m_response(response), m_codec(codec)
{
}

MethodResult::~MethodResult()
{
    if (m_response)
        notImplemented();
}

void MethodResult::respond(const std::vector<uint8_t> &data)
{
    if (!m_response)
        return;  // answered already
    TavlenResponseHandle *response = m_response;
    m_response = nullptr;
    tavlenSendResponse(m_registrar, response, data.data(), data.size());
}

void MethodResult::success(const EncodableValue &result) { respond(m_codec.encodeSuccessEnvelope(result)); }

void MethodResult::error(const std::string &code, const std::string &message, const EncodableValue &details)
{
    respond(m_codec.encodeErrorEnvelope(code, message, details));
}

void MethodResult::notImplemented() { respond({}); }

MethodChannel::MethodChannel(TavlenPluginRegistrarRef registrar, std::string name, const StandardMethodCodec &codec)
    : m_registrar(registrar), m_name(std::move(name)), m_codec(codec)
{
}

MethodChannel::~MethodChannel()
{
    if (m_handler)
        tavlenSetMessageHandler(m_registrar, m_name.c_str(), nullptr, nullptr);
}

void MethodChannel::setMethodCallHandler(Handler handler)
{
    m_handler = std::move(handler);
    tavlenSetMessageHandler(m_registrar, m_name.c_str(), m_handler ? &MethodChannel::onMessage : nullptr,
                            m_handler ? this : nullptr);
}

void MethodChannel::invokeMethod(const std::string &method, const EncodableValue &arguments)
{
    const auto message = m_codec.encodeMethodCall({method, arguments});
    tavlenSendMessage(m_registrar, m_name.c_str(), message.data(), message.size(), nullptr, nullptr);
}

void MethodChannel::onMessage(const uint8_t *message, size_t size, TavlenResponseHandle *response, void *self)
{
    auto *channel = static_cast<MethodChannel *>(self);
    auto result = std::make_unique<MethodResult>(channel->m_registrar, response, channel->m_codec);
    const auto call = channel->m_codec.decodeMethodCall(message, size);
    if (!call || !channel->m_handler) {
        result->error("malformed", "The message is not a method call");
        return;
    }
    channel->m_handler(*call, std::move(result));
}

EventSink::EventSink(TavlenPluginRegistrarRef registrar, std::string channel, const StandardMethodCodec &codec)
    : m_registrar(registrar), m_channel(std::move(channel)), m_codec(codec)
{
}

void EventSink::success(const EncodableValue &event)
{
    const auto message = m_codec.encodeSuccessEnvelope(event);
    tavlenSendMessage(m_registrar, m_channel.c_str(), message.data(), message.size(), nullptr, nullptr);
}

void EventSink::error(const std::string &code, const std::string &message, const EncodableValue &details)
{
    const auto envelope = m_codec.encodeErrorEnvelope(code, message, details);
    tavlenSendMessage(m_registrar, m_channel.c_str(), envelope.data(), envelope.size(), nullptr, nullptr);
}

void EventSink::endOfStream() { tavlenSendMessage(m_registrar, m_channel.c_str(), nullptr, 0, nullptr, nullptr); }

EventChannel::EventChannel(TavlenPluginRegistrarRef registrar, std::string name, const StandardMethodCodec &codec)
    : m_registrar(registrar), m_name(std::move(name)), m_codec(codec)
{
}

EventChannel::~EventChannel()
{
    if (m_handler)
        tavlenSetMessageHandler(m_registrar, m_name.c_str(), nullptr, nullptr);
}

void EventChannel::setStreamHandler(std::unique_ptr<StreamHandler> handler)
{
    m_handler = std::move(handler);
    m_listening = false;
    tavlenSetMessageHandler(m_registrar, m_name.c_str(), m_handler ? &EventChannel::onMessage : nullptr,
                            m_handler ? this : nullptr);
}

void EventChannel::onMessage(const uint8_t *message, size_t size, TavlenResponseHandle *response, void *self)
{
    auto *channel = static_cast<EventChannel *>(self);
    MethodResult result(channel->m_registrar, response, channel->m_codec);
    const auto call = channel->m_codec.decodeMethodCall(message, size);
    if (!call || !channel->m_handler) {
        result.error("malformed", "The message is not a method call");
        return;
    }
    if (call->method == "listen") {
        if (channel->m_listening) {
            // One stream at a time: the old one ends before the new one starts.
            channel->m_handler->onCancel(EncodableValue());
            channel->m_listening = false;
        }
        auto sink = std::make_unique<EventSink>(channel->m_registrar, channel->m_name, channel->m_codec);
        if (auto error = channel->m_handler->onListen(call->arguments, std::move(sink))) {
            result.error(error->code, error->message, error->details);
            return;
        }
        channel->m_listening = true;
        result.success();
    } else if (call->method == "cancel") {
        if (!channel->m_listening) {
            result.error("error", "No active stream to cancel");
            return;
        }
        channel->m_listening = false;
        if (auto error = channel->m_handler->onCancel(call->arguments)) {
            result.error(error->code, error->message, error->details);
            return;
        }
        result.success();
    } else {
        result.notImplemented();
    }
}

}  // namespace plugin
