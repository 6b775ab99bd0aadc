// Pointwatch and Keywatch as the host loads them: real XInput2 raw events,
// made with XTest on the Xvfb display, arrive over the channels in the form
// of the Windows hooks.
#include "common/test_support.h"
#include "event_integers.h"

#include "channels/event_channel.h"
#include "channels/method_channel.h"
#include "channels/plugin_registrar.h"
#include "flip_clock/native_cursor.h"
#include "plugin_loader.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

using namespace channels;

namespace {

class PluginsX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr) << "needs an X display (runs under xvfb-run)";
        PluginRegistrar::instance().reset();
        const QStringList loaded = loadPluginLibraries({QStringLiteral(TAVLEN_PLUGIN_BUILD_DIR)});
        ASSERT_TRUE(loaded.contains("Pointwatch")) << loaded.join(',').toStdString();
        ASSERT_TRUE(loaded.contains("Keywatch")) << loaded.join(',').toStdString();
    }
    void TearDown() override
    {
        PluginRegistrar::instance().reset();
        if (display)
            XCloseDisplay(display);
    }

    // Waits until an event matching pred arrived.
    bool arrives(const std::vector<std::vector<int64_t>> &events, const std::function<bool(const std::vector<int64_t> &)> &pred)
    {
        return TestSupport::waitFor([&] { return std::any_of(events.begin(), events.end(), pred); }, 5000);
    }
    void sync() { XSync(display, False); }

    Display *display = nullptr;
};

}  // namespace

TEST_F(PluginsX11, PointerMovesButtonsAndWheelArriveAsPointerEvents)
{
    std::vector<std::vector<int64_t>> events;
    EventChannel channel("mouse_event/event");
    std::string error;
    channel.listen(EncodableValue(int32_t(1)), [&](const EncodableValue &e) { events.push_back(integers(e)); },
                   [&](const std::string &code, const std::string &) { error = code; });
    ASSERT_TRUE(channel.isListening()) << error;

    XTestFakeMotionEvent(display, -1, 321, 123, 0);
    sync();
    ASSERT_TRUE(arrives(events, [](const auto &e) { return e.size() == 7 && e[0] == 0 && e[5] == 321 && e[6] == 123; }));

    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XTestFakeButtonEvent(display, 3, True, 0);
    XTestFakeButtonEvent(display, 3, False, 0);
    XTestFakeButtonEvent(display, 5, True, 0);  // one notch backwards
    XTestFakeButtonEvent(display, 5, False, 0);
    XTestFakeButtonEvent(display, 4, True, 0);  // one notch forwards
    XTestFakeButtonEvent(display, 4, False, 0);
    XTestFakeButtonEvent(display, 6, True, 0);  // horizontal wheel: no known code
    XTestFakeButtonEvent(display, 6, False, 0);
    sync();
    ASSERT_TRUE(arrives(events, [](const auto &e) { return e[0] == -1; }));
    std::vector<int64_t> codes;
    for (const auto &e : events)
        if (e[0] != 0)
            codes.push_back(e[0]);
    EXPECT_EQ(codes, (std::vector<int64_t>{10, 11, 30, 31, 41, 41, -1}));
    std::vector<int64_t> wheelData;
    for (const auto &e : events)
        if (e[0] == 41)
            wheelData.push_back(e[1]);
    EXPECT_EQ(wheelData, (std::vector<int64_t>{4287102976, 7864320}));
    for (const auto &e : events) {
        EXPECT_EQ(e.size(), 7u);
        EXPECT_EQ(e[2], 0) << "not marked injected";
    }

    // After a cancel nothing more arrives.
    channel.cancel();
    const size_t before = events.size();
    XTestFakeMotionEvent(display, -1, 10, 10, 0);
    sync();
    TestSupport::waitFor([] { return false; }, 200);
    EXPECT_EQ(events.size(), before);
}

TEST_F(PluginsX11, SecondListenKeepsOneSourceAndCancelWithoutStreamIsRefused)
{
    std::vector<std::vector<int64_t>> events;
    EventChannel first("mouse_event/event");
    first.listen(EncodableValue(int32_t(1)), [&](const EncodableValue &e) { events.push_back(integers(e)); });
    first.listen(EncodableValue(int32_t(2)), [&](const EncodableValue &e) { events.push_back(integers(e)); });
    XTestFakeMotionEvent(display, -1, 50, 60, 0);
    sync();
    ASSERT_TRUE(arrives(events, [](const auto &e) { return e[5] == 50 && e[6] == 60; }));
    TestSupport::waitFor([] { return false; }, 100);
    // One source: one raw motion gives one event.
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto &e) { return e[5] == 50 && e[6] == 60; }), 1);
    first.cancel();

    QByteArray reply;
    const auto cancel = StandardMethodCodec::instance().encodeMethodCall({"cancel", {}});
    BinaryMessenger::instance().send("mouse_event/event",
                                     QByteArray(reinterpret_cast<const char *>(cancel.data()), qsizetype(cancel.size())),
                                     [&](const QByteArray &r) { reply = r; });
    const auto envelope = StandardMethodCodec::instance().decodeEnvelope(
        reinterpret_cast<const uint8_t *>(reply.constData()), size_t(reply.size()));
    ASSERT_TRUE(envelope.has_value());
    EXPECT_FALSE(envelope->success);
}

