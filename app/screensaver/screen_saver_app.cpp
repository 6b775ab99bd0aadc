#include "screensaver/screen_saver_app.h"

#include "design/app_theme.h"
#include "flip_clock/flip_clock_page.h"
#include "generated/intl/s.h"
#include "shell/app_services.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QVBoxLayout>

_ScreenSaverInteractionLayer::_ScreenSaverInteractionLayer(bool preview, QWidget *page, QWidget *parent)
    : QWidget(parent), m_preview(preview), m_page(page)
{
    setObjectName(QStringLiteral("screen-saver-layer"));
    setFocusPolicy(Qt::StrongFocus);
    page->setParent(this);
}

void _ScreenSaverInteractionLayer::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_focusAsked)
        return;
    m_focusAsked = true;
    // After the first frame, while still there.
    QPointer<_ScreenSaverInteractionLayer> self(this);
    Timers::singleShot(0, this, [self] {
        if (self)
            self->setFocus(Qt::OtherFocusReason);
    });
}

void _ScreenSaverInteractionLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_page->setGeometry(rect());
}

bool _ScreenSaverInteractionLayer::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // The preview keeps every key (no shortcut, no key action of the
        // window sees it); otherwise keys go on to the window.
        if (m_preview) {
            event->accept();
            return true;
        }
        event->ignore();
        return false;
    default: return QWidget::event(event);
    }
}

// Pointer input over the whole area is caught here and goes no further; the
// clock page's own watch ends the screensaver on it.
void _ScreenSaverInteractionLayer::mousePressEvent(QMouseEvent *event) { event->accept(); }
void _ScreenSaverInteractionLayer::mouseMoveEvent(QMouseEvent *event) { event->accept(); }
void _ScreenSaverInteractionLayer::wheelEvent(QWheelEvent *event) { event->accept(); }

ScreenSaverApp::ScreenSaverApp(bool preview, QWidget *body, QWidget *parent) : QWidget(parent), preview(preview)
{
    setObjectName(QStringLiteral("screen-saver-app"));
    setWindowTitle(S::current().appname());
    // The toolkit's light look with the outline in the battery colour, the
    // interface face.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Mid, AppTheme::color(SettingsManager::_batteryColor));
    setPalette(palette);
    QFont face = font();
    face.setFamily(QString::fromUtf8(AppTheme::fontFamily));
    setFont(face);

    m_page = new QWidget;
    m_page->setObjectName(QStringLiteral("screen-saver-page"));
    m_page->setAutoFillBackground(true);
    QPalette background = m_page->palette();
    background.setColor(QPalette::Window, AppTheme::color(SettingsManager::_backgroundColor));
    m_page->setPalette(background);
    auto *column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(body ? body : new FlipClockPage);
    m_layer = new _ScreenSaverInteractionLayer(preview, m_page, this);
}

void ScreenSaverApp::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_layer->setGeometry(rect());
    // Records the screen size when the analytics client has none; nothing is reported here.
    AppServices::learnScreenSize();
}
