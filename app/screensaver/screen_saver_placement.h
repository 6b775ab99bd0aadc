#pragma once
// Where a screensaver window goes: monitor k (numbered from 1) is entry k - 1
// of platform::screens(), which lists the monitors in the system's
// enumeration order (Windows: EnumDisplayMonitors), the order in which the
// screensaver file numbers them. The window moves to the monitor frame's
// top-left corner (whole physical pixels) at 1080 x 760 physical pixels and
// then goes full screen there. A number beyond the monitors (or below 1)
// places nothing.
#include "platform/platform.h"

#include <QPoint>
#include <QRect>
#include <QString>
#include <optional>
#include <vector>

struct ScreenSaverPlacement {
    QPoint corner;        // physical pixels, the frame's top-left truncated
    double scaleFactor = 1;
    QString displayLine;  // "Display 2 Scale:1.0 width:1920.0 height:1080.0 dx:1920.0 dy:0.0"
};

std::optional<ScreenSaverPlacement> placeScreenSaver(const std::vector<platform::ScreenInfo> &screens, int screenIndex);

// The physical size the window takes before it goes full screen.
inline constexpr QSize kScreenSaverWindowSize{1080, 760};

// A real as the log writes it: always with a decimal point (1920.0, 1.25).
QString realText(double value);

// Which of the toolkit's screens shows that physical corner: the position of
// the screen whose top-left is the corner, either kept as is (Qt keeps a
// screen's origin in native pixels) or scaled by its ratio; -1 when none.
struct ToolkitScreen {
    QRect geometry;  // as the toolkit reports it (logical size)
    double devicePixelRatio = 1;
};
int matchingScreen(QPoint corner, const std::vector<ToolkitScreen> &screens);
