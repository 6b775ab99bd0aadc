#include "main/role_services.h"

#include "ad/ad_manager.h"
#include "desktop/desktop_compact_appearance.h"
#include "flip_clock/flip_clock_page.h"
#include "shell/app_services.h"
#include "shell/app_window.h"
#include "main/placeholder_page.h"
#include "main/settings_app.h"
#include "moment/countdown_moment_manager.h"
#include "plugin/plugin_app.h"
#include "privacy_agreement.h"
#include "plugin/plugin_instance.h"
#include "plugin/plugin_settings_app.h"
#include "screensaver/screen_saver_app.h"
#include "plugin/plugin_settings_manager.h"
#include "plugin/plugin_startup_manager.h"
#include "settings/settings_manager.h"
#include "settings/settings_services.h"
#include "settings/token_protection.h"
#include "stat/stat_manager.h"
#include "update/update_manager.h"
#include "weixin/weixin_manager.h"
#include "user/user_manager.h"
#include "utils/player_manager.h"
#include "utils/toast.h"
#include "generated/intl/s.h"

#include <QCoreApplication>
#include <QDebug>

RoleServices::RoleServices() { reset(); }

RoleServices &RoleServices::instance()
{
    static RoleServices services;
    return services;
}

void RoleServices::reset()
{
    initSettings = [](RunMode mode) {
        SettingsManager::installThemeServices();  // the theme table and picture migrations of the load
        TokenProtection::install();               // the user token is stored protected
        // The store asks for the audio engine at the end of its start-up. Its
        // players are made once the window's first frame is up, or by the
        // first sound that comes earlier; each loads the media framework only
        // with its first sound. A tick that is on has its sound readied then,
        // well before the first tick is due.
        SettingsServices::instance().startAudioEngine = [] {
            AppWindow::afterFirstFrame([] {
                PlayerManager::initialize();
                PlayerManager::prepareTick();
            });
        };
        SettingsServices::instance().loadUser = [] { UserManager::init(); };
        // A jump of the display time lets moments come again.
        SettingsServices::instance().clearPlayingKeys = [] { CountdownMomentManager::instance().clearPlayingKeys(); };
        SettingsManager::init(mode);
    };
    setScreenIndex = [](int index) { SettingsManager::_screenIndex = index; };
    setScreenSaverAudioEnabled = [](bool enabled) { SettingsManager::screenSaverAudioEnabled = enabled; };
    setUserToken = [](const QString &token) { SettingsManager::setUserToken(token); };
    settingsKeptAside = [] { return SettingsManager::keptAsideAtStart(); };
    initWeixin = [] { WeixinManager::init(); };
    initUpdate = [] { UpdateManager::init(); };
    setAppVersion = [](const QString &version) {
        UpdateManager::setAppVersionOverride(version);
        StatManager::setAppVersionOverride(version);
    };
    initStat = [](bool readScreenSize, std::function<void()> done) { StatManager::init(readScreenSize, std::move(done)); };
    refreshRemoteAdConfig = [] { UpdateManager::refreshRemoteAdConfig(); };
    reportPolicyState = [](const QString &context) { AdManager::instance().reportPolicyState(context); };
    statAction = [](const QString &action) {
        if (const auto type = actionTypeFromName(action))
            StatManager::report(*type);
        else
            qDebug().noquote() << "StatManager: no report named " + action;
    };
    reportInstall = [](const QString &method, bool silent, std::function<void()> done) {
        StatManager::reportInstallFromInstaller(method, silent).then(QCoreApplication::instance(), [done] { done(); });
    };
    reportUninstall = [](std::function<void()> done) {
        StatManager::reportUninstallFromInstaller().then(QCoreApplication::instance(), [done] { done(); });
    };
    // A user-info request with the token; only a good answer signs in. A
    // token that another start hands over through the local socket goes
    // through the same check.
    checkToken = [](const QString &token, std::function<void(TokenSignIn)> done) {
        UserManager::signInWithToken(token).then(QCoreApplication::instance(), [done](TokenSignIn outcome) { done(outcome); });
    };
    showTokenSignIn = [](TokenSignIn outcome) {
        QWidget *window = AppWindow::instance();
        if (!window)
            return;
        const S &s = S::of(window);
        switch (outcome) {
        case TokenSignIn::signedIn: return AppToast::show(window, s.loginSuccess());
        case TokenSignIn::refused: return AppToast::show(window, s.signInLinkRefused());
        case TokenSignIn::unreachable: return AppToast::show(window, s.networkErrorPleaseRetry());
        case TokenSignIn::notSaved: return AppToast::show(window, s.signInFailed());
        }
    };
    checkHandedOverToken = checkToken;
    claimPluginInstance = [](int index, bool replaceExisting) { return PluginInstance::claim(index, replaceExisting); };
    pluginStartupSetup = [](int index) { PluginStartupManager::setup(index); };
    initPluginSettings = [](int index) { PluginSettingsManager::init(index); };
    syncCompactAppearance = [](int, QString *error) {
        DesktopCompactAppearance a;
        a.backgroundColor = PluginSettingsManager::backgroundColor;
        a.digitColor = PluginSettingsManager::digitColor;
        a.opacity = PluginSettingsManager::opacity;
        return DesktopCompactAppearanceStore::syncFromWidget(a, error);
    };
    pluginStartupFlag = [] { return PluginSettingsManager::startup; };
    pluginStartupSetEnabled = [](bool enabled, int index, const QStringList &arguments) {
        PluginStartupManager::setEnabled(enabled, index, arguments);
    };
    initScreenSize = [] { return StatManager::initScreenSize(AppWindow::instance()); };
    // The main window's home page and every screensaver window are the clock
    // page (in the screensaver role it ends the process on input once ready).
    makeClockPage = []() -> QWidget * { return new FlipClockPage; };
    makeConsentPage = []() -> QWidget * { return new PrivacyAgreementPage; };
    makeSettingsApp = []() -> QWidget * { return new SettingsApp; };
    makeScreenSaverApp = [](bool preview) -> QWidget * { return new ScreenSaverApp(preview); };
    makePluginApp = [](int index) -> QWidget * { return new PluginApp(index); };
    makePluginSettingsApp = [](int index, platform::WindowHandle widgetWindow, qint64 widgetPid) -> QWidget * {
        return new PluginSettingsApp(index, widgetWindow, widgetPid);
    };

    // The pages and windows below start-up reach these through AppServices.
    AppServices &app = AppServices::instance();
    app.statAction = [](const QString &action) {
        if (const auto &report = RoleServices::instance().statAction)
            report(action);
    };
    app.initScreenSize = [] {
        const auto &learn = RoleServices::instance().initScreenSize;
        return learn && learn();
    };
    app.makeSettingsApp = []() -> QWidget * {
        const auto &make = RoleServices::instance().makeSettingsApp;
        return make ? make() : nullptr;
    };
    app.isSettingsApp = [](const QWidget *widget) { return qobject_cast<const SettingsApp *>(widget) != nullptr; };
}
