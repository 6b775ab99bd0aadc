#pragma once
// Window frames between the toolkit's pixels and the native (physical) ones.
//
// Qt keeps each screen's origin in native pixels and measures everything
// inside a screen in logical pixels from that origin: a screen of 2880 x 1620
// physical pixels at 150 % placed right of a 3840-pixel monitor has the
// geometry (3840, 0, 1920 x 1080). A point of a window on that screen is
// native = origin + (logical - origin) x ratio, and back. Multiplying a whole
// position by the ratio is right only on a screen at the desktop's origin.
//
// Stored places are native (as the platform's screen list has its frames);
// the window is moved in the toolkit's pixels through these maps.
#include <QRect>
#include <functional>
#include <vector>

struct DesktopToolkitScreen {
    QRect geometry;  // as QScreen::geometry(): native origin, logical size
    double devicePixelRatio = 1;
};

class DesktopScreens {
public:
    // The toolkit's screens (QGuiApplication::screens()), or what a test installed.
    static std::vector<DesktopToolkitScreen> toolkitScreens();
    static void install(std::function<std::vector<DesktopToolkitScreen>()> screens);  // empty: the real ones
    static void reset() { install({}); }

    // The screen that holds a frame: the one under its centre, else the one
    // under its top-left, else the nearest; nullptr when there are none.
    static const DesktopToolkitScreen *logicalScreenOf(const QRect &logical,
                                                       const std::vector<DesktopToolkitScreen> &screens);
    static const DesktopToolkitScreen *nativeScreenOf(const QRect &native,
                                                      const std::vector<DesktopToolkitScreen> &screens);

    // A frame in the toolkit's pixels as native pixels, and back, on the
    // screen that holds it (ratio 1 at the origin when there is none). A
    // ratio that is not finite or not above 0 counts as 1.
    static QRect toNative(const QRect &logical, const std::vector<DesktopToolkitScreen> &screens);
    static QRect toLogical(const QRect &native, const std::vector<DesktopToolkitScreen> &screens);
};
