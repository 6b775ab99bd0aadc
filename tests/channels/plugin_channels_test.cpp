// An in-process plug-in, registered through the C interface the plug-in
// libraries use, round-trips listen, events and cancel with the application's
// channels; the event channel's rules on repeated listens and stray cancels.
#include "channels/event_channel.h"
#include "channels/map_serializer.h"
#include "channels/method_channel.h"
#include "channels/plugin_channels.h"
#include "channels/plugin_registrar.h"

#include <gtest/gtest.h>

using namespace channels;

namespace {

// What the test plug-in saw.
struct Journal {
    std::vector<std::string> calls;  // "listen:<n>", "cancel"
    std::unique_ptr<plugin::EventSink> sink;
    std::vector<std::string> *destroyed = nullptr;
};

class TestPlugin : public plugin::Plugin {
public:
    TestPlugin(std::string name, std::vector<std::string> *destroyed) : m_name(std::move(name)), m_destroyed(destroyed) {}
    ~TestPlugin() override
    {
        if (m_destroyed)
            m_destroyed->push_back(m_name);
    }

private:
    std::string m_name;
    std::vector<std::string> *m_destroyed;
};

// The plug-in's channels, held as a library's module holders would be.
std::unique_ptr<plugin::MethodChannel> g_method;
std::unique_ptr<plugin::EventChannel> g_events;
Journal *g_journal = nullptr;

void registerTestPlugin(TavlenPluginRegistrarRef handle)
{
    static const StandardMethodCodec codec(MapSerializer::Instance());
    plugin::PluginRegistrar registrar(handle);
    g_method = std::make_unique<plugin::MethodChannel>(handle, "test_plugin", codec);
    g_method->setMethodCallHandler([](const MethodCall &call, std::unique_ptr<plugin::MethodResult> result) {
        if (call.method == "echo")
            result->success(call.arguments);
        else if (call.method == "fail")
            result->error("bad", "it failed", EncodableValue(int32_t(7)));
        // anything else: the result is released unanswered
    });
    g_events = std::make_unique<plugin::EventChannel>(handle, "test_plugin/event", codec);
    g_events->setStreamHandler(std::make_unique<plugin::StreamHandlerFunctions>(
        [](const EncodableValue &args, std::unique_ptr<plugin::EventSink> sink) -> std::unique_ptr<plugin::StreamHandlerError> {
            if (args.isInteger() && args.longValue() < 0)
                return std::make_unique<plugin::StreamHandlerError>(plugin::StreamHandlerError{"refused", "no", {}});
            g_journal->calls.push_back("listen:" + std::to_string(args.longValue()));
            g_journal->sink = std::move(sink);
            return nullptr;
        },
        [](const EncodableValue &) -> std::unique_ptr<plugin::StreamHandlerError> {
            g_journal->calls.push_back("cancel");
            return nullptr;
        }));
    registrar.addPlugin(std::make_unique<TestPlugin>("test", g_journal->destroyed));
}

QByteArray bytes(const std::vector<uint8_t> &v) { return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size())); }

class PluginChannels : public ::testing::Test {
protected:
    void SetUp() override
    {
        PluginRegistrar::instance().reset();
        journal.destroyed = &destroyed;
        g_journal = &journal;
        PluginRegistrar::instance().registerPlugin("TestPlugin", [](PluginRegistrar &r) { registerTestPlugin(r.handle()); });
    }
    void TearDown() override
    {
        g_events.reset();
        g_method.reset();
        PluginRegistrar::instance().reset();
        g_journal = nullptr;
    }
    Journal journal;
    std::vector<std::string> destroyed;
};

}  // namespace

