#include "main/settings_app.h"

#include "design/settings_page_theme.h"
#include "design/tv_focus.h"
#include "generated/intl/localization_scope.h"
#include "shell/app_window.h"
#include "main/role_services.h"
#include "shell/window_drag_area.h"
#include "platform/timers.h"
#include "settings/settings_manager.h"
#include "stat/stat_manager.h"
#include "utils/utils.h"

#include <QEvent>
#include <QLocale>

SettingsApp::SettingsApp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingsApp"));
    setAttribute(Qt::WA_TranslucentBackground);  // the home page's background is transparent
    buildSettingsPageTheme(QString::fromUtf8(kFontFamily)).applyTo(this);
    applyLocale();
    // The consent page stands in for the clock page only on the touch layout
    // and the TV platform, while consent is not current; the desktop always
    // shows the clock page.
    if (showsConsentPage())
        m_home = RoleServices::instance().makeConsentPage();
    if (m_home) {
        m_root = m_home;
    } else {
        m_dragArea = new WindowDragArea(RoleServices::instance().makeClockPage());
        m_home = m_dragArea->child();
        m_root = m_dragArea;
    }
    // The remote control of the TV platform moves the focus over the whole page.
    if (StatManager::isTv())
        m_root = new TvFocusScope(m_root, true);
    m_root->setParent(this);
    runBuilder();
}

bool SettingsApp::showsConsentPage()
{
    return !SettingsManager::hasCurrentPrivacyConsent()
           && (StatManager::usesTouchMobileLayout() || StatManager::isTv());
}

QWidget *SettingsApp::home() const { return m_home; }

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
    if (event->type() == QEvent::Resize && m_root)
        m_root->setGeometry(rect());
    return QWidget::event(event);
}
