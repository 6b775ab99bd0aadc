#pragma once
#include <QRect>
#include <QSize>

// Places a child of the given size in an area so that the child's own point
// (ax, ay) lies on the area's point (ax, ay): x from -1 (left) to 1 (right),
// y from -1 (top) to 1 (bottom); (0, 0) is the centre.
inline QRect alignedRect(const QSize &child, const QRect &area, double ax, double ay)
{
    const double x = area.left() + (area.width() - child.width()) * (ax + 1.0) / 2.0;
    const double y = area.top() + (area.height() - child.height()) * (ay + 1.0) / 2.0;
    return QRect(qRound(x), qRound(y), child.width(), child.height());
}
