#include "shell/transparent_window.h"

#include <QWidget>
#include <QWindow>

void applyTransparentWindowEffect(QWidget &window)
{
    // The Linux form of the transparent backdrop: a frameless translucent
    // window whose page paints what should be seen.
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    window.setAttribute(Qt::WA_TranslucentBackground, true);
    // A native window made before this (the start makes the handle first)
    // has no alpha channel, and what Qt paints into it keeps that depth. When
    // a later change of its flags (on top, for the mini widget) makes the
    // window again with an alpha channel, nothing painted reaches it any more:
    // a black window. So a window that is not shown yet is made again now,
    // see-through from the start.
    QWindow *handle = window.windowHandle();
    if (handle && handle->handle() && !window.isVisible() && handle->format().alphaBufferSize() <= 0) {
        handle->destroy();
        window.winId();
    }
}