TEST_F(PluginChannels, ListenEventsAndCancelRoundTrip)
{
    EventChannel channel("test_plugin/event");
    std::vector<EncodableValue> events;
    std::vector<std::string> errors;
    channel.listen(EncodableValue(int32_t(1)), [&](const EncodableValue &e) { events.push_back(e); },
                   [&](const std::string &code, const std::string &) { errors.push_back(code); });
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"listen:1"}));
    ASSERT_TRUE(journal.sink);
    EXPECT_TRUE(g_events->isListening());

    journal.sink->success(EncodableValue(EncodableList{EncodableValue(int32_t(0)), EncodableValue(int64_t(-3))}));
    journal.sink->error("oops", "an error event");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<EncodableList>(events[0])[1].longValue(), -3);
    EXPECT_EQ(errors, (std::vector<std::string>{"oops"}));

    channel.cancel();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"listen:1", "cancel"}));
    EXPECT_FALSE(g_events->isListening());
    // The plug-in may keep its sink; what it sends after the cancel reaches nobody.
    journal.sink->success(EncodableValue(int32_t(9)));
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PluginChannels, SecondListenCancelsTheFirstStream)
{
    // Straight at the channel, as a second application subscription would do.
    const auto &codec = StandardMethodCodec::instance();
    std::vector<QByteArray> replies;
    auto send = [&](const MethodCall &call) {
        BinaryMessenger::instance().send("test_plugin/event", bytes(codec.encodeMethodCall(call)),
                                         [&](const QByteArray &r) { replies.push_back(r); });
    };
    send({"listen", EncodableValue(int32_t(1))});
    send({"listen", EncodableValue(int32_t(2))});
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"listen:1", "cancel", "listen:2"}));
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[1], bytes(codec.encodeSuccessEnvelope()));

    // And through the application's channel object.
    EventChannel channel("test_plugin/event");
    int received = 0;
    channel.listen(EncodableValue(int32_t(3)), [&](const EncodableValue &) { ++received; });
    channel.listen(EncodableValue(int32_t(4)), [&](const EncodableValue &) { received += 10; });
    EXPECT_EQ(journal.calls.back(), "listen:4");
    journal.sink->success();
    EXPECT_EQ(received, 10);
}

TEST_F(PluginChannels, CancelWithoutAStreamIsRefusedByTheChannel)
{
    const auto &codec = StandardMethodCodec::instance();
    QByteArray reply;
    BinaryMessenger::instance().send("test_plugin/event", bytes(codec.encodeMethodCall({"cancel", {}})),
                                     [&](const QByteArray &r) { reply = r; });
    EXPECT_TRUE(journal.calls.empty());
    const auto envelope = codec.decodeEnvelope(reinterpret_cast<const uint8_t *>(reply.constData()), size_t(reply.size()));
    ASSERT_TRUE(envelope.has_value());
    EXPECT_FALSE(envelope->success);
    EXPECT_EQ(envelope->errorCode, "error");
    EXPECT_EQ(envelope->errorMessage, "No active stream to cancel");

    // An unknown method and a malformed message.
    BinaryMessenger::instance().send("test_plugin/event", bytes(codec.encodeMethodCall({"pause", {}})),
                                     [&](const QByteArray &r) { reply = r; });
    EXPECT_TRUE(reply.isEmpty());
    BinaryMessenger::instance().send("test_plugin/event", QByteArray("\x63", 1), [&](const QByteArray &r) { reply = r; });
    EXPECT_FALSE(codec.decodeEnvelope(reinterpret_cast<const uint8_t *>(reply.constData()), size_t(reply.size()))->success);
}

TEST_F(PluginChannels, RefusedListenAndMissingNativeSideReachOnError)
{
    EventChannel refused("test_plugin/event");
    std::string code;
    refused.listen(EncodableValue(int32_t(-1)), [](const EncodableValue &) {},
                   [&](const std::string &c, const std::string &) { code = c; });
    EXPECT_EQ(code, "refused");
    EXPECT_FALSE(refused.isListening());

    EventChannel nobody("nobody/event");
    nobody.listen(EncodableValue(int32_t(1)), [](const EncodableValue &) {},
                  [&](const std::string &c, const std::string &) { code = c; });
    EXPECT_EQ(code, "unavailable");
    EXPECT_FALSE(nobody.isListening());
}

