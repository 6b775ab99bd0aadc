#pragma once
// The pointer's position in native screen pixels: the coordinates in which
// the input plug-ins report pointer events (Win32 GetCursorPos/SetCursorPos,
// the X server's root window). Where neither applies, Qt's cursor position.
#include <QPoint>
#include <optional>

namespace NativeCursor {
std::optional<QPoint> pos();
void setPos(const QPoint &position);
}  // namespace NativeCursor
