#pragma once
// The application side of the host's keyboard plug-in: the event channel
// "keyboard_event/event" (one list of integers per key message) and the
// method channel "keyboard_event", whose calls from the native side (an
// "onLog" among them) are answered with an empty success.
#include "channels/encodable_value.h"
#include "channels/event_channel.h"
#include "channels/method_channel.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <set>

enum class KeyEventMsg { WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_UNKNOW };

// One key message: items 0 (message code), 1 (virtual-key code) and 3 (flags)
// of the event list; items 2, 4 and 5 must be present.
struct KeyEvent {
    KeyEventMsg keyMsg = KeyEventMsg::WM_UNKNOW;
    int vkCode = 0;
    int flags = 0;

    bool isReleased() const { return flags & 0x80; }
    bool isKeyUP() const { return keyMsg == KeyEventMsg::WM_KEYUP || keyMsg == KeyEventMsg::WM_SYSKEYUP || isReleased(); }
    bool isKeyDown() const { return !isKeyUP(); }

    static KeyEventMsg msgFromCode(qint64 code);
    // Nothing when the value is not a list of at least six integers.
    static std::optional<KeyEvent> fromList(const channels::EncodableValue &value);
};

// The virtual-key codes that are down at the moment.
class KeyBoardState {
public:
    void apply(const KeyEvent &event);
    bool isDown(int vkCode) const { return m_down.count(vkCode) > 0; }
    const std::set<int> &keys() const { return m_down; }

private:
    std::set<int> m_down;
};

class KeyboardEvent {
public:
    using Handler = std::function<void(const KeyEvent &event)>;

    KeyboardEvent();
    ~KeyboardEvent();

    void startListening(Handler handler);
    void cancelListening();
    bool isListening() const { return m_channel.isListening(); }
    const KeyBoardState &state() const { return m_state; }

private:
    KeyBoardState m_state;
    int m_listenCount = 1;
    EventChannel m_channel{QStringLiteral("keyboard_event/event")};
    MethodChannel m_methods{QStringLiteral("keyboard_event")};
    bool m_subscribed = false;
};
