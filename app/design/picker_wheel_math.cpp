#include "design/picker_wheel_math.h"

#include <algorithm>
#include <cmath>

namespace PickerWheelMath {

QPointF wheelPixels(QPoint pixelDelta, QPoint angleDelta)
{
    if (!pixelDelta.isNull())
        return {-double(pixelDelta.x()), -double(pixelDelta.y())};
    return {-angleDelta.x() / 6.0, -angleDelta.y() / 6.0};
}

int clampIndex(int index, int count)
{
    if (count <= 0 || index < 0)
        return 0;
    return std::min(index, count - 1);
}

bool takesWheelStep(QPointF delta)
{
    const double dy = std::abs(delta.y());
    return dy >= minWheelPixels && dy >= std::abs(delta.x());
}

int wheelItemDelta(double dy)
{
    const int steps = std::clamp(int(std::round(std::abs(dy) / pixelsPerStep)), 1, maxStepsPerEvent);
    return dy > 0 ? steps : -steps;
}

double maxOffset(int count, double rowHeight) { return count > 0 ? (count - 1) * rowHeight : 0.0; }

double clampPixels(double offset, int count, double rowHeight)
{
    return std::clamp(offset, 0.0, maxOffset(count, rowHeight));
}

double wheelStepTarget(std::optional<double> pendingTarget, double offset, double dy, int count, double rowHeight)
{
    const double start = pendingTarget.value_or(offset);
    return clampPixels(start + wheelItemDelta(dy) * rowHeight, count, rowHeight);
}

int rowAt(double offset, double rowHeight, int count)
{
    if (rowHeight <= 0)
        return 0;
    const double row = std::round(offset / rowHeight);
    if (row < 0)
        return 0;
    return clampIndex(row > 1e9 ? int(1e9) : int(row), count);
}

int settleRow(std::optional<double> pendingTarget, double offset, double rowHeight, int count)
{
    return rowAt(pendingTarget.value_or(offset), rowHeight, count);
}

}  // namespace PickerWheelMath
