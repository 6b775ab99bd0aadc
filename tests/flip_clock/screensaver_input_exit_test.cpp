// The screensaver's exit on input, with in-process native sides standing in
// for the keyboard and pointer plug-ins.
#include "common/test_support.h"
#include "flip_clock/screensaver_input_exit.h"

#include "channels/plugin_channels.h"
#include "channels/plugin_registrar.h"
#include "process/logger.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

using namespace channels;

namespace {

// A native event channel as a plug-in would serve it.
struct FakeNative {
    explicit FakeNative(const char *name)
        : channel(PluginRegistrar::instance().handle(), name, StandardMethodCodec::instance())
    {
        channel.setStreamHandler(std::make_unique<plugin::StreamHandlerFunctions>(
            [this](const EncodableValue &args, std::unique_ptr<plugin::EventSink> s) {
                listens.push_back(args.longValue());
                sink = std::move(s);
                return std::unique_ptr<plugin::StreamHandlerError>();
            },
            [this](const EncodableValue &) {
                ++cancels;
                return std::unique_ptr<plugin::StreamHandlerError>();
            }));
    }
    void send(EncodableList items) { sink->success(EncodableValue(std::move(items))); }

    plugin::EventChannel channel;
    std::unique_ptr<plugin::EventSink> sink;
    std::vector<int64_t> listens;
    int cancels = 0;
};

EncodableList mouse(int32_t code, int64_t flags, int64_t x, int64_t y)
{
    return {EncodableValue(code), EncodableValue(int64_t(0)), EncodableValue(flags), EncodableValue(int64_t(0)),
            EncodableValue(int64_t(0)), EncodableValue(x), EncodableValue(y)};
}

EncodableList key(int32_t code, int64_t vk, int64_t flags)
{
    return {EncodableValue(code), EncodableValue(vk), EncodableValue(int64_t(30)), EncodableValue(flags),
            EncodableValue(int64_t(0)), EncodableValue(int64_t(0))};
}

class ScreensaverInputExitTest : public TestSupport::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        PluginRegistrar::instance().reset();
        Pointwatch::reset();
        ScreensaverInputExit::setExitOnInputAllowed(true);
        mouseSide = std::make_unique<FakeNative>("mouse_event/event");
        keySide = std::make_unique<FakeNative>("keyboard_event/event");
        makeInputExit();
    }
    void makeInputExit()
    {
        ScreensaverInputExit::Seams seams;
        seams.exit = [this](int code) { exits.push_back(code); };
        seams.cursorPos = [this]() -> std::optional<QPoint> { return cursor; };
        seams.setCursorPos = [this](const QPoint &p) { nudges.push_back(p); };
        inputExit = std::make_unique<ScreensaverInputExit>(seams, nullptr);
        inputExit->monitorMouseAndKeyboard();
    }
    void TearDown() override
    {
        inputExit.reset();
        Pointwatch::reset();
        keySide.reset();
        mouseSide.reset();
        PluginRegistrar::instance().reset();
        ScreensaverInputExit::setExitOnInputAllowed(true);
        IsolatedTest::TearDown();
    }
    void becomeReady()
    {
        inputExit->pageBuilt();
        ASSERT_TRUE(inputExit->readyStepPending());
        inputExit->runReadyStep();
    }

    std::unique_ptr<FakeNative> mouseSide;
    std::unique_ptr<FakeNative> keySide;
    std::unique_ptr<ScreensaverInputExit> inputExit;
    std::vector<int> exits;
    std::vector<QPoint> nudges;
    QPoint cursor{400, 300};
};

}  // namespace

TEST_F(ScreensaverInputExitTest, InputEndsTheProcessOnlyOnceTheReadyFlagIsSet)
{
    EXPECT_EQ(mouseSide->listens, (std::vector<int64_t>{1}));
    EXPECT_EQ(keySide->listens, (std::vector<int64_t>{1}));

    inputExit->pageBuilt();
    EXPECT_TRUE(inputExit->readyStepPending());
    mouseSide->send(mouse(0, 0, 10, 10));  // before the 500 ms have passed
    keySide->send(key(0, 65, 0));
    EXPECT_TRUE(exits.empty());

    inputExit->runReadyStep();  // the 500 ms have passed
    EXPECT_TRUE(inputExit->inputReady());
    mouseSide->send(mouse(0, 0, 11, 10));
    EXPECT_EQ(exits, (std::vector<int>{0}));
    // Further input asks for nothing more.
    keySide->send(key(0, 65, 0));
    EXPECT_EQ(exits.size(), 1u);
}

