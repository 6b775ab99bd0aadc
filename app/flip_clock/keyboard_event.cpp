#include "flip_clock/keyboard_event.h"

#include <QDebug>

KeyEventMsg KeyEvent::msgFromCode(qint64 code)
{
    switch (code) {
    case 0: return KeyEventMsg::WM_KEYDOWN;
    case 1: return KeyEventMsg::WM_KEYUP;
    case 2: return KeyEventMsg::WM_SYSKEYDOWN;
    case 3: return KeyEventMsg::WM_SYSKEYUP;
    default: return KeyEventMsg::WM_UNKNOW;
    }
}

std::optional<KeyEvent> KeyEvent::fromList(const channels::EncodableValue &value)
{
    const auto *list = std::get_if<channels::EncodableList>(&value);
    if (!list || list->size() < 6)
        return std::nullopt;
    for (const auto &item : *list)
        if (!item.isInteger())
            return std::nullopt;
    KeyEvent event;
    event.keyMsg = msgFromCode((*list)[0].longValue());
    event.vkCode = int((*list)[1].longValue());
    event.flags = int((*list)[3].longValue());
    return event;
}

void KeyBoardState::apply(const KeyEvent &event)
{
    if (event.isKeyDown())
        m_down.insert(event.vkCode);
    else
        m_down.erase(event.vkCode);
}

KeyboardEvent::KeyboardEvent()
{
    m_methods.setMethodCallHandler([](const channels::MethodCall &) { return channels::EncodableValue(); });
}

KeyboardEvent::~KeyboardEvent() = default;

void KeyboardEvent::startListening(Handler handler)
{
    const int n = m_listenCount++;
    m_subscribed = true;
    m_channel.listen(
        channels::EncodableValue(int32_t(n)),
        [this, handler](const channels::EncodableValue &value) {
            const auto event = KeyEvent::fromList(value);
            if (!event) {
                qWarning() << "keyboard_event/event: dropped an event that is not a list of six integers";
                return;
            }
            m_state.apply(*event);
            if (handler)
                handler(*event);
        },
        [this](const std::string &code, const std::string &message) {
            // An error event ends the subscription.
            qWarning() << "keyboard_event/event error" << QString::fromStdString(code) << QString::fromStdString(message);
            m_channel.cancel();
            m_subscribed = false;
        });
    qDebug() << "keyboard_event/event startListening";
}

void KeyboardEvent::cancelListening()
{
    if (m_subscribed) {
        m_channel.cancel();
        m_subscribed = false;
        qDebug() << "keyboard_event/event canceled";
    } else {
        qDebug() << "keyboard_event/event No Need";
    }
}
