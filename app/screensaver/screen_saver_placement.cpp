#include "screensaver/screen_saver_placement.h"

#include <QLocale>
#include <cmath>

QString realText(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    if (value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(value, 'f', 1);
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

std::optional<ScreenSaverPlacement> placeScreenSaver(const std::vector<platform::ScreenInfo> &screens, int screenIndex)
{
    if (screenIndex < 1 || screenIndex > int(screens.size()))
        return std::nullopt;
    const platform::ScreenInfo &screen = screens[size_t(screenIndex - 1)];
    const platform::Rect &f = screen.frame;
    ScreenSaverPlacement out;
    out.corner = QPoint(int(std::trunc(f.left)), int(std::trunc(f.top)));
    out.scaleFactor = screen.scaleFactor;
    out.displayLine = QStringLiteral("Display %1 Scale:%2 width:%3 height:%4 dx:%5 dy:%6")
                          .arg(screenIndex)
                          .arg(realText(screen.scaleFactor), realText(f.right - f.left), realText(f.bottom - f.top),
                               realText(f.left), realText(f.top));
    return out;
}

int matchingScreen(QPoint corner, const std::vector<ToolkitScreen> &screens)
{
    for (size_t i = 0; i < screens.size(); ++i)
        if (screens[i].geometry.topLeft() == corner)
            return int(i);
    for (size_t i = 0; i < screens.size(); ++i) {
        const QPointF scaled = QPointF(screens[i].geometry.topLeft()) * screens[i].devicePixelRatio;
        if (QPoint(int(std::lround(scaled.x())), int(std::lround(scaled.y()))) == corner)
            return int(i);
    }
    return -1;
}