TEST_F(ScreensaverInputExitTest, KeyEndsTheProcessAndIsLogged)
{
    ASSERT_TRUE(initLogger(QStringLiteral("1")));
    becomeReady();
    keySide->send(key(3, 18, 0x80));  // a system key release counts as well
    EXPECT_EQ(exits, (std::vector<int>{0}));
    QFile log(logFilePath(QStringLiteral("1")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("keyEvent vkCode:18 vkName:null"));
    resetLogger();
}

TEST_F(ScreensaverInputExitTest, HeldOffWhileExitsOnInputAreNotAllowed)
{
    becomeReady();
    ScreensaverInputExit::setExitOnInputAllowed(false);  // the update dialog opened
    mouseSide->send(mouse(10, 0, 1, 1));
    keySide->send(key(0, 65, 0));
    EXPECT_TRUE(exits.empty());
    ScreensaverInputExit::setExitOnInputAllowed(true);  // ... and was cancelled
    keySide->send(key(1, 65, 0x80));
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(ScreensaverInputExitTest, InjectedEventsAndStillMovesDoNotEndIt)
{
    becomeReady();
    // The ready step put the pointer where it was: one nudge, at (400, 300).
    EXPECT_EQ(nudges, (std::vector<QPoint>{QPoint(400, 300)}));
    const std::vector<std::pair<const char *, EncodableList>> ignored = {
        {"jitter at the nudged place", mouse(0, 0, 400, 300)},
        {"injected move elsewhere", mouse(0, 0x01, 500, 500)},
        {"lower-integrity injected click", mouse(10, 0x02, 500, 500)},
        {"jitter at the last place", mouse(0, 0, 500, 500)},
    };
    for (const auto &[name, event] : ignored) {
        mouseSide->send(event);
        EXPECT_TRUE(exits.empty()) << name;
    }
    // A click where the pointer rests is no jitter.
    mouseSide->send(mouse(10, 0, 500, 500));
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(ScreensaverInputExitTest, CursorNudgeRunsOnlyBeforeTheReadyFlag)
{
    inputExit->pageBuilt();
    inputExit->pageBuilt();  // a rebuild does not schedule a second step
    inputExit->runReadyStep();
    EXPECT_FALSE(inputExit->readyStepPending());
    inputExit->pageBuilt();  // nor does one after the flag is set
    EXPECT_FALSE(inputExit->readyStepPending());
    inputExit->runReadyStep();
    EXPECT_EQ(nudges.size(), 1u);
    EXPECT_TRUE(inputExit->inputReady());
}

TEST_F(ScreensaverInputExitTest, ReadyTimerFiresAfterFiveHundredMilliseconds)
{
    inputExit->pageBuilt();
    EXPECT_FALSE(inputExit->inputReady());
    // The timer is the only real-time part; it is short.
    EXPECT_TRUE(TestSupport::waitFor([&] { return inputExit->inputReady(); }, 3000));
}

TEST_F(ScreensaverInputExitTest, UnknownCodesStillEndItAndMalformedListsFailAlone)
{
    // Each case on a fresh listener (the first accepted input ends it); the
    // pointer stays where it is, so only the unknown code can count as input.
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"mouse code 5", [&] { mouseSide->send(mouse(5, 0, cursor.x(), cursor.y())); }},
        {"key code 7", [&] { keySide->send(key(7, 65, 0)); }},
    };
    for (const auto &[name, sendUnknown] : cases) {
        SCOPED_TRACE(name);
        inputExit.reset();
        exits.clear();
        makeInputExit();
        becomeReady();
        mouseSide->send({EncodableValue(int32_t(0)), EncodableValue(int64_t(1))});  // too short: dropped
        keySide->send({EncodableValue(int32_t(0))});
        EXPECT_TRUE(exits.empty());
        sendUnknown();
        EXPECT_EQ(exits, std::vector<int>{0});
        EXPECT_TRUE(mouseSide->channel.isListening());  // the subscriptions stayed
        EXPECT_TRUE(keySide->channel.isListening());
    }
}

TEST_F(ScreensaverInputExitTest, ErrorEventEndsOnlyItsOwnSubscription)
{
    becomeReady();
    mouseSide->sink->error("gone", "hook failed");
    EXPECT_EQ(mouseSide->cancels, 1);
    EXPECT_EQ(keySide->cancels, 0);
    keySide->send(key(0, 32, 0));
    EXPECT_EQ(exits, (std::vector<int>{0}));
}

TEST_F(ScreensaverInputExitTest, DisposalCancelsBothListeners)
{
    inputExit.reset();
    EXPECT_EQ(mouseSide->cancels, 1);
    EXPECT_EQ(keySide->cancels, 1);
    // A second cancel finds nothing to do and sends nothing.
    Pointwatch::cancelListening();
    EXPECT_EQ(mouseSide->cancels, 1);
}

TEST_F(ScreensaverInputExitTest, ReplacedPageLeavesItsSuccessorListening)
{
    becomeReady();
    // A mode change builds a new page before the old one is disposed.
    ScreensaverInputExit::Seams seams;
    seams.exit = [this](int code) { exits.push_back(code + 100); };
    auto next = std::make_unique<ScreensaverInputExit>(seams, nullptr);
    next->monitorMouseAndKeyboard();
    inputExit.reset();
    EXPECT_TRUE(BinaryMessenger::instance().hasApplicationHandler("keyboard_event"))
        << "the old page's keyboard leaves the new one's method handler";
    EXPECT_EQ(mouseSide->listens, (std::vector<int64_t>{1, 2}));
    EXPECT_EQ(mouseSide->cancels, 1);  // the one that came with the second listen
    EXPECT_EQ(keySide->cancels, 1);
    EXPECT_TRUE(mouseSide->channel.isListening());

    // The new page starts with its ready flag cleared.
    mouseSide->send(mouse(10, 0, 5, 5));
    EXPECT_TRUE(exits.empty());
    next->runReadyStep();
    keySide->send(key(0, 65, 0));
    EXPECT_EQ(exits, (std::vector<int>{100}));
}

TEST(InputEvents, KeyEventsFromTheirLists)
{
    struct Case {
        int32_t code;
        int64_t flags;
        KeyEventMsg msg;
        bool up;
    };
    const std::vector<Case> cases = {
        {0, 0, KeyEventMsg::WM_KEYDOWN, false},   {1, 0x80, KeyEventMsg::WM_KEYUP, true},
        {2, 0, KeyEventMsg::WM_SYSKEYDOWN, false}, {2, 0x80, KeyEventMsg::WM_SYSKEYDOWN, true},
        {3, 0x80, KeyEventMsg::WM_SYSKEYUP, true}, {7, 0, KeyEventMsg::WM_UNKNOW, false},
    };
    KeyBoardState state;
    for (const auto &c : cases) {
        const auto event = KeyEvent::fromList(EncodableValue(key(c.code, 65, c.flags)));
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->keyMsg, c.msg) << c.code;
        EXPECT_EQ(event->isKeyUP(), c.up) << c.code;
        state.apply(*event);
        EXPECT_EQ(state.isDown(65), !c.up) << c.code;
    }
    EXPECT_FALSE(KeyEvent::fromList(EncodableValue(EncodableList(5, EncodableValue(int32_t(0))))).has_value());
    EncodableList withText = key(0, 65, 0);
    withText[4] = EncodableValue("x");
    EXPECT_FALSE(KeyEvent::fromList(EncodableValue(withText)).has_value());
}

