#include "plugin/plugin_app.h"

#include "desktop/desktop_screens.h"
#include "process/logger.h"
#include "shell/transparent_window.h"
#include "shell/app_services.h"
#include "shell/window_drag_area.h"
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
    // The native frame: on a scaled screen away from the desktop's origin the
    // toolkit's position is not the native one times the ratio.
    const QRect g = DesktopScreens::toNative(window()->frameGeometry(), DesktopScreens::toolkitScreens());
    const double left = g.x(), top = g.y(), width = g.width(), height = g.height();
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
    // A long press anywhere opens the menu, as a right click does.
    m_drag->setLongPressHandler([this](QPoint globalPos) { PluginContextMenu::open(window(), globalPos); });
}

void PluginApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_drag->setGeometry(rect());
    // The analytics client learns the screen size here when its start-up did not.
    if (AppServices::learnScreenSize())
        AppServices::reportAction(QStringLiteral("widget"));
}

void initPluginWindow(QWidget &window)
{
    // The window's own flags first: changing them can replace its native window.
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    applyTransparentWindowEffect(window);

    const std::vector<DesktopToolkitScreen> toolkit = DesktopScreens::toolkitScreens();
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    PluginWindowPlacementInput in;
    in.dx = P::dx;
    in.dy = P::dy;
    in.width = P::width;
    in.height = P::height;
    in.scale = P::scale;
    in.dpiFactor = screen ? screen->devicePixelRatio() : 1.0;
    in.windowCentre = screen ? DesktopScreens::toNative(screen->geometry(), toolkit).center() : QPoint();
    PluginWindowPlacement placed = placePluginWindow(in);
    // The window takes the ratio of the screen it lands on.
    if (const DesktopToolkitScreen *target = DesktopScreens::nativeScreenOf(placed.rect, toolkit);
        target && target->devicePixelRatio != in.dpiFactor) {
        in.dpiFactor = target->devicePixelRatio;
        placed = placePluginWindow(in);
    }
    for (const QString &line : placed.logLines)
        logInfo(line);

    // Qt places in its own pixels: native origin per screen, logical within.
    const QRect logical = DesktopScreens::toLogical(placed.rect, toolkit);
    window.setMinimumSize(logical.size());
    window.setMaximumSize(logical.size());
    window.setGeometry(logical);

    Utils::setWindowTopmost(platform::WindowHandle(window.winId()), P::topmost);
    // The skip-taskbar state lives on the native window as it now is.
    const auto handle = platform::WindowHandle(window.winId());
    if (handle)
        platform::windowShell().setToolWindow(handle, !P::keepTaskbar);
}
