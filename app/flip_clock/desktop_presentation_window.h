#pragma once
// The main window as the compact and full-screen presentations move, size
// and dress it: the toolkit's side of the window (frame, DPI, minimum,
// maximum and size, centring, the transparent effect, native full screen).
// The native style steps (style bits, the taskbar button, hide and show
// without activation) go through platform::windowShell() on the window's
// handle. Tests install a recording fake.
#include "platform/platform.h"

#include <QSizeF>
#include <QString>
#include <memory>
#include <optional>

class QWidget;

class DesktopPresentationWindow {
public:
    virtual ~DesktopPresentationWindow() = default;

    virtual platform::WindowHandle handle() = 0;  // 0 when unknown
    virtual double dpi() = 0;                      // 96 x the device pixel ratio
    virtual platform::Rect frame() = 0;            // the outer rectangle, physical
    virtual QSizeF logicalSize() = 0;
    virtual void setMinimumSize(const QSizeF &logical) = 0;
    virtual void setMaximumSize(const QSizeF &logical) = 0;
    // Moves and sizes in one step (physical); false when the window is gone.
    virtual bool setFrame(const platform::Rect &frame) = 0;
    virtual void setSize(const QSizeF &logical) = 0;  // within the current minimum and maximum
    virtual void centre() = 0;                        // on its screen
    virtual std::optional<platform::ScreenInfo> screen() = 0;  // the screen that holds the window
    // The see-through backdrop of the start-up set-up; false with a reason.
    virtual bool setTransparentEffect(QString *error) = 0;
    virtual bool enterFullScreen(QString *error) = 0;
    virtual bool exitFullScreen(QString *error) = 0;

    // The main window's (the window of the page handed to `use`), or the
    // installed fake.
    static DesktopPresentationWindow &instance();
    static void use(QWidget *widget);  // the real one follows this widget's window
    static void install(std::shared_ptr<DesktopPresentationWindow> window);  // null: the real one
};
