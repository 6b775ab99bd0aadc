#pragma once
// The application side of the Pointwatch plug-in: global pointer events on
// the event channel "mouse_event/event", one list of seven integers each.
// Static: one subscription per process.
#include "channels/encodable_value.h"

#include <QtGlobal>

#include <functional>
#include <optional>

enum class MouseEventMsg {
    WM_MOUSEMOVE,
    WM_LBUTTONDOWN,
    WM_LBUTTONUP,
    WM_MBUTTONDOWN,
    WM_MBUTTONUP,
    WM_RBUTTONDOWN,
    WM_RBUTTONUP,
    WM_MOUSEWHEEL,
    WM_UNKNOWN,
};

// One pointer message: item 0 (code), 2 (flags) and items 5 and 6 (x, y in
// screen coordinates).
struct MouseEvent {
    MouseEventMsg mouseMsg = MouseEventMsg::WM_UNKNOWN;
    int flags = 0;
    int x = 0;
    int y = 0;

    // A program made it (SendInput, SetCursorPos), not a device.
    bool isInjected() const { return flags & 0x03; }

    static MouseEventMsg msgFromCode(qint64 code);
    // Nothing when the value is not a list of at least seven integers.
    static std::optional<MouseEvent> fromList(const channels::EncodableValue &value);
};

class Pointwatch {
public:
    using Handler = std::function<void(const MouseEvent &event)>;

    // Returns the subscription's number (the listen argument).
    static int startListening(Handler handler);
    // Ends the running subscription. Given a number, only when that
    // subscription is still the running one: a page that was replaced does
    // not end its successor's subscription.
    static void cancelListening(int subscription = 0);
    static bool isListening();
    static void reset();  // tests
};
