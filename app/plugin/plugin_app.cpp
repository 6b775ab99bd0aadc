#include "plugin/plugin_app.h"

#include "main/logger.h"
#include "main/process_roles.h"
#include "main/role_services.h"
#include "main/window_drag_area.h"
#include "platform/periodic_timer.h"
#include "platform/timers.h"
#include "plugin/plugin_context_menu.h"
#include "plugin/plugin_flip_clock_view.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "plugin/plugin_window_placement.h"
#include "utils/utils.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QScreen>

using P = PluginSettingsManager;

PluginWidget::PluginWidget(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plugin-widget"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Every start makes the log-on entry match the store.
    PluginStartupManager::setEnabled(P::startup, P::pluginIndex);
    logInfo(QStringLiteral("PluginWidget pluginTopmost:") + (P::topmost ? "true" : "false"));
    m_view = new PluginFlipClockView(this);
    Timers::singleShot(1000, this, [this] { monitorPluginPosAndSize(); });
}

void PluginWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_view->setGeometry(rect());
}

void PluginWidget::monitorPluginPosAndSize()
{
    if (!_positionTimer)
        _positionTimer = new PeriodicTimer(this);
    _positionTimer->start(1000, [this] { trackOnce(); });
}

void PluginWidget::trackOnce()
{
    QWidget *w = window();
    const double dpr = w->devicePixelRatioF();
    const QRect g = w->frameGeometry();
    const double left = std::round(g.x() * dpr), top = std::round(g.y() * dpr);
    const double width = std::round(g.width() * dpr), height = std::round(g.height() * dpr);
    if (left != P::dx || top != P::dy) {
        P::setX(left);
        P::setY(top);
    }
    if (width != P::width || height != P::height) {
        P::setWidth(width);
        P::setHeight(height);
    }
}

void PluginWidget::contextMenuEvent(QContextMenuEvent *event)
{
    PluginContextMenu::open(window(), event->globalPos());
    event->accept();
}

PluginApp::PluginApp(int, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("plugin-app"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_widget = new PluginWidget;
    m_drag = new WindowDragArea(m_widget, this);
    m_drag->setDoubleClickMaximises(false);
}

void PluginApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_drag->setGeometry(rect());
    // The analytics client learns the screen size here when its start-up did not.
    if (RoleServices::instance().initScreenSize())
        RoleServices::instance().statAction(QStringLiteral("widget"));
}

void initPluginWindow(QWidget &window)
{
    // The window's own flags first: changing them can replace its native window.
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    applyTransparentWindowEffect(window);

    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    const double dpr = screen ? screen->devicePixelRatio() : 1.0;
    PluginWindowPlacementInput in;
    in.dx = P::dx;
    in.dy = P::dy;
    in.width = P::width;
    in.height = P::height;
    in.scale = P::scale;
    in.dpiFactor = dpr;
    in.windowCentre = screen ? screen->geometry().center() * dpr : QPoint();
    const PluginWindowPlacement placed = placePluginWindow(in);
    for (const QString &line : placed.logLines)
        logInfo(line);

    // Qt places in logical pixels.
    const double f = dpr > 0 ? dpr : 1.0;
    const QRect logical(int(std::lround(placed.rect.x() / f)), int(std::lround(placed.rect.y() / f)),
                        int(std::lround(placed.rect.width() / f)), int(std::lround(placed.rect.height() / f)));
    window.setMinimumSize(logical.size());
    window.setMaximumSize(logical.size());
    window.setGeometry(logical);

    Utils::setWindowTopmost(platform::WindowHandle(window.winId()), P::topmost);
    // The skip-taskbar state lives on the native window as it now is.
    const auto handle = platform::WindowHandle(window.winId());
    if (handle)
        platform::windowShell().setToolWindow(handle, !P::keepTaskbar);
}
