#pragma once
// The pointer event as the application reads it: a list of seven integers
// [event code, mouse data, flags, time, extra information, x, y], in the
// terms of the Windows low-level mouse hook. The X11 source reports in the
// same terms. Standard library only.
#include "channels/encodable_value.h"

#include <cstdint>

namespace pointwatch {

// Windows mouse message identifiers.
enum : uint32_t {
    MsgMouseMove = 0x0200,
    MsgLButtonDown = 0x0201,
    MsgLButtonUp = 0x0202,
    MsgLButtonDblClk = 0x0203,
    MsgRButtonDown = 0x0204,
    MsgRButtonUp = 0x0205,
    MsgRButtonDblClk = 0x0206,
    MsgMButtonDown = 0x0207,
    MsgMButtonUp = 0x0208,
    MsgMButtonDblClk = 0x0209,
    MsgMouseWheel = 0x020A,
    MsgXButtonDown = 0x020B,
    MsgXButtonUp = 0x020C,
    MsgMouseHWheel = 0x020E,
};

// Flag of an event that a program made (SendInput, SetCursorPos), not a device.
constexpr uint32_t InjectedFlag = 0x01;
constexpr uint32_t LowerIntegrityInjectedFlag = 0x02;

// 0 move, 10/11 left down/up, 20/21 middle, 30/31 right, 41 wheel, -1 any other.
int32_t pointerEventCode(uint32_t message);

// The seven items: the code as a 32-bit integer, the rest as 64-bit ones
// (mouse data, flags and time zero-extended, x and y sign-extended).
channels::EncodableValue makePointerEvent(uint32_t message, uint32_t mouseData, uint32_t flags, uint32_t time,
                                          int64_t extraInfo, int32_t x, int32_t y);

// Mouse data of one wheel notch: the signed delta in the high 16 bits.
constexpr uint32_t wheelMouseData(int16_t delta) { return uint32_t(uint16_t(delta)) << 16; }

}  // namespace pointwatch
