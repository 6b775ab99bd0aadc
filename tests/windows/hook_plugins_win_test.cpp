// Pointwatch.dll and Keywatch.dll under wine: loaded as the host loads them,
// registered with a small host of this test's own, they answer their
// channels, hold their low-level hook while a stream is active and report
// input made with SendInput (marked injected).
#include "channels/plugin_api.h"
#include "channels/standard_codec.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace channels;

namespace {

// The host side of the C interface: one handler per channel, and the
// messages the plug-ins send.
struct TestHost {
    struct Handler {
        TavlenMessageCallback callback = nullptr;
        void *userData = nullptr;
    };
    std::map<std::string, Handler> handlers;
    std::map<std::string, std::vector<std::vector<uint8_t>>> sent;
    std::vector<std::pair<void *, TavlenDestroyCallback>> plugins;
    TavlenPluginRegistrar registrar{};

    TestHost()
    {
        registrar.struct_size = sizeof(registrar);
        registrar.version = TAVLEN_PLUGIN_API_VERSION;
        registrar.host = this;
        registrar.set_message_handler = [](void *h, const char *channel, TavlenMessageCallback cb, void *ud) {
            static_cast<TestHost *>(h)->handlers[channel] = {cb, ud};
        };
        registrar.send_message = [](void *h, const char *channel, const uint8_t *m, size_t n, TavlenReplyCallback,
                                    void *) {
            static_cast<TestHost *>(h)->sent[channel].emplace_back(m, m + n);
            return 1;
        };
        registrar.send_response = [](void *, TavlenResponseHandle *response, const uint8_t *d, size_t n) {
            *reinterpret_cast<std::vector<uint8_t> *>(response) = std::vector<uint8_t>(d, d + n);
        };
        registrar.add_plugin = [](void *h, void *p, TavlenDestroyCallback destroy) {
            static_cast<TestHost *>(h)->plugins.emplace_back(p, destroy);
        };
    }
    ~TestHost() { destroyPlugins(); }
    void destroyPlugins()
    {
        for (auto it = plugins.rbegin(); it != plugins.rend(); ++it)
            it->second(it->first);
        plugins.clear();
    }

    // Calls a method and returns the raw answer (empty: not implemented).
    std::vector<uint8_t> call(const std::string &channel, const std::string &method)
    {
        const auto message = StandardMethodCodec::instance().encodeMethodCall({method, EncodableValue(int32_t(1))});
        std::vector<uint8_t> answer;
        const Handler h = handlers.at(channel);
        h.callback(message.data(), message.size(), reinterpret_cast<TavlenResponseHandle *>(&answer), h.userData);
        return answer;
    }
    std::vector<std::vector<int64_t>> events(const std::string &channel)
    {
        std::vector<std::vector<int64_t>> out;
        for (const auto &m : sent[channel]) {
            const auto envelope = StandardMethodCodec::instance().decodeEnvelope(m.data(), m.size());
            if (!envelope || !envelope->success)
                continue;
            std::vector<int64_t> items;
            for (const auto &item : std::get<EncodableList>(envelope->result))
                items.push_back(item.longValue());
            out.push_back(items);
        }
        return out;
    }
};

bool succeeded(const std::vector<uint8_t> &answer)
{
    const auto envelope = StandardMethodCodec::instance().decodeEnvelope(answer.data(), answer.size());
    return envelope && envelope->success;
}

// Pumps this thread's messages (the hooks are called from here) until pred holds.
template <typename Pred>
bool pumpUntil(Pred pred, int rounds = 300)
{
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (pred())
            return true;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return false;
}

HMODULE loadPlugin(const wchar_t *file)
{
    std::wstring path = TAVLEN_WIN_PLUGIN_DIR;
    path += L"\\";
    path += file;
    return LoadLibraryW(path.c_str());
}

}  // namespace

TEST(HookPluginsWin, PointwatchAnswersAndReportsPointerInput)
{
    HMODULE library = loadPlugin(L"Pointwatch.dll");
    ASSERT_NE(library, nullptr);
    auto registerFn = reinterpret_cast<TavlenRegisterWithRegistrar>(
        reinterpret_cast<void *>(GetProcAddress(library, "PointwatchRegisterWithRegistrar")));
    ASSERT_NE(registerFn, nullptr);
    TestHost host;
    registerFn(&host.registrar);
    ASSERT_EQ(host.plugins.size(), 1u);

    const auto version = host.call("mouse_event", "getPlatformVersion");
    const auto envelope = StandardMethodCodec::instance().decodeEnvelope(version.data(), version.size());
    ASSERT_TRUE(envelope.has_value());
    EXPECT_EQ(std::get<std::string>(envelope->result).rfind("Windows ", 0), 0u);
    EXPECT_TRUE(host.call("mouse_event", "GetPlatformVersion").empty());

    EXPECT_FALSE(succeeded(host.call("mouse_event/event", "cancel")));  // no stream yet
    ASSERT_TRUE(succeeded(host.call("mouse_event/event", "listen")));

    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = 5;
    input.mi.dy = 3;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    ASSERT_EQ(SendInput(1, &input, sizeof(INPUT)), 1u);
    ASSERT_TRUE(pumpUntil([&] { return !host.events("mouse_event/event").empty(); }));
    const auto event = host.events("mouse_event/event").front();
    ASSERT_EQ(event.size(), 7u);
    EXPECT_EQ(event[0], 0);
    EXPECT_TRUE(event[2] & 0x01) << "SendInput input is marked injected";

    ASSERT_TRUE(succeeded(host.call("mouse_event/event", "cancel")));
    host.sent.clear();
    ASSERT_EQ(SendInput(1, &input, sizeof(INPUT)), 1u);
    pumpUntil([] { return false; }, 20);  // a short look for stray events
    EXPECT_TRUE(host.events("mouse_event/event").empty());
    host.destroyPlugins();
}

TEST(HookPluginsWin, KeywatchReportsKeys)
{
    HMODULE library = loadPlugin(L"Keywatch.dll");
    ASSERT_NE(library, nullptr);
    auto registerFn = reinterpret_cast<TavlenRegisterWithRegistrar>(
        reinterpret_cast<void *>(GetProcAddress(library, "KeywatchRegisterWithRegistrar")));
    ASSERT_NE(registerFn, nullptr);
    TestHost host;
    registerFn(&host.registrar);
    ASSERT_TRUE(succeeded(host.call("keyboard_event/event", "listen")));

    INPUT inputs[2] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = 'A';
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    ASSERT_TRUE(pumpUntil([&] { return host.events("keyboard_event/event").size() >= 2; }));
    const auto events = host.events("keyboard_event/event");
    EXPECT_EQ(events[0][0], 0);
    EXPECT_EQ(events[0][1], 'A');
    EXPECT_EQ(events[1][0], 1);
    EXPECT_TRUE(events[1][3] & 0x80);
    ASSERT_TRUE(succeeded(host.call("keyboard_event/event", "cancel")));
    host.destroyPlugins();
}
