#include "pointer_event.h"

namespace pointwatch {

int32_t pointerEventCode(uint32_t message)
{
    switch (message) {
    case MsgMouseMove: return 0;
    case MsgLButtonDown: return 10;
    case MsgLButtonUp: return 11;
    case MsgRButtonDown: return 30;
    case MsgRButtonUp: return 31;
    case MsgMButtonDown: return 20;
    case MsgMButtonUp: return 21;
    case MsgMouseWheel: return 41;
    default: return -1;
    }
}

channels::EncodableValue makePointerEvent(uint32_t message, uint32_t mouseData, uint32_t flags, uint32_t time,
                                          int64_t extraInfo, int32_t x, int32_t y)
{
    using channels::EncodableValue;
    return EncodableValue(channels::EncodableList{
        EncodableValue(pointerEventCode(message)),
        EncodableValue(int64_t(mouseData)),
        EncodableValue(int64_t(flags)),
        EncodableValue(int64_t(time)),
        EncodableValue(extraInfo),
        EncodableValue(int64_t(x)),
        EncodableValue(int64_t(y)),
    });
}

}  // namespace pointwatch
