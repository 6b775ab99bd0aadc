#pragma once
#include "platform/platform.h"

#include <QPointF>
#include <QSizeF>
#include <algorithm>
#include <cmath>
#include <vector>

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

// A physical window size shrunk, keeping its proportions, until it fits the
// largest of the screens (by area); unchanged when it fits already or when
// there are no screens. No window is ever made larger than a screen.
inline QSizeF desktopFitToLargestScreen(const QSizeF &physical, const std::vector<platform::ScreenInfo> &screens)
{
    double bestArea = -1, width = 0, height = 0;
    for (const auto &s : screens) {
        const double w = s.frame.right - s.frame.left, h = s.frame.bottom - s.frame.top;
        if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && w * h > bestArea) {
            bestArea = w * h;
            width = w;
            height = h;
        }
    }
    if (bestArea <= 0 || !(physical.width() > 0) || !(physical.height() > 0))
        return physical;
    const double k = std::min({1.0, width / physical.width(), height / physical.height()});
    if (k >= 1)
        return physical;
    return QSizeF(std::min(physical.width() * k, width), std::min(physical.height() * k, height));
}

// The frame at origin with the physical size of size.
inline platform::Rect desktopPhysicalWindowFrame(const QSizeF &size, const QPointF &origin, bool applyScale,
                                                 double factor)
{
    const QSizeF p = desktopPhysicalWindowSize(size, applyScale, factor);
    return {origin.x(), origin.y(), origin.x() + p.width(), origin.y() + p.height()};
}
