#pragma once
// Looking at other processes' windows on the test's X display (for tests that
// link X11 and run under Xvfb): the mapped top-level windows of a process (by
// _NET_WM_PID), a window's place on the root window, and a picture of a
// rectangle of the display.
#include <QImage>
#include <QRect>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <vector>

namespace X11Windows {

// The pid a top-level window names, 0 when it names none.
inline unsigned long pidOf(Display *display, Window w)
{
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long items, after, pid = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        if (items == 1)
            pid = *reinterpret_cast<unsigned long *>(data);
        XFree(data);
    }
    return pid;
}

// The mapped top-level windows, each with its pid.
inline std::vector<std::pair<Window, unsigned long>> mappedWindows(Display *display)
{
    std::vector<std::pair<Window, unsigned long>> out;
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    XSync(display, False);
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return out;
    for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
            attributes.width > 3)
            if (const unsigned long pid = pidOf(display, children[i]))
                out.emplace_back(children[i], pid);
    }
    if (children)
        XFree(children);
    return out;
}

inline std::vector<Window> windowsOf(Display *display, long long pid)
{
    std::vector<Window> out;
    for (const auto &[w, p] : mappedWindows(display))
        if ((long long)p == pid)
            out.push_back(w);
    return out;
}

inline QRect geometryOf(Display *display, Window w)
{
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, w, &a))
        return {};
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(display, w, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    return QRect(x, y, a.width, a.height);
}

// What the display shows in a rectangle of the root window.
inline QImage grab(Display *display, const QRect &r)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), r.x(), r.y(), unsigned(r.width()),
                              unsigned(r.height()), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(r.size(), QImage::Format_RGB32);
    for (int y = 0; y < r.height(); ++y)
        for (int x = 0; x < r.width(); ++x)
            out.setPixel(x, y, 0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFFu));
    XDestroyImage(image);
    return out;
}

}  // namespace X11Windows
