#pragma once
#include <QRegion>
#include <functional>

class QPainter;

// Painting a paint event's region without waking Qt's thread pool. The
// raster engine hands a blended draw (a translucent fill, a blended image)
// of 96 rows or more to the global thread pool, and a clip of several
// rectangles sends every draw through that path. Frames repainted many times
// a second (flipping cards, and what lies over them) go through these.

// Runs `paint` once per rectangle of `region` (a paint event's region), the
// painter clipped to that rectangle. A repaint of several cards at once has a
// region of several rectangles; a rectangular clip keeps plain blits and
// opaque fills on the painting thread. The pixels are the same either way.
void paintRectByRect(QPainter &p, const QRegion &region, const std::function<void()> &paint);

// As paintRectByRect, each rectangle also cut into bands of fewer than 96
// rows, for blended draws over tall areas. The pixels are the same.
void paintInBands(QPainter &p, const QRegion &region, const std::function<void()> &paint);
