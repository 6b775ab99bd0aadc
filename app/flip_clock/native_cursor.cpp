#include "flip_clock/native_cursor.h"

#include <QCursor>
#include <QGuiApplication>

#if defined(Q_OS_WIN)
#include <windows.h>
#elif defined(Q_OS_LINUX)
#include <X11/Xlib.h>  // last: its macros clash with Qt names
#endif

namespace {
bool onX11()
{
#if defined(Q_OS_LINUX)
    return QGuiApplication::platformName() == QLatin1String("xcb");
#else
    return false;
#endif
}
}  // namespace

std::optional<QPoint> NativeCursor::pos()
{
#if defined(Q_OS_WIN)
    POINT p;
    if (!GetCursorPos(&p))
        return std::nullopt;
    return QPoint(p.x, p.y);
#else
#if defined(Q_OS_LINUX)
    if (onX11()) {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return std::nullopt;
        Window root = 0, child = 0;
        int x = 0, y = 0, wx = 0, wy = 0;
        unsigned int mask = 0;
        const bool ok = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
        XCloseDisplay(display);
        if (!ok)
            return std::nullopt;
        return QPoint(x, y);
    }
#endif
    return QCursor::pos();
#endif
}

void NativeCursor::setPos(const QPoint &position)
{
#if defined(Q_OS_WIN)
    SetCursorPos(position.x(), position.y());
#else
#if defined(Q_OS_LINUX)
    if (onX11()) {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return;
        XWarpPointer(display, 0, DefaultRootWindow(display), 0, 0, 0, 0, position.x(), position.y());
        XFlush(display);
        XCloseDisplay(display);
        return;
    }
#endif
    QCursor::setPos(position);
#endif
}