TEST_F(PluginsX11, DestroyingThePluginsRemovesTheSourceOfAnActiveStream)
{
    std::vector<std::vector<int64_t>> events;
    EventChannel channel("mouse_event/event");
    channel.listen(EncodableValue(int32_t(1)), [&](const EncodableValue &e) { events.push_back(integers(e)); });
    XTestFakeMotionEvent(display, -1, 70, 80, 0);
    sync();
    ASSERT_TRUE(arrives(events, [](const auto &e) { return e[5] == 70 && e[6] == 80; }));

    PluginRegistrar::instance().destroyPlugins();  // the host shuts its plug-ins down
    const size_t before = events.size();
    XTestFakeMotionEvent(display, -1, 90, 95, 0);
    sync();
    TestSupport::waitFor([] { return false; }, 200);
    EXPECT_EQ(events.size(), before);
}

TEST_F(PluginsX11, CursorNudgeGivesNoMoveAwayFromThePointer)
{
    XTestFakeMotionEvent(display, -1, 600, 400, 0);
    sync();
    std::vector<std::vector<int64_t>> events;
    EventChannel channel("mouse_event/event");
    channel.listen(EncodableValue(int32_t(1)), [&](const EncodableValue &e) { events.push_back(integers(e)); });
    const auto where = NativeCursor::pos();
    ASSERT_TRUE(where.has_value());
    EXPECT_EQ(*where, QPoint(600, 400));
    NativeCursor::setPos(*where);  // what the screensaver page does before it is ready
    XTestFakeMotionEvent(display, -1, 601, 402, 0);  // a marker
    sync();
    ASSERT_TRUE(arrives(events, [](const auto &e) { return e[5] == 601 && e[6] == 402; }));
    for (const auto &e : events) {
        if (e[5] == 601 && e[6] == 402)
            break;
        EXPECT_EQ(e[5], 600);  // anything the nudge caused stays where the pointer was
        EXPECT_EQ(e[6], 400);
    }
}

TEST_F(PluginsX11, PlatformVersionAndUnknownMethods)
{
    MethodChannel channel("mouse_event");
    std::vector<std::optional<MethodEnvelope>> answers;
    channel.invokeMethod("getPlatformVersion", {}, [&](const auto &a) { answers.push_back(a); });
    channel.invokeMethod("getplatformversion", {}, [&](const auto &a) { answers.push_back(a); });
    channel.invokeMethod("getPlatformVersionX", {}, [&](const auto &a) { answers.push_back(a); });
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_TRUE(answers[0].has_value());
    EXPECT_EQ(std::get<std::string>(answers[0]->result).rfind("Linux ", 0), 0u);
    EXPECT_FALSE(answers[1].has_value());
    EXPECT_FALSE(answers[2].has_value());
}

TEST_F(PluginsX11, KeysArriveAsKeyboardEvents)
{
    std::vector<std::vector<int64_t>> events;
    EventChannel channel("keyboard_event/event");
    channel.listen(EncodableValue(int32_t(1)), [&](const EncodableValue &e) { events.push_back(integers(e)); });
    const KeyCode a = XKeysymToKeycode(display, XK_a);
    const KeyCode alt = XKeysymToKeycode(display, XK_Alt_L);
    XTestFakeKeyEvent(display, a, True, 0);
    XTestFakeKeyEvent(display, a, False, 0);
    XTestFakeKeyEvent(display, alt, True, 0);
    XTestFakeKeyEvent(display, a, True, 0);
    XTestFakeKeyEvent(display, a, False, 0);
    XTestFakeKeyEvent(display, alt, False, 0);
    sync();
    ASSERT_TRUE(TestSupport::waitFor([&] { return events.size() >= 6; }, 5000)) << events.size();
    // [code, vk, scan, flags, time, extra]
    EXPECT_EQ(events[0][0], 0);
    EXPECT_EQ(events[0][1], 0x41);
    EXPECT_EQ(events[0][2], a - 8);
    EXPECT_EQ(events[0][3], 0);
    EXPECT_EQ(events[1][0], 1);
    EXPECT_EQ(events[1][3], 0x80);
    std::vector<int64_t> codes;
    for (const auto &e : events) {
        EXPECT_EQ(e.size(), 6u);
        codes.push_back(e[0]);
    }
    EXPECT_EQ(codes, (std::vector<int64_t>{0, 1, 2, 2, 3, 3}));
    channel.cancel();
}
