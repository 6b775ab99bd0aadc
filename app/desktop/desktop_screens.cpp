#include "desktop/desktop_screens.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::function<std::vector<DesktopToolkitScreen>()> &installed()
{
    static std::function<std::vector<DesktopToolkitScreen>()> f;
    return f;
}

double ratioOf(const DesktopToolkitScreen *s)
{
    const double r = s ? s->devicePixelRatio : 1.0;
    return std::isfinite(r) && r > 0 ? r : 1.0;
}

QRect nativeFrameOf(const DesktopToolkitScreen &s)
{
    const double r = ratioOf(&s);
    return QRect(s.geometry.topLeft(),
                 QSize(int(std::lround(s.geometry.width() * r)), int(std::lround(s.geometry.height() * r))));
}

// Squared distance from a point to a rectangle (0 inside).
double distance2(const QRect &r, QPoint p)
{
    const double dx = p.x() < r.left() ? r.left() - p.x() : p.x() > r.right() ? p.x() - r.right() : 0;
    const double dy = p.y() < r.top() ? r.top() - p.y() : p.y() > r.bottom() ? p.y() - r.bottom() : 0;
    return dx * dx + dy * dy;
}

template <typename FrameOf>
const DesktopToolkitScreen *screenOf(const QRect &frame, const std::vector<DesktopToolkitScreen> &screens,
                                     FrameOf frameOf)
{
    for (QPoint p : {frame.center(), frame.topLeft()})
        for (const auto &s : screens)
            if (frameOf(s).contains(p))
                return &s;
    const DesktopToolkitScreen *nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    for (const auto &s : screens) {
        const double d = distance2(frameOf(s), frame.center());
        if (d < best) {
            best = d;
            nearest = &s;
        }
    }
    return nearest;
}

int rounded(double v)
{
    constexpr double kLimit = 1 << 30;
    return int(std::lround(std::clamp(v, -kLimit, kLimit)));
}

}  // namespace

std::vector<DesktopToolkitScreen> DesktopScreens::toolkitScreens()
{
    if (installed())
        return installed()();
    std::vector<DesktopToolkitScreen> out;
    for (QScreen *screen : QGuiApplication::screens())
        out.push_back({screen->geometry(), screen->devicePixelRatio()});
    return out;
}

void DesktopScreens::install(std::function<std::vector<DesktopToolkitScreen>()> screens)
{
    installed() = std::move(screens);
}

const DesktopToolkitScreen *DesktopScreens::logicalScreenOf(const QRect &logical,
                                                            const std::vector<DesktopToolkitScreen> &screens)
{
    return screenOf(logical, screens, [](const DesktopToolkitScreen &s) { return s.geometry; });
}

const DesktopToolkitScreen *DesktopScreens::nativeScreenOf(const QRect &native,
                                                           const std::vector<DesktopToolkitScreen> &screens)
{
    return screenOf(native, screens, nativeFrameOf);
}

QRect DesktopScreens::toNative(const QRect &logical, const std::vector<DesktopToolkitScreen> &screens)
{
    const DesktopToolkitScreen *s = logicalScreenOf(logical, screens);
    const QPoint origin = s ? s->geometry.topLeft() : QPoint();
    const double r = ratioOf(s);
    return QRect(rounded(origin.x() + (double(logical.x()) - origin.x()) * r),
                 rounded(origin.y() + (double(logical.y()) - origin.y()) * r), rounded(logical.width() * r),
                 rounded(logical.height() * r));
}

QRect DesktopScreens::toLogical(const QRect &native, const std::vector<DesktopToolkitScreen> &screens)
{
    const DesktopToolkitScreen *s = nativeScreenOf(native, screens);
    const QPoint origin = s ? s->geometry.topLeft() : QPoint();
    const double r = ratioOf(s);
    return QRect(rounded(origin.x() + (double(native.x()) - origin.x()) / r),
                 rounded(origin.y() + (double(native.y()) - origin.y()) / r), rounded(native.width() / r),
                 rounded(native.height() / r));
}
