#include "flip_clock/desktop_presentation_window.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cmath>

namespace {

// The toolkit's side of a real window.
class QtPresentationWindow : public DesktopPresentationWindow {
public:
    QPointer<QWidget> widget;

    QWidget *window() const { return widget ? widget->window() : nullptr; }
    double ratio() const
    {
        QWidget *w = window();
        const double r = w ? w->devicePixelRatioF() : 1.0;
        return std::isfinite(r) && r > 0 ? r : 1.0;
    }

    platform::WindowHandle handle() override
    {
        QWidget *w = window();
        return w && w->windowHandle() ? platform::WindowHandle(w->winId()) : 0;
    }
    double dpi() override { return 96.0 * ratio(); }
    platform::Rect frame() override
    {
        QWidget *w = window();
        if (!w)
            return {};
        const QRect g = w->frameGeometry();
        const double r = ratio();
        return {g.x() * r, g.y() * r, (g.x() + g.width()) * r, (g.y() + g.height()) * r};
    }
    QSizeF logicalSize() override
    {
        QWidget *w = window();
        return w ? QSizeF(w->size()) : QSizeF();
    }
    void setMinimumSize(const QSizeF &s) override
    {
        if (QWidget *w = window())
            w->setMinimumSize(int(std::lround(s.width())), int(std::lround(s.height())));
    }
    void setMaximumSize(const QSizeF &s) override
    {
        if (QWidget *w = window())
            w->setMaximumSize(int(std::lround(s.width())), int(std::lround(s.height())));
    }
    bool setFrame(const platform::Rect &f) override
    {
        QWidget *w = window();
        if (!w)
            return false;
        const double r = ratio();
        w->move(int(std::lround(f.left / r)), int(std::lround(f.top / r)));
        w->resize(int(std::lround((f.right - f.left) / r)), int(std::lround((f.bottom - f.top) / r)));
        return true;
    }
    void setSize(const QSizeF &s) override
    {
        if (QWidget *w = window())
            w->resize(int(std::lround(s.width())), int(std::lround(s.height())));
    }
    void centre() override
    {
        QWidget *w = window();
        QScreen *screen = w ? (w->screen() ? w->screen() : QGuiApplication::primaryScreen()) : nullptr;
        if (!screen)
            return;
        const QRect area = screen->availableGeometry();
        w->move(area.center() - QPoint(w->width() / 2, w->height() / 2));
    }
    std::optional<platform::ScreenInfo> screen() override
    {
        QWidget *w = window();
        QScreen *s = w ? w->screen() : nullptr;
        if (!s)
            return std::nullopt;
        const double r = s->devicePixelRatio();
        auto rect = [r](const QRect &g) {
            return platform::Rect{g.x() * r, g.y() * r, (g.x() + g.width()) * r, (g.y() + g.height()) * r};
        };
        platform::ScreenInfo info;
        info.frame = rect(s->geometry());
        info.visibleFrame = rect(s->availableGeometry());
        info.scaleFactor = r;
        info.primary = s == QGuiApplication::primaryScreen();
        return info;
    }
    bool setTransparentEffect(QString *error) override
    {
        QWidget *w = window();
        if (!w) {
            if (error)
                *error = QStringLiteral("no window");
            return false;
        }
        // A frameless translucent window whose page paints what is seen; the
        // start-up set-up already made it so, which this keeps.
        if (!w->testAttribute(Qt::WA_TranslucentBackground))
            w->setAttribute(Qt::WA_TranslucentBackground, true);
        return true;
    }
    bool enterFullScreen(QString *error) override
    {
        QWidget *w = window();
        if (!w) {
            if (error)
                *error = QStringLiteral("no window");
            return false;
        }
        // X11 without a window manager ignores the full-screen state: the
        // window covers its monitor by its geometry as well (first: a new
        // geometry would clear the state).
        if (QGuiApplication::platformName() == QLatin1String("xcb") && w->screen())
            w->setGeometry(w->screen()->geometry());
        w->setWindowState(w->windowState() | Qt::WindowFullScreen);
        return true;
    }
    bool exitFullScreen(QString *error) override
    {
        QWidget *w = window();
        if (!w) {
            if (error)
                *error = QStringLiteral("no window");
            return false;
        }
        w->setWindowState(w->windowState() & ~Qt::WindowFullScreen);
        return true;
    }
};

QtPresentationWindow &real()
{
    static QtPresentationWindow w;
    return w;
}

std::shared_ptr<DesktopPresentationWindow> &installed()
{
    static std::shared_ptr<DesktopPresentationWindow> w;
    return w;
}

}  // namespace

DesktopPresentationWindow &DesktopPresentationWindow::instance()
{
    if (installed())
        return *installed();
    return real();
}

void DesktopPresentationWindow::use(QWidget *widget) { real().widget = widget; }

void DesktopPresentationWindow::install(std::shared_ptr<DesktopPresentationWindow> window)
{
    installed() = std::move(window);
}
