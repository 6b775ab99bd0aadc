#include "pointwatch.h"

#include "channels/map_serializer.h"

namespace pointwatch {

namespace {
// Module holders: one each per process, empty at load, released at unload in
// the reverse order of their declaration here.
std::unique_ptr<plugin::MethodChannel> methodChannel;
std::unique_ptr<plugin::EventChannel> eventChannel;
std::unique_ptr<plugin::EventSink> eventSink;
TavlenPluginRegistrarRef registrarHandle = nullptr;

const channels::StandardMethodCodec &codec()
{
    static const channels::StandardMethodCodec c(channels::MapSerializer::Instance());
    return c;
}
}  // namespace

void Pointwatch::RegisterWithRegistrar(plugin::PluginRegistrar &registrar)
{
    registrarHandle = registrar.handle();
    methodChannel = std::make_unique<plugin::MethodChannel>(registrar.handle(), "mouse_event", codec());
    auto plugin = std::make_unique<Pointwatch>();
    methodChannel->setMethodCallHandler([](const channels::MethodCall &call, std::unique_ptr<plugin::MethodResult> result) {
        Pointwatch::OnMethodCall(call, std::move(result));
    });
    eventChannel = std::make_unique<plugin::EventChannel>(registrar.handle(), "mouse_event/event", codec());
    eventChannel->setStreamHandler(std::make_unique<plugin::StreamHandlerFunctions>(&StartMouseHook, &StopMouseHook));
    registrar.addPlugin(std::move(plugin));
}

Pointwatch::~Pointwatch()
{
    if (mouseHookInstalled())
        removeMouseHook();
}

void Pointwatch::OnMethodCall(const channels::MethodCall &call, std::unique_ptr<plugin::MethodResult> result)
{
    if (call.method == "getPlatformVersion")
        result->success(channels::EncodableValue(platformVersion()));
    else
        result->notImplemented();
}

std::unique_ptr<plugin::StreamHandlerError> StartMouseHook(const channels::EncodableValue &,
                                                           std::unique_ptr<plugin::EventSink> sink)
{
    // The sink is in place before the hook can report anything.
    eventSink = std::move(sink);
    installMouseHook(registrarHandle);
    return nullptr;
}

std::unique_ptr<plugin::StreamHandlerError> StopMouseHook(const channels::EncodableValue &)
{
    if (mouseHookInstalled())
        removeMouseHook();
    return nullptr;  // the sink stays until the next listen
}

void sendPointerEvent(const channels::EncodableValue &event)
{
    if (eventSink)
        eventSink->success(event);
}

}  // namespace pointwatch

extern "C" TAVLEN_PLUGIN_EXPORT void PointwatchRegisterWithRegistrar(TavlenPluginRegistrarRef registrar)
{
    if (!registrar || registrar->version < TAVLEN_PLUGIN_API_VERSION)
        return;
    plugin::PluginRegistrar wrapper(registrar);
    pointwatch::Pointwatch::RegisterWithRegistrar(wrapper);
}
