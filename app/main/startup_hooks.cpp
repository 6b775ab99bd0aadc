#include "main/startup_hooks.h"

#include "main/app_window.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
void placeCentred(AppWindow &window, const AppEntry &entry)
{
    window.setFixedSize(entry.windowSize);
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window.move(area.center() - QPoint(entry.windowSize.width() / 2, entry.windowSize.height() / 2));
    }
}
}  // namespace

StartupHooks::StartupHooks() { reset(); }

StartupHooks &StartupHooks::instance()
{
    static StartupHooks hooks;
    return hooks;
}

void StartupHooks::reset()
{
    reportStartup = [] {};
    setRunMode = [](RunMode) {};
    placeWindow = placeCentred;
}
