#include "plugin/plugin_context_menu.h"

#include "design/app_theme.h"
#include "design/overlay_host.h"
#include "design/themed_switch.h"
#include "generated/intl/s.h"
#include "process/logger.h"
#include "process/process_exit.h"
#include "platform/timers.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "utils/utils.h"

#include <QCloseEvent>
#include <algorithm>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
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

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_body = new QWidget(this);
    outer->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *topmostRow = new QWidget(m_body);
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

    m_settings = new MenuItem(s.settings(), m_body);
    m_settings->setObjectName(QStringLiteral("plugin-menu-settings"));
    column->addWidget(m_settings);
    connect(m_settings, &QAbstractButton::clicked, this, [this] {
        const platform::WindowHandle handle = handleOf(m_window);
        close();
        const platform::StartResult started = Utils::showPluginSettings(P::pluginIndex, handle);
        if (!started.ok)
            logInfo(QStringLiteral("Widget settings did not start: ") + QString::fromStdString(started.error));
    });

    m_close = new MenuItem(s.closeWidget(), m_body);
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
    if (!OverlayLayer::reducedMotion())
        menu->animateIn(globalPos - at);
    menu->show();
    return menu;
}

QAbstractAnimation *PluginContextMenu::animation() const { return m_animation.data(); }

void PluginContextMenu::animateIn(QPoint anchor)
{
    // The entries are real widgets: while the menu grows, a picture of it is
    // drawn scaled about the pointer and the entries wait hidden.
    m_anchor = QPoint(std::clamp(anchor.x(), 0, width()), std::clamp(anchor.y(), 0, height()));
    layout()->activate();
    m_snapshot = grab();
    m_body->hide();
    auto *grow = new QVariantAnimation(this);
    grow->setDuration(kInMs);
    grow->setStartValue(0.0);
    grow->setEndValue(1.0);
    grow->setEasingCurve(QEasingCurve::OutCubic);
    connect(grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setReveal(v.toDouble()); });
    connect(grow, &QAbstractAnimation::finished, this, [this] { endReveal(); });
    m_animation = grow;
    setReveal(0);
    grow->start(QAbstractAnimation::DeleteWhenStopped);
}

void PluginContextMenu::setReveal(double t)
{
    setWindowOpacity(t);
    m_scale = kStartScale + (1 - kStartScale) * t;
    update();
}

void PluginContextMenu::endReveal()
{
    setReveal(1);
    m_snapshot = QPixmap();
    m_body->show();
    update();
}

void PluginContextMenu::closeEvent(QCloseEvent *event)
{
    if (m_faded || OverlayLayer::reducedMotion() || !isVisible()) {
        QWidget::closeEvent(event);
        return;
    }
    // Fades out first; the close that ends the fade goes through.
    event->ignore();
    if (m_fading)
        return;
    m_fading = true;
    if (m_animation && m_animation->state() == QAbstractAnimation::Running) {
        m_animation->disconnect(this);
        m_animation->stop();
        endReveal();
    }
    auto *fade = new QVariantAnimation(this);
    fade->setDuration(kOutMs);
    fade->setStartValue(windowOpacity());
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { setWindowOpacity(v.toDouble()); });
    connect(fade, &QAbstractAnimation::finished, this, [this] {
        m_faded = true;
        close();
    });
    m_animation = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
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
    if (!m_snapshot.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(m_anchor);
        p.scale(m_scale, m_scale);
        p.translate(-m_anchor);
        p.drawPixmap(0, 0, m_snapshot);
        return;
    }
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
