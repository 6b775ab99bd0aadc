#pragma once
// The arithmetic of every picker wheel (the time picker's number wheels and
// the date-time picker's columns), kept apart from the widget so it is tested
// without one. A wheel is a column of rows of equal height; its scroll offset
// is the distance in logical pixels from row 0 to the row under the centre,
// so row i sits at offset i × rowHeight.
//
// Mouse wheel. Every wheel answers the mouse wheel the same way: an event of
// at least 16 logical pixels that is more vertical than horizontal moves 1 to
// 3 rows (|dy| ÷ 20, rounded half away from zero), and 110 ms after the last
// such event the wheel settles on the nearest row. Steps add up from where the
// wheel is heading, not from where its animation has got to.
//
// Pixels of a QWheelEvent (wheelPixels): the event's pixelDelta when it has
// one (touchpads, smooth-scrolling mice), else its angleDelta ÷ 6, so one
// notch of a plain mouse wheel (120 eighths of a degree) is 20 pixels: one
// row. Qt's deltas are positive when the wheel turns away from the user; the
// wheel's dy is positive towards later rows, so both are negated.
#include <QPoint>
#include <QPointF>
#include <optional>

namespace PickerWheelMath {

inline constexpr double minWheelPixels = 16;
inline constexpr double pixelsPerStep = 20;
inline constexpr int maxStepsPerEvent = 3;
inline constexpr int settleDelayMs = 110;
inline constexpr int wheelAnimationMs = 120;
inline constexpr int settleAnimationMs = 90;
inline constexpr int tapAnimationMs = 160;

// dx and dy of a wheel event in logical pixels, dy > 0 towards later rows.
QPointF wheelPixels(QPoint pixelDelta, QPoint angleDelta);

// 0 for an empty list or a negative index, else at most the last index.
int clampIndex(int index, int count);

// Whether the wheel steps by rows for this event (|dy| ≥ 16 and |dy| ≥ |dx|).
bool takesWheelStep(QPointF delta);

// Rows one event moves: ±1..3, positive for dy > 0.
int wheelItemDelta(double dy);

// The greatest scroll offset of a wheel of count rows.
double maxOffset(int count, double rowHeight);

// offset limited to 0..maxOffset.
double clampPixels(double offset, int count, double rowHeight);

// Where a wheel step heads: the pending target when there is one, else the
// current offset, moved by the event's rows and kept in the scroll range.
double wheelStepTarget(std::optional<double> pendingTarget, double offset, double dy, int count,
                       double rowHeight);

// The row nearest an offset (rounded half away from zero), clamped.
int rowAt(double offset, double rowHeight, int count);

// The row a wheel settles on: nearest the pending target, else the offset.
int settleRow(std::optional<double> pendingTarget, double offset, double rowHeight, int count);

}  // namespace PickerWheelMath
