#include "plugin/plugin_window_placement.h"

#include "desktop/desktop_window_size.h"
#include "plugin/plugin_settings_manager.h"
#include "utils/utils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kBaseWidth = 400, kBaseHeight = 160, kTopGap = 32, kMaxSide = 16384;

platform::Rect rectOf(double left, double top, double width, double height)
{
    return {left, top, left + width, top + height};
}

bool contains(const platform::Rect &r, QPoint p)
{
    return r.left <= p.x() && p.x() < r.right && r.top <= p.y() && p.y() < r.bottom;
}

QString boolText(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

QSize pluginWindowPhysicalSize(double scale, double dpiFactor)
{
    // The scales the settings window offers; the window fits the largest screen.
    const double s = std::clamp(std::isfinite(scale) && scale > 0 ? scale : 100.0, PluginSettingsManager::kMinScale,
                                PluginSettingsManager::kMaxScale);
    const QSizeF physical = desktopFitToLargestScreen(
        desktopPhysicalWindowSize(QSizeF(kBaseWidth * s / 100, kBaseHeight * s / 100), dpiFactor),
        platform::screens().screens());
    // Whole pixels; a hair of rounding error does not cost a pixel.
    auto side = [](double v) { return int(std::clamp(std::floor(v + 1e-6), 1.0, kMaxSide)); };
    return QSize(side(physical.width()), side(physical.height()));
}

PluginWindowPlacement placePluginWindow(const PluginWindowPlacementInput &in)
{
    PluginWindowPlacement out;
    bool usable = !(in.dx == 0 && in.dy == 0 && in.width == 0 && in.height == 0);
    if (usable) {
        const bool off = Utils::isOutScreen(rectOf(in.dx, in.dy, in.width, in.height));
        out.logLines << QStringLiteral("isOutScreen:") + boolText(off);
        usable = !off;
    }
    const double factor = std::isfinite(in.dpiFactor) && in.dpiFactor > 0 ? in.dpiFactor : 1.0;
    out.logLines << QStringLiteral("appWindow.scaleFactor:%1 PluginSettingsManager.scale:%2")
                        .arg(factor)
                        .arg(in.scale);
    const QSize size = pluginWindowPhysicalSize(in.scale, factor);

    const auto screens = platform::screens().screens();
    double left = in.dx, top = in.dy;
    if (!usable) {
        // The screen the window is on, else the primary one, else the first.
        const platform::ScreenInfo *on = nullptr;
        for (const auto &s : screens)
            if (contains(s.frame, in.windowCentre))
                on = &s;
        for (const auto &s : screens)
            if (!on && s.primary)
                on = &s;
        if (!on && !screens.empty())
            on = &screens.front();
        if (on) {
            left = on->visibleFrame.right - size.width();
            top = on->visibleFrame.top + kTopGap;
        } else {
            left = top = 0;
        }
    }
    if (Utils::isOutScreen(rectOf(left, top, size.width(), size.height())) && !screens.empty()) {
        left = screens.front().visibleFrame.right - size.width();
        top = screens.front().visibleFrame.top + kTopGap;
    }
    out.rect = QRect(int(std::floor(left)), int(std::floor(top)), size.width(), size.height());
    return out;
}
