#pragma once
// The native side of method and event channels, for plug-in libraries. Built
// on the C interface of plugin_api.h and the standard library alone, so the
// same code runs in the Linux plug-ins and cross-compiles for Windows.
#include "channels/plugin_api.h"
#include "channels/standard_codec.h"

#include <functional>
#include <memory>
#include <string>

namespace plugin {

using channels::EncodableValue;
using channels::MethodCall;
using channels::StandardMethodCodec;

// Base of a plug-in object; the registrar owns it from registration on.
class Plugin {
public:
    virtual ~Plugin() = default;
};

class PluginRegistrar {
public:
    explicit PluginRegistrar(TavlenPluginRegistrarRef handle) : m_handle(handle) {}
    TavlenPluginRegistrarRef handle() const { return m_handle; }
    // The host destroys the plug-in when it shuts its plug-ins down.
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    TavlenPluginRegistrarRef m_handle;
};

// The answer to one method call. Answered at most once; a result released
// without an answer answers "not implemented".
class MethodResult {
public:
    MethodResult(TavlenPluginRegistrarRef registrar, TavlenResponseHandle *response, const StandardMethodCodec &codec);
    ~MethodResult();
    MethodResult(const MethodResult &) = delete;
    MethodResult &operator=(const MethodResult &) = delete;

    void success(const EncodableValue &result = EncodableValue());
    void error(const std::string &code, const std::string &message = std::string(),
               const EncodableValue &details = EncodableValue());
    void notImplemented();

private:
    void respond(const std::vector<uint8_t> &data);
    TavlenPluginRegistrarRef m_registrar;
    TavlenResponseHandle *m_response;
    const StandardMethodCodec &m_codec;
};

class MethodChannel {
public:
    using Handler = std::function<void(const MethodCall &call, std::unique_ptr<MethodResult> result)>;

    MethodChannel(TavlenPluginRegistrarRef registrar, std::string name, const StandardMethodCodec &codec);
    ~MethodChannel();  // removes its handler
    MethodChannel(const MethodChannel &) = delete;
    MethodChannel &operator=(const MethodChannel &) = delete;

    // An empty handler removes it.
    void setMethodCallHandler(Handler handler);
    // Calls a method of the application's side; no answer is awaited.
    void invokeMethod(const std::string &method, const EncodableValue &arguments = EncodableValue());
    const std::string &name() const { return m_name; }

private:
    static void onMessage(const uint8_t *message, size_t size, TavlenResponseHandle *response, void *self);
    TavlenPluginRegistrarRef m_registrar;
    std::string m_name;
    const StandardMethodCodec &m_codec;
    Handler m_handler;
};

// Sends the events of one stream to the application.
class EventSink {
public:
    EventSink(TavlenPluginRegistrarRef registrar, std::string channel, const StandardMethodCodec &codec);
    void success(const EncodableValue &event = EncodableValue());
    void error(const std::string &code, const std::string &message = std::string(),
               const EncodableValue &details = EncodableValue());
    void endOfStream();

private:
    TavlenPluginRegistrarRef m_registrar;
    std::string m_channel;
    const StandardMethodCodec &m_codec;
};

struct StreamHandlerError {
    std::string code;
    std::string message;
    EncodableValue details;
};

class StreamHandler {
public:
    virtual ~StreamHandler() = default;
    // Nothing means success.
    virtual std::unique_ptr<StreamHandlerError> onListen(const EncodableValue &arguments, std::unique_ptr<EventSink> sink) = 0;
    virtual std::unique_ptr<StreamHandlerError> onCancel(const EncodableValue &arguments) = 0;
};

// A stream handler made of two plain functions.
class StreamHandlerFunctions : public StreamHandler {
public:
    using ListenFn = std::function<std::unique_ptr<StreamHandlerError>(const EncodableValue &, std::unique_ptr<EventSink>)>;
    using CancelFn = std::function<std::unique_ptr<StreamHandlerError>(const EncodableValue &)>;
    StreamHandlerFunctions(ListenFn listen, CancelFn cancel) : m_listen(std::move(listen)), m_cancel(std::move(cancel)) {}
    std::unique_ptr<StreamHandlerError> onListen(const EncodableValue &arguments, std::unique_ptr<EventSink> sink) override
    {
        return m_listen(arguments, std::move(sink));
    }
    std::unique_ptr<StreamHandlerError> onCancel(const EncodableValue &arguments) override { return m_cancel(arguments); }

private:
    ListenFn m_listen;
    CancelFn m_cancel;
};

// The native side of an event channel. It answers the application's
// "listen" and "cancel" calls: a listen while a stream is active first
// cancels that stream, and a cancel with no active stream is answered with
// an error and never reaches the stream handler.
class EventChannel {
public:
    EventChannel(TavlenPluginRegistrarRef registrar, std::string name, const StandardMethodCodec &codec);
    ~EventChannel();  // removes its handler
    EventChannel(const EventChannel &) = delete;
    EventChannel &operator=(const EventChannel &) = delete;

    void setStreamHandler(std::unique_ptr<StreamHandler> handler);
    bool isListening() const { return m_listening; }
    const std::string &name() const { return m_name; }

private:
    static void onMessage(const uint8_t *message, size_t size, TavlenResponseHandle *response, void *self);
    TavlenPluginRegistrarRef m_registrar;
    std::string m_name;
    const StandardMethodCodec &m_codec;
    std::unique_ptr<StreamHandler> m_handler;
    bool m_listening = false;
};

}  // namespace plugin
