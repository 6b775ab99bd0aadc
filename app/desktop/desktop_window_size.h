#pragma once
#include <QSizeF>
#include <cmath>

// A window's size in physical pixels from its logical size and the window's
// dpi factor (dpi / 96); a factor that is not finite or not above 0 counts as 1.
inline QSizeF desktopPhysicalWindowSize(const QSizeF &logical, double factor)
{
    const double f = std::isfinite(factor) && factor > 0 ? factor : 1.0;
    return logical * f;
}
