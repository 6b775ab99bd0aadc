#include "plugin/plugin_context_menu.h"

#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "design/themed_switch.h"
#include "generated/intl/s.h"
#include "main/logger.h"
#include "main/process_exit.h"
#include "platform/timers.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "utils/utils.h"

#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

using P = PluginSettingsManager;

namespace {

constexpr int kWidth = 180;
constexpr int kRowHeight = 36;
constexpr quint32 kCard = 0xFF2A2A2Au;
constexpr quint32 kText = 0xFFEEEEEEu;
constexpr quint32 kHover = 0x1FFFFFFFu;

// Runs `next` with the write's error (empty on success) once it has ended.
void afterWrite(QFuture<void> future, QObject *context, std::function<void(QString error)> next)
{
    auto *watcher = new QFutureWatcher<void>(context);
    QObject::connect(watcher, &QFutureWatcher<void>::finished, context, [watcher, future, next]() mutable {
        watcher->deleteLater();
        QString error;
        try {
            future.waitForFinished();
        } catch (const SettingsWriteError &e) {
            error = e.message();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        next(error);
    });
    watcher->setFuture(future);
}

// A dense menu row: text on the left, hover fill, the whole row clickable.
class MenuItem : public QPushButton {
public:
    MenuItem(const QString &text, QWidget *parent) : QPushButton(text, parent)
    {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(kRowHeight);
        setFont(AppTheme::font(14));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown())
            p.fillRect(rect(), AppTheme::color(kHover));
        p.setPen(AppTheme::color(kText));
        p.setFont(font());
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

}  // namespace

void _exitProcess() { ProcessExit::exit(0); }

platform::WindowHandle PluginContextMenu::handleOf(QWidget *window)
{
    return window ? platform::WindowHandle(window->internalWinId()) : 0;
}

PluginContextMenu::PluginContextMenu(QWidget *widgetWindow)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), m_window(widgetWindow)
{
    setObjectName(QStringLiteral("plugin-context-menu"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    const S &s = S::current();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *topmostRow = new QWidget(this);
    topmostRow->setFixedHeight(kRowHeight);
    auto *row = new QHBoxLayout(topmostRow);
    row->setContentsMargins(16, 0, 12, 0);
    auto *label = new QLabel(s.topmost(), topmostRow);
    label->setFont(AppTheme::font(14));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppTheme::color(kText));
    label->setPalette(palette);
    row->addWidget(label, 1);
    m_topmost = new ThemedSwitch(topmostRow);
    m_topmost->setObjectName(QStringLiteral("plugin-menu-topmost"));
    m_topmost->setChecked(P::topmost);
    row->addWidget(m_topmost);
    column->addWidget(topmostRow);
    connect(m_topmost, &QAbstractButton::toggled, this, [this](bool on) { setTopmost(on); });

    m_settings = new MenuItem(s.settings(), this);
    m_settings->setObjectName(QStringLiteral("plugin-menu-settings"));
    column->addWidget(m_settings);
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        const platform::WindowHandle handle = handleOf(m_window);
        close();
        const platform::StartResult started = Utils::showPluginSettings(P::pluginIndex, handle);
        if (!started.ok)
            logInfo(QStringLiteral("Widget settings did not start: ") + QString::fromStdString(started.error));
    });

    m_close = new MenuItem(s.closeWidget(), this);
    m_close->setObjectName(QStringLiteral("plugin-menu-close"));
    column->addWidget(m_close);
    // The menu stays as it is while the sequence runs; the process then ends.
    connect(m_close, &QAbstractButton::clicked, this, [this] { closeWidget(m_window ? m_window.data() : this); });

    setFixedSize(kWidth, 3 * kRowHeight);
}

PluginContextMenu *PluginContextMenu::open(QWidget *widgetWindow, const QPoint &globalPos)
{
    auto *menu = new PluginContextMenu(widgetWindow);
    QPoint at = globalPos;
    if (QScreen *screen = widgetWindow ? widgetWindow->screen() : nullptr) {
        const QRect area = screen->availableGeometry();
        at.setX(std::min(at.x(), area.right() - menu->width() + 1));
        at.setY(std::min(at.y(), area.bottom() - menu->height() + 1));
    }
    menu->move(at);
    if (!OverlayLayer::reducedMotion()) {
        menu->setWindowOpacity(0);
        auto *fade = new QPropertyAnimation(menu, "windowOpacity", menu);
        fade->setDuration(150);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
    menu->show();
    return menu;
}

void PluginContextMenu::setTopmost(bool on)
{
    P::setTopmost(on);
    const platform::WindowHandle handle = handleOf(m_window);
    Utils::setWindowTopmost(handle, on);
}

void PluginContextMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 8, 8);
    p.fillPath(path, AppTheme::color(kCard));
}

void PluginContextMenu::closeWidget(QObject *context, std::function<void(bool)> done)
{
    auto finish = [done](bool ended) {
        if (done)
            done(ended);
    };
    auto failed = [finish](const QString &step, const QString &error) {
        logInfo(QStringLiteral("Close widget stopped at %1: %2").arg(step, error));
        finish(false);
    };
    afterWrite(P::setStartup(false), context, [=](const QString &error) {
        if (!error.isEmpty())
            return failed(QStringLiteral("the log-on setting"), error);
        afterWrite(P::_writeQueue, context, [=](const QString &error) {
            if (!error.isEmpty())
                return failed(QStringLiteral("the pending writes"), error);
            if (!PluginStartupManager::removeStartupRegistration(P::pluginIndex))
                return failed(QStringLiteral("the log-on entry"), QStringLiteral("it could not be removed"));
            afterWrite(P::destory(), context, [=](const QString &) {
                Timers::singleShot(300, [finish] {
                    _exitProcess();
                    finish(true);
                });
            });
        });
    });
}
