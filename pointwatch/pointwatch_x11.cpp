// The X11 pointer source: XInput2 raw pointer events of the whole display,
// reported as the Windows low-level mouse hook would report them. Raw events
// carry no position, so each one reads the pointer's place on the screen.
#include "pointer_event.h"
#include "pointwatch.h"
#include "x11_raw_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <sys/utsname.h>

#include <memory>

namespace pointwatch {

namespace {

std::unique_ptr<x11input::RawInput> mouseHook;

constexpr uint32_t XButton1 = 1;
constexpr uint32_t XButton2 = 2;

struct Mapped {
    uint32_t message;
    uint32_t mouseData;
};

// Buttons 1-3 are left, middle, right; 4/5 one wheel notch forwards and
// backwards; 6/7 the horizontal wheel; 8/9 the X buttons. A wheel "button"
// is reported once, on its press.
bool mapButton(int evtype, int button, Mapped &out)
{
    const bool press = evtype == XI_RawButtonPress;
    switch (button) {
    case 1: out = {press ? MsgLButtonDown : MsgLButtonUp, 0}; return true;
    case 2: out = {press ? MsgMButtonDown : MsgMButtonUp, 0}; return true;
    case 3: out = {press ? MsgRButtonDown : MsgRButtonUp, 0}; return true;
    case 4: out = {MsgMouseWheel, wheelMouseData(120)}; return press;
    case 5: out = {MsgMouseWheel, wheelMouseData(-120)}; return press;
    case 6: out = {MsgMouseHWheel, wheelMouseData(-120)}; return press;
    case 7: out = {MsgMouseHWheel, wheelMouseData(120)}; return press;
    case 8: out = {press ? MsgXButtonDown : MsgXButtonUp, XButton1 << 16}; return true;
    case 9: out = {press ? MsgXButtonDown : MsgXButtonUp, XButton2 << 16}; return true;
    default: out = {press ? MsgXButtonDown : MsgXButtonUp, 0}; return true;
    }
}

void onRawEvent(Display *display, int evtype, const XIRawEvent &event)
{
    Mapped mapped{MsgMouseMove, 0};
    if (evtype == XI_RawButtonPress || evtype == XI_RawButtonRelease) {
        if (!mapButton(evtype, event.detail, mapped))
            return;
    } else if (evtype != XI_RawMotion) {
        return;
    }
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask);
    sendPointerEvent(makePointerEvent(mapped.message, mapped.mouseData, 0, uint32_t(event.time), 0, rootX, rootY));
}

}  // namespace

void installMouseHook(TavlenPluginRegistrarRef registrar)
{
    auto source = std::make_unique<x11input::RawInput>();
    // Without an X display (Wayland, no display) the listen still succeeds and
    // no event arrives.
    if (registrar && source->start(registrar, {XI_RawMotion, XI_RawButtonPress, XI_RawButtonRelease}, &onRawEvent))
        mouseHook = std::move(source);
}

void removeMouseHook() { mouseHook.reset(); }

bool mouseHookInstalled() { return mouseHook != nullptr; }

std::string platformVersion()
{
    struct utsname name;
    if (uname(&name) != 0)
        return "Linux ";
    return std::string("Linux ") + name.release;
}

}  // namespace pointwatch
