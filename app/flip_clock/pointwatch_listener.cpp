#include "flip_clock/pointwatch_listener.h"

#include "channels/event_channel.h"

#include <QDebug>
#include <memory>

namespace {
struct State {
    int listenCount = 1;
    int current = 0;
    bool subscribed = false;
    std::unique_ptr<EventChannel> channel;
};
State &state()
{
    static State s;
    return s;
}
}  // namespace

MouseEventMsg MouseEvent::msgFromCode(qint64 code)
{
    switch (code) {
    case 0: return MouseEventMsg::WM_MOUSEMOVE;
    case 10: return MouseEventMsg::WM_LBUTTONDOWN;
    case 11: return MouseEventMsg::WM_LBUTTONUP;
    case 20: return MouseEventMsg::WM_MBUTTONDOWN;
    case 21: return MouseEventMsg::WM_MBUTTONUP;
    case 30: return MouseEventMsg::WM_RBUTTONDOWN;
    case 31: return MouseEventMsg::WM_RBUTTONUP;
    case 41: return MouseEventMsg::WM_MOUSEWHEEL;
    default: return MouseEventMsg::WM_UNKNOWN;
    }
}

std::optional<MouseEvent> MouseEvent::fromList(const channels::EncodableValue &value)
{
    const auto *list = std::get_if<channels::EncodableList>(&value);
    if (!list || list->size() < 7)
        return std::nullopt;
    for (const auto &item : *list)
        if (!item.isInteger())
            return std::nullopt;
    MouseEvent event;
    event.mouseMsg = msgFromCode((*list)[0].longValue());
    event.flags = int((*list)[2].longValue());
    event.x = int((*list)[5].longValue());
    event.y = int((*list)[6].longValue());
    return event;
}

int Pointwatch::startListening(Handler handler)
{
    State &s = state();
    if (!s.channel)
        s.channel = std::make_unique<EventChannel>(QStringLiteral("mouse_event/event"));
    const int n = s.listenCount++;
    s.current = n;
    s.subscribed = true;
    s.channel->listen(
        channels::EncodableValue(int32_t(n)),
        [handler](const channels::EncodableValue &value) {
            const auto event = MouseEvent::fromList(value);
            if (!event) {
                qWarning() << "mouse_event/event: dropped an event that is not a list of seven integers";
                return;
            }
            if (handler)
                handler(*event);
        },
        [](const std::string &code, const std::string &message) {
            // An error event ends the subscription.
            qWarning() << "mouse_event/event error" << QString::fromStdString(code) << QString::fromStdString(message);
            if (state().channel)
                state().channel->cancel();
            state().subscribed = false;
        });
    qDebug() << "mouse_event/event startListening";
    return n;
}

void Pointwatch::cancelListening(int subscription)
{
    State &s = state();
    if (s.subscribed && s.channel && (subscription == 0 || subscription == s.current)) {
        s.channel->cancel();
        s.subscribed = false;
        qDebug() << "mouse_event/event canceled";
    } else {
        qDebug() << "mouse_event/event No Need";
    }
}

bool Pointwatch::isListening() { return state().channel && state().channel->isListening(); }

void Pointwatch::reset()
{
    state().channel.reset();
    state().subscribed = false;
    state().listenCount = 1;
    state().current = 0;
}