TEST(InputEvents, MouseEventsFromTheirLists)
{
    const std::vector<std::pair<int32_t, MouseEventMsg>> codes = {
        {0, MouseEventMsg::WM_MOUSEMOVE},    {10, MouseEventMsg::WM_LBUTTONDOWN}, {11, MouseEventMsg::WM_LBUTTONUP},
        {20, MouseEventMsg::WM_MBUTTONDOWN}, {21, MouseEventMsg::WM_MBUTTONUP},   {30, MouseEventMsg::WM_RBUTTONDOWN},
        {31, MouseEventMsg::WM_RBUTTONUP},   {41, MouseEventMsg::WM_MOUSEWHEEL},  {5, MouseEventMsg::WM_UNKNOWN},
        {-1, MouseEventMsg::WM_UNKNOWN},
    };
    for (const auto &[code, msg] : codes) {
        const auto event = MouseEvent::fromList(EncodableValue(mouse(code, 0, -1920, -5)));
        ASSERT_TRUE(event.has_value());
        EXPECT_EQ(event->mouseMsg, msg) << code;
        EXPECT_EQ(event->x, -1920);
        EXPECT_EQ(event->y, -5);
    }
    EXPECT_FALSE(MouseEvent::fromList(EncodableValue(EncodableList(6, EncodableValue(int32_t(0))))).has_value());
    EXPECT_FALSE(MouseEvent::fromList(EncodableValue("no list")).has_value());
}

TEST(InputEvents, KeyboardMethodChannelAnswersNativeCalls)
{
    PluginRegistrar::instance().reset();
    {
        KeyboardEvent keyboard;
        plugin::MethodChannel native(PluginRegistrar::instance().handle(), "keyboard_event",
                                     StandardMethodCodec::instance());
        QByteArray reply;
        const auto call = StandardMethodCodec::instance().encodeMethodCall({"onLog", EncodableValue("hi")});
        BinaryMessenger::instance().sendToApplication(
            "keyboard_event", QByteArray(reinterpret_cast<const char *>(call.data()), qsizetype(call.size())),
            [&](const QByteArray &r) { reply = r; });
        EXPECT_EQ(reply, QByteArray("\x00\x00", 2));  // an empty success
    }
    PluginRegistrar::instance().reset();
}
