#include "design/paint_regions.h"

#include <QPainter>
#include <algorithm>

void paintRectByRect(QPainter &p, const QRegion &region, const std::function<void()> &paint)
{
    if (region.rectCount() <= 1) {
        paint();
        return;
    }
    for (const QRect &r : region) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        paint();
        p.restore();
    }
}

void paintInBands(QPainter &p, const QRegion &region, const std::function<void()> &paint)
{
    constexpr int kBandRows = 90;
    for (const QRect &r : region)
        for (int y = r.top(); y <= r.bottom(); y += kBandRows) {
            p.save();
            p.setClipRect(QRect(r.left(), y, r.width(), std::min(kBandRows, r.bottom() + 1 - y)), Qt::IntersectClip);
            paint();
            p.restore();
        }
}
