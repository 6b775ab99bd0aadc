#pragma once
#include "platform/platform.h"

#include <QPointF>
#include <QSizeF>
#include <cmath>

// Window frames and positions are physical pixels in screen coordinates;
// sizes given to a window's minimum, maximum and size are logical pixels. The
// scale factor is the window's DPI / 96; a factor that is not finite or not
// above 0 counts as 1.
inline double _validDesktopWindowScaleFactor(double factor)
{
    return std::isfinite(factor) && factor > 0 ? factor : 1.0;
}

// Width and height times the valid factor (times 1 when applyScale is false).
inline QSizeF desktopPhysicalWindowSize(const QSizeF &logical, bool applyScale, double factor)
{
    return logical * (applyScale ? _validDesktopWindowScaleFactor(factor) : 1.0);
}

// A window's size in physical pixels from its logical size and the window's
// dpi factor.
inline QSizeF desktopPhysicalWindowSize(const QSizeF &logical, double factor)
{
    return desktopPhysicalWindowSize(logical, true, factor);
}

// Width and height divided by the valid factor (by 1 when applyScale is false).
inline QSizeF desktopLogicalWindowSize(const QSizeF &physical, bool applyScale, double factor)
{
    return physical / (applyScale ? _validDesktopWindowScaleFactor(factor) : 1.0);
}

// The frame at origin with the physical size of size.
inline platform::Rect desktopPhysicalWindowFrame(const QSizeF &size, const QPointF &origin, bool applyScale,
                                                 double factor)
{
    const QSizeF p = desktopPhysicalWindowSize(size, applyScale, factor);
    return {origin.x(), origin.y(), origin.x() + p.width(), origin.y() + p.height()};
}
