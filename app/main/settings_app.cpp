#include "main/settings_app.h"

#include "design/settings_page_theme.h"
#include "generated/intl/localization_scope.h"
#include "main/app_window.h"
#include "main/role_services.h"
#include "main/window_drag_area.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "utils/utils.h"

#include <QEvent>
#include <QLocale>

SettingsApp::SettingsApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsApp"));
    setAttribute(Qt::WA_TranslucentBackground);  // the home page's background is transparent
    buildSettingsPageTheme(QString::fromUtf8(kFontFamily)).applyTo(this);
    applyLocale();
    // On the desktop the home page is always the clock page: the privacy page
    // is for touch and TV layouts only, which this build never uses.
    m_dragArea = new WindowDragArea(RoleServices::instance().makeClockPage(), this);
    runBuilder();
}

QWidget *SettingsApp::home() const { return m_dragArea ? m_dragArea->child() : nullptr; }

void SettingsApp::rebuild()
{
    applyLocale();
    runBuilder();
}

void SettingsApp::applyLocale()
{
    const QLocale locale = SettingsManager::resolveLocale(QLocale::system());
    intl::LocalizationScope *scope = intl::wireRoot(this, intl::LocaleCode::fromQLocale(locale));
    m_title = scope ? scope->accessor().appname() : QStringLiteral("Tavlen");
    if (window() != this)
        window()->setWindowTitle(m_title);
}

void SettingsApp::runBuilder()
{
    // Only when the analytics start-up found no screen does the root learn its
    // size here; then it reports the settings page and comes to the front once.
    if (!RoleServices::instance().initScreenSize())
        return;
    Timers::singleShot(1000, this, [] {
        RoleServices::instance().statAction(QStringLiteral("settings"));
        if (SettingsManager::_runMode == RunMode::settings)
            Utils::setForeground(static_cast<platform::WindowHandle>(AppWindow::instance()->winId()));
    });
}

bool SettingsApp::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && window() != this)
        window()->setWindowTitle(m_title);
    if (event->type() == QEvent::Resize && m_dragArea)
        m_dragArea->setGeometry(rect());
    return QWidget::event(event);
}