TEST_F(PluginChannels, EndOfStreamReachesOnDone)
{
    EventChannel channel("test_plugin/event");
    bool done = false;
    channel.listen(EncodableValue(int32_t(1)), [](const EncodableValue &) {}, {}, [&] { done = true; });
    journal.sink->endOfStream();
    EXPECT_TRUE(done);
    EXPECT_FALSE(channel.isListening());
}

TEST_F(PluginChannels, MethodCallsAnswerSuccessErrorAndNotImplemented)
{
    MethodChannel channel("test_plugin");
    std::vector<std::optional<MethodEnvelope>> answers;
    auto keep = [&](const std::optional<MethodEnvelope> &a) { answers.push_back(a); };
    channel.invokeMethod("echo", EncodableValue("hi"), keep);
    channel.invokeMethod("fail", {}, keep);
    channel.invokeMethod("other", {}, keep);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(std::get<std::string>(answers[0]->result), "hi");
    EXPECT_FALSE(answers[1]->success);
    EXPECT_EQ(answers[1]->errorMessage, "it failed");
    EXPECT_EQ(answers[1]->errorDetails.longValue(), 7);
    EXPECT_FALSE(answers[2].has_value());
}

TEST_F(PluginChannels, NativeSideCallsReachTheApplication)
{
    MethodChannel channel("test_plugin");
    std::string seen;
    channel.setMethodCallHandler([&](const MethodCall &call) {
        seen = call.method + ":" + std::get<std::string>(call.arguments);
        return EncodableValue();
    });
    g_method->invokeMethod("onLog", EncodableValue("hello"));
    EXPECT_EQ(seen, "onLog:hello");
}

TEST_F(PluginChannels, ANewerCallHandlerOnTheSameChannelOutlivesTheOlderObject)
{
    // A replaced page's channel goes away after the new page set its handler.
    std::vector<std::string> seen;
    auto older = std::make_unique<MethodChannel>("test_plugin");
    older->setMethodCallHandler([&](const MethodCall &) {
        seen.push_back("older");
        return EncodableValue();
    });
    MethodChannel newer("test_plugin");
    newer.setMethodCallHandler([&](const MethodCall &) {
        seen.push_back("newer");
        return EncodableValue();
    });
    older->setMethodCallHandler(nullptr);  // no longer its name: nothing removed
    older.reset();
    g_method->invokeMethod("onLog", EncodableValue("hello"));
    EXPECT_EQ(seen, std::vector<std::string>{"newer"});
}

TEST_F(PluginChannels, RegistrarDestroysItsPluginsInReverseOrder)
{
    plugin::PluginRegistrar(PluginRegistrar::instance().handle())
        .addPlugin(std::make_unique<TestPlugin>("second", &destroyed));
    PluginRegistrar::instance().destroyPlugins();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"second", "test"}));
    PluginRegistrar::instance().destroyPlugins();
    EXPECT_EQ(destroyed.size(), 2u);
}

TEST_F(PluginChannels, NewerSubscriptionOnTheSameChannelOutlivesTheOlderObject)
{
    int olderEvents = 0;
    int newerEvents = 0;
    auto older = std::make_unique<EventChannel>("test_plugin/event");
    older->listen(EncodableValue(int32_t(1)), [&](const EncodableValue &) { ++olderEvents; });
    EventChannel newer("test_plugin/event");
    newer.listen(EncodableValue(int32_t(2)), [&](const EncodableValue &) { ++newerEvents; });
    EXPECT_FALSE(older->isListening());

    // The replaced page cancels and goes away: the newer stream stays.
    older->cancel();
    older.reset();
    EXPECT_EQ(journal.calls, (std::vector<std::string>{"listen:1", "cancel", "listen:2"}));
    journal.sink->success();
    EXPECT_EQ(newerEvents, 1);
    EXPECT_EQ(olderEvents, 0);
    EXPECT_TRUE(g_events->isListening());
}
